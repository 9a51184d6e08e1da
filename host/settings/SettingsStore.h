#pragma once
#include <QString>

namespace host::settings {

// The per-user settings store: text values addressed by (application,
// section, key). One INI file per application under the user's config
// folder ("storagecount" in it), or under $STORAGECOUNT_CONFIG_DIR.
class SettingsStore {
public:
    SettingsStore();
    explicit SettingsStore(QString root);

    static QString defaultRoot();
    const QString& root() const { return m_root; }
    QString filePath(const QString& application) const;

    // The stored value, or the default when there is none.
    QString read(const QString& application, const QString& section, const QString& key,
                 const QString& defaultValue = QString()) const;
    // Creates or replaces the value and writes it to disk before returning;
    // throws host::Error when it cannot be written.
    void write(const QString& application, const QString& section, const QString& key, const QString& value);

private:
    QString m_root;
};

// The decimal separator the user chose (application "storagecount", section
// "General", key "DecimalSeparator") overrides the locale's in
// host::NumberFormat; without a choice the locale's applies.
void applyNumberFormatSetting(const SettingsStore& store = SettingsStore());

} // namespace host::settings
