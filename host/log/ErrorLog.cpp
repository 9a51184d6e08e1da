/*
 * Writes error reports as single lines to a rotating log file, after removing passwords,
 * credentials in URLs and control characters. logDirectory picks the folder: an environment
 * override, otherwise the XDG state directory on Unix outside macOS, otherwise the generic data
 * location. loggerFor keeps one spdlog logger per path for the whole process. QelReportAllErrors
 * builds the line from the time, the session's user and client number, the procedure, the number
 * and the description; QelLibrary hands its session on to its log, and registerErrorLog registers
 * a factory for it under its ProgId.
 */
#include "host/log/ErrorLog.h"

#include "host/core/Error.h"
#include "host/session/Session.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStandardPaths>
#include <map>
#include <memory>
#include <mutex>
#include <spdlog/logger.h>
#include <spdlog/sinks/rotating_file_sink.h>

namespace host::log {

namespace {
// Rotates at 1 MiB and keeps up to five files.
constexpr std::size_t MaxFileSize = 1024 * 1024;
constexpr std::size_t MaxFiles = 5;

// One logger per file for the whole process: two sinks rotating the same
// file would trample on each other.
std::shared_ptr<spdlog::logger> loggerFor(const QString& path)
{
    static std::mutex mutex;
    static std::map<QString, std::shared_ptr<spdlog::logger>> loggers;
    const std::lock_guard lock(mutex);
    // operator[] inserts an empty pointer on first use, which is filled below; the mutex makes
    // lookup and creation one step across threads.
    auto& logger = loggers[path];
    if (!logger) {
        QDir().mkpath(QFileInfo(path).absolutePath());
        auto sink = std::make_shared<spdlog::sinks::rotating_file_sink_mt>(path.toStdString(), MaxFileSize, MaxFiles);
        logger = std::make_shared<spdlog::logger>("storagecount-errors", std::move(sink));
        // Message text only, since each line carries its own timestamp.
        logger->set_pattern("%v");
        // Flushes after every message, so a report is on disk before a crash.
        logger->flush_on(spdlog::level::trace);
    }
    return logger;
}

QString sessionText(Session* us, const char* property)
{
    try {
        // Any exception gives an empty text, so a missing property never stops the report; the
        // caller ensures us is not null.
        return us->getprop(QString::fromLatin1(property), QString()).toString();
    } catch (...) {
        return QString();
    }
}
} // namespace

QString logDirectory()
{
    const QString overridden = qEnvironmentVariable("STORAGECOUNT_LOG_DIR");
    if (!overridden.isEmpty())
        return overridden;
#if defined(Q_OS_UNIX) && !defined(Q_OS_MACOS)
    QString state = qEnvironmentVariable("XDG_STATE_HOME");
    if (state.isEmpty())
        state = QDir::home().filePath(QStringLiteral(".local/state"));
#else
    const QString state = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
#endif
    return QDir(state).filePath(QStringLiteral("storagecount/logs"));
}

QString logFilePath() { return QDir(logDirectory()).filePath(QStringLiteral("errors.log")); }

QString importLogDirectory() { return QDir(logDirectory()).filePath(QStringLiteral("import")); }

QString logSafe(const QString& text)
{
    // Keeps the key and hides the value, quoted or up to ";" or space: "Password='a b';x" becomes
    // "Password=***;x".
    static const QRegularExpression password(
        QStringLiteral(R"((\b(?:password|passwd|pwd)\s*=\s*)('[^']*'|"[^"]*"|[^;\s]*))"),
        QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression userInfo(QStringLiteral(R"((\b[a-z][a-z0-9+.-]*://[^/\s:@]*):[^@\s/]*@)"),
                                             QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression lineBreaks(QStringLiteral("[\\r\\n]+"));
    QString safe = text;
    safe.replace(password, QStringLiteral("\\1***"));
    safe.replace(userInfo, QStringLiteral("\\1:***@"));
    // Line breaks become " | " and other control characters spaces, so each report stays one line.
    safe.replace(lineBreaks, QStringLiteral(" | "));
    for (QChar& c : safe)
        if (c.unicode() < 32)
            c = QLatin1Char(' ');
    return safe;
}

void ErrorLog::QelReportAllErrors(const QString& procName, const QString& description, long number, bool flag)
{
    // The session's clock is used when there is a session, so times follow it.
    const QDateTime now = m_us ? m_us->clock().now() : QDateTime::currentDateTime();
    QString line = now.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    if (m_us)
        line += QStringLiteral(" user=%1 company=%2").arg(logSafe(sessionText(m_us, "user_name")), logSafe(sessionText(m_us, "client_number")));
    line += QStringLiteral(" %1 error %2: %3").arg(logSafe(procName)).arg(number).arg(logSafe(description));
    try {
        loggerFor(logFilePath())->error(line.toStdString());
    } catch (const std::exception& e) {
        // spdlog failures surface as host Errors.
        throw Error(QStringLiteral("Kunne ikke skrive til feilloggen: %1").arg(QString::fromLocal8Bit(e.what())));
    }
}

void QelLibrary::setUs(Session* us)
{
    // Keeps the library's session and its log's session the same.
    HostObject::setUs(us);
    m_log.setUs(us);
}

void registerErrorLog(Session& session)
{
    session.registerObject(QString::fromLatin1(QelLibrary::ProgId), [] { return std::make_unique<QelLibrary>(); });
}

} // namespace host::log
