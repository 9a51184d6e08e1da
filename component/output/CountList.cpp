/*
 * Builds the printable count list either from the sheet's own lines or from a filter selection
 * queried through the storage component. Both paths share the header (company, time made, count
 * date, blind flag), sort the lines for walking through the storages and set the list's storage
 * name. AskCountListChoice asks which source to use, and ChosenCountList runs such a dialog and
 * builds the matching list. A blind list carries a default Amount() in place of each book
 * quantity.
 */
#include "component/output/CountList.h"

#include "component/common/SubMini.h"
#include "component/common/Ui.h"
#include "component/sheet/SheetContext.h"
#include "component/sheet/SheetLines.h"
#include "host/db/SqlQuote.h"
#include "host/session/Session.h"
#include "host/stock/storageC.h"

#include <QHash>
#include <algorithm>

namespace component {

using host::Amount;
using host::report::CountList;
using host::report::CountListLine;

namespace {

const QString Title = QStringLiteral("Skriv ut telleliste");

// The fields of a selection's positions, in the order listOfRows reads them.
const QString SelectionFields = QStringLiteral(
    "c..lager.navn, c..varelokasjon.navn, vl.vareident, v.varenavn1, v.enhet, v.basisenhet, vl.inn, vl.ut,"
    " v.omregningsfaktor");

CountList header(host::Session& us, const QString& countDate, bool blind)
{
    CountList list;
    // The company name falls back to empty text when the session has no client_name.
    list.company = us.getprop(QStringLiteral("client_name"), QString()).toString();
    list.made = us.clock().now();
    list.countDate = countDate;
    list.blind = blind;
    return list;
}

// The base unit of every item, by item number in capitals (the company
// compares item numbers without case): a line without a unit column has no
// factor either, so its quantities are in base units.
QHash<QString, QString> itemUnits(host::Session& us)
{
    QHash<QString, QString> units;
    // One query covers all items: the base unit when it is set and not empty, otherwise the unit,
    // otherwise empty text.
    const host::db::Rows rows = us.db().select(
        QStringLiteral("select varenr, coalesce(nullif(basisenhet,''), enhet, '') as enhet from c..varer"));
    for (const QVariantList& r : rows.rows)
        units.insert(r.at(0).toString().toUpper(), r.at(1).toString());
    return units;
}

// The one storage all lines share; empty when they have several.
QString sharedStorage(const std::vector<CountListLine>& lines)
{
    // With no lines there is no storage name.
    if (lines.empty())
        return QString();
    const QString first = lines.front().storage;
    for (const CountListLine& line : lines)
        if (line.storage != first)
            return QString();
    return first;
}

// The count date as the sheet shows it: the date of the count moment.
QString dateOf(const QString& moment) { return moment.section(QLatin1Char(' '), 0, 0); }

} // namespace

void SortForWalking(std::vector<CountListLine>& lines)
{
    // Empty names go last: positions without a place are walked at the end.
    const auto named = [](const QString& a, const QString& b) {
        if (a.isEmpty() != b.isEmpty())
            return a.isEmpty() ? 1 : -1;
        return a.compare(b, Qt::CaseInsensitive);
    };
    // The sort is stable, so lines equal on storage, location and item keep the sheet's order.
    // Example: storages "b", "", "A" sort as "A", "b", "".
    std::stable_sort(lines.begin(), lines.end(), [&named](const CountListLine& a, const CountListLine& b) {
        if (const int c = named(a.storage, b.storage))
            return c < 0;
        if (const int c = named(a.location, b.location))
            return c < 0;
        return a.item.compare(b.item, Qt::CaseInsensitive) < 0;
    });
}

CountList CountListOfSheet(SheetContext& sheet, bool blind)
{
    CountList list = header(*sheet.us(), dateOf(sheet.countMoment()), blind);
    const SheetLines& lines = sheet.lines();
    const SheetLines::Columns& c = lines.col();
    const auto nameOf = [&lines](int row, int idCol, int nameCol) {
        const QString id = lines.cell(row, idCol).trimmed();
        // A blank or zero id gives no name, so such a line prints no storage or location even when
        // the name cell has text.
        return id.isEmpty() || ToAmount(id) == Amount() ? QString() : lines.cell(row, nameCol);
    };
    list.lines.reserve(size_t(lines.RowCount()));
    bool unitless = false;
    for (int row = 1; row <= lines.RowCount(); ++row) {
        // Rows without an item ident are skipped.
        if (lines.cell(row, c.ident).trimmed().isEmpty())
            continue;
        list.lines.push_back({nameOf(row, c.storage_id, c.storage), nameOf(row, c.location_id, c.location),
                              lines.cell(row, c.ident), lines.cell(row, c.itemname),
                              sheet.p_ShownUnit(row), blind ? Amount() : sheet.p_ShownAmount(row, sheet.p_BookStock(row))});
        unitless = unitless || list.lines.back().unit.isEmpty();
    }
    // A sheet whose columns leave the unit out still lists it: from the items.
    if (unitless) {
        // The item table is read only when at least one line lacks a unit, and the lookup uses the
        // item number in capitals.
        const QHash<QString, QString> units = itemUnits(*sheet.us());
        for (CountListLine& line : list.lines)
            if (line.unit.isEmpty())
                line.unit = units.value(line.item.toUpper());
    }
    SortForWalking(list.lines);
    list.storage = sharedStorage(list.lines);
    return list;
}

CountList CountListOfSelection(host::Session& us, const FilterChoice& selection, const QString& countDate, bool blind)
{
    CountList list = header(us, countDate, blind);
    auto stock = us.create<host::qf_lager::storageC>(QStringLiteral("qf_lager.storageC"));
    // A range needs both of its ends, as in the filter.
    const bool range = !selection.FromLocationStr.isEmpty() && !selection.ToLocationStr.isEmpty();
    // Unless both ends are given, empty location bounds are passed.
    const host::text::Array2D rows = stock->GetCountFilterListEx(
        selection.Storage, range ? selection.FromLocationStr : QString(), range ? selection.ToLocationStr : QString(),
        SelectionFields, selection.Group, selection.ToShow, selection.Old_Articles);
    // The first row of the result is skipped, so one less line is reserved, and never fewer than
    // zero.
    list.lines.reserve(size_t(std::max<qsizetype>(rows.size() - 1, 0)));
    for (qsizetype i = 1; i < rows.size(); ++i) {
        const QStringList& r = rows.at(i);
        // In the item's own unit, as the sheet shows and reads a count of it.
        const bool ownUnit = !r.value(4).trimmed().isEmpty();
        // Columns follow SelectionFields: storage, location, item, item name, unit, base unit, in,
        // out and factor. Without an own unit, the base unit is shown and Amount() is passed as
        // the factor. Example: in 10 and out 4 give 6 before conversion.
        list.lines.push_back({r.value(0), r.value(1), r.value(2), r.value(3), ownUnit ? r.value(4) : r.value(5),
                              blind ? Amount()
                                    : SheetLines::inUnit(ToAmount(r.value(6)) - ToAmount(r.value(7)),
                                                         ownUnit ? ToAmount(r.value(8)) : Amount())});
    }
    SortForWalking(list.lines);
    // The storage name is looked up by its id, written as a number literal; an unknown id gives
    // empty text.
    list.storage = us.db().getsql(QStringLiteral("select navn from c..lager where id = ")
                                 + host::db::numberLiteral(qint64(selection.Storage)),
                             QStringLiteral("navn"), QString())
                       .toString();
    return list;
}

std::optional<CountListChoice> AskCountListChoice(SheetContext& sheet)
{
    CountListChoice choice;
    // An empty sheet goes straight to the filter selection.
    if (!sheet.lines().isEmpty()) {
        const MsgAnswer answer = sheet.ui().MsgBox(
            QStringLiteral("Hva skal tellelisten vise?\n\nJa: linjene i tellearket.\n"
                           "Nei: et utvalg (lager, lokasjoner, varegruppe) som i filteret.\nAvbryt: ingen liste."),
            MsgButtons::YesNoCancel, MsgIcon::Question, Title);
        if (answer == MsgAnswer::Cancel)
            return std::nullopt;
        // Yes returns the default-constructed choice; only the selection path sets sheetLines to
        // false.
        if (answer == MsgAnswer::Yes)
            return choice;
    }
    const std::optional<FilterChoice> selection = AskFilterChoice(sheet);
    // Cancelling the filter cancels the whole list.
    if (!selection)
        return std::nullopt;
    choice.sheetLines = false;
    choice.selection = *selection;
    return choice;
}

std::optional<CountList> ChosenCountList(SheetContext& sheet, const CountListDialog& ask)
{
    // The dialog is a parameter, so the caller decides how the choice is asked.
    const std::optional<CountListChoice> choice = ask(sheet);
    if (!choice)
        return std::nullopt;
    const bool blind = sheet.isBlind();
    if (choice->sheetLines)
        return CountListOfSheet(sheet, blind);
    // Both sources take the blind flag and the count date from the sheet at the time of the call.
    return CountListOfSelection(*sheet.us(), choice->selection, dateOf(sheet.countMoment()), blind);
}

} // namespace component
