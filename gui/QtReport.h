#pragma once
#include "host/report/qelreport.h"

namespace gui {

// The report engine of the program: the count list shown in the program's
// print preview (a batch run writes it to a PDF in the temporary folder),
// or printed after the print dialog.
class QtReport : public host::report::qelreport {
public:
    bool RunReport(const QString& definition, bool preview, bool askPrinter) override;
    // The PDF of the last batch preview.
    QString lastFile() const { return m_lastFile; }

private:
    QString m_lastFile;
};

} // namespace gui
