/*
 * Maps each application name to an INI file under one root folder and reads or writes single text
 * values in it through QSettings, keyed as "section/key". Writes create the root first and flush
 * at once, so a failure surfaces as host::Error; applyNumberFormatSetting reads one such value to
 * pick the decimal separator.
 */
#include "host/settings/SettingsStore.h"

#include "host/core/Error.h"
#include "host/core/NumberFormat.h"

#include <QDir>
#include <QSettings>
#include <QStandardPaths>

namespace host::settings {

namespace {
// An application name is a file name here: nothing that leaves the folder.
QString fileName(const QString& application)
{
    // Each slash, backslash, colon or control character becomes an underscore, and an empty or
    // dot-leading name gets an underscore in front: "a/b" gives "a_b.ini", "" gives "_.ini", ".x"
    // gives "_.x.ini".
    QString name = application.trimmed();
    for (QChar& c : name)
        if (c == QLatin1Char('/') || c == QLatin1Char('\\') || c == QLatin1Char(':') || c.unicode() < 32)
            c = QLatin1Char('_');
    if (name.isEmpty() || name.startsWith(QLatin1Char('.')))
        name.prepend(QLatin1Char('_'));
    return name + QLatin1String(".ini");
}
} // namespace

SettingsStore::SettingsStore() : m_root(defaultRoot()) {}

SettingsStore::SettingsStore(QString root) : m_root(std::move(root)) {}

QString SettingsStore::defaultRoot()
{
    const QString overridden = qEnvironmentVariable("STORAGECOUNT_CONFIG_DIR");
    if (!overridden.isEmpty())
        return overridden;
    return QDir(QStandardPaths::writableLocation(QStandardPaths::ConfigLocation)).filePath(QStringLiteral("storagecount"));
}

QString SettingsStore::filePath(const QString& application) const { return QDir(m_root).filePath(fileName(application)); }

QString SettingsStore::read(const QString& application, const QString& section, const QString& key,
                            const QString& defaultValue) const
{
    const QSettings settings(filePath(application), QSettings::IniFormat);
    const QVariant value = settings.value(section + QLatin1Char('/') + key);
    return value.isValid() ? value.toString() : defaultValue;
}

void SettingsStore::write(const QString& application, const QString& section, const QString& key, const QString& value)
{
    // QSettings does not create missing folders, so the root is made before the file is opened.
    QDir().mkpath(m_root);
    QSettings settings(filePath(application), QSettings::IniFormat);
    settings.setValue(section + QLatin1Char('/') + key, value);
    // sync() writes now, so status() reports this write rather than a later flush.
    settings.sync();
    if (settings.status() != QSettings::NoError)
        throw Error(QStringLiteral("Kunne ikke lagre innstillingen %1 i %2.").arg(key, settings.fileName()));
}

void applyNumberFormatSetting(const SettingsStore& store)
{
    NumberFormat format = NumberFormat::fromSystemLocale();
    const QString chosen = store.read(QStringLiteral("storagecount"), QStringLiteral("General"), QStringLiteral("DecimalSeparator")).trimmed();
    // Only the first character of the trimmed setting counts: " ;x" selects ';'.
    if (!chosen.isEmpty())
        format.decimal = chosen.front();
    NumberFormat::setCurrent(format);
}

} // namespace host::settings
