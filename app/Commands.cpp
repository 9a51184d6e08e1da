/*
 * Holds the bodies of Arguments' value readers and the option factories that commands declare.
 * Arguments::number and Arguments::company both read through value(), so a declared default counts
 * as given. defaultCompanyPath supplies the company file used when --db is left out.
 */
#include "app/Commands.h"

#include <QDir>
#include <QStandardPaths>

namespace app {

// An empty value (not given and no default) returns fallback unchecked, so fallback may lie
// outside [min, max]. toLongLong fails on non-digits and on overflow. For example, "0" with min 1
// and max 100 throws UsageError, which runChecked turns into a refusal with exit code 2.
qint64 Arguments::number(const QString& option, qint64 min, qint64 max, qint64 fallback) const
{
    const QString given = value(option);
    if (given.isEmpty())
        return fallback;
    bool ok = false;
    const qint64 n = given.toLongLong(&ok);
    if (!ok || n < min || n > max)
        throw UsageError(QStringLiteral("--%1 må være et helt tall fra %2 til %3, ikke «%4»").arg(option).arg(min).arg(max).arg(given));
    return n;
}

QString Arguments::company() const
{
    const QString given = value(QStringLiteral("db"));
    return given.isEmpty() ? defaultCompanyPath() : given;
}

QCommandLineOption dbOption()
{
    return QCommandLineOption(QStringLiteral("db"),
                              QStringLiteral("firmaet: en SQLite-fil, postgresql://... eller en libpq-tekst"),
                              QStringLiteral("FIRMA"));
}

QCommandLineOption userOption()
{
    return QCommandLineOption(QStringLiteral("user"), QStringLiteral("brukerens pålogging i firmaet"),
                              QStringLiteral("BRUKER"));
}

QCommandLineOption valuedOption(const char* name, const char* description, const char* valueName)
{
    return QCommandLineOption(QString::fromLatin1(name), QString::fromUtf8(description), QString::fromLatin1(valueName));
}

QCommandLineOption flagOption(const char* name, const char* description)
{
    return QCommandLineOption(QString::fromLatin1(name), QString::fromUtf8(description));
}

// Makes the app data directory on every call, so that a new SQLite file can be created at the
// returned path.
QString defaultCompanyPath()
{
    const QString dir = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    QDir().mkpath(dir);
    return QDir(dir).filePath(QStringLiteral("demo.sqlite"));
}

} // namespace app
