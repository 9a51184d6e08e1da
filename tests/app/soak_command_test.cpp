// Saves from several programs at once on one company, one of them killed
// mid-save and the posting lock taken and released beside them: every line
// is posted once and the books end at the counts posted last.
#include "tests/fixtures/CompanyFixture.h"

#include <QProcess>
#include <QRegularExpression>
#include <gtest/gtest.h>

namespace {

TEST(SoakCommand, ConcurrentSavesPostEveryLineOnceAndLoseNone)
{
    fixtures::Company company;
    QProcess soak;
    soak.start(QStringLiteral(STORAGECOUNT_EXE),
               {"soak", "--rounds", "2", "--lines", "8", "--hold-ms", "300", "--db", company.path()});
    ASSERT_TRUE(soak.waitForFinished(300000));
    const QString out = QString::fromUtf8(soak.readAllStandardOutput());
    const QString err = QString::fromUtf8(soak.readAllStandardError());
    EXPECT_EQ(soak.exitCode(), 0) << out.toStdString() << err.toStdString();
    const auto perSheet = QRegularExpression("(\\d+) linjer per telleark").match(out);
    ASSERT_TRUE(perSheet.hasMatch()) << out.toStdString();
    EXPECT_GE(perSheet.captured(1).toInt(), 2);
    // Three sheets a round, every line posted once.
    EXPECT_TRUE(out.contains(QString("Runder: 2, linjer postert: %1, tapt: 0, postert to ganger: 0, feil beholdning: 0")
                                 .arg(2 * 3 * perSheet.captured(1).toInt())))
        << out.toStdString() << err.toStdString();
}

} // namespace
