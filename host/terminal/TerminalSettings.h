#pragma once
#include <QString>
#include <QStringList>

namespace host::settings {
class SettingsStore;
}

namespace host::terminal {

// The fields of a count from the terminal, in the order of the received table.
const QStringList& fieldNames();

// Where the terminal's cradle software leaves its count files, and how to
// read a file that has no row of field names. Kept in the settings store
// (application "qHandTerminal", section "DropFolder").
struct TerminalSettings {
    QString folder;
    // The field of each column of a file without field names, from column 1;
    // an empty entry leaves that column out.
    QStringList columnOrder{QStringLiteral("ArticleID"), QStringLiteral("Amount")};
    // A file changed less than this many seconds ago may still be written
    // by the cradle, and waits for the next run.
    int settleSeconds = DefaultSettleSeconds;
    static constexpr int DefaultSettleSeconds = 5;

    static TerminalSettings load(const settings::SettingsStore& store);
    void save(settings::SettingsStore& store) const;
};

} // namespace host::terminal
