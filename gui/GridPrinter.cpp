/*
 * Prints a grid through the print preview. printGrid passes a drawing callback to
 * showPrintPreview. drawGrid paints the title, an optional subtitle, bold column titles and then
 * every row. When the next row would pass the page bottom, it starts a new page and repeats the
 * header. Column widths are the grid's shares of the page width.
 */
#include "gui/GridPrinter.h"

#include "gui/QtGrid.h"

#include "gui/PrintPreview.h"

#include <QPagedPaintDevice>
#include <QPainter>

namespace gui {

void printGrid(QtGrid& grid, const QString& title, const QString& subtitle, QWidget* parent)
{
    // The callback copies the titles but holds the grid by reference, so the grid must outlive any
    // drawing the preview does.
    showPrintPreview(title, QPageLayout::Portrait,
                     [&grid, title, subtitle](QPagedPaintDevice& device) { drawGrid(grid, title, subtitle, device); },
                     parent);
}

void drawGrid(QtGrid& grid, const QString& title, const QString& subtitle, QPagedPaintDevice& device)
{
    QPainter painter(&device);
    const QRect page = device.pageLayout().paintRectPixels(device.logicalDpiX());
    const int lineHeight = painter.fontMetrics().height() * 3 / 2;
    const std::vector<double> shares = grid.columnShares();

    auto drawRow = [&](int y, auto textOf, bool bold) {
        QFont font = painter.font();
        font.setBold(bold);
        painter.setFont(font);
        int x = 0;
        for (int c = 1; c <= grid.Cols(); ++c) {
            // shares is zero-based and the grid's columns are one-based.
            const int width = int(shares[size_t(c - 1)] * page.width());
            // Four pixels are left free at each cell's right edge to keep neighbouring texts
            // apart.
            const QRect cell(x, y, width - 4, lineHeight);
            painter.drawText(cell, int(alignmentOf(grid.columnAlign(c))), textOf(c));
            x += width;
        }
    };
    auto header = [&](int y) {
        QFont font = painter.font();
        font.setBold(true);
        font.setPointSizeF(font.pointSizeF() * 1.4);
        painter.setFont(font);
        painter.drawText(QRect(0, y, page.width(), lineHeight * 2), Qt::AlignLeft | Qt::AlignVCenter, title);
        // Undoes the 1.4 scaling, so subtitle and rows return to the base size.
        font.setPointSizeF(font.pointSizeF() / 1.4);
        font.setBold(false);
        painter.setFont(font);
        y += lineHeight * 2;
        if (!subtitle.isEmpty()) {
            painter.drawText(QRect(0, y, page.width(), lineHeight), Qt::AlignLeft, subtitle);
            y += lineHeight;
        }
        drawRow(y, [&](int c) { return grid.columnTitle(c); }, true);
        return y + lineHeight;
    };

    int y = header(0);
    for (int row = 1; row <= grid.Rows(); ++row) {
        // Checked before each row, so every page break repeats the header.
        if (y + lineHeight > page.height()) {
            device.newPage();
            y = header(0);
        }
        drawRow(y, [&](int c) { return grid.cellText(c, row); }, false);
        y += lineHeight;
    }
}

} // namespace gui
