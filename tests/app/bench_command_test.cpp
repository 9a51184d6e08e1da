/*
 * Runs the built program's bench command end to end. A demo company is made first. The scale run
 * must then write its table and its chart into an output folder. A second test gives sizes outside
 * the range the scale run accepts and expects a refusal with exit code 2.
 */
#include "tests/app/Program.h"

#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using apptest::storagecount;

// The scale run on a small demo company at two small sizes: every long run
// in the table at each size beside its bare floor, and the chart written as
// a picture.
TEST(BenchCommand, ScaleWritesTheTableAndAChartOfEveryRun)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString company = dir.filePath("company.sqlite");
    // The demo command builds the company the bench reads; a failure there stops the test before
    // the bench runs.
    const apptest::Outcome demo = storagecount({"demo", "--positions", "1500", "--movements", "6000", "--db", company});
    ASSERT_EQ(demo.exitCode, 0) << demo.err.toStdString();

    const QString out = dir.filePath("out");
    const apptest::Outcome scale =
        storagecount({"bench", "scale", "--db", company, "--sizes", "300,100", "--out", out});
    ASSERT_EQ(scale.exitCode, 0) << scale.err.toStdString() << scale.out.toStdString();

    QFile table(out + "/bench-scale.md");
    ASSERT_TRUE(table.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(table.readAll());
    // The file must equal the start of what was printed. The printed text may go on after the
    // table, for example with the peak RSS line checked below.
    EXPECT_EQ(text, scale.out.left(text.size())) << "the file holds the table printed";
    for (const char* run : {"export", "fetch", "import", "readfile.csv", "recompute", "save", "terminal", "zerocount.today",
                            "zerocount.historic"}) {
        const QString row = QStringLiteral("| %1 | ").arg(QLatin1String(run));
        // Exactly two rows per run, one for each of the sizes 300 and 100.
        EXPECT_EQ(text.count(row), 2) << run << "\n" << text.toStdString();
    }
    EXPECT_TRUE(text.contains("| recompute | 100 | ")) << "the sizes run from the smallest";
    EXPECT_TRUE(scale.out.contains("peak RSS of the whole run: "));

    const QImage chart(out + "/bench-scale.png");
    ASSERT_FALSE(chart.isNull());
    EXPECT_GE(chart.width(), 800);
}

TEST(BenchCommand, ScaleRefusesSizesOutsideTheSheet)
{
    QTemporaryDir dir;
    // The company file is never made; only the exit code of the refusal is checked.
    const apptest::Outcome scale =
        storagecount({"bench", "scale", "--db", dir.filePath("none.sqlite"), "--sizes", "0,40000"});
    EXPECT_EQ(scale.exitCode, 2) << scale.err.toStdString();
}

} // namespace
