#include "gui/CountListPrint.h"

#include "gui/PrintPreview.h"
#include "host/report/qelreport.h"

#include <QPagedPaintDevice>
#include <QPainter>

namespace gui {

namespace {

struct Column {
    const char* title;
    double share;
    Qt::Alignment align;
};
// Storage, location, item, name, unit, book stock, counted.
const Column Columns[] = {
    {"Lager", 0.13, Qt::AlignLeft},      {"Lokasjon", 0.11, Qt::AlignLeft}, {"Varenr", 0.12, Qt::AlignLeft},
    {"Varenavn", 0.32, Qt::AlignLeft},   {"Enhet", 0.07, Qt::AlignLeft},   {"Beholdning", 0.12, Qt::AlignRight},
    {"Telt", 0.13, Qt::AlignRight},
};

QString cellText(const host::report::CountListLine& line, int column)
{
    switch (column) {
    case 0: return line.storage;
    case 1: return line.location;
    case 2: return line.item;
    case 3: return line.name;
    case 4: return line.unit;
    case 5: return line.stock.toString();
    default: return QString();
    }
}

} // namespace

void drawCountList(const host::report::CountList& list, QPagedPaintDevice& device)
{
    QPainter painter(&device);
    const QRect page = device.pageLayout().paintRectPixels(device.logicalDpiX());
    const int width = page.width();
    QFont body = painter.font();
    body.setPointSizeF(9);
    painter.setFont(body);
    const int line = painter.fontMetrics().height() * 3 / 2;
    const int pad = line / 6;
    int pageNumber = 1;

    auto drawRow = [&](int y, auto textOf, bool head) {
        QFont font = body;
        font.setBold(head);
        painter.setFont(font);
        int x = 0;
        for (int c = 0; c < int(std::size(Columns)); ++c) {
            const int w = int(Columns[c].share * width);
            painter.drawText(QRect(x + pad, y, w - 2 * pad, line), int(Columns[c].align | Qt::AlignVCenter),
                             painter.fontMetrics().elidedText(textOf(c), Qt::ElideRight, w - 2 * pad));
            if (!head && c == int(std::size(Columns)) - 1)
                painter.drawRect(QRect(x + pad, y + pad, w - 2 * pad, line - 2 * pad));
            x += w;
        }
        painter.setFont(body);
    };
    auto header = [&]() {
        QFont title = body;
        title.setBold(true);
        title.setPointSizeF(14);
        painter.setFont(title);
        painter.drawText(QRect(0, 0, width, line * 2), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Telleliste"));
        painter.setFont(body);
        painter.drawText(QRect(0, 0, width, line * 2), Qt::AlignRight | Qt::AlignVCenter,
                         QStringLiteral("%1   %2   Side %3")
                             .arg(list.company, list.made.toString(QStringLiteral("dd.MM.yyyy HH:mm")))
                             .arg(pageNumber));
        int y = line * 2;
        drawRow(y, [](int c) { return QString::fromUtf8(Columns[c].title); }, true);
        y += line;
        painter.drawLine(0, y, width, y);
        return y + pad;
    };

    int y = header();
    for (const host::report::CountListLine& entry : list.lines) {
        if (y + line > page.height()) {
            device.newPage();
            ++pageNumber;
            y = header();
        }
        drawRow(y, [&](int c) { return cellText(entry, c); }, false);
        y += line;
    }
}

bool writeCountListPdf(const host::report::CountList& list, const QString& path)
{
    return writePdf(path, QStringLiteral("Telleliste"), QPageLayout::Landscape,
                    [&list](QPagedPaintDevice& device) { drawCountList(list, device); });
}

} // namespace gui
