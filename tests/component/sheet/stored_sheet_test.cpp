#include "tests/component/sheet/LineEntryFixture.h"
#include "tests/fixtures/StoredSheet.h"

#include "host/core/Error.h"
#include "host/settings/SettingsStore.h"
#include "host/sheetstore/SheetStore.h"

#include "host/db/PostgresDatabase.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QThread>
#include <iostream>

namespace sheet_tests {
namespace {

using fixtures::SheetLayouts;
using host::sheetstore::SheetStore;

constexpr int CountCol = 7;

class StoredSheet : public LineEntryTest {
protected:
    // What another program finds stored now: a store of its own, as after
    // this one was killed.
    QString storedNow() { return fixtures::storedSheetText(us()); }

    // The window's event loop for a while (its journal runs on a timer).
    static void runEvents(int ms)
    {
        QElapsedTimer timer;
        timer.start();
        while (timer.elapsed() < ms)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }

    // The store as on a disk that holds no more than these bytes.
    void diskOf(qint64 bytes)
    {
        us().registerObject(QString::fromLatin1(SheetStore::ProgId), [bytes] {
            auto store = std::make_unique<SheetStore>();
            store->setSizeLimit(bytes);
            return store;
        });
    }

    void putLines(int from, int to)
    {
        for (int row = from; row <= to; ++row)
            putLine(row, {{1, "1"}, {cols().ident, "1001"}, {cols().count, QString::number(row)}});
    }
};

TEST_F(StoredSheet, ATypedCountIsStoredWithinASecond)
{
    open(SheetLayouts::Host);
    grid().type(1, 1, "2002");
    grid().type(CountCol, 1, "4");
    ASSERT_EQ(at(1, cols().count), units(4));
    runEvents(1000);
    const QString stored = storedNow();
    EXPECT_TRUE(stored.contains("2002")) << stored.toStdString();
    EXPECT_TRUE(stored.contains(units(4))) << stored.toStdString();

    // The next start brings it back.
    open(SheetLayouts::Host);
    EXPECT_EQ(at(1, cols().ident), "2002");
    EXPECT_EQ(at(1, cols().count), units(4));
    EXPECT_TRUE(sheet().isDirty());
}

// The real thing: a program with the window open is killed (SIGKILL) one
// second after its user typed a count. The test runs itself as that program.
TEST_F(StoredSheet, ATypedCountOutlivesAKillOneSecondLater)
{
    const char* const Killed = "STORAGECOUNT_KILLED_SHEET";
    if (qEnvironmentVariableIsSet(Killed)) {
        open(SheetLayouts::Host);
        grid().type(1, 1, "2002");
        grid().type(CountCol, 1, "4");
        // Where it stores, and its company to clear away after the kill.
        std::cout << "\nkilled-sheet\t" << SheetStore::defaultFolder().toStdString() << '\t'
                  << us().database().identity().toStdString() << '\t'
                  << us().getprop("client_number", "0").toString().toStdString() << '\t'
                  << company.path().toStdString() << std::endl;
        runEvents(120000);
        return;
    }
    QProcess program;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(Killed, "1");
    program.setProcessEnvironment(environment);
    program.start(QCoreApplication::applicationFilePath(),
                  {"--gtest_filter=StoredSheet.ATypedCountOutlivesAKillOneSecondLater"});
    QStringList said;
    QByteArray out;
    while (said.isEmpty() && program.waitForReadyRead(60000)) {
        out += program.readAllStandardOutput();
        for (const QByteArray& line : out.split('\n'))
            if (line.startsWith("killed-sheet\t") && out.contains(line + '\n'))
                said = QString::fromUtf8(line).split('\t');
    }
    ASSERT_EQ(said.size(), 5) << out.toStdString();
    QThread::msleep(1000);
    program.kill();
    program.waitForFinished();

    const QString stored = SheetStore(said[1]).load({said[2], said[3]}).lines.join('\n');
    EXPECT_TRUE(stored.contains("2002")) << stored.toStdString();
    EXPECT_TRUE(stored.contains(units(4))) << stored.toStdString();

    // What the killed program could not clear away.
    QDir(said[1]).removeRecursively();
    if (company.backend() == host::db::Backend::Postgres)
        host::db::PostgresDatabase::dropCompany(said[4]);
    else
        QFileInfo(said[4]).dir().removeRecursively();
}

TEST_F(StoredSheet, OnAFullDiskTheWriteFailsWholeAndTheStoredSheetStaysAsItWas)
{
    diskOf(64 * 1024);
    open();
    putLines(1, 3);
    sheet().p_StoreSheet();
    const QString before = storedNow();
    ASSERT_FALSE(before.isEmpty());

    putLines(4, 12000);
    try {
        sheet().p_StoreSheet();
        FAIL() << "a full disk is no success";
    } catch (const host::Error& e) {
        EXPECT_TRUE(e.description().startsWith("Tellearket kunne ikke lagres i ")) << e.description().toStdString();
    }
    EXPECT_EQ(storedNow(), before);

    // The save stores the sheet first: on a full disk it posts nothing.
    sheet().setDirty(true);
    ui.clearLog();
    sheet().Save();
    EXPECT_TRUE(sheet().lastError().startsWith("Tellearket kunne ikke lagres")) << sheet().lastError().toStdString();
    EXPECT_EQ(company.innMinusUt(1), host::Amount::fromUnits(72));
    EXPECT_EQ(lines().RowCount(), 12000);
    EXPECT_EQ(storedNow(), before);
}

TEST_F(StoredSheet, TheWindowTellsOnceThatItsChangesCannotBeStored)
{
    diskOf(64 * 1024);
    open();
    putLines(1, 12000);
    runEvents(700);
    putLine(1, {{cols().count, "9"}});
    runEvents(700);
    EXPECT_EQ(ui.log().count("Tellearket kunne ikke lagres"), 1) << ui.log().toStdString();
}

TEST_F(StoredSheet, ASheetOfAnotherDatabaseIsNotRestoredButNamed)
{
    SheetStore().write({"/et/annet/firma.sqlite", us().getprop("client_number", "0").toString()},
                       {QString(), QString(), 1, {{1, "1\x06" "1001"}}});
    CountSheetTest::open(); // the user's log keeps what the opening said
    EXPECT_EQ(lines().RowCount(), 0);
    EXPECT_TRUE(ui.log().contains("ulagret telleark med 1 linjer i /et/annet/firma.sqlite")) << ui.log().toStdString();
}

// A sheet an older version left in the settings under the company number
// is taken over by the database whose positions it holds, and only by it.
TEST_F(StoredSheet, AnOlderVersionsSheetIsTakenOnlyByItsOwnDatabase)
{
    struct Case {
        const char* line; // position id, item
        bool ours;
    };
    for (const Case& c : {Case{"1\x06" "1001", true}, Case{"1\x06" "2001", false}, Case{"-1\x06" "1002", true},
                          Case{"-1\x06" "UKJENT", false}}) {
        SCOPED_TRACE(c.line);
        fixtures::storeSheetText(us(), QString());
        const QString section = "Session_c" + us().getprop("client_number", "0").toString();
        host::settings::SettingsStore().write("qTally", section, "ListData", QString::fromLatin1(c.line));
        ui.clearLog();
        CountSheetTest::open();
        EXPECT_EQ(lines().RowCount(), c.ours ? 1 : 0);
        EXPECT_EQ(storedNow().contains(QString::fromLatin1(c.line)), c.ours);
        EXPECT_EQ(host::settings::SettingsStore().read("qTally", section, "ListData").isEmpty(), c.ours);
        EXPECT_EQ(ui.log().contains("fra en eldre versjon"), !c.ours) << ui.log().toStdString();
    }
}

TEST_F(StoredSheet, OneChangedLineIsOneLineWritten)
{
    open();
    putLines(1, 500);
    sheet().p_StoreSheet();
    putLine(250, {{cols().count, "9"}});
    host::sheetstore::SheetChanges changes;
    lines().journalInto(changes);
    ASSERT_EQ(changes.lines.size(), 1u);
    EXPECT_EQ(changes.lines[0].first, 250);
    EXPECT_EQ(changes.lineCount, 500);
}

} // namespace
} // namespace sheet_tests
