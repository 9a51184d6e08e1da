/*
 * Loads and saves the drop-folder settings under one application and section of the settings
 * store, and holds the fixed list of field names that the terminal code indexes by position. load
 * starts from the struct's defaults and overwrites only the values that are present and valid;
 * save writes all three back as text.
 */
#include "host/terminal/TerminalSettings.h"

#include "host/settings/SettingsStore.h"

namespace host::terminal {

namespace {
const QString Application = QStringLiteral("qHandTerminal");
const QString Section = QStringLiteral("DropFolder");
const QString FolderKey = QStringLiteral("Folder");
const QString ColumnOrderKey = QStringLiteral("ColumnOrder");
const QString SettleKey = QStringLiteral("SettleSeconds");
// A day: anything longer would leave every file waiting.
constexpr int MaxSettleSeconds = 86400;
} // namespace

const QStringList& fieldNames()
{
    // This order defines field indices 0 to 3, which DropFolder.cpp uses for its column arrays and
    // for the column order of the received table.
    static const QStringList names{QStringLiteral("ArticleID"), QStringLiteral("Amount"), QStringLiteral("StorageID"),
                                   QStringLiteral("Location")};
    return names;
}

TerminalSettings TerminalSettings::load(const settings::SettingsStore& store)
{
    TerminalSettings s;
    s.folder = store.read(Application, Section, FolderKey);
    const QString order = store.read(Application, Section, ColumnOrderKey);
    // A blank stored order keeps the default ArticleID, Amount.
    if (!order.trimmed().isEmpty()) {
        QStringList columns;
        // Only the known fields; anything else leaves its column out.
        for (const QString& name : order.split(QLatin1Char(',')))
            columns << (fieldNames().contains(name.trimmed()) ? name.trimmed() : QString());
        s.columnOrder = columns;
    }
    bool ok = false;
    const int settle = store.read(Application, Section, SettleKey).trimmed().toInt(&ok);
    // A value that is not a number, or lies outside 0 to MaxSettleSeconds, keeps the default of 5.
    if (ok && settle >= 0 && settle <= MaxSettleSeconds)
        s.settleSeconds = settle;
    return s;
}

void TerminalSettings::save(settings::SettingsStore& store) const
{
    store.write(Application, Section, FolderKey, folder);
    // Empty entries are written as adjacent commas ("ArticleID,,Amount"), and load reads them back
    // as empty entries, so the order survives a round trip.
    store.write(Application, Section, ColumnOrderKey, columnOrder.join(QLatin1Char(',')));
    store.write(Application, Section, SettleKey, QString::number(settleSeconds));
}

} // namespace host::terminal
