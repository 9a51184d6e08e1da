/*
 * Reads the command layout of a layout set into a list of menu entries, then serves the bands, the
 * commands of each band and the presses of commands from that list. setupmenu must run first: it
 * stores the event sink and the session, reads the layout and rebuilds m_entries. bands,
 * commandsOf and execute only filter or search that list. The status bar's panel texts and widths
 * and the checked keys are separate state that setupmenu leaves alone. Checked keys are stored
 * lower-cased, so IsChecked ignores case.
 */
#include "host/ui/MenuService.h"

#include "host/session/Session.h"
#include "host/text/TextTable.h"

#include <algorithm>

namespace host::ui {

namespace {
// Searches row 1 (the column names) from column 1; a column the layout lacks gives an empty text
// for every row, never a read of column 0.
QString column(const text::TextTable& table, const char* name, int row)
{
    const int col = table.FindColumn(QString::fromLatin1(name), 1, 1);
    return col > 0 ? table.TextArray(col, row).trimmed() : QString();
}
} // namespace

void qribbonhandler::setupmenu(CommandBarEvents& events, Session* us, const QString& layoutSet)
{
    m_events = &events;
    // A null session keeps the one from an earlier call; with none at all the layout is empty and
    // no entries are built.
    if (us)
        m_us = us;
    m_layout = m_us ? m_us->stdlib().getlayout(layoutSet, QStringLiteral("latMenu"), 1) : QString();
    m_entries.clear();

    const text::TextTable table(m_layout);
    // First pass: every identifier, lower-cased, so the second pass can tell whether a parent is
    // itself an entry, whatever its case.
    QStringList keys;
    // Row 1 holds the column names, so the data starts at row 2.
    for (int row = 2; row <= table.RowCount(); ++row)
        keys << column(table, "identifikator", row).toLower();
    for (int row = 2; row <= table.RowCount(); ++row) {
        MenuEntry entry;
        // The id is the layout row, so it points back into Layout() and reaches the events through
        // execute.
        entry.id = row;
        entry.parent = column(table, "foreldre_identifikator", row);
        entry.key = column(table, "identifikator", row);
        entry.caption = column(table, "DefaultViseNavn", row);
        entry.picture = column(table, "picture_id", row);
        entry.keyText = column(table, "key", row);
        entry.buttonText = column(table, "buttontext", row);
        entry.group = column(table, "group", row).toInt();
        entry.sortOrder = column(table, "sort_order", row).toInt();
        // A band hangs under the bars themselves, which no entry names.
        entry.isBand = !keys.contains(entry.parent.toLower());
        // Rows without an identifier are dropped.
        if (!entry.key.isEmpty())
            m_entries.push_back(entry);
    }
}

std::vector<MenuEntry> qribbonhandler::bands() const
{
    std::vector<MenuEntry> result;
    std::copy_if(m_entries.begin(), m_entries.end(), std::back_inserter(result),
                 [](const MenuEntry& e) { return e.isBand; });
    return result;
}

std::vector<MenuEntry> qribbonhandler::commandsOf(const QString& band) const
{
    std::vector<MenuEntry> result;
    std::copy_if(m_entries.begin(), m_entries.end(), std::back_inserter(result), [&](const MenuEntry& e) {
        return !e.isBand && e.parent.compare(band, Qt::CaseInsensitive) == 0;
    });
    // Stable, so commands with the same sort_order, for example two with 0, keep their layout
    // order.
    std::stable_sort(result.begin(), result.end(),
                     [](const MenuEntry& a, const MenuEntry& b) { return a.sortOrder < b.sortOrder; });
    return result;
}

void qribbonhandler::AddStatusBar(int panels, const QString& widths)
{
    m_panelTexts.clear();
    m_panelWidths.clear();
    // Missing or non-numeric widths become 0: AddStatusBar(3, "0,200") gives widths 0, 200 and 0.
    // A panel count of 0 or less leaves no panels.
    const QStringList parts = widths.split(QLatin1Char(','));
    for (int i = 0; i < panels; ++i) {
        m_panelTexts << QString();
        m_panelWidths << parts.value(i).trimmed().toInt();
    }
}

void qribbonhandler::SetPanelText(int panel, const QString& text)
{
    // Panels count from 1; a number outside 1..statusPanels() is ignored.
    if (panel >= 1 && panel <= m_panelTexts.size())
        m_panelTexts[panel - 1] = text;
}

// A panel out of range reads as an empty text.
QString qribbonhandler::PanelText(int panel) const { return m_panelTexts.value(panel - 1); }

void qribbonhandler::ChkUnChkTool(const QString& key, bool checked)
{
    const QString k = key.toLower();
    // Removing first keeps at most one copy, so checking a key twice and unchecking it once clears
    // it.
    m_checked.removeAll(k);
    if (checked)
        m_checked << k;
}

void qribbonhandler::execute(const QString& key)
{
    // Bands are skipped, so a band's key acts like an unknown key. Of several commands with the
    // key, the first in layout order wins.
    const auto it = std::find_if(m_entries.begin(), m_entries.end(), [&](const MenuEntry& e) {
        return !e.isBand && e.key.compare(key, Qt::CaseInsensitive) == 0;
    });
    if (it != m_entries.end())
        execute(CommandControl{it->keyText, it->id});
}

void qribbonhandler::execute(const CommandControl& control)
{
    // Before setupmenu there is no sink, and the press is dropped.
    if (m_events)
        m_events->CB_Execute(control);
}

} // namespace host::ui
