/*
 * Lays out and paints a printed count list. The column set depends on the list's storage and blind
 * flags, and each page has a header followed by rows of fixed height. drawCountList works out the
 * row height from a 9-point font, how many rows fit below the header, and the page count for "Side
 * N av M" before it draws anything. A new page and header start every perPage lines.
 * writeCountListPdf hands the same drawing to writePdf in landscape.
 */
#include "gui/CountListPrint.h"

#include "gui/PrintPreview.h"
#include "host/report/qelreport.h"

#include <QPagedPaintDevice>
#include <QPainter>
#include <algorithm>
#include <vector>

namespace gui {

namespace {

enum class Field { Storage, Location, Item, Name, Unit, Stock, Counted };

struct Column {
    Field field;
    const char* title;
    // Fraction of the printable width; after columnsOf the shares of a list's columns add up to 1.
    double share;
    Qt::Alignment align;
};

// The columns a walker reads left to right: the place first, then the item,
// its unit, the book stock (never when counting blind) and a box to write
// the count in. The storage is in the page header when the list has one.
std::vector<Column> columnsOf(const host::report::CountList& list)
{
    std::vector<Column> columns;
    if (list.storage.isEmpty())
        columns.push_back({Field::Storage, "Lager", 0.12, Qt::AlignLeft});
    columns.push_back({Field::Location, "Lokasjon", 0.12, Qt::AlignLeft});
    columns.push_back({Field::Item, "Varenr", 0.13, Qt::AlignLeft});
    columns.push_back({Field::Name, "Varenavn", 0.36, Qt::AlignLeft});
    columns.push_back({Field::Unit, "Enhet", 0.08, Qt::AlignLeft});
    if (!list.blind)
        columns.push_back({Field::Stock, "Beholdning", 0.12, Qt::AlignRight});
    columns.push_back({Field::Counted, "Telt", 0.15, Qt::AlignRight});
    // The shares of the columns left out go to the name.
    double used = 0;
    for (const Column& c : columns)
        used += c.share;
    for (Column& c : columns)
        if (c.field == Field::Name)
            c.share += 1.0 - used;
    return columns;
}

QString cellText(const host::report::CountListLine& line, Field field)
{
    switch (field) {
    case Field::Storage: return line.storage;
    case Field::Location: return line.location;
    case Field::Item: return line.item;
    case Field::Name: return line.name;
    case Field::Unit: return line.unit;
    case Field::Stock: return line.stock.toString();
    // The counted cell stays empty; drawRow draws a box there to write in.
    case Field::Counted: return QString();
    }
    return QString();
}

// How many pages a list of that many lines takes (at least one).
int countListPages(int lines, int linesPerPage)
{
    // Zero lines still make one page, so the header is printed.
    if (linesPerPage <= 0 || lines <= 0)
        return 1;
    // Ceiling division: 45 lines at 20 per page gives (45+19)/20 = 3 pages.
    return (lines + linesPerPage - 1) / linesPerPage;
}

} // namespace

void drawCountList(const host::report::CountList& list, QPagedPaintDevice& device)
{
    QPainter painter(&device);
    const QRect page = device.pageLayout().paintRectPixels(device.logicalDpiX());
    const int width = page.width();
    const std::vector<Column> columns = columnsOf(list);
    QFont body = painter.font();
    body.setPointSizeF(9);
    painter.setFont(body);
    // A row is 1.5 font heights, and pad (a sixth of a row) insets the text and the count box.
    const int line = painter.fontMetrics().height() * 3 / 2;
    const int pad = line / 6;
    // Two lines of title band, one line of column heads and the pad below the rule; this matches
    // the y that header() returns.
    const int headerHeight = line * 3 + pad;
    // At least one row per page, even when the header alone fills the page.
    const int perPage = std::max(1, (page.height() - headerHeight) / line);
    const int pages = countListPages(int(list.lines.size()), perPage);

    auto drawRow = [&](int y, auto textOf, bool head) {
        QFont font = body;
        font.setBold(head);
        painter.setFont(font);
        int x = 0;
        for (const Column& c : columns) {
            // Widths are truncated, so a row can end a few pixels short of the page width.
            const int w = int(c.share * width);
            painter.drawText(QRect(x + pad, y, w - 2 * pad, line), int(c.align | Qt::AlignVCenter),
                             painter.fontMetrics().elidedText(textOf(c), Qt::ElideRight, w - 2 * pad));
            // Only body rows get the box; the heading row shows just the title.
            if (!head && c.field == Field::Counted)
                painter.drawRect(QRect(x + pad, y + pad, w - 2 * pad, line - 2 * pad));
            x += w;
        }
        painter.setFont(body);
    };
    auto header = [&](int pageNumber) {
        QFont title = body;
        title.setBold(true);
        title.setPointSizeF(14);
        painter.setFont(title);
        // The storage is joined to the title with a dash only when the list names one.
        const QString storage = list.storage.isEmpty() ? QString() : QStringLiteral(" – ") + list.storage;
        painter.drawText(QRect(0, 0, width, line * 2), Qt::AlignLeft | Qt::AlignVCenter,
                         QStringLiteral("Telleliste") + storage);
        painter.setFont(body);
        QStringList right{list.company};
        if (!list.countDate.isEmpty())
            right << QStringLiteral("Telledato %1").arg(list.countDate);
        right << QStringLiteral("Side %1 av %2").arg(pageNumber).arg(pages);
        painter.drawText(QRect(0, 0, width, line * 2), Qt::AlignRight | Qt::AlignVCenter,
                         right.join(QStringLiteral("   ")));
        int y = line * 2;
        drawRow(y, [](const Column& c) { return QString::fromUtf8(c.title); }, true);
        y += line;
        painter.drawLine(0, y, width, y);
        return y + pad;
    };

    int y = header(1);
    for (size_t i = 0; i < list.lines.size(); ++i) {
        // A new page starts every perPage lines. Example: i = 40 at 20 per page starts page
        // 40/20+1 = 3.
        if (i > 0 && i % size_t(perPage) == 0) {
            device.newPage();
            y = header(int(i / size_t(perPage)) + 1);
        }
        drawRow(y, [&](const Column& c) { return cellText(list.lines[i], c.field); }, false);
        y += line;
    }
}

bool writeCountListPdf(const host::report::CountList& list, const QString& path)
{
    // The PDF pages are drawn by the same drawCountList that paints for a printer.
    return writePdf(path, QStringLiteral("Telleliste"), QPageLayout::Landscape,
                    [&list](QPagedPaintDevice& device) { drawCountList(list, device); });
}

} // namespace gui
