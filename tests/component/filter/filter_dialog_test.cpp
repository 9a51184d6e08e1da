/*
 * Tests the storage-count filter dialog by showing it modally through a scripted UI and playing
 * the user inside a callback. The fixture points the settings folder at a temporary directory and
 * loads the host's count layouts into the small company's database, so each test starts with no
 * stored choices. Each test may store earlier choices first, then runs the dialog, then checks the
 * dialog's public results and what was written back to settings. Pop-up lists the dialog opens are
 * answered by handlers that pickInPopup registers before the click that opens them.
 */
#include "component/common/frmSelect.h"
#include "component/filter/frmFilter.h"
#include "host/db/DemoCountLayouts.h"
#include "host/settings/SettingsStore.h"
#include "tests/fixtures/CompanyFixture.h"
#include "tests/fixtures/HeadlessGrid.h"
#include "tests/fixtures/HeadlessPanel.h"
#include "tests/fixtures/ScriptedUi.h"

#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

namespace {

using component::frmFilter;
using component::frmSelect;
using component::KeyEnter;
using component::KeyEscape;
using fixtures::HeadlessGrid;
using fixtures::HeadlessPanel;

const char* const App = "qel_storagecount_filter";
const char* const Section = "settings";

// The filter dialog on the small company with the host's layouts, its own
// settings folder and a scripted user. The dialog is shown modal as the
// count sheet shows it; the test plays the user in it.
class FilterDialogTest : public fixtures::CompanyTest {
protected:
    // The old value is read before the constructor body overrides it, so the destructor can put it
    // back.
    FilterDialogTest() : m_oldRoot(qgetenv("STORAGECOUNT_CONFIG_DIR"))
    {
        // Every SettingsStore made in stored() and store() then reads and writes inside this
        // test's own folder.
        qputenv("STORAGECOUNT_CONFIG_DIR", m_settings.path().toUtf8());
        // The layouts decide which fields the dialog shows; one test deletes a layout to see the
        // built-in fields alone.
        host::db::insertCountLayouts(us().database());
    }
    // The body runs before m_settings is destroyed, so the variable is restored while the
    // temporary folder still exists.
    ~FilterDialogTest() override
    {
        // qgetenv gives an empty array both for an unset variable and for an empty one, so either
        // case ends unset.
        if (m_oldRoot.isEmpty())
            qunsetenv("STORAGECOUNT_CONFIG_DIR");
        else
            qputenv("STORAGECOUNT_CONFIG_DIR", m_oldRoot);
    }

    static QString stored(const char* key)
    {
        // The "(none)" default lets a test tell a key never written apart from one written as an
        // empty string.
        return host::settings::SettingsStore().read(App, Section, key, QStringLiteral("(none)"));
    }
    static void store(const char* key, const QString& value) { host::settings::SettingsStore().write(App, Section, key, value); }

    // Opens the dialog; what the user then sees and does happens in `user`,
    // which must close it.
    frmFilter& run(const std::function<void(HeadlessPanel&)>& user)
    {
        // Each call makes a new dialog and drops the previous one, so the loop in
        // ClosingWithoutOkStillStoresTheChoices gets a fresh dialog per pass; the returned
        // reference stays valid until the next call.
        filter = std::make_unique<frmFilter>(ui);
        // This position is the base of the pop-up placement checked in
        // PickedLocationsMakeTheRangeAndAnotherStorageEmptiesThem.
        filter->move(1500, 3000);
        filter->setUs(&us());
        // The handler must be registered before showModal, which runs it once the dialog is modal.
        ui.onModal("frmFilter", [this, user](component::Form&) { user(HeadlessPanel::of(filter->panel())); });
        // Returns only after the user callback has closed the dialog.
        ui.showModal(*filter, nullptr);
        return *filter;
    }

    // The user picks the row whose first column reads `text` in the pop-up
    // list opened next; an empty text closes it with Escape. Scripted
    // inside the dialog, before the click that opens the list.
    void pickInPopup(const QString& text, QString* listShown = nullptr, QPoint* placedAt = nullptr)
    {
        // Captures by value because the handler runs later, at the click; the two pointers must
        // still be valid then.
        ui.onModal("frmSelect", [=](component::Form& form) {
            HeadlessGrid& list = HeadlessGrid::of(static_cast<frmSelect&>(form).list());
            if (listShown)
                *listShown = list.shown();
            if (placedAt)
                *placedAt = QPoint(form.Left(), form.Top());
            // Escape dismisses the list without a choice, as a user would.
            if (text.isEmpty()) {
                list.press(KeyEscape);
                return;
            }
            // Rows start at 1 and column 1 holds the shown text; the first matching row is
            // double-clicked, which picks it.
            for (int row = 1; row <= list.Rows(); ++row) {
                if (list.text(1, row) == text) {
                    list.dblClick(1, row);
                    return;
                }
            }
            // The failure is recorded, and the list is still closed with Escape so the dialog run
            // can go on to its end.
            ADD_FAILURE() << "no row " << text.toStdString() << " in\n" << list.shown().toStdString();
            list.press(KeyEscape);
        });
    }

    // Its log records each modal form and message box in order, checked as text by the tests.
    fixtures::ScriptedUi ui;
    std::unique_ptr<frmFilter> filter;

private:
    QTemporaryDir m_settings;
    QByteArray m_oldRoot;
};

// With nothing stored, the dialog picks storage 1, no location range and option 0; Enter acts as
// OK, and the choices are written back.
TEST_F(FilterDialogTest, FirstUseChoosesTheFirstStorageWithoutRangeAndShowsAll)
{
    QString shown;
    QString storages;
    QString options;
    frmFilter& dialog = run([&](HeadlessPanel& panel) {
        shown = panel.shown();
        storages = panel.itemsOf("storage");
        options = panel.itemsOf("toshow");
        panel.press(KeyEnter);
    });

    EXPECT_EQ(dialog.Caption(), "Filter");
    EXPECT_EQ(shown, "storage=1 [Hovedlager]\n"
                     "from_location= (read-only)\n"
                     "to_location= (read-only)\n"
                     "vgroup= (read-only)\n"
                     "subgroup=0\n"
                     "toshow=0 [Alle varer]\n"
                     "old_article=0\n"
                     "fyllut=0");
    EXPECT_EQ(storages, "1:Hovedlager, 2:Butikk, 3:Ytterlager");
    EXPECT_EQ(options, "0:Alle varer, 1:Varer med beholdning, 2:Varer uten beholdning, 3:Varer med negativ beholdning");
    EXPECT_FALSE(dialog.Canceled);
    EXPECT_EQ(dialog.Storage, 1);
    // -1 marks a location end that is not set.
    EXPECT_EQ(dialog.FromLocation, -1);
    EXPECT_EQ(dialog.ToLocation, -1);
    EXPECT_EQ(dialog.FromLocationStr, "");
    EXPECT_EQ(dialog.ToLocationStr, "");
    EXPECT_EQ(dialog.Group(), "");
    EXPECT_EQ(dialog.ToShow(), 0);
    EXPECT_FALSE(dialog.Old_Articles);
    EXPECT_FALSE(dialog.FyllutAntall);
    EXPECT_EQ(stored("chosen_storage"), "1");
    EXPECT_EQ(stored("chosen_showoption"), "0");
    EXPECT_EQ(ui.log(), "modal frmFilter");
}

// A stored "-1" for a check box shows it ticked and gives true after OK.
TEST_F(FilterDialogTest, StoredChoicesAreRestored)
{
    store("chosen_storage", "1");
    store("chosen_location_from", "A-02");
    store("chosen_location_to", "B-01");
    store("chosen_showoption", "1");
    store("chosen_oldarticles", "-1");
    store("chosen_fyllut", "-1");
    QString shown;
    frmFilter& dialog = run([&](HeadlessPanel& panel) {
        shown = panel.shown();
        EXPECT_EQ(filter->FromLocation, 1);
        EXPECT_EQ(filter->ToLocation, 1);
        panel.click("btnok");
    });

    EXPECT_EQ(shown, "storage=1 [Hovedlager]\n"
                     "from_location=A-02 (read-only)\n"
                     "to_location=B-01 (read-only)\n"
                     "vgroup= (read-only)\n"
                     "subgroup=0\n"
                     "toshow=1 [Varer med beholdning]\n"
                     "old_article=-1\n"
                     "fyllut=-1");
    EXPECT_EQ(dialog.FromLocationStr, "A-02");
    EXPECT_EQ(dialog.ToLocationStr, "B-01");
    EXPECT_EQ(dialog.ToShow(), 1);
    EXPECT_TRUE(dialog.Old_Articles);
    EXPECT_TRUE(dialog.FyllutAntall);
}

// Storage 2 is stored, so "A-01", which belongs to storage 1, is not restored while "K-01" is;
// with only one end set, OK yields no range.
TEST_F(FilterDialogTest, AStoredLocationOfAnotherStorageIsNotRestored)
{
    store("chosen_storage", "2");
    store("chosen_location_from", "A-01"); // Hovedlager's
    store("chosen_location_to", "K-01");
    QString shown;
    frmFilter& dialog = run([&](HeadlessPanel& panel) {
        shown = panel.fieldText("from_location") + " / " + panel.fieldText("to_location");
        EXPECT_EQ(filter->FromLocation, -1);
        EXPECT_EQ(filter->ToLocation, 1);
        panel.click("btnok");
    });

    EXPECT_EQ(shown, "from_location= (read-only) / to_location=K-01 (read-only)");
    EXPECT_EQ(dialog.Storage, 2);
    EXPECT_EQ(dialog.FromLocationStr, "") << "one end only drops the range";
    EXPECT_EQ(dialog.ToLocationStr, "");
}

TEST_F(FilterDialogTest, AStoredStorageThatIsGoneFallsBackToTheFirst)
{
    // 99 is not among the storages 1 to 3.
    store("chosen_storage", "99");
    frmFilter& dialog = run([](HeadlessPanel& panel) { panel.click("btnok"); });
    EXPECT_EQ(dialog.Storage, 1);
}

// Picking sets each end to the row picked in the list (A-02 is row 2, B-01 row 3), and choosing
// another storage clears both ends.
TEST_F(FilterDialogTest, PickedLocationsMakeTheRangeAndAnotherStorageEmptiesThem)
{
    QString listShown;
    QPoint placedAt;
    frmFilter& dialog = run([&](HeadlessPanel& panel) {
        pickInPopup("A-02", &listShown, &placedAt);
        panel.click("from_location");
        EXPECT_EQ(listShown, "A-01\nA-02\nB-01");
        // Left + field left x 15, top + (field top + 2.25 x height) x 15.
        EXPECT_EQ(placedAt, QPoint(1500 + 98 * 15, 3000 + (36 * 15 + 45 * 15)));
        EXPECT_EQ(filter->FromLocation, 2);
        pickInPopup("B-01");
        panel.click("to_location");
        EXPECT_EQ(filter->ToLocation, 3);
        EXPECT_EQ(panel.fieldText("to_location"), "to_location=B-01 (read-only)");

        panel.choose("storage", "Butikk");
        EXPECT_EQ(panel.fieldText("from_location") + " / " + panel.fieldText("to_location"),
                  "from_location= (read-only) / to_location= (read-only)");
        EXPECT_EQ(filter->FromLocation, -1);
        EXPECT_EQ(filter->ToLocation, -1);
        EXPECT_EQ(filter->Storage, 2);

        // Storage 2 has the single location K-01, so both ends pick it.
        pickInPopup("K-01", &listShown);
        panel.click("from_location");
        EXPECT_EQ(listShown, "K-01");
        pickInPopup("K-01");
        panel.click("to_location");
        // Enter in a location field closes the dialog as OK, which stores storage and range.
        panel.press(KeyEnter, "to_location");
    });

    EXPECT_EQ(dialog.Storage, 2);
    EXPECT_EQ(dialog.FromLocationStr, "K-01");
    EXPECT_EQ(dialog.ToLocationStr, "K-01");
    EXPECT_EQ(stored("chosen_storage"), "2");
    EXPECT_EQ(stored("chosen_location_from"), "K-01");
}

// Closing the second pop-up with Escape leaves the "to" end empty, so the result has no range
// though "from" is kept in settings.
TEST_F(FilterDialogTest, OneEndOfTheRangeOnlyGivesNoRange)
{
    frmFilter& dialog = run([&](HeadlessPanel& panel) {
        pickInPopup("A-01");
        panel.click("from_location");
        pickInPopup(""); // closed without a choice
        panel.click("to_location");
        EXPECT_EQ(panel.fieldText("to_location"), "to_location= (read-only)");
        panel.click("btnok");
    });

    EXPECT_EQ(dialog.FromLocation, -1);
    EXPECT_EQ(dialog.ToLocation, -1);
    EXPECT_EQ(dialog.FromLocationStr, "");
    EXPECT_EQ(dialog.ToLocationStr, "");
    EXPECT_EQ(stored("chosen_location_from"), "A-01") << "the field's value is remembered as it was";
}

// Ytterlager has no locations, so clicking a location field shows a message box instead of a list;
// Cancel then sets Canceled.
TEST_F(FilterDialogTest, AStorageWithoutLocationsSaysSoWhenALocationIsPicked)
{
    frmFilter& dialog = run([&](HeadlessPanel& panel) {
        panel.choose("storage", "Ytterlager");
        panel.click("from_location");
        panel.click("btncancel");
    });
    EXPECT_TRUE(dialog.Canceled);
    EXPECT_EQ(ui.log(), "modal frmFilter\nmsgbox[Lagertelling] Ingen lokasjoner funnet for dette lager.");
}

// picked is the group code chosen in the list, subgroups whether the subgroup box is ticked, group
// the expected Group() text, compared exactly.
struct GroupCase {
    const char* picked; // "" picks nothing
    bool subgroups;
    const char* group;
};

class FilterGroupTest : public FilterDialogTest, public ::testing::WithParamInterface<GroupCase> {};

TEST_P(FilterGroupTest, GroupListsTheSubgroupsDepthFirstWhenAskedFor)
{
    const GroupCase c = GetParam();
    QString listShown;
    frmFilter& dialog = run([&](HeadlessPanel& panel) {
        // Tests the first character, so the empty string picks nothing.
        if (*c.picked) {
            pickInPopup(c.picked, &listShown);
            panel.click("vgroup");
        }
        if (c.subgroups)
            panel.click("subgroup");
        panel.click("btnok");
    });
    if (*c.picked)
        EXPECT_EQ(listShown, "10 | Dagligvarer\n11 | Drikkevarer\n111 | Kaffe\n12 | Meieri\n20 | Jernvare\n21 | Skruer");
    EXPECT_EQ(dialog.Group(), c.group);
}

// Picking 10 with subgroups gives 10 and everything under it; 12 and 21 have none below; without a
// pick, Group() is empty whether or not subgroups is ticked.
INSTANTIATE_TEST_SUITE_P(Groups, FilterGroupTest,
                         ::testing::Values(GroupCase{"10", true, "'10','11','111', '12'"},
                                           GroupCase{"10", false, "'10'"},
                                           GroupCase{"12", true, "'12'"},
                                           GroupCase{"20", true, "'20','21'"},
                                           GroupCase{"", true, ""}));

// Both passes share one settings folder, so the second pass starts from the choices the first
// stored.
TEST_F(FilterDialogTest, ClosingWithoutOkStillStoresTheChoices)
{
    for (const bool escape : {true, false}) {
        frmFilter& dialog = run([&](HeadlessPanel& panel) {
            panel.choose("toshow", escape ? "Varer med beholdning" : "Varer med negativ beholdning");
            panel.click("fyllut");
            pickInPopup("B-01");
            panel.click("from_location");
            // Escape and the close box both cancel, yet the choices are stored either way.
            if (escape)
                panel.press(KeyEscape);
            else
                filter->QueryClose(); // the close box
        });
        EXPECT_TRUE(dialog.Canceled);
        EXPECT_EQ(stored("chosen_showoption"), escape ? "1" : "3");
        EXPECT_EQ(stored("chosen_location_from"), "B-01");
        // The "to" end was never picked, so an empty string is stored, not the "(none)" default.
        EXPECT_EQ(stored("chosen_location_to"), "");
        EXPECT_EQ(stored("chosen_fyllut"), escape ? "-1" : "0") << "the second run starts ticked and clears it";
    }
}

// Deleting the latDx layout leaves the storage, location, group and subgroup fields only; the
// missing show option and check boxes stay off, and their stored values are left as they were.
TEST_F(FilterDialogTest, TheBuiltInFieldsAloneLeaveTheHostOnlyChoicesOff)
{
    us().database().execute(QStringLiteral("delete from layout where navn = 'latDx'"));
    store("chosen_oldarticles", "-1");
    QString shown;
    frmFilter& dialog = run([&](HeadlessPanel& panel) {
        shown = panel.shown();
        panel.click("btnok");
    });
    EXPECT_EQ(shown, "storage=1 [Hovedlager]\n"
                     "from_location= (read-only)\n"
                     "to_location= (read-only)\n"
                     "vgroup= (read-only)\n"
                     "subgroup=0");
    EXPECT_FALSE(dialog.Old_Articles);
    EXPECT_FALSE(dialog.FyllutAntall);
    EXPECT_EQ(dialog.ToShow(), 0);
    EXPECT_EQ(stored("chosen_oldarticles"), "-1") << "a field the layout lacks keeps its stored choice";
    EXPECT_EQ(stored("chosen_showoption"), "(none)");
}

} // namespace
