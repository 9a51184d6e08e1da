/*
 * Tests that the count list is written as a PDF with the right number of pages, with the same
 * header on every page, and with every line printed exactly once. They also test that the report
 * engine's count-list definition either writes a one-page PDF in batch mode or opens the program's
 * own print preview. Page counts come from counting page objects in the raw PDF bytes. Page texts
 * come from the external pdftotext tool, split on form feeds. listOf builds lists of any length,
 * so a test can push the printer across page breaks.
 */
#include "gui/CountListPrint.h"
#include "gui/QtReport.h"
#include "host/report/qelreport.h"
#include "tests/fixtures/CompanyFixture.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTimer>

namespace {

// Pages of a PDF file as its page objects count them.
int pagesOf(const QString& path)
{
    QFile file(path);
    // An unreadable file or one without the PDF signature gives -1, so every page-count
    // expectation fails instead of seeing zero pages.
    if (!file.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray pdf = file.readAll();
    if (!pdf.startsWith("%PDF"))
        return -1;
    // The character class after "Page" keeps the "/Pages" tree node from counting. Only the
    // individual "/Type /Page" objects match.
    return int(QString::fromLatin1(pdf).count(QRegularExpression(QStringLiteral("/Type\\s*/Page[^s]"))));
}

host::report::CountList listOf(int lines)
{
    host::report::CountList list;
    list.company = "Testfirma AS";
    list.made = fixtures::Company::now();
    for (int i = 0; i < lines; ++i)
        list.lines.push_back({"Hovedlager", QString("A-%1").arg(i), QString::number(1000 + i), "Vare", "STK",
                              host::Amount::fromUnits(i)});
    return list;
}

TEST(CountListPrint, TheListRunsOverAsManyPagesAsItsLinesNeed)
{
    QTemporaryDir dir;
    const auto pages = [&](int lines) {
        const QString path = dir.filePath(QString("liste%1.pdf").arg(lines));
        EXPECT_TRUE(gui::writeCountListPdf(listOf(lines), path));
        return pagesOf(path);
    };
    // An empty list still gives one page, the header alone.
    EXPECT_EQ(pages(0), 1);
    EXPECT_EQ(pages(10), 1);
    // How many rows a page holds depends on the fonts at hand.
    const int some = pages(200);
    EXPECT_GT(some, 1);
    // If a page holds r rows, pages(n) is ceil(n/r), and ceil(400/r) is at least 2·ceil(200/r)−1.
    // For r = 60: pages(200) = 4 and pages(400) = 7, which meets 2·4−1 = 7.
    EXPECT_GE(pages(400), 2 * some - 1);
}

// The PDF's text, one entry per page (pdftotext, poppler-utils).
QStringList pageTexts(const QString& path)
{
    QProcess pdftotext;
    pdftotext.start("pdftotext", {"-layout", path, "-"});
    // The wait is up to 60 seconds. On failure the test is marked failed but goes on, and the
    // empty list makes the callers' page-count assertions stop.
    if (!pdftotext.waitForFinished(60000) || pdftotext.exitCode() != 0) {
        ADD_FAILURE() << "pdftotext failed (poppler-utils, scripts/deps.sh)";
        return {};
    }
    // pdftotext ends each page with a form feed, including the last one, which leaves an empty
    // trailing piece that is removed below.
    QStringList pages = QString::fromUtf8(pdftotext.readAllStandardOutput()).split('\f');
    if (!pages.isEmpty() && pages.last().trimmed().isEmpty())
        pages.removeLast();
    return pages;
}

TEST(CountListPrint, EveryPageNamesTheCompanyStorageDateAndPageOfPagesAndNoLineIsLostOrRepeated)
{
    QTemporaryDir dir;
    host::report::CountList list = listOf(200);
    list.company = "Demo Handel AS"; // no ligature in the PDF's text
    list.storage = "Hovedlager";
    list.countDate = "06.05.2024";
    const QString path = dir.filePath("liste.pdf");
    ASSERT_TRUE(gui::writeCountListPdf(list, path));
    const QStringList pages = pageTexts(path);
    ASSERT_GT(pages.size(), 1);
    int rows = 0;
    for (int p = 0; p < pages.size(); ++p) {
        const QString& page = pages.at(p);
        EXPECT_TRUE(page.contains("Telleliste – Hovedlager")) << p;
        EXPECT_TRUE(page.contains("Demo Handel AS")) << p;
        EXPECT_TRUE(page.contains("Telledato 06.05.2024")) << p;
        // Page numbers are 1-based, and the total is the number of pages pdftotext found. For
        // example, the second of three pages must read "Side 2 av 3".
        EXPECT_TRUE(page.contains(QString("Side %1 av %2").arg(p + 1).arg(pages.size()))) << p;
        EXPECT_TRUE(page.contains("Beholdning")) << p;
        // A row counts when its trimmed text starts with "A-". A total of exactly 200 shows that
        // no line was dropped or printed twice at a page break.
        for (const QString& line : page.split('\n'))
            if (line.trimmed().startsWith("A-"))
                ++rows;
    }
    EXPECT_EQ(rows, 200);
    // One storage in the header: no storage column.
    EXPECT_FALSE(pages.first().contains("Lager  "));

    // The same path is overwritten. A blind list must show neither the stock heading nor the stock
    // values.
    list.blind = true;
    ASSERT_TRUE(gui::writeCountListPdf(list, path));
    const QString blind = pageTexts(path).join('\f');
    EXPECT_FALSE(blind.contains("Beholdning"));
    EXPECT_FALSE(blind.contains(" 199\n")) << "the book stock of the last line";
}

TEST(CountListPrint, ThePreviewOfTheReportEngineIsAPdfOfTheCompanysList)
{
    fixtures::Company company;
    gui::QtReport report;
    report.setUs(&company.us());
    report.batch = true; // written, not opened

    // The fixture company's count list fits on one page. In batch mode the PDF is left on disk, so
    // it is removed afterwards.
    EXPECT_TRUE(report.RunReport(host::report::qelreport::CountListDefinition, true, true)) << report.m_error().toStdString();
    EXPECT_EQ(pagesOf(report.lastFile()), 1);
    QFile::remove(report.lastFile());

    // An unknown definition fails with a message that names it, and so does an unsupported preview
    // format.
    EXPECT_FALSE(report.RunReport("rapport\\Faktura.rpx", true, true));
    EXPECT_EQ(report.m_error(), "Ukjent rapport: rapport\\Faktura.rpx");
    report.Preview_format = "xls";
    EXPECT_FALSE(report.RunReport(host::report::qelreport::CountListDefinition, true, true));
    EXPECT_EQ(report.m_error(), "Ukjent format for forhåndsvisning: xls");
}

TEST(CountListPrint, TheCountListOpensInTheProgramsPrintPreview)
{
    fixtures::Company company;
    gui::QtReport report;
    report.setUs(&company.us());
    int pages = -1;
    bool canSavePdf = false;
    // The zero-delay timer runs once the preview's modal event loop is going. It reads the page
    // count and checks for the "saveAsPdf" action, then rejects the dialog so that RunReport
    // returns.
    QTimer::singleShot(0, [&] {
        auto* preview = qobject_cast<QPrintPreviewDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(preview, nullptr);
        if (auto* widget = preview->findChild<QPrintPreviewWidget*>())
            pages = widget->pageCount();
        canSavePdf = preview->findChild<QAction*>("saveAsPdf") != nullptr;
        preview->reject();
    });
    EXPECT_TRUE(report.RunReport(host::report::qelreport::CountListDefinition, true, true));
    EXPECT_EQ(pages, 1);
    EXPECT_TRUE(canSavePdf);
    // Without batch mode the list is shown in the preview only, and lastFile stays empty.
    EXPECT_TRUE(report.lastFile().isEmpty()) << "no file handed to another program";
}

} // namespace
