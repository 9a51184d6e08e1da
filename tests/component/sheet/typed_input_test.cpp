#include "tests/component/sheet/LineEntryFixture.h"

#include "component/doublecount/frmDoubleCount.h"
#include "component/zerocount/frmNullTelling_2.h"
#include "host/db/DemoDoubleCountLayouts.h"
#include "host/db/DemoZeroCountLayouts.h"
#include "tests/fixtures/HeadlessPanel.h"

namespace sheet_tests {
namespace {

using component::frmDoubleCount;
using component::frmNullTelling_2;
using fixtures::HeadlessGrid;
using fixtures::HeadlessPanel;
using fixtures::SheetLayouts;

// Where the user types: a cell of line 1 (host layout: item 1, storage 3,
// location 4, unit 5, count 7), a field of the sheet, or a dialog the sheet opens.
enum class Field {
    Item = 1,
    Storage = 3,
    Location = 4,
    Unit = 5,
    Count = 7,
    CountDate,
    WarningDays,
    NewLocation,    // the "<new>" row of the location pick list
    ManualCount,    // the double-count dialog's manual count
    ZeroCountPeriod // the zero-count dialog's dates, "from - count date"
};

// Line 1 as every case finds it: 1002 (cartons of 12) at Hovedlager, A-02
// (position 3, book stock -6), 2 cartons counted for 01.03.2024, warning
// days 1. Shown as: position;item;storage;location;unit;count;difference;
// count date;warning days.
const char* const Unchanged = "3;1002;Hovedlager;A-02;KRT;24;30;01.03.2024;1";

class TypedInput : public LineEntryTest {
protected:
    TypedInput()
    {
        host::db::insertDoubleCountLayouts(us().database());
        host::db::insertZeroCountLayouts(us().database());
    }

    void openCountedLine()
    {
        open(SheetLayouts::Host);
        grid().type(1, 1, "1002");
        grid().type(3, 1, "Hovedlager");
        grid().type(4, 1, "A-02");
        typeDate("01.03.2024");
        grid().type(7, 1, "2");
        ASSERT_EQ(state(), Unchanged);
        ui.clearLog();
    }

    QString state()
    {
        const auto& c = cols();
        QStringList cells;
        for (int col : {1, c.ident, c.storage, c.location, c.unit, c.count, c.differ})
            cells << at(1, col);
        return cells.join(QLatin1Char(';')) + QLatin1Char(';') + sheet().txtDate.Text() + QLatin1Char(';')
            + sheet().txtdager.Text();
    }

    void typeDate(const QString& text)
    {
        sheet().txtDate.setText(text);
        sheet().txtDate_LostFocus();
    }

    void type(Field field, const QString& text)
    {
        switch (field) {
        case Field::CountDate:
            typeDate(text);
            break;
        case Field::WarningDays:
            sheet().txtdager.setText(text);
            sheet().txtdager_Change();
            sheet().txtdager_LostFocus();
            break;
        case Field::NewLocation:
            inPickList([text](component::frmSelect&, HeadlessGrid& list) {
                list.setRow(1);
                list.press(component::KeyEnter);
                list.typeInEditor(text);
                list.press(component::KeyEnter);
            });
            grid().clickButton(int(Field::Location), 1);
            break;
        case Field::ManualCount:
            manualCount(text);
            break;
        case Field::ZeroCountPeriod:
            zeroCount(text.section(QStringLiteral(" - "), 0, 0), text.section(QStringLiteral(" - "), 1, 1));
            break;
        default:
            grid().type(int(field), 1, text);
        }
    }

    // The user counts 2 again; an earlier count of the position (29.02.2024,
    // 5) opens the dialog, where the text is typed as the manual count and,
    // when refused, 7 instead.
    void manualCount(const QString& text)
    {
        company.execute("insert into c..leveringslinje (varenr, varelagerid, transdato, dato, antall, Total, pickid, sign)"
                        " values ('1002', 3, cast('29.02.2024 12:00:00' as datetime),"
                        " cast('29.02.2024 12:00:00' as datetime), 0, 5, -997, 'tester')");
        sheet().p_SetDoubleCountHandling("");
        ui.onModal("frmDoubleCount", [text](component::Form& form) {
            auto& dialog = static_cast<frmDoubleCount&>(form);
            dialog.optClick(frmDoubleCount::optManuell);
            HeadlessGrid& result = HeadlessGrid::of(dialog.gridReturn());
            if (!result.type(6, 1, text))
                result.type(6, 1, "7");
            dialog.btn_OK_Click();
        });
        grid().type(int(Field::Count), 1, "2");
        company.execute("delete from c..leveringslinje where varelagerid = 3 and Total = 5");
    }

    // The zero count of Hovedlager with the dates typed; a refused OK
    // leaves the dialog open, and the user cancels it.
    void zeroCount(const QString& from, const QString& countDate)
    {
        ui.onModal("frmNullTelling_2", [from, countDate](component::Form& form) {
            auto& dialog = static_cast<frmNullTelling_2&>(form);
            HeadlessPanel& panel = HeadlessPanel::of(dialog.Dx1());
            panel.type("fratelledato", from);
            panel.type("Telledato", countDate);
            HeadlessGrid::of(dialog.lcStorage()).click(1, 2); // Hovedlager
            dialog.btnOK_Click();
            if (!dialog.IsClosed())
                dialog.btnCancel_Click();
        });
        sheet().p_nulltelling();
    }
};

TEST_F(TypedInput, WhatTheUserTypesIsTakenOrRefusedWhereItIsTyped)
{
    struct Case {
        Field field;
        QString typed;
        // What the user is shown: "" nothing, else a part of it.
        const char* shown;
        const char* after;
        std::function<void()> arrange = nullptr;
    };
    const auto cancelSearch = [this](const QString& typed) {
        return [this, typed] { search.cancel("s_varer", "varenavn1=" + typed); };
    };
    const auto escape = [this] { escapePickList(); };
    const auto baseUnits = [this] { sheet().chkShowBaseAmount.setValue(true); };
    const Case cases[] = {
        // An emptied item cell empties the line; blanks around a number go.
        {Field::Item, "", "", ";;;;;;;01.03.2024;1"},
        {Field::Item, "\t1001\n", "", ";1001;;;STK;;;01.03.2024;1"},
        // A mistyped item whose search is cancelled keeps the counted line.
        {Field::Item, "10O2", "", Unchanged, cancelSearch("10O2")},
        {Field::Storage, " Butikk ", "", "-1;1002;Butikk;;KRT;24;24;01.03.2024;1"},
        // A part of more than one name is left to the pick list.
        {Field::Storage, "lager", "modal frmSelect", Unchanged, escape},
        {Field::Location, "0", "modal frmSelect", Unchanged, escape},
        // A unit the item has is taken, keeping 2 counted in it; others are refused.
        {Field::Unit, "STK", "", "3;1002;Hovedlager;A-02;STK;2;8;01.03.2024;1"},
        {Field::Unit, "x'; drop table c..varer --", "Enheten x'; drop table c..varer -- finnes ikke for vare 1002",
         Unchanged},
        // Past the range of the quantity type, in cartons or as a difference.
        {Field::Count, "76861433640456", "«76861433640456» er ikke et gyldig antall. Tallet blir for stort", Unchanged},
        {Field::Count, "922337203685477", "«922337203685477» er ikke et gyldig antall. Tallet blir for stort", Unchanged,
         baseUnits},
        // No shelf holds less than nothing, in the sheet or in the dialog.
        {Field::Count, "-1", "«-1» er ikke et gyldig antall. Et antall kan ikke være mindre enn 0.", Unchanged},
        // The dialog's manual count is typed in the line's cartons of 12.
        {Field::ManualCount, "-5", "«-5» er ikke et gyldig antall. Et antall kan ikke være mindre enn 0.",
         "3;1002;Hovedlager;A-02;KRT;84;90;01.03.2024;1"},
        {Field::ManualCount, "sju", "«sju» er ikke et gyldig antall.", "3;1002;Hovedlager;A-02;KRT;84;90;01.03.2024;1"},
        {Field::ManualCount, "1 000", "", "3;1002;Hovedlager;A-02;KRT;12000;12006;01.03.2024;1"},
        {Field::CountDate, "31.13.2026", "«31.13.2026» er ikke en gyldig telledato. Skriv datoen for eksempel som 06.05.2024.",
         Unchanged},
        {Field::CountDate, "01.01.0024", "«01.01.0024» er ikke en gyldig telledato.", Unchanged},
        {Field::CountDate, "  ", "", Unchanged},
        {Field::CountDate, "07.05.2024", "msgbox[Lagertelling] Telledatoen 07.05.2024 er etter dagens dato.", Unchanged},
        {Field::CountDate, "1.1.2099", "Telledatoen 1.1.2099 er etter dagens dato.", Unchanged},
        {Field::WarningDays, "abc", "«abc» er ikke et gyldig antall dager. Skriv et tall fra 0 til 36500", Unchanged},
        {Field::WarningDays, "-1", "«-1» er ikke et gyldig antall dager.", Unchanged},
        {Field::WarningDays, "36501", "«36501» er ikke et gyldig antall dager.", Unchanged},
        {Field::WarningDays, "", "", "3;1002;Hovedlager;A-02;KRT;24;30;01.03.2024;0"},
        {Field::NewLocation, "C\t9", "msgbox[Error] Lokasjonsnavnet kan ikke inneholde tabulator, linjeskift", Unchanged},
        {Field::ZeroCountPeriod, "01.05.2024 - 07.05.2024", "Telledatoen 07.05.2024 er etter dagens dato.", Unchanged},
        {Field::ZeroCountPeriod, "06.05.2024 - 01.05.2024", "Fra-datoen 06.05.2024 er etter telledatoen 01.05.2024.",
         Unchanged},
        {Field::ZeroCountPeriod, "01.01.0024 - 01.05.2024", "Ugyldig dato for nulltellingen: 01.01.0024", Unchanged},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QStringLiteral("field %1, typed «%2»").arg(int(c.field)).arg(c.typed).toStdString());
        openCountedLine();
        if (c.arrange)
            c.arrange();
        type(c.field, c.typed);
        const QString shown = ui.log();
        if (*c.shown)
            EXPECT_TRUE(shown.contains(QString::fromUtf8(c.shown))) << shown.toStdString();
        else
            EXPECT_FALSE(shown.contains("msgbox")) << shown.toStdString();
        EXPECT_EQ(state(), c.after);
        EXPECT_EQ(errors(), "");
    }
}

TEST_F(TypedInput, CellsWithTabsNewlinesAndQuotesComeBackWholeFromTheStoredSheet)
{
    open(SheetLayouts::Host);
    const QStringList texts = {"a\tb", "a\nb", "a\r\nb", "'q'", "\"dq\"", "x'; drop table y --", "2,5;3", "@at",
                               "back\\slash", " blank ", QString(500, QLatin1Char('L'))};
    for (int row = 1; row <= texts.size(); ++row) {
        const QString& text = texts.at(row - 1);
        const auto& c = cols();
        putLine(row, {{1, "-1"}, {c.ident, "1001"}, {c.itemname, text}, {c.storage_id, "1"}, {c.storage, text},
                      {c.location_id, "1"}, {c.location, text}, {c.unit, text}, {c.count, "2,5"}});
    }
    const QString stored = lines().text();
    sheet().p_StoreSheet();

    open(SheetLayouts::Host);
    EXPECT_EQ(lines().text(), stored);
    ASSERT_EQ(lines().RowCount(), texts.size());
    for (int row = 1; row <= texts.size(); ++row) {
        EXPECT_EQ(at(row, cols().location), texts.at(row - 1)) << row;
        EXPECT_EQ(at(row, cols().count), "2,5") << row;
    }
}

} // namespace
} // namespace sheet_tests
