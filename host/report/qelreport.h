#pragma once
#include "host/core/Amount.h"
#include "host/session/HostObject.h"

#include <QDateTime>
#include <QString>
#include <optional>
#include <vector>

namespace host::report {

// One line of the count list: a stock position to be counted, with the
// stock the books hold for it now.
struct CountListLine {
    QString storage;
    QString location;
    QString item;
    QString name;
    QString unit;
    Amount stock;
};

// The count list ("Telleliste"): stock positions to count on paper, by
// storage, location and item. Blind, it leaves the book stock out.
struct CountList {
    QString company;
    QDateTime made;
    QString storage;   // the storage listed; empty for several
    QString countDate; // as the sheet shows it; empty when not given
    bool blind = false;
    std::vector<CountListLine> lines;
};

// Every stock position of the company's stock items.
CountList readCountList(Session& us);

// True for the count list's report definition ("rapport\Telleliste.rpx",
// in any case, with either kind of slash, with or without the folder).
bool isCountListReport(const QString& definition);

// The host's report engine (qelreportlib.qelreport). It knows one report,
// the count list, and reads its data itself through the session. The
// program's engine (gui/) draws it to PDF and shows or prints it; a test
// puts a recording one in the session's factory.
class qelreport : public HostObject {
public:
    static constexpr const char* ProgId = "qelreportlib.qelreport";
    static const QString CountListDefinition;

    // Run without asking anything: a preview is written, not opened; a
    // print goes to the default printer.
    bool batch = false;
    // The file kind of a preview; empty and "pdf" give a PDF.
    QString Preview_format;
    // The count list made by the caller (the sheet's lines, a selection);
    // none: the engine reads every stock position itself.
    std::optional<CountList> countList;

    // Runs the report of the definition. preview: show it with the
    // workstation's viewer; otherwise print it, letting the user choose the
    // printer when askPrinter. False with m_error when the definition is
    // unknown or the report could not be made.
    virtual bool RunReport(const QString& definition, bool preview, bool askPrinter) = 0;

    QString m_error() const { return m_lastError; }

protected:
    bool p_Fail(const QString& why)
    {
        m_lastError = why;
        return false;
    }
    QString m_lastError;
};

} // namespace host::report
