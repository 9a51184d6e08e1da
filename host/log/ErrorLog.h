#pragma once
#include "host/session/HostObject.h"

#include <QString>

namespace host {
class Session;
}

namespace host::log {

// The folder of the error log: $STORAGECOUNT_LOG_DIR, else "storagecount/logs"
// in the user's state folder.
QString logDirectory();
// The current log file in that folder; older ones rotate beside it.
QString logFilePath();
// The folder the imports write their logs of rejected lines to: "import"
// in the log folder, so that they are kept with the program's state rather
// than left in the temporary folder.
QString importLogDirectory();

// The `Log` member of the host library: one line per reported error in a
// rotating log file. Passwords in connection texts are masked; the line never
// holds anything else of the connection.
class ErrorLog {
public:
    virtual ~ErrorLog() = default;
    void setUs(Session* us) { m_us = us; }
    // flag (show the error to the user) is the caller's business: the log
    // itself never shows anything. Throws host::Error when the log cannot be written.
    virtual void QelReportAllErrors(const QString& procName, const QString& description, long number, bool flag);

private:
    Session* m_us = nullptr;
};

// The host library "qf_qelLibraryLib.qf_qelLibrary" (its error log part).
class QelLibrary : public HostObject {
public:
    static constexpr const char* ProgId = "qf_qelLibraryLib.qf_qelLibrary";

    void setUs(Session* us) override;
    virtual ErrorLog& Log() { return m_log; }

private:
    ErrorLog m_log;
};

// Makes the library available through the session's object factory.
void registerErrorLog(Session& session);

// The text as it may stand in a log: passwords masked, one line.
QString logSafe(const QString& text);

} // namespace host::log
