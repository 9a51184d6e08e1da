/*
 * Runs `storagecount countlist` against a generated demo company and checks the PDF it writes and
 * the runs it refuses. pdfText turns the written PDF into laid-out text. rowsOf picks the list
 * rows out of that text, using the set of known item numbers to tell rows from other lines. The
 * fixture's positionsOf and items query the same company through the program's own sql command, so
 * each printed row can be checked against the database. Each test gets a fresh company, settings
 * folder and output folder.
 */
#include "tests/app/Program.h"
#include "tests/fixtures/CompanyFixture.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using apptest::Outcome;

// The text of a PDF as pdftotext lays it out; pages end with a form feed.
QString pdfText(const QString& path)
{
    QProcess pdftotext;
    // The final "-" sends the text to standard output, which is read below; -layout keeps columns
    // apart by runs of spaces, which is what rowsOf splits on.
    pdftotext.start(QStringLiteral("pdftotext"), {"-layout", path, "-"});
    // Waits up to 60 seconds. A timeout or a non-zero exit records a non-fatal failure and returns
    // an empty string, so the later checks fail on missing rows instead of the test stopping here.
    if (!pdftotext.waitForFinished(60000) || pdftotext.exitCode() != 0) {
        ADD_FAILURE() << "pdftotext failed on " << path.toStdString() << " (poppler-utils, scripts/deps.sh)";
        return {};
    }
    return QString::fromUtf8(pdftotext.readAllStandardOutput());
}

// A row of the list: location, item, and the rest of its cells.
struct Row {
    QString location;
    QString item;
    QStringList rest;
};

// The rows of the list: those whose location (none at the end) is followed by one of the items.
QList<Row> rowsOf(const QString& text, const QSet<QString>& items)
{
    QList<Row> rows;
    // Splitting on form feeds as well as newlines keeps a page break from gluing the last line of
    // one page to the first line of the next.
    for (const QString& line : text.split(QRegularExpression("[\n\f]"))) {
        // Cells are split on two or more spaces, so single spaces inside a name stay in one cell;
        // e.g. "A-01   1001   Some name   3" gives ["A-01", "1001", "Some name", "3"].
        QStringList cells = line.trimmed().split(QRegularExpression("\\s{2,}"));
        // A position without a location starts with its item.
        if (!cells.isEmpty() && items.contains(cells.at(0)))
            cells.prepend(QString());
        // Only lines of at least three cells whose second cell is a known item count as rows, so
        // titles, headers and page footers drop out. A blank line trims to a single empty cell and
        // never matches, because items never holds an empty string.
        if (cells.size() >= 3 && items.contains(cells.at(1)))
            rows.push_back({cells.at(0), cells.at(1), cells.mid(2)});
    }
    return rows;
}

// `storagecount countlist` on a demo company of a few hundred positions.
class CountListCommand : public ::testing::Test {
protected:
    // Location and item of every position of a storage, as "location|item".
    QSet<QString> positionsOf(int storage)
    {
        // The sql command prints a header line and then tab-separated rows, hence the mid(1).
        // isnull turns a missing location into an empty string, so such positions become "|item",
        // matching rows whose location cell rowsOf prepended empty.
        const Outcome sql = storagecount(
            {"sql", QString("select isnull(lo.navn,'') as lokasjon, vl.vareident from c..varelager as vl"
                            " left join c..varelokasjon as lo on lo.id = vl.lokasjonid where vl.lager = %1")
                        .arg(storage)});
        // EXPECT rather than ASSERT because gtest's ASSERT macros only work in functions returning
        // void.
        EXPECT_EQ(sql.exitCode, 0) << sql.err.toStdString();
        QSet<QString> positions;
        for (const QString& line : sql.out.split('\n').mid(1))
            if (!line.isEmpty())
                positions.insert(line.section('\t', 0, 0) + '|' + line.section('\t', 1, 1));
        return positions;
    }
    QSet<QString> items()
    {
        // Every item number, one per line after the header; rowsOf uses this set to tell list rows
        // from the rest of the text.
        const Outcome sql = storagecount({"sql", "select varenr from c..varer"});
        QSet<QString> items;
        for (const QString& line : sql.out.split('\n').mid(1))
            if (!line.isEmpty())
                items.insert(line);
        return items;
    }
    // Paths point inside the test's own output folder, so PDFs from different tests never collide.
    QString out(const QString& name) const { return m_files.filePath(name); }

    fixtures::Company company{400, 2000};
    QTemporaryDir m_settings;
    QTemporaryDir m_files;
    // Members are built in declaration order, so company and the settings folder exist before
    // storagecount takes their paths.
    apptest::Program storagecount{company.path(), m_settings.path()};
};

TEST_F(CountListCommand, OneStoragesPositionsInLocationOrderWithBookStockUnlessBlind)
{
    const QSet<QString> storage1 = positionsOf(1);
    const QSet<QString> known = items();
    // More than ten positions, so the ordering checks below have rows to compare.
    ASSERT_GT(storage1.size(), 10);

    // The same checks run twice: once for a normal list and once for a blind list, each written to
    // its own PDF.
    for (const bool blind : {false, true}) {
        const QString pdf = out(blind ? "blind.pdf" : "liste.pdf");
        QStringList args{"countlist", "--storage", "1", "--out", pdf};
        if (blind)
            args << "--blind";
        const Outcome run = storagecount(args);
        ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
        // If the summary line is missing, captured returns an empty string and toInt gives 0,
        // which the EXPECT_GT below then catches.
        const int listed = QRegularExpression("Telleliste: (\\d+) linjer").match(run.out).captured(1).toInt();

        const QString text = pdfText(pdf);
        const QList<Row> rows = rowsOf(text, known);
        // Streaming blind into the message shows which of the two passes failed.
        EXPECT_EQ(rows.size(), listed) << blind;
        EXPECT_GT(listed, 0);
        // previous starts empty, so the first location always compares >= 0.
        QString previous;
        // Flips once the first row without a location appears; any later row that has a location
        // then fails the order check.
        bool afterLocations = false;
        for (const Row& row : rows) {
            // Every printed row must be a real position of storage 1, matched on both location and
            // item.
            EXPECT_TRUE(storage1.contains(row.location + '|' + row.item)) << row.location.toStdString() << " "
                                                                          << row.item.toStdString();
            // By location; positions without one walked last.
            if (row.location.isEmpty())
                afterLocations = true;
            else
                EXPECT_TRUE(!afterLocations && row.location.compare(previous, Qt::CaseInsensitive) >= 0)
                    << row.location.toStdString();
            // Updated for rows without a location too, but once afterLocations is set the
            // comparison is no longer reached.
            previous = row.location;
            // Name, unit and, not blind, the book stock: a number.
            const bool endsInNumber = QRegularExpression("^-?[0-9 ]+([,.][0-9]+)?$").match(row.rest.last()).hasMatch();
            EXPECT_EQ(endsInNumber, !blind) << row.rest.join(" | ").toStdString();
        }
        // The stock column's header appears only in the list that is not blind.
        EXPECT_EQ(text.contains("Beholdning"), !blind);
        // pdftotext ends each page with a form feed, so the number of form feeds is the page count
        // that the footers are checked against.
        const int pages = int(text.count('\f'));
        EXPECT_TRUE(text.contains(QString("Side 1 av %1").arg(pages))) << text.left(400).toStdString();
        EXPECT_TRUE(text.contains(QString("Side %1 av %1").arg(pages)));
    }
}

TEST_F(CountListCommand, BadUsageIsRefusedInNorwegian)
{
    // Each case pairs the arguments with a piece of the Norwegian message expected on standard
    // error.
    const struct {
        QStringList args;
        const char* error;
    } cases[] = {
        {{"countlist", "--out", out("a.pdf")}, "gi enten --sheet eller --storage"},
        {{"countlist", "--sheet", "--storage", "1", "--out", out("a.pdf")}, "gi enten --sheet eller --storage"},
        {{"countlist", "--storage", "1", "--out", out("a.txt")}, "--out må være en .pdf-fil"},
        {{"countlist", "--storage", "1", "--from-location", "A", "--out", out("a.pdf")},
         "--from-location og --to-location gis sammen"},
        {{"countlist", "--sheet", "--group", "10", "--out", out("a.pdf")},
         "--sheet tar ikke lokasjoner, varegruppe eller --old-items"},
    };
    for (const auto& c : cases) {
        const Outcome run = storagecount(c.args);
        // Exit code 2 marks a usage error; streaming c.error names the failing case.
        EXPECT_EQ(run.exitCode, 2) << c.error;
        EXPECT_TRUE(run.err.contains(QString::fromUtf8(c.error))) << run.err.toStdString();
        // No refused run may leave a PDF behind; all cases that name a .pdf use the same path, so
        // one check covers them.
        EXPECT_FALSE(QFile::exists(out("a.pdf")));
    }
    // A fresh settings folder holds no stored sheet, so --sheet has nothing to list; this fails
    // with 1, not the usage code 2.
    const Outcome empty = storagecount({"countlist", "--sheet", "--out", out("a.pdf")});
    EXPECT_EQ(empty.exitCode, 1);
    EXPECT_TRUE(empty.err.contains("Tellearket har ingen linjer")) << empty.err.toStdString();
}

} // namespace
