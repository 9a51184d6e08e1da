#pragma once
#include "host/report/qelreport.h"

namespace gui {

// The report engine of the program: the count list drawn to a PDF that the
// workstation's viewer opens, or printed after the print dialog.
class QtReport : public host::report::qelreport {
public:
    bool RunReport(const QString& definition, bool preview, bool askPrinter) override;
    // The PDF of the last preview.
    QString lastFile() const { return m_lastFile; }

private:
    QString m_lastFile;
};

} // namespace gui
