#include "host/core/Error.h"
#include "host/sheetstore/SheetStore.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using namespace host::sheetstore;

SheetChanges wholeSheet(const QStringList& lines, const QString& date = QString())
{
    SheetChanges changes{date, date.isEmpty() ? QString() : QStringLiteral("1"), int(lines.size()), {}};
    for (int i = 0; i < lines.size(); ++i)
        changes.lines.emplace_back(i + 1, lines[i]);
    return changes;
}

class SheetStoreTest : public ::testing::Test {
protected:
    QTemporaryDir dir;
    const SheetOwner a{QStringLiteral("/firma/a.sqlite"), QStringLiteral("1")};
    const SheetOwner b{QStringLiteral("/firma/b.sqlite"), QStringLiteral("1")};
};

TEST_F(SheetStoreTest, EachDatabaseKeepsItsOwnSheetOfOneCompanyNumber)
{
    SheetStore store(dir.path());
    store.write(a, wholeSheet({"1\x06" "1001", "2\x06" "1002"}, "01.05.2024"));
    store.write(b, wholeSheet({"1\x06" "9001"}));

    SheetStore later(dir.path());
    const StoredSheet ofA = later.load(a);
    EXPECT_EQ(ofA.lines, QStringList({"1\x06" "1001", "2\x06" "1002"}));
    EXPECT_EQ(ofA.countDate, "01.05.2024");
    EXPECT_EQ(later.load(b).lines, QStringList({"1\x06" "9001"}));
    EXPECT_TRUE(later.load({a.database, QStringLiteral("2")}).lines.isEmpty());
    const std::vector<SheetElsewhere> others = later.elsewhere(a);
    ASSERT_EQ(others.size(), 1u);
    EXPECT_EQ(others[0].database, b.database);
    EXPECT_EQ(others[0].lines, 1);
}

TEST_F(SheetStoreTest, AWriteBringsOnlyItsChangedLinesAndDropsTheLinesBeyondTheSheet)
{
    SheetStore store(dir.path());
    store.write(a, wholeSheet({"x1", "x2", "x3"}));
    store.write(a, {QString(), QString(), 2, {{2, "y2"}}});
    EXPECT_EQ(store.load(a).lines, QStringList({"x1", "y2"}));
}

TEST_F(SheetStoreTest, AFullDiskFailsTheWholeWriteAndKeepsTheSheetBefore)
{
    SheetStore store(dir.path());
    store.setSizeLimit(48 * 1024);
    store.write(a, wholeSheet({"x1", "x2"}));
    QStringList many;
    for (int i = 0; i < 5000; ++i)
        many << QStringLiteral("linje %1 med litt tekst for å fylle disken").arg(i);
    EXPECT_THROW(store.write(a, wholeSheet(many)), host::Error);
    EXPECT_EQ(SheetStore(dir.path()).load(a).lines, QStringList({"x1", "x2"}));
}

TEST_F(SheetStoreTest, AFolderThatCannotBeMadeIsAnError)
{
    QFile file(dir.filePath("fil"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    SheetStore store(file.fileName());
    try {
        store.write(a, wholeSheet({"x1"}));
        FAIL() << "written into a file";
    } catch (const host::Error& e) {
        EXPECT_TRUE(e.description().startsWith("Tellearkets lager ")) << e.description().toStdString();
    }
}

TEST_F(SheetStoreTest, OneProgramHoldsAnOwnersSheetAtATime)
{
    const auto held = SheetLock::acquire(dir.path(), a, 0);
    EXPECT_EQ(SheetLock::acquire(dir.path(), a, 0), held) << "the program's sheets share its lock";
    // Another owner's sheet is free.
    EXPECT_NE(SheetLock::acquire(dir.path(), b, 0), nullptr);
}

// A program killed between creating its lock file and writing itself into it.
TEST_F(SheetStoreTest, ALockFileThatNamesNobodyIsTakenOver)
{
    QString lockFile;
    {
        const auto first = SheetLock::acquire(dir.path(), a, 0);
        lockFile = QDir(dir.path()).filePath(QDir(dir.path()).entryList({QStringLiteral("telleark-*.lock")}).value(0));
    }
    QFile unwritten(lockFile);
    ASSERT_TRUE(unwritten.open(QIODevice::WriteOnly | QIODevice::Truncate));
    unwritten.close();

    EXPECT_NE(SheetLock::acquire(dir.path(), a, 0), nullptr);
}

} // namespace
