/*
 * Drives DoubleCount::Activate against the fixture's earlier count line. A standing option
 * resolves the double count silently, an unknown standing option raises host error 800, and a
 * missing session leaves the result invalid. Otherwise a scripted user plays the frmDoubleCount
 * dialog, and the answer and its "for all" tick decide the resolved count, the standing option and
 * the returned storage and location. The searches behind the result grid's buttons are scripted as
 * well, and a dialog opened over an owner window is modeless and is released by the next double
 * count.
 */
#include "host/core/Error.h"
#include "tests/component/doublecount/DoubleCountFixture.h"

#include <QPointer>
#include <gtest/gtest.h>

namespace doublecount_tests {
namespace {

using component::frmDoubleCount;

TEST_F(DoubleCountTest, StandingPolicyResolvesWithoutTheDialog)
{
    // Each case gives the standing option, the new count, the Prevcount passed in, and the count
    // RAntall should return.
    struct Case {
        const char* option;
        const char* newCount;
        const char* prevcount;
        const char* resolved;
    } cases[] = {
        {"merge", "3", "", "8"},      // earlier Total 5 + 3
        {"old", "3", "", "5"},
        {"new", "3", "", "3"},
        {"merge", "2,5", "", "7,5"},
        {"merge", "3", "0", "8"},     // a zero Prevcount is not known: read the line
        {"merge", "3", "10", "13"},   // a known earlier count wins over the line
        {"old", "3", "10", "10"},
    };
    // All cases run on the same DoubleCount, so each one relies on setSelectedOption replacing the
    // previous standing option.
    for (const Case& c : cases) {
        doubleCount.setSelectedOption(c.option);
        // Any non-empty standing option counts as silent here, including options that are refused
        // later.
        EXPECT_TRUE(doubleCount.IsInSilentMode());
        const QVariant handled = activate(c.newCount, c.prevcount);
        EXPECT_EQ(handled, QVariant(true)) << c.option;
        // "merge" adds the new count to the earlier one (5 + 3 = 8), "old" keeps the earlier count
        // and "new" takes the new one. A non-zero Prevcount replaces the earlier line's figure, so
        // merge with Prevcount 10 gives 13. Decimal commas apply, so 5 + 2,5 = 7,5.
        EXPECT_EQ(doubleCount.RAntall(), c.resolved) << c.option << " " << c.newCount << " " << c.prevcount;
        EXPECT_EQ(doubleCount.SelectedOption(), c.option);
        // The line's item, storage and location come back as they went in.
        EXPECT_EQ(doubleCount.rvarenr(), "1002");
        // On the silent path the storage id comes back as passed, which is empty here, not as the
        // earlier line's id.
        EXPECT_EQ(doubleCount.RLagerID(), "");
        EXPECT_EQ(doubleCount.RLager(), "Hovedlager");
        EXPECT_EQ(doubleCount.RLokasjon(), "A-02");
        EXPECT_EQ(doubleCount.RLokasjonID(), "2");
        // No dialog is created when an option is standing.
        EXPECT_EQ(doubleCount.dialog(), nullptr);
    }
    // An empty UI log shows that no dialog or message box was opened.
    EXPECT_EQ(ui.log(), "");
}

TEST_F(DoubleCountTest, UnknownSilentOptionIsRefused)
{
    // Options compare exactly: "Manual" does not ask and is not implemented.
    for (const char* option : {"Manual", "MERGE", " new"}) {
        // IsInSilentMode treats these options as silent, yet the resolver does not know them.
        doubleCount.setSelectedOption(option);
        ASSERT_TRUE(doubleCount.IsInSilentMode()) << option;
        try {
            activate(QStringLiteral("3"));
            // This line is reached only if Activate returned normally.
            ADD_FAILURE() << "no error for " << option;
        } catch (const host::Error& e) {
            // The description is a fixed text with the offending option inserted.
            EXPECT_EQ(e.number(), 800);
            EXPECT_EQ(e.description(), QStringLiteral("Kan ikke hente tidligere valg fra dialogen for dobbeltelling. Valget ") +
                                           option + QStringLiteral(" er ikke implementert"));
        }
    }
    EXPECT_EQ(ui.log(), "");
}

TEST_F(DoubleCountTest, WithoutSessionNothingIsHandled)
{
    // This DoubleCount never receives setUs, so it has no session.
    component::DoubleCount unconnected(ui);
    const QVariant handled = unconnected.Activate(earlierId, "1002", "3", "", "", "", "");
    // An invalid QVariant, rather than false, signals that nothing was handled, and the reason is
    // left in m_error.
    EXPECT_FALSE(handled.isValid());
    EXPECT_EQ(unconnected.m_error, "No connection");
}

TEST_F(DoubleCountTest, DialogAnswers)
{
    // Each row: the standing option before, what the user does, and what
    // the sheet then reads.
    struct Case {
        // This is the standing option at Activate. "manual" does not suppress the dialog: rows
        // that start from it still open it.
        const char* before;
        frmDoubleCount::Option click;
        const char* typed; // in the result's count cell, after clicking
        // Clicking a second option after typing lets a case leave the manual way. The last row
        // checks that the typed 7 is then dropped and the new count 3 is returned.
        frmDoubleCount::Option then; // clicked after typing
        bool forAll;
        // This is the option left standing afterwards: the answer when "for all" is ticked,
        // otherwise empty.
        const char* standing;
        const char* answer;
        const char* resolved;
    } cases[] = {
        {"", frmDoubleCount::optFlett, nullptr, frmDoubleCount::optFlett, false, "", "merge", "8"},
        {"", frmDoubleCount::optFlett, nullptr, frmDoubleCount::optFlett, true, "merge", "merge", "8"},
        {"manual", frmDoubleCount::optNy, nullptr, frmDoubleCount::optNy, false, "", "new", "3"},
        {"", frmDoubleCount::optNy, nullptr, frmDoubleCount::optNy, true, "new", "new", "3"},
        {"", frmDoubleCount::optOld, nullptr, frmDoubleCount::optOld, false, "", "old", "5"},
        {"manual", frmDoubleCount::optOld, nullptr, frmDoubleCount::optOld, true, "old", "old", "5"},
        {"", frmDoubleCount::optManuell, "7", frmDoubleCount::optManuell, false, "", "manual", "7"},
        {"", frmDoubleCount::optManuell, "7", frmDoubleCount::optManuell, true, "manual", "manual", "7"},
        {"", frmDoubleCount::optManuell, "7", frmDoubleCount::optNy, false, "", "new", "3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.answer) + (c.forAll ? " for all" : "") + " typed " + (c.typed ? c.typed : "-"));
        doubleCount.setSelectedOption(c.before);
        // Whatever the standing option, the dialog opens with optFlett selected and OK enabled.
        inDialog([&](frmDoubleCount& d) {
            EXPECT_EQ(d.option(), frmDoubleCount::optFlett);
            EXPECT_TRUE(d.okEnabled());
            d.optClick(c.click);
            if (c.typed)
                EXPECT_TRUE(grid(d.gridReturn()).type(6, 1, c.typed));
            d.optClick(c.then);
            d.setChkDoForAll(c.forAll);
            d.btn_OK_Click();
        });
        // Activate returns true once the dialog has been answered with OK.
        EXPECT_EQ(activate(QStringLiteral("3")), QVariant(true));
        EXPECT_EQ(doubleCount.SelectedOption(), c.standing);
        EXPECT_EQ(doubleCount.RAntall(), c.resolved);
        EXPECT_EQ(doubleCount.rvarenr(), "1002");
        ASSERT_NE(doubleCount.dialog(), nullptr);
        EXPECT_EQ(doubleCount.dialog()->SelectedOption(), c.answer);
        EXPECT_EQ(doubleCount.dialog()->DoThisForAllLines(), c.forAll);
        // Storage and location are the earlier line's.
        EXPECT_EQ(doubleCount.RLagerID(), "1");
        EXPECT_EQ(doubleCount.RLager(), "Hovedlager");
        EXPECT_EQ(doubleCount.RLokasjonID(), "2");
        EXPECT_EQ(doubleCount.RLokasjon(), "A-02");
    }
}

TEST_F(DoubleCountTest, AnswerForAllDecidesTheNextDoubleCount)
{
    // Answering "new" for all makes "new" the standing option, so the second Activate resolves 4
    // without a dialog.
    inDialog([](frmDoubleCount& d) {
        d.optClick(frmDoubleCount::optNy);
        d.setChkDoForAll(true);
        d.btn_OK_Click();
    });
    activate(QStringLiteral("3"));
    ASSERT_EQ(doubleCount.SelectedOption(), "new");
    ASSERT_TRUE(doubleCount.IsInSilentMode());
    // The next one is resolved as "new" without asking; the dialog is gone.
    activate(QStringLiteral("4"));
    EXPECT_EQ(doubleCount.RAntall(), "4");
    EXPECT_EQ(doubleCount.dialog(), nullptr);
    // Across both Activate calls only one modal dialog was opened.
    EXPECT_EQ(ui.log(), "modal frmDoubleCount");

    // "manual" for all keeps asking.
    doubleCount.setSelectedOption(QString());
    for (const char* typed : {"7", "9"}) {
        inDialog([typed](frmDoubleCount& d) {
            d.optClick(frmDoubleCount::optManuell);
            EXPECT_TRUE(grid(d.gridReturn()).type(6, 1, typed));
            d.setChkDoForAll(true);
            d.btn_OK_Click();
        });
        activate(QStringLiteral("3"));
        EXPECT_EQ(doubleCount.SelectedOption(), "manual");
        // "manual" stays selected but does not make the mode silent, so each iteration opens the
        // dialog and returns the count typed in it.
        EXPECT_FALSE(doubleCount.IsInSilentMode());
        EXPECT_EQ(doubleCount.RAntall(), typed);
    }
}

TEST_F(DoubleCountTest, ClosedWithoutOkKeepsTheNewCountAndAsksAgain)
{
    doubleCount.setSelectedOption(QStringLiteral("manual"));
    inDialog([](frmDoubleCount& d) {
        d.optClick(frmDoubleCount::optManuell);
        EXPECT_TRUE(grid(d.gridReturn()).type(6, 1, "7"));
        d.setChkDoForAll(true);
        // Closing with the close box instead of OK discards the typed 7 and the "for all" tick,
        // and clears even the standing "manual".
        d.QueryClose(); // the close box
    });
    EXPECT_EQ(activate(QStringLiteral("3")), QVariant(true));
    EXPECT_EQ(doubleCount.SelectedOption(), "");
    // Activate still returns true, and the new count passed in, 3, comes back unchanged.
    EXPECT_EQ(doubleCount.RAntall(), "3");
    EXPECT_EQ(doubleCount.dialog()->SelectedOption(), "");
    EXPECT_FALSE(doubleCount.dialog()->DoThisForAllLines());
}

TEST_F(DoubleCountTest, PlaceOfTheManualRowIsReturnedWhateverTheOption)
{
    struct Case {
        // "storage" stands for result-grid column 3 and "location" for column 4.
        const char* column; // the result's button pressed
        // The search, condition and key fields script the search service: the named search, called
        // with that condition, returns that key.
        const char* search;
        const char* condition;
        const char* key;
        frmDoubleCount::Option then;
        const char* storageId;
        const char* storage;
        const char* locationId;
        const char* location;
        const char* resolved;
    } cases[] = {
        {"location", "s_varelokasjon", "c..varelokasjon.lagerid=1", "3", frmDoubleCount::optNy, "1", "Hovedlager", "3",
         "B-01", "3"},
        {"location", "s_varelokasjon", "c..varelokasjon.lagerid=1", "1", frmDoubleCount::optFlett, "1", "Hovedlager",
         "1", "A-01", "8"},
        {"storage", "s_lagersearch", "", "2", frmDoubleCount::optOld, "2", "Butikk", "", "", "5"},
        {"storage", "s_lagersearch", "", "3", frmDoubleCount::optManuell, "3", "Ytterlager", "", "", "3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.column) + " " + c.key);
        // Each pick is queued before the dialog opens. The search log at the end shows that the
        // picks were consumed in order.
        search.pick(c.search, c.condition, c.key);
        inDialog([&](frmDoubleCount& d) {
            d.optClick(frmDoubleCount::optManuell);
            fixtures::HeadlessGrid& result = grid(d.gridReturn());
            const int col = QString(c.column) == "location" ? 4 : 3;
            // The location search is limited to the row's storage (lagerid=1). A storage pick
            // replaces the storage and clears the location.
            result.clickButton(col, 1);
            EXPECT_EQ(result.text(3, 1), c.storage);
            EXPECT_EQ(result.text(4, 1), c.location);
            // Changing the option after a pick keeps the picked place in the result, while the
            // count follows the option: optNy gives 3, optFlett 8, optOld 5, and optManuell the
            // untouched new count 3.
            d.optClick(c.then);
            d.btn_OK_Click();
        });
        activate(QStringLiteral("3"));
        // After a storage pick the location id is empty.
        EXPECT_EQ(doubleCount.RLagerID(), c.storageId);
        EXPECT_EQ(doubleCount.RLager(), c.storage);
        EXPECT_EQ(doubleCount.RLokasjonID(), c.locationId);
        EXPECT_EQ(doubleCount.RLokasjon(), c.location);
        EXPECT_EQ(doubleCount.RAntall(), c.resolved);
    }
    EXPECT_EQ(search.log(), "s_varelokasjon[c..varelokasjon.lagerid=1] -> 3\n"
                            "s_varelokasjon[c..varelokasjon.lagerid=1] -> 1\n"
                            "s_lagersearch[] -> 2\n"
                            "s_lagersearch[] -> 3");
}

TEST_F(DoubleCountTest, LocationSearchFollowsAPickedStorage)
{
    // Once storage 2 is picked, the location search runs with lagerid=2. The second location click
    // meets the scripted cancel.
    search.pick("s_lagersearch", "", "2");
    search.pick("s_varelokasjon", "c..varelokasjon.lagerid=2", "4");
    search.cancel("s_varelokasjon", "c..varelokasjon.lagerid=2");
    inDialog([&](frmDoubleCount& d) {
        d.optClick(frmDoubleCount::optManuell);
        grid(d.gridReturn()).clickButton(3, 1);
        grid(d.gridReturn()).clickButton(4, 1);
        grid(d.gridReturn()).clickButton(4, 1); // cancelled: nothing changes
        d.btn_OK_Click();
    });
    activate(QStringLiteral("3"));
    // The cancelled search leaves the previously picked location 4 in place.
    EXPECT_EQ(QStringList({doubleCount.RLagerID(), doubleCount.RLager(), doubleCount.RLokasjonID(), doubleCount.RLokasjon()}),
              QStringList({"2", "Butikk", "4", "K-01"}));
}

TEST_F(DoubleCountTest, ButtonsPickOnlyInTheManualWay)
{
    inDialog([&](frmDoubleCount& d) {
        // The buttons search only under the manual option. The script holds no picks here, so any
        // search call would appear in the log.
        for (auto option : {frmDoubleCount::optFlett, frmDoubleCount::optNy, frmDoubleCount::optOld}) {
            d.optClick(option);
            grid(d.gridReturn()).clickButton(3, 1); // no search: the script has none
            grid(d.gridReturn()).clickButton(4, 1);
        }
        d.btn_OK_Click();
    });
    activate(QStringLiteral("3"));
    EXPECT_EQ(search.log(), "");
    EXPECT_EQ(doubleCount.RLokasjon(), "A-02");
}

TEST_F(DoubleCountTest, WithoutSearchServiceTheButtonsDoNothing)
{
    // The factory for the search object now returns null, so no search service can be created.
    us().registerObject(QStringLiteral("QSoekLib.QSoek"), [] { return std::unique_ptr<host::HostObject>(); });
    inDialog([&](frmDoubleCount& d) {
        d.optClick(frmDoubleCount::optManuell);
        grid(d.gridReturn()).clickButton(3, 1);
        grid(d.gridReturn()).clickButton(4, 1);
        d.btn_OK_Click();
    });
    activate(QStringLiteral("3"));
    // Nothing was picked, so the earlier line's storage and location remain.
    EXPECT_EQ(doubleCount.RLager(), "Hovedlager");
    EXPECT_EQ(doubleCount.RLokasjon(), "A-02");
}

TEST_F(DoubleCountTest, OverAWindowTheDialogIsModelessAndTheOptionStays)
{
    // Passing an owner form as the last Activate argument makes the dialog modeless.
    component::Form owner(QStringLiteral("frmCount"), ui);
    doubleCount.setSelectedOption(QStringLiteral("manual"));
    // Activate returns true at once while the dialog stays open.
    EXPECT_EQ(doubleCount.Activate(earlierId, "1002", "3", "", "Hovedlager", "A-02", "2", QString(), &owner),
              QVariant(true));
    ASSERT_NE(doubleCount.dialog(), nullptr);
    EXPECT_TRUE(doubleCount.dialog()->Visible());
    EXPECT_EQ(ui.log(), "modeless frmDoubleCount [Dobbeltelling]");
    // The standing "manual" is kept because the user has not answered yet.
    EXPECT_EQ(doubleCount.SelectedOption(), "manual");
    // Until the user answers, the dialog's start values are what there is.
    EXPECT_EQ(doubleCount.RAntall(), "3");

    // The next double count releases the open dialog.
    QPointer<component::frmDoubleCount> first = doubleCount.dialog();
    // With "old" standing, the next Activate resolves silently to the earlier 5 and destroys the
    // open dialog, which the QPointer then sees as null.
    doubleCount.setSelectedOption(QStringLiteral("old"));
    activate(QStringLiteral("4"));
    EXPECT_TRUE(first.isNull());
    EXPECT_EQ(doubleCount.RAntall(), "5");
}

} // namespace
} // namespace doublecount_tests
