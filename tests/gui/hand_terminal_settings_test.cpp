/*
 * Checks the hand terminal settings dialog in two ways. The first test builds it directly from a
 * TerminalSettings value and the countWaiting function, reads the waiting summary and the column
 * combo boxes, and changes them. The second goes through qHandTerminal::Activate, which shows the
 * dialog modally and stores what the user accepted. It answers the dialog from a zero-delay timer,
 * once with reject and once with accept, and reads the settings back from SettingsStore.
 */
#include "gui/QtHandTerminalSettings.h"
#include "gui/QtUi.h"
#include "gui/RegisterGuiObjects.h"
#include "host/settings/SettingsStore.h"
#include "host/terminal/qHandTerminal.h"
#include "tests/fixtures/CompanyFixture.h"
#include "tests/fixtures/QtPrinters.h"
#include "tests/fixtures/TestFolders.h"
#include "tests/fixtures/TerminalDropFolder.h"

#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

using host::terminal::TerminalSettings;

class HandTerminalSettingsTest : public fixtures::CompanyTest {
protected:
    HandTerminalSettingsTest() { gui::registerGuiObjects(us(), ui); }

    fixtures::SettingsFolder settings;
    gui::QtUi ui;
};

TEST_F(HandTerminalSettingsTest, ShowsWhatIsWaitingUnderTheSettingsShown)
{
    fixtures::TerminalDropFolder drop;
    // Settled: written a minute ago.
    drop.write("a.csv", "ArticleID;Amount\n1001;1\n1002;2\n", QDateTime::currentDateTime().addSecs(-60));
    TerminalSettings settings;
    settings.folder = drop.path();
    settings.columnOrder = QStringList{"Location", "", "ArticleID"};
    gui::HandTerminalSettingsDialog dialog(settings, host::terminal::countWaiting, nullptr);

    auto* waiting = dialog.findChild<QLabel*>("waiting");
    // The one settled file has a header and two lines, so one file with two counts is waiting.
    EXPECT_EQ(waiting->text(), "Venter: 1 fil(er) med 2 telling(er).");
    EXPECT_EQ(dialog.findChild<QComboBox*>("column1")->currentText(), "Location");
    // An empty entry in columnOrder and a position past its end both show as (ingen).
    EXPECT_EQ(dialog.findChild<QComboBox*>("column2")->currentText(), "(ingen)");
    EXPECT_EQ(dialog.findChild<QComboBox*>("column3")->currentText(), "ArticleID");
    EXPECT_EQ(dialog.findChild<QComboBox*>("column4")->currentText(), "(ingen)");

    auto* folder = dialog.findChild<QLineEdit*>("folder");
    folder->setText(drop.path() + "/ingen");
    // The label is refreshed on editingFinished, and a folder that does not exist gives a message
    // in place of the count.
    emit folder->editingFinished();
    EXPECT_TRUE(waiting->text().startsWith("Mappen ")) << waiting->text().toStdString();

    dialog.findChild<QComboBox*>("column4")->setCurrentIndex(2); // Amount
    EXPECT_EQ(dialog.settings().columnOrder, (QStringList{"Location", "", "ArticleID", "Amount"}));
    EXPECT_EQ(dialog.settings().folder, drop.path() + "/ingen");
}

TEST_F(HandTerminalSettingsTest, TheLibrarysActivateKeepsWhatTheUserTook)
{
    fixtures::TerminalDropFolder drop;
    auto terminal = us().create<host::terminal::qHandTerminal>(host::terminal::qHandTerminal::ProgId);
    for (const bool ok : {false, true}) {
        // The timer fires inside the modal loop that Activate starts, so by then the dialog is the
        // active modal widget.
        QTimer::singleShot(0, [ok] {
            auto* dialog = qobject_cast<gui::HandTerminalSettingsDialog*>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr);
            dialog->findChild<QLineEdit*>("folder")->setText("/tmp/elsewhere");
            dialog->findChild<QComboBox*>("column1")->setCurrentIndex(3); // StorageID
            ok ? dialog->accept() : dialog->reject();
        });
        terminal->Activate();
        const TerminalSettings stored = TerminalSettings::load(host::settings::SettingsStore());
        EXPECT_EQ(stored.folder, ok ? "/tmp/elsewhere" : drop.path());
        // Rejecting keeps the stored values from before. Accepting stores the new folder and puts
        // StorageID in place of ArticleID in the first column.
        EXPECT_EQ(stored.columnOrder, ok ? QStringList({"StorageID", "Amount"}) : QStringList({"ArticleID", "Amount"}));
    }
}

} // namespace
