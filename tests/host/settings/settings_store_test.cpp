#include "host/settings/SettingsStore.h"

#include "host/core/Amount.h"
#include "host/core/Error.h"
#include "host/core/NumberFormat.h"

#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using host::settings::SettingsStore;

namespace {

class SettingsStoreTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }
    QTemporaryDir dir;
    SettingsStore store{dir.path()};
};

TEST_F(SettingsStoreTest, ReadGivesTheDefaultUntilAValueIsWritten)
{
    EXPECT_EQ(store.read("qTally", "General", "DoubleCountOption", "manual"), "manual");
    EXPECT_EQ(store.read("qTally", "General", "DoubleCountOption"), "");
    store.write("qTally", "General", "DoubleCountOption", "merge");
    EXPECT_EQ(store.read("qTally", "General", "DoubleCountOption", "manual"), "merge");
    store.write("qTally", "General", "DoubleCountOption", "old");
    EXPECT_EQ(store.read("qTally", "General", "DoubleCountOption", "manual"), "old");
    store.write("qTally", "General", "DoubleCountOption", "");
    EXPECT_EQ(store.read("qTally", "General", "DoubleCountOption", "manual"), "") << "an empty value is a value";
}

TEST_F(SettingsStoreTest, ApplicationSectionAndKeyEachAddressAValue)
{
    store.write("qTally", "Session", "Date", "06.05.2024");
    store.write("qTally", "Session_c1", "Date", "x");
    store.write("Nulltelling", "Generelt", "chkExcludeZero", "1");
    store.write("frmCount_StorageCount", "wsize", "width", "15000");
    EXPECT_EQ(store.read("qTally", "Session", "Date"), "06.05.2024");
    EXPECT_EQ(store.read("qTally", "Session_c1", "Date"), "x");
    EXPECT_EQ(store.read("qTally", "Generelt", "chkExcludeZero", "0"), "0");
    EXPECT_EQ(store.read("Nulltelling", "Generelt", "chkExcludeZero", "0"), "1");
    EXPECT_EQ(store.read("frmCount_StorageCount", "wsize", "width"), "15000");
    EXPECT_TRUE(QFileInfo::exists(dir.filePath("qTally.ini")));
    EXPECT_TRUE(QFileInfo::exists(dir.filePath("Nulltelling.ini")));
    EXPECT_TRUE(QFileInfo::exists(dir.filePath("frmCount_StorageCount.ini")));
}

TEST_F(SettingsStoreTest, ValuesComeBackExactly)
{
    const QString cases[] = {
        QStringLiteral("Varenummer,Varenavn"),
        QStringLiteral("a;b # c"),
        QStringLiteral("  blanks around  "),
        QStringLiteral("\"quoted\" and \\backslash\\"),
        QStringLiteral("@Variant(not one)"),
        QStringLiteral("=equals="),
        QString::fromUtf8("Håndterminal æøå ÆØÅ"),
        QStringLiteral("line\r\nbreaks\nand\rreturns"),
        QStringLiteral("A1") + QChar(6) + "Hovedlager" + QChar(7) + "A2" + QChar(6) + QChar(6),
        QStringLiteral("true"),
        QStringLiteral("1,5"),
    };
    int i = 0;
    for (const QString& value : cases)
        store.write("qTally", "Values", QStringLiteral("k%1").arg(i++), value);
    const SettingsStore again(dir.path());
    i = 0;
    for (const QString& value : cases)
        EXPECT_EQ(again.read("qTally", "Values", QStringLiteral("k%1").arg(i++), "default"), value) << value.toStdString();
}

TEST_F(SettingsStoreTest, KeepsAWholeStoredSheet)
{
    QString sheet;
    for (int r = 1; r <= 32000; ++r) {
        if (r > 1)
            sheet += QChar(7);
        for (int c = 1; c <= 15; ++c)
            sheet += (c > 1 ? QString(QChar(6)) : QString()) + QString::number(r * 100 + c);
    }
    store.write("qTally", "Session_c1", "ListData", sheet);
    EXPECT_EQ(SettingsStore(dir.path()).read("qTally", "Session_c1", "ListData"), sheet);
}

TEST_F(SettingsStoreTest, AnApplicationNameNeverLeavesTheFolder)
{
    store.write("../elsewhere", "s", "k", "v");
    store.write("a/b", "s", "k", "w");
    EXPECT_EQ(store.read("../elsewhere", "s", "k"), "v");
    EXPECT_EQ(store.read("a/b", "s", "k"), "w");
    EXPECT_TRUE(QFileInfo(store.filePath("../elsewhere")).absolutePath() == QFileInfo(dir.path()).absoluteFilePath());
    EXPECT_TRUE(QFileInfo(store.filePath("a/b")).absolutePath() == QFileInfo(dir.path()).absoluteFilePath());
}

TEST_F(SettingsStoreTest, AFailedWriteIsAnError)
{
    const QString notAFolder = dir.filePath("file");
    QFile file(notAFolder);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    SettingsStore broken(notAFolder);
    EXPECT_THROW(broken.write("qTally", "General", "x", "1"), host::Error);
    EXPECT_EQ(broken.read("qTally", "General", "x", "d"), "d");
}

TEST_F(SettingsStoreTest, TheRootFollowsTheEnvironment)
{
    qputenv("STORAGECOUNT_CONFIG_DIR", dir.path().toUtf8());
    EXPECT_EQ(SettingsStore().root(), dir.path());
    qunsetenv("STORAGECOUNT_CONFIG_DIR");
    EXPECT_TRUE(SettingsStore().root().endsWith("/storagecount"));
}

TEST_F(SettingsStoreTest, TheDecimalSeparatorSettingOverridesTheLocale)
{
    const host::NumberFormat saved = host::NumberFormat::current();
    store.write("storagecount", "General", "DecimalSeparator", ".");
    host::settings::applyNumberFormatSetting(store);
    EXPECT_EQ(host::NumberFormat::current().decimal, QLatin1Char('.'));
    EXPECT_EQ(host::Amount::parse("2.5")->raw(), 25000);
    EXPECT_EQ(host::Amount::fromRaw(15000).toString(), "1.5");

    store.write("storagecount", "General", "DecimalSeparator", ",");
    host::settings::applyNumberFormatSetting(store);
    EXPECT_EQ(host::Amount::fromRaw(15000).toString(), "1,5");

    store.write("storagecount", "General", "DecimalSeparator", "");
    host::settings::applyNumberFormatSetting(store);
    EXPECT_EQ(host::NumberFormat::current().decimal, host::NumberFormat::fromSystemLocale().decimal);
    host::NumberFormat::setCurrent(saved);
}

TEST(NumberFormatTest, ABareCLocaleReadsTheNorwegianDecimalComma)
{
    const struct {
        QLocale locale;
        QChar decimal;
    } cases[] = {
        {QLocale::c(), QLatin1Char(',')},
        {QLocale(QLocale::NorwegianBokmal, QLocale::Norway), QLatin1Char(',')},
        {QLocale(QLocale::English, QLocale::UnitedStates), QLatin1Char('.')},
    };
    for (const auto& c : cases)
        EXPECT_EQ(host::NumberFormat::fromLocale(c.locale).decimal, c.decimal) << c.locale.name().toStdString();
}

} // namespace
