/*
 * Renders benchmark runs as a line chart of seconds against lines into a fixed 1100×700 PNG. Both
 * axes start at zero and end on a round multiple of a step from niceStep, chosen from the largest
 * values across all runs; the lambda at maps data to pixels inside the Plot rectangle. Gridlines,
 * tick labels and axis titles are drawn first, then each run's dashed bare line and solid line
 * with dots, one legend row per run, and two fixed legend rows for the line styles.
 */
#include "gui/ScaleChart.h"

#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cmath>

namespace gui {

namespace {

constexpr int Width = 1100;
constexpr int Height = 700;
// Plot area from left 90 and top 60, so its right edge is at 850 and its bottom at 620; the legend
// starts 20 pixels right of it.
const QRectF Plot(90, 60, 760, 560);

// A round step that divides the range into about five parts.
double niceStep(double range)
{
    // Example: range 1234 gives raw 246.8 and magnitude 100; the first factor with 246.8 ≤ f×100
    // is 2.5, so the step is 250.
    const double raw = range / 5;
    const double magnitude = std::pow(10.0, std::floor(std::log10(raw)));
    for (double f : {1.0, 2.0, 2.5, 4.0, 5.0, 8.0, 10.0})
        if (raw <= f * magnitude)
            return f * magnitude;
    return 10 * magnitude;
}

// Ten colours, taken in turn by run index and reused from the first after the tenth run.
const QColor Colours[] = {QColor(0x1f, 0x77, 0xb4), QColor(0xd6, 0x27, 0x28), QColor(0x2c, 0xa0, 0x2c),
                          QColor(0xff, 0x7f, 0x0e), QColor(0x94, 0x67, 0xbd), QColor(0x8c, 0x56, 0x4b),
                          QColor(0xe3, 0x77, 0xc2), QColor(0x7f, 0x7f, 0x7f), QColor(0xbc, 0xbd, 0x22),
                          QColor(0x17, 0xbe, 0xcf)};

} // namespace

bool writeScaleChart(const QString& path, const QString& title, const std::vector<ChartSeries>& series)
{
    // maxLines starts at 1 so the x range is never zero; a zero maxSeconds, from all-zero times or
    // no points, is replaced by 1 below.
    double maxLines = 1, maxSeconds = 0;
    for (const ChartSeries& s : series)
        for (const auto* points : {&s.ours, &s.bare})
            for (const QPointF& p : *points) {
                maxLines = std::max(maxLines, p.x());
                maxSeconds = std::max(maxSeconds, p.y());
            }
    const double xStep = niceStep(maxLines);
    const double yStep = niceStep(maxSeconds > 0 ? maxSeconds : 1);
    // Axes end on a whole step: 1234 lines with step 250 give xMax 1250.
    const double xMax = std::ceil(maxLines / xStep) * xStep;
    const double yMax = std::ceil((maxSeconds > 0 ? maxSeconds : 1) / yStep) * yStep;
    // With xMax 1250, x = 625 lands at 90 + 0.5 × 760 = 470; y grows upward from the plot's bottom
    // at 620.
    const auto at = [&](const QPointF& p) {
        return QPointF(Plot.left() + p.x() / xMax * Plot.width(), Plot.bottom() - p.y() / yMax * Plot.height());
    };

    QImage image(Width, Height, QImage::Format_ARGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    QFont font = painter.font();
    font.setPixelSize(13);
    painter.setFont(font);

    // Grid, ticks and axis titles.
    painter.setPen(QPen(QColor(225, 225, 225), 1));
    // The half-step margin keeps the last gridline despite rounding error gathered by adding the
    // step again and again.
    for (double x = 0; x <= xMax + xStep / 2; x += xStep)
        painter.drawLine(at({x, 0}), at({x, yMax}));
    for (double y = 0; y <= yMax + yStep / 2; y += yStep)
        painter.drawLine(at({0, y}), at({xMax, y}));
    painter.setPen(Qt::black);
    painter.drawRect(Plot);
    // Tick labels: x as whole numbers, y with three significant digits.
    for (double x = 0; x <= xMax + xStep / 2; x += xStep)
        painter.drawText(QRectF(at({x, 0}).x() - 40, Plot.bottom() + 6, 80, 18), Qt::AlignCenter,
                         QString::number(qint64(x)));
    for (double y = 0; y <= yMax + yStep / 2; y += yStep)
        painter.drawText(QRectF(Plot.left() - 70, at({0, y}).y() - 9, 62, 18), Qt::AlignRight | Qt::AlignVCenter,
                         QString::number(y, 'g', 3));
    painter.drawText(QRectF(Plot.left(), Plot.bottom() + 28, Plot.width(), 20), Qt::AlignCenter,
                     QStringLiteral("lines"));
    painter.save();
    // The y title is drawn turned a quarter turn around a point 24 pixels from the left, level
    // with the plot's middle.
    painter.translate(24, Plot.center().y());
    painter.rotate(-90);
    painter.drawText(QRectF(-100, -10, 200, 20), Qt::AlignCenter, QStringLiteral("seconds"));
    painter.restore();
    QFont bold = font;
    bold.setBold(true);
    bold.setPixelSize(16);
    painter.setFont(bold);
    painter.drawText(QRectF(0, 16, Width, 26), Qt::AlignCenter, title);
    painter.setFont(font);

    // One line per run; the legend to the right.
    double legendY = Plot.top();
    for (size_t i = 0; i < series.size(); ++i) {
        const ChartSeries& s = series[i];
        const QColor colour = Colours[i % std::size(Colours)];
        // The bare line goes first so the run's own line and dots are drawn over it.
        for (const bool bare : {true, false}) {
            const std::vector<QPointF>& points = bare ? s.bare : s.ours;
            if (points.empty())
                continue;
            painter.setPen(QPen(colour, bare ? 1.5 : 2.5, bare ? Qt::DashLine : Qt::SolidLine));
            QPainterPath path(at(points.front()));
            for (const QPointF& p : points)
                path.lineTo(at(p));
            painter.drawPath(path);
            if (!bare) {
                painter.setBrush(colour);
                for (const QPointF& p : points)
                    painter.drawEllipse(at(p), 3.5, 3.5);
                painter.setBrush(Qt::NoBrush);
            }
        }
        painter.setPen(QPen(colour, 2.5));
        painter.drawLine(QPointF(Plot.right() + 20, legendY + 9), QPointF(Plot.right() + 50, legendY + 9));
        painter.setPen(Qt::black);
        painter.drawText(QRectF(Plot.right() + 56, legendY, 200, 18), Qt::AlignLeft | Qt::AlignVCenter, s.name);
        legendY += 22;
    }
    // After the runs, a gap of 10 and two black legend rows explain the solid and dashed styles.
    legendY += 10;
    painter.setPen(QPen(Qt::black, 2.5));
    painter.drawLine(QPointF(Plot.right() + 20, legendY + 9), QPointF(Plot.right() + 50, legendY + 9));
    painter.drawText(QRectF(Plot.right() + 56, legendY, 200, 18), Qt::AlignLeft | Qt::AlignVCenter,
                     QStringLiteral("storagecount"));
    legendY += 22;
    painter.setPen(QPen(Qt::black, 1.5, Qt::DashLine));
    painter.drawLine(QPointF(Plot.right() + 20, legendY + 9), QPointF(Plot.right() + 50, legendY + 9));
    painter.setPen(Qt::black);
    painter.drawText(QRectF(Plot.right() + 56, legendY, 200, 18), Qt::AlignLeft | Qt::AlignVCenter,
                     QStringLiteral("bare database"));
    // The painter is ended before saving so all drawing is in the image; the result is the success
    // of save.
    painter.end();
    return image.save(path, "PNG");
}

} // namespace gui
