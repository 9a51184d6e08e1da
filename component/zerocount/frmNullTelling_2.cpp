/*
 * The dialog in which the user chooses a zero count: the period, the time of day, the storages and
 * locations, and whether positions at 0 are left out. setUs must run before the dialog is shown,
 * because it stores the session that every query and date reading here uses, and loads the panel
 * layout, the first dates and the storage list. The two grids read their cells through Fetch from
 * two text tables, m_Storages and m_Locations, which also hold the marks. Marking a storage
 * rebuilds the location list and keeps the marks of locations still listed. OK builds a
 * ZeroCountChoice and passes it to the check callback; only a check that returns normally stores
 * the choice, saves the exclude-zero setting, clears m_Cancel and closes the dialog.
 */
#include "component/zerocount/frmNullTelling_2.h"

#include "component/common/DateFormat.h"
#include "component/common/Layouts.h"
#include "component/common/QueryToText.h"
#include "component/common/ScopeGuards.h"
#include "component/common/SubMini.h"
#include "component/common/Ui.h"
#include "component/common/WindowRoutines.h"
#include "host/core/Error.h"
#include "host/session/Session.h"
#include "host/settings/SettingsStore.h"
#include "host/ui/IconManager.h"

namespace component {

using host::text::TextTable;

namespace {
// The settings key that keeps the exclude-zero box between dialogs: p_LoadExcludeZeroSetting reads
// it and a successful OK writes it.
const QString ExcludeZeroKey = QStringLiteral("chkExcludeZero");
// A mark and an id ahead of the name in every row of both lists.
constexpr int MarkCol = 1;
// p_Marked collects ids from this column, and p_RefreshLocations matches old and new location rows
// by it.
constexpr int IdCol = 2;
const int OddRowColor = rgb(239, 239, 239);

// A row is checked when its mark ("1", "-1" or "0") as a number is not 0.
bool isMarked(const QString& mark) { return ToAmount(mark).raw() != 0; }
// A click turns the mark over.
QString turned(const QString& mark) { return isMarked(mark) ? QStringLiteral("0") : QStringLiteral("-1"); }

// The first day of the period and the count date: the earliest and the
// latest count line registered in the last 30 days, now when there is none.
const char* const LatestCount = "select isnull(max(transdato),getdate()) as it from c..leveringslinje"
                                " where pickid in(-998,-997) and dato>=(getdate()-30)";
const char* const EarliestCount = "select isnull(min(transdato),getdate()) as it from c..leveringslinje"
                                  " where pickid in(-998,-997) and dato>=(getdate()-30)";

// Both lists share one shape: a mark, an id and a name column. The grid starts with one row, and
// its row count is set later from the table.
void setUpList(Grid& grid, const QString& titles, const QString& widths)
{
    grid.setCols(3);
    grid.setRows(1);
    grid.setTitle(titles);
    grid.setColWidths(widths);
    grid.setColSetting(QStringLiteral("2,1,1"));
}
} // namespace

// Only the caption and the size are set here; everything that needs the session waits for setUs.
frmNullTelling_2::frmNullTelling_2(Ui& ui, ChoiceCheck check)
    : Form(QStringLiteral("frmNullTelling_2"), ui), m_check(std::move(check)), m_panel(ui.createInputPanel(*this)),
      m_lcStorage(ui.createGrid(*this)), m_lcLocation(ui.createGrid(*this))
{
    setCaption(QStringLiteral("Nulltelling - utvalg"));
    resize(9315, 6300);
}

frmNullTelling_2::~frmNullTelling_2() = default;

void frmNullTelling_2::setUs(host::Session* us)
{
    m_us = us;
    try {
        // The icon manager is the host's nicety: a host without one still shows the dialog.
        const QString iconManager = QString::fromLatin1(host::ui::qIconManager::ProgId);
        if (m_us->hasObject(iconManager))
            m_us->create<host::ui::qIconManager>(iconManager)->SetIcon(hWnd(), QStringLiteral("QEL"));
        // m_Cancel is set before the loading starts, so a dialog closed without OK reports a
        // cancel; only btnOK_Click clears it.
        m_Cancel = true;
        p_InitDialog();
        CenterForm(*this);
    } catch (const std::exception& e) {
        const QString description = host::describe(e);
        ui().MsgBox(QStringLiteral("Feil ved lasting av grensesnitt (Form_Load): ") + description, MsgButtons::OK,
                    MsgIcon::Critical, QStringLiteral("Advarsel"));
        // The error is shown and logged, and the dialog still opens with whatever had loaded.
        m_ErrorLog.p_LogError(m_us, QStringLiteral("frmNullTelling.Form_Load"), description, host::errorNumber(e),
                              false);
    }
}

void frmNullTelling_2::p_InitDialog()
{
    m_panel->setSession(m_us);
    m_panel->LoadLayout(LoadLayout(QString::fromLatin1(LayoutSet), QStringLiteral("latDx"), 1, 0, m_us));

    host::SessionDb& db = m_us->db();
    // With no count line in the last 30 days the query yields getdate(), and p_DateText passes
    // today's text as the fallback.
    m_Telledato = p_DateText(db.getsql(QString::fromLatin1(LatestCount), QStringLiteral("it"), QVariant()));
    m_panel->setValue(p_Field("Telledato"), m_Telledato);
    // btnOK_Click treats every value but "1" as the end of the day, so this start value of "2"
    // gives a count at 23:59.
    m_panel->setValue(p_Field("tidspunkt"), QStringLiteral("2"));
    // The time of day can only be chosen for a count date other than today.
    m_panel->setEnabled(p_Field("tidspunkt"), p_DateOf(m_Telledato) != m_us->clock().today());
    m_Fradato = p_DateText(db.getsql(QString::fromLatin1(EarliestCount), QStringLiteral("it"), QVariant()));
    // The period never starts after the count date: a later from-date takes the count date.
    if (p_DateOf(m_Telledato) < p_DateOf(m_Fradato))
        m_Fradato = m_Telledato;
    m_panel->setValue(p_Field("fratelledato"), m_Fradato);

    p_LoadStorages();
    setUpList(*m_lcStorage, QStringLiteral("Velg,ID,Lager"), QStringLiteral("10,20,70"));
    // The grid keeps at least one row even for an empty table; p_Mark ignores that row.
    m_lcStorage->setRows(MaxOf(1, m_Storages.RowCount()));
    // Every storage loads unmarked (Velg 0), so no location is listed until a storage is marked.
    m_Locations.Clear();
    setUpList(*m_lcLocation, QStringLiteral("Velg,ID,Lokasjon"), QStringLiteral("15,20,65"));
    p_LoadExcludeZeroSetting();
}

void frmNullTelling_2::p_LoadStorages()
{
    // Positions of a storage 0 that does not exist get a row of their own.
    QString statement;
    // The "Udefinert" row is added only when some position uses storage 0 and no storage row has
    // id 0. The union is ordered by its second column, the id.
    if (ToLong(m_us->db().getsql(QStringLiteral("select top 1 vl.id as it from c..varelager vl left join c..lager l"
                                                " on vl.lager=l.id where vl.lager = 0 and l.id is null"),
                                 QStringLiteral("it"), 0)) > 0)
        statement = QStringLiteral("SELECT 0 as Velg, 0 as ID, 'Udefinert' as Navn UNION ");
    statement += QStringLiteral("SELECT DISTINCT 0 as Velg, id, Navn from c..lager order by 2");
    m_Storages.SetText(QueryToText(*m_us, statement, QStringLiteral("_nulltelling_lager"), false));
}

QString frmNullTelling_2::p_DateText(const QVariant& value) const
{
    // Today's date text is the fallback FormatDateText receives when the value is not a date.
    const QString today = FormatDateText(m_us->clock().today(), 0, 0, QString(), m_us).toString();
    return FormatDateText(value, 0, 0, today, m_us).toString();
}

QDate frmNullTelling_2::p_DateOf(const QString& text) const
{
    const QDate today = m_us->clock().today();
    // The text is read in the session's date order, with the current year as the default.
    // Unreadable text counts as today, so an empty field compares as today.
    const std::optional<QDateTime> date = readDate(text, dateOrderOf(m_us->Textdateformat()), today.year());
    return date ? date->date() : today;
}

// ---- the period ------------------------------------------------------------

void frmNullTelling_2::FieldClicked(InputPanel&, int field, QPoint)
{
    // The panel has let the user pick the date from the calendar already.
    if (m_panel->LayoutValue(field, QStringLiteral("datatype")).trimmed() != QLatin1String("135"))
        return;
    // Only date fields get here. A new count date may change the time-of-day field, and either
    // date change then keeps the period in order.
    try {
        if (field == p_Field("Telledato")) {
            m_Telledato = m_panel->Value(field);
            p_CountDateChosen();
        } else if (field == p_Field("fratelledato")) {
            m_Fradato = m_panel->Value(field);
        }
        p_KeepPeriodInOrder();
    } catch (const std::exception& e) {
        m_ErrorLog.p_LogError(m_us, QStringLiteral("Dx1_FieldClicked"), host::describe(e), host::errorNumber(e), false);
    }
}

void frmNullTelling_2::p_CountDateChosen()
{
    const int tidspunkt = p_Field("tidspunkt");
    // A count for today has no time-of-day choice, so the field is disabled and its value is kept.
    if (p_DateOf(m_Telledato) == m_us->clock().today()) {
        m_panel->setEnabled(tidspunkt, false);
        return;
    }
    m_panel->setEnabled(tidspunkt, true);
    // btnOK_Click reads "1" as the start of the day, so a "-1" left in the field becomes a count
    // at 00:00.
    if (m_panel->Value(tidspunkt) == QLatin1String("-1"))
        m_panel->setValue(tidspunkt, QStringLiteral("1"));
}

void frmNullTelling_2::p_KeepPeriodInOrder()
{
    if (p_DateOf(m_Telledato) >= p_DateOf(m_Fradato))
        return;
    // The from-date gives way, not the count date the user has just set.
    m_Fradato = m_Telledato;
    m_panel->setValue(p_Field("fratelledato"), m_Fradato);
}

void frmNullTelling_2::ListItemsRequired(InputPanel&, int field)
{
    if (field != p_Field("tidspunkt"))
        return;
    try {
        // The definition starts with the text column and the value column: "1,2;...".
        const QString definition = m_panel->LayoutValue(field, QStringLiteral("combo"));
        const QStringList columns = definition.section(QLatin1Char(';'), 0, 0).split(QLatin1Char(','));
        // For the definition "1,2;..." textCol is 1 and valueCol is 2, and each item becomes
        // "value<tab>text".
        const int textCol = ToLong(columns.value(0));
        const int valueCol = ToLong(columns.value(1));
        const TextTable items(m_us->stdlib().runcomboquery(definition));
        for (int row = 1; row <= items.RowCount(); ++row)
            m_panel->AddItem(field, items.TextArray(valueCol, row) + QLatin1Char('\t') + items.TextArray(textCol, row));
    } catch (const std::exception& e) {
        m_ErrorLog.p_LogError(m_us, QStringLiteral("Dx1_ComboDataRequired"), host::describe(e), host::errorNumber(e),
                              false);
    }
}

// ---- the storage and location lists ----------------------------------------

TextTable& frmNullTelling_2::p_TableOf(const Grid& grid)
{
    // Any grid other than the storage grid maps to the location table.
    return &grid == m_lcStorage.get() ? m_Storages : m_Locations;
}

QString frmNullTelling_2::Fetch(Grid& grid, int col, int row) { return p_TableOf(grid).TextArray(col, row); }

void frmNullTelling_2::FetchLayout(Grid&, int, int row, CellLook& look)
{
    // The check box of column 1 comes from the grids' column setting.
    if (row % 2 == 1)
        look.backColor = OddRowColor;
}

// Only the mark column can be edited; the id and the name stay fixed.
void frmNullTelling_2::StartEdit(Grid&, int col, int, bool& cancel) { cancel = col != MarkCol; }

void frmNullTelling_2::ValueChanged(Grid& grid, int col, int row, const QString& text)
{
    // The grid reports the check box as text. "true" is stored as "1", and anything else as "0".
    if (col == MarkCol)
        p_Mark(grid, row, text.toLower() == QLatin1String("true") ? QStringLiteral("1") : QStringLiteral("0"));
}

void frmNullTelling_2::Click(Grid& grid, int col, int row)
{
    // Row 0 is the title row. A click on the mark turns "0" into "-1", and "1" or "-1" into "0".
    if (col == MarkCol && row > 0)
        p_Mark(grid, row, turned(Fetch(grid, MarkCol, row)));
}

void frmNullTelling_2::DblClick(Grid& grid, int col, int row)
{
    // A double click on the id or the name turns the mark over as well.
    if (col != MarkCol && row > 0)
        p_Mark(grid, row, turned(Fetch(grid, MarkCol, row)));
}

void frmNullTelling_2::p_Mark(Grid& grid, int row, const QString& mark)
{
    TextTable& table = p_TableOf(grid);
    // The one empty row of an empty list is no row of the table.
    if (row > table.RowCount())
        return;
    table.SetTextArray(MarkCol, row, mark);
    grid.RedrawRow(row);
    // Only a change to a storage mark changes which locations are offered.
    if (&grid == m_lcStorage.get())
        p_RefreshLocations();
}

void frmNullTelling_2::p_MarkAll(Grid& grid, bool ticked)
{
    TextTable& table = p_TableOf(grid);
    for (int row = 1; row <= table.RowCount(); ++row)
        table.SetTextArray(MarkCol, row, ticked ? QStringLiteral("1") : QStringLiteral("0"));
    // p_MarkAll does not reload locations itself; chkAllStorages_Click does that afterwards.
    grid.Refresh();
}

void frmNullTelling_2::chkAllStorages_Click(bool ticked)
{
    m_chkAllStorages = ticked;
    p_MarkAll(*m_lcStorage, ticked);
    p_RefreshLocations();
}

void frmNullTelling_2::chkAllLocations_Click(bool ticked)
{
    // The flag also decides the mark that location rows get in p_RefreshLocations: 1 when it is
    // set.
    m_chkAllLocations = ticked;
    p_MarkAll(*m_lcLocation, ticked);
}

QList<qint32> frmNullTelling_2::p_Marked(const TextTable& table)
{
    QList<qint32> ids;
    // Any mark that is not 0 counts, so "1" from an edit and "-1" from a click are both taken; the
    // ids come in table order.
    for (int row = 1; row <= table.RowCount(); ++row)
        if (isMarked(table.TextArray(MarkCol, row)))
            ids << ToLong(table.TextArray(IdCol, row));
    return ids;
}

void frmNullTelling_2::p_RefreshLocations()
{
    try {
        BusyPointerScope busy(ui());
        // Without a checked storage there is nothing to list.
        TextTable fresh;
        const QList<qint32> storages = p_Marked(m_Storages);
        if (!storages.isEmpty()) {
            QString statement;
            // The check for positions without a location spans all positions, not just those of
            // the marked storages.
            if (ToLong(m_us->db().getsql(QStringLiteral("SELECT TOP 1 ID as it FROM c..VareLager"
                                                        " WHERE lokasjon IS null OR lokasjon = 0"),
                                         QStringLiteral("it"), 0)) > 0)
                statement = QStringLiteral("SELECT 0 as Velg, 0 as Id, 'Udefinert' as Navn UNION ");
            statement += QStringLiteral("Select %1 as Velg, Id, Navn from c..VareLokasjon vl where vl.LagerID in (%2)"
                                        " Order by Navn")
                             .arg(m_chkAllLocations ? 1 : 0)
                             .arg(IdList(storages));
            fresh.SetText(QueryToText(*m_us, statement, QStringLiteral("_getLoc"), false));
        }
        // Rows still listed keep the user's marks; new ones go to the end.
        for (int row = m_Locations.RowCount(); row >= 1; --row) {
            const int found = fresh.FindRow(m_Locations.TextArray(IdCol, row), 1, IdCol);
            if (found > 0)
                fresh.DeleteRow(found);
            else
                m_Locations.DeleteRow(row);
        }
        for (int row = 1; row <= fresh.RowCount(); ++row)
            m_Locations.SetRowText(m_Locations.RowCount() + 1, fresh.RowText(row));
        // With no storage marked, fresh is empty, so every old row is deleted and one empty grid
        // row remains.
        m_lcLocation->setRows(MaxOf(1, m_Locations.RowCount()));
        m_lcLocation->Refresh();
    } catch (const std::exception& e) {
        ui().MsgBox(QStringLiteral("Feil ved oppslag på tilgjengelige lokasjoner: ") + host::describe(e),
                    MsgButtons::OK, MsgIcon::Critical, QStringLiteral("Advarsel"));
    }
}

// ---- exclude zero, OK ------------------------------------------------------

void frmNullTelling_2::chkExcludeZero_Click(bool ticked) { m_chkExcludeZero = ticked; }

void frmNullTelling_2::p_LoadExcludeZeroSetting()
{
    // A setting that is missing reads as "0", so the box starts unchecked.
    m_chkExcludeZero = ToLong(host::settings::SettingsStore().read(QLatin1String(SettingsApp),
                                                                   QLatin1String(SettingsSection), ExcludeZeroKey,
                                                                   QStringLiteral("0"))) != 0;
    emit controlsChanged();
}

void frmNullTelling_2::p_SaveExcludeZeroSetting()
{
    host::settings::SettingsStore().write(QLatin1String(SettingsApp), QLatin1String(SettingsSection), ExcludeZeroKey,
                                          m_chkExcludeZero ? QStringLiteral("1") : QStringLiteral("0"));
}

void frmNullTelling_2::btnOK_Click()
{
    try {
        BusyPointerScope busy(ui());
        // The fields are read again here, so the choice holds what they show at OK and not only
        // what FieldClicked last stored.
        m_Fradato = m_panel->Value(p_Field("fratelledato"));
        m_Telledato = m_panel->Value(p_Field("Telledato"));
        ZeroCountChoice choice;
        choice.fromDate = m_Fradato;
        choice.countDate = m_Telledato;
        // "2" and "-1" both mean the end of the day; only "1" means the start.
        choice.endOfDay = m_panel->Value(p_Field("tidspunkt")) != QLatin1String("1");
        choice.storages = p_Marked(m_Storages);
        choice.locations = p_Marked(m_Locations);
        choice.excludeZero = m_chkExcludeZero;
        // The check throws on a choice it refuses. The catch below then leaves m_choice, the saved
        // setting and m_Cancel as they were.
        m_check(choice);
        m_choice = choice;
        p_SaveExcludeZeroSetting();
        m_Cancel = false;
    } catch (const std::exception& e) {
        // The dialog stays open with every choice as it was.
        ui().MsgBox(host::describe(e), MsgButtons::OK, MsgIcon::Critical, QStringLiteral("Advarsel"));
        return;
    }
    // Close is reached only after a check that succeeded.
    Close();
}

} // namespace component
