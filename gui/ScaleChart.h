#pragma once
#include <QPointF>
#include <QString>
#include <vector>

namespace gui {

// One run of a scale chart: seconds against lines, for the sheet and for
// the bare database doing the same work.
struct ChartSeries {
    QString name;
    std::vector<QPointF> ours; // (lines, seconds)
    std::vector<QPointF> bare; // may be empty
};

// Draws the runs into a PNG: one solid line per run, its bare floor dashed
// in the same colour. False when the file cannot be written.
bool writeScaleChart(const QString& path, const QString& title, const std::vector<ChartSeries>& series);

} // namespace gui
