/*
 * Shows an earlier count line, the new count and the result of the chosen way of combining them in
 * three grids, and lets the user pick that way, edit a manual result and confirm it. setUs loads
 * the captions and column layouts, and the first activation loads the records into m_Old, m_New
 * and m_Result. The grid callbacks read from those tables, and m_option picks the result row shown
 * and the cells marked green. The tables hold counts in base units: Fetch divides them by the
 * line's unit for display and CheckEdit multiplies typed counts back. OK writes the chosen row's
 * count into antall and closes.
 */
#include "component/doublecount/frmDoubleCount.h"

#include "component/common/Layouts.h"
#include "component/common/ListLayout.h"
#include "component/common/SubMini.h"
#include "component/common/TypedCount.h"
#include "component/common/Ui.h"
#include "component/common/WindowRoutines.h"
#include "host/core/Error.h"
#include "host/db/SqlQuote.h"
#include "host/db/ValueText.h"
#include "host/search/QSoek.h"
#include "host/session/Session.h"
#include "host/ui/IconManager.h"

namespace component {

namespace {
// The count's column in every record of the dialog's tables.
constexpr int CountCol = 11;
// The count's display column in the result grid.
constexpr int CountDisplayCol = 6;
const int White = rgb(255, 255, 255);
const int Green = rgb(0, 255, 0);
const int Red = rgb(255, 0, 0);
// Indexed by option minus 1, so the order must match the Option enum: optFlett is "merge" and
// optManuell is "manual".
const char* const OptionTexts[] = {"merge", "new", "old", "manual"};

// Layout column names whose values are quantities: these are shown divided by the line's unit and
// get the unit in their titles.
bool isQuantity(const QString& name)
{
    static const QStringList quantities{QStringLiteral("count"), QStringLiteral("amount"), QStringLiteral("differ"),
                                        QStringLiteral("inn"),   QStringLiteral("out"),    QStringLiteral("reserved")};
    return quantities.contains(name);
}
} // namespace

frmDoubleCount::frmDoubleCount(Ui& ui)
    : Form(QStringLiteral("frmDoubleCount"), ui), m_gridOld(ui.createGrid(*this)), m_gridNew(ui.createGrid(*this)),
      m_gridReturn(ui.createGrid(*this))
{
    resize(10395, 5190);
}

frmDoubleCount::~frmDoubleCount() = default;

void frmDoubleCount::setUs(host::Session* us)
{
    m_us = us;
    // Without a session nothing is loaded, and the grids keep no layout.
    if (!m_us)
        return;
    // The icon manager is the host's nicety: a host without one still shows the dialog.
    const QString iconManager = QString::fromLatin1(host::ui::qIconManager::ProgId);
    if (m_us->hasObject(iconManager))
        m_us->create<host::ui::qIconManager>(iconManager)->SetIcon(hWnd(), QStringLiteral("QEL"));
    CenterForm(*this);
    p_LoadLayouts();
    m_DoThisForAllLines = false;
}

void frmDoubleCount::p_LoadLayouts()
{
    const QString set = QString::fromLatin1(LayoutSet);
    m_Captions.SetText(m_us->stdlib().getlayout(set));
    setCaption(GetMessage(QStringLiteral("form.caption"), m_Captions));
    m_ListLayout.SetText(LoadLayout(set, QStringLiteral("latList"), 1, 0, m_us));
    for (Grid* grid : {m_gridNew.get(), m_gridOld.get(), m_gridReturn.get()}) {
        // Without a layout the grids have no columns at all.
        grid->setCols(0);
        ApplyListLayout(*grid, m_ListLayout);
        // Each grid shows one record of its table.
        grid->setRows(1);
    }
}

void frmDoubleCount::Activated()
{
    // Only the first activation loads; later ones keep what the user has chosen.
    if (m_activated)
        return;
    m_activated = true;
    try {
        FirstActivation();
    } catch (const std::exception& e) {
        // OK stays disabled: the user can only close, which keeps the new count.
        NormalPointer(ui());
        ui().MsgBox(QStringLiteral("Feil oppstod i funksjonen p_LoadCounts: ") + host::describe(e),
                    MsgButtons::OK, MsgIcon::Critical, QStringLiteral("Advarsel"));
    }
}

void frmDoubleCount::FirstActivation()
{
    BusyPointer(ui());
    // Lets the busy pointer show before the database reads.
    ui().processEvents();
    p_LoadCounts();
    p_ShowUnitInTitles();
    p_RefreshGrids();
    // OK is enabled only here, after every load step has succeeded.
    m_okEnabled = true;
    emit controlsChanged();
    NormalPointer(ui());
}

void frmDoubleCount::p_LoadCounts()
{
    if (!m_us)
        throw host::Error(QStringLiteral("No connection"));
    const QString set = QString::fromLatin1(LayoutSet);
    const QString dateOrder = m_us->Textdateformat();
    if (oldCount == -1) {
        m_lblOld = GetMessage(QStringLiteral("lblold.caption.currentsession"), m_Captions);
        // The earlier count is only in the sheet: show the item's first line
        // in that storage (and location), with the count the sheet knows.
        QString condition = QStringLiteral("ll.varenr = %1 and vl.lager = %2")
                                .arg(host::db::quoteText(VareNR), host::db::numberLiteral(qint64(ToLong(lagerid))));
        // A location id of 0 leaves the location out, so any line of the item in that storage
        // matches.
        if (ToLong(LokasjonID) != 0)
            condition += QStringLiteral(" and vl.lokasjonid = ") + host::db::numberLiteral(qint64(ToLong(LokasjonID)));
        m_Old.SetText(m_us->stdlib().GetRecordsFromLayoutSet(set, condition, QStringLiteral("latlist")));
        m_Old.SetTextArray(CountCol, 1, Prevcount);
    } else {
        const QString id = host::db::numberLiteral(qint64(oldCount));
        // Each field is a separate query on the line, formatted with the session's date order, and
        // empty when the query gives nothing.
        auto field = [&](const QString& column) {
            return host::db::valueText(
                m_us->db().getsql(QStringLiteral("select %1 as it from c..leveringslinje where id = %2").arg(column, id),
                                  QStringLiteral("it"), QString()),
                dateOrder);
        };
        const QString user = field(QStringLiteral("sign"));
        const QString date = field(QStringLiteral("dato"));
        const QString moment = field(QStringLiteral("transdato"));
        m_lblOld = GetMessage(QStringLiteral("lblold.caption"), m_Captions)
                       .replace(QLatin1String("#user#"), user)
                       .replace(QLatin1String("#dato#"), date)
                       .replace(QLatin1String("#transdato#"), moment);
        // Only this branch sets the new label; with oldCount -1 it keeps its default.
        m_lblNew = GetMessage(QStringLiteral("lblnew.caption"), m_Captions);
        m_Old.SetText(m_us->stdlib().GetRecordsFromLayoutSet(set, QStringLiteral("ll.id = ") + id, QStringLiteral("latlist")));
    }
    // The new record is the earlier one with only its count replaced by antall.
    m_New.SetText(m_Old.Text());
    m_New.SetTextArray(CountCol, 1, antall);

    // One result row per option, numbered as Option: merge sums the two counts (earlier 3 and new
    // 4 give 7), new and old copy their record, and manual starts as the new record for the user
    // to edit.
    m_Result.Clear();
    m_Result.SetRowText(optFlett, m_Old.RowText(1));
    m_Result.SetTextArray(CountCol, optFlett, (ToAmount(m_Old.TextArray(CountCol, 1)) + ToAmount(antall)).toString());
    m_Result.SetRowText(optNy, m_New.RowText(1));
    m_Result.SetRowText(optOld, m_Old.RowText(1));
    m_Result.SetRowText(optManuell, m_New.RowText(1));
    emit controlsChanged();
}

void frmDoubleCount::optClick(Option option)
{
    m_option = option;
    // The result grid shows the new option's row and the green cells move, so all three grids
    // redraw.
    p_RefreshGrids();
    emit controlsChanged();
}

void frmDoubleCount::setChkDoForAll(bool ticked)
{
    m_chkDoForAll = ticked;
    emit controlsChanged();
}

void frmDoubleCount::btn_OK_Click()
{
    // Until the counts have loaded, OK does nothing, and antall and the empty option stay as they
    // were.
    if (!m_okEnabled)
        return;
    m_SelectedOption = QString::fromLatin1(OptionTexts[m_option - 1]);
    m_DoThisForAllLines = m_chkDoForAll;
    // The chosen row's count, in base units as the tables keep it, becomes antall, which RAntall
    // answers.
    antall = m_Result.TextArray(CountCol, m_option);
    Close();
}

void frmDoubleCount::p_ShowUnitInTitles()
{
    const QString name = unit.name.trimmed();
    // Without a unit name the titles stay as the layout gave them; grids without a title are
    // skipped as well.
    if (name.isEmpty())
        return;
    for (Grid* grid : {m_gridOld.get(), m_gridNew.get(), m_gridReturn.get()}) {
        if (grid->Title().isEmpty())
            continue;
        QStringList titles;
        // Each quantity column gets the unit: with unit "box", "Count" becomes "Count (box)". The
        // titles are then joined back with commas.
        for (int col = 1; col <= grid->Cols(); ++col)
            titles << grid->columnTitle(col) +
                    (isQuantity(p_ColumnName(*grid, col)) ? QStringLiteral(" (") + name + QLatin1Char(')') : QString());
        grid->setTitle(titles.join(QLatin1Char(',')));
    }
}

QString frmDoubleCount::p_InUnit(const QString& baseQuantity) const
{
    // A blank cell stays blank rather than showing 0; otherwise base 24 with a factor of 12 shows
    // 2.
    if (baseQuantity.trimmed().isEmpty())
        return baseQuantity;
    return (ToAmount(baseQuantity) / unit.divisor()).toString();
}

void frmDoubleCount::p_RefreshGrids()
{
    m_gridOld->Refresh();
    m_gridNew->Refresh();
    m_gridReturn->Refresh();
}

// ---- the grids ------------------------------------------------------------

const host::text::TextTable& frmDoubleCount::p_TableOf(const Grid& grid) const
{
    if (&grid == m_gridOld.get())
        return m_Old;
    if (&grid == m_gridNew.get())
        return m_New;
    // Any grid other than the old and new ones is the result grid.
    return m_Result;
}

// The result grid shows the row of the chosen option; the other grids' tables hold their record in
// row 1.
int frmDoubleCount::p_RowOf(const Grid& grid) const { return &grid == m_gridReturn.get() ? int(m_option) : 1; }

QString frmDoubleCount::p_ColumnName(const Grid& grid, int col) const
{
    return GetColumnValue(QStringLiteral("name"), grid.ColData(col), m_ListLayout);
}

int frmDoubleCount::p_DataCol(const QString& name) const
{
    const int row = FindKeyRow(QStringLiteral("name"), name, m_ListLayout);
    // Data columns sit one before their layout row, the same offset Fetch takes from ColData; a
    // row of 1 or less gives 0, read as no column.
    return row > 1 ? row - 1 : 0;
}

QString frmDoubleCount::p_Value(const host::text::TextTable& table, int row, const QString& name) const
{
    const int col = p_DataCol(name);
    // A name with no data column reads as empty.
    return col > 0 ? table.TextArray(col, row) : QString();
}

void frmDoubleCount::p_SetManualValue(const QString& name, const QString& value)
{
    const int col = p_DataCol(name);
    // Only the manual row is ever written; a name with no data column is ignored.
    if (col > 0)
        m_Result.SetTextArray(col, optManuell, value);
}

QString frmDoubleCount::Fetch(Grid& grid, int col, int)
{
    const host::text::TextTable& table = p_TableOf(grid);
    const int row = p_RowOf(grid);
    const QString name = p_ColumnName(grid, col);
    // Amount has no stored column: it is inn minus out of the shown row, so inn 10 and out 4 give
    // 6 in base units before the unit divides it.
    if (name == QLatin1String("amount"))
        return p_InUnit(
            (ToAmount(p_Value(table, row, QStringLiteral("inn"))) - ToAmount(p_Value(table, row, QStringLiteral("out"))))
                .toString());
    // Display columns map to data columns one lower; a result of 0 or less has no data and shows
    // empty.
    const int dataCol = grid.ColData(col) - 1;
    const QString value = dataCol > 0 ? table.TextArray(dataCol, row) : QString();
    return isQuantity(name) ? p_InUnit(value) : value;
}

void frmDoubleCount::FetchLayout(Grid& grid, int col, int row, CellLook& look)
{
    // Green marks what feeds the result: merge marks both the old and the new grid, old or new
    // marks only its own grid, and manual marks only the result grid.
    bool green = false;
    if (&grid == m_gridOld.get())
        green = m_option == optFlett || m_option == optOld;
    else if (&grid == m_gridNew.get())
        green = m_option == optFlett || m_option == optNy;
    else
        green = m_option == optManuell;
    look.backColor = green ? Green : White;
    if (&grid != m_gridReturn.get())
        return;

    // The cell buttons pick storage and location only in the manual way, so
    // they show only then.
    if (m_option == optManuell) {
        // The style is read from the list layout at the grid's tag and the column's ColData: "1"
        // gives a button, "3" a lookup and anything else a plain cell.
        const QString style = m_ListLayout.TextArray(grid.Tag().toInt(), grid.ColData(col));
        look.style = style == QLatin1String("1") ? StyleButton : style == QLatin1String("3") ? StyleLookup : StylePlain;
    }
    const QString name = p_ColumnName(grid, col);
    const int shown = p_RowOf(grid);
    bool negative = false;
    // Red marks a negative count or difference, or an amount whose inn falls short of out plus
    // reserved; the divisor is positive, so shown and base signs agree.
    if (name == QLatin1String("count") || name == QLatin1String("differ"))
        negative = ToAmount(Fetch(grid, col, row)) < host::Amount();
    else if (name == QLatin1String("amount"))
        negative = ToAmount(p_Value(m_Result, shown, QStringLiteral("inn"))) -
                       (ToAmount(p_Value(m_Result, shown, QStringLiteral("out"))) +
                        ToAmount(p_Value(m_Result, shown, QStringLiteral("reserved")))) <
            host::Amount();
    if (negative)
        look.foreColor = Red;
}

void frmDoubleCount::StartEdit(Grid& grid, int col, int, bool& cancel)
{
    // Only the manual result's count is typed; storage and location change
    // through their buttons.
    cancel = &grid != m_gridReturn.get() || m_option != optManuell || col != CountDisplayCol;
}

void frmDoubleCount::CheckEdit(Grid&, int, int, QString& text, bool& cancel)
{
    // A count that is not a number would reach the sheet as 0: it is refused
    // as the sheet refuses it. It is typed in the line's unit and kept in
    // base units, as the sheet keeps it.
    std::optional<host::Amount> count = ReadTypedCount(text);
    QString reason;
    try {
        if (count)
            count = *count * unit.divisor();
    } catch (const host::Error& e) {
        count.reset();
        reason = e.description();
    }
    cancel = !count.has_value();
    if (cancel)
        ui().MsgBox(NotACountMessage(text, reason), MsgButtons::OK, MsgIcon::Exclamation, Caption());
    else
        text = count->toString();
}

void frmDoubleCount::ValueChanged(Grid& grid, int col, int, const QString& text)
{
    // Same guard as StartEdit; the text goes into the manual row at the data column one below the
    // display column, where Fetch and btn_OK_Click read it.
    if (&grid != m_gridReturn.get() || m_option != optManuell || col != CountDisplayCol)
        return;
    const int dataCol = grid.ColData(col) - 1;
    if (dataCol > 0)
        m_Result.SetTextArray(dataCol, optManuell, text);
}

void frmDoubleCount::ButtonClick(Grid& grid, int col, int, const QString&)
{
    // Buttons act only on the result grid in the manual way, and only on the storage and location
    // columns.
    if (&grid != m_gridReturn.get() || m_option != optManuell)
        return;
    try {
        const QString name = p_ColumnName(grid, col);
        if (name != QLatin1String("location") && name != QLatin1String("storage"))
            return;
        // Without a search object the click does nothing and shows no message.
        if (!p_CreateSearch())
            return;
        if (name == QLatin1String("location"))
            p_PickLocation();
        else
            p_PickStorage();
        m_gridReturn->Refresh();
    } catch (const host::Error& e) {
        // Failures are logged under the handler's name rather than shown.
        m_log.p_LogError(m_us, QStringLiteral("gridReturn_ButtonClick"), e.description(), e.number(), false);
    } catch (const std::exception& e) {
        m_log.p_LogError(m_us, QStringLiteral("gridReturn_ButtonClick"), QString::fromUtf8(e.what()), 0, false);
    }
}

bool frmDoubleCount::p_CreateSearch()
{
    // Created once and reused for later clicks; no session, or a failed creation, gives false.
    if (m_Search)
        return true;
    if (!m_us)
        return false;
    try {
        m_Search = m_us->create<host::QSoekLib::QSoek>(QStringLiteral("QSoekLib.QSoek"));
    } catch (const host::Error&) {
        return false;
    }
    return true;
}

void frmDoubleCount::p_PickLocation()
{
    // The search offers only locations of the manual row's storage.
    const qint32 storageId = ToLong(p_ManualValue(QStringLiteral("storage_id")));
    if (!m_Search->Show(QStringLiteral("s_varelokasjon"), QStringLiteral("c..varelokasjon.lagerid=") + QString::number(storageId),
                        true, hWnd()))
        return;
    const host::text::TextTable record(m_Search->m_returnedRecord);
    // Values are read from row 2; one row or fewer means nothing was picked.
    if (record.RowCount() <= 1)
        return;
    const QString newStorage = GetColumnValue(QStringLiteral("lagerid"), 2, record);
    p_SetManualValue(QStringLiteral("location_id"), GetColumnValue(QStringLiteral("id"), 2, record));
    p_SetManualValue(QStringLiteral("location"), GetColumnValue(QStringLiteral("navn"), 2, record));
    // The picked location sets the storage too, with its name looked up by id, so the two stay
    // consistent.
    p_SetManualValue(QStringLiteral("storage_id"), newStorage);
    p_SetManualValue(QStringLiteral("storage"),
                     host::db::valueText(m_us->db().getsql(QStringLiteral("select navn as it from c..lager where id = ") +
                                                               host::db::numberLiteral(qint64(ToLong(newStorage))),
                                                           QStringLiteral("it"), QString()),
                                         m_us->Textdateformat()));
}

void frmDoubleCount::p_PickStorage()
{
    if (!m_Search->Show(QStringLiteral("s_lagersearch"), QString(), true, hWnd()))
        return;
    const host::text::TextTable record(m_Search->m_returnedRecord);
    if (record.RowCount() <= 1)
        return;
    p_SetManualValue(QStringLiteral("storage_id"), GetColumnValue(QStringLiteral("id"), 2, record));
    p_SetManualValue(QStringLiteral("storage"), GetColumnValue(QStringLiteral("navn"), 2, record));
    // A new storage clears the location, which may belong to the storage it replaced.
    p_SetManualValue(QStringLiteral("location_id"), QString());
    p_SetManualValue(QStringLiteral("location"), QString());
}

} // namespace component
