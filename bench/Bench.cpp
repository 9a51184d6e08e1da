/*
 * Prints benchmark results to standard output as space-separated lines: name, count, seconds to
 * four places and count per second.
 */
#include "bench/Bench.h"

#include <QTextStream>

namespace bench {

void report(const QString& name, qint64 n, double seconds)
{
    QTextStream out(stdout);
    // A zero duration prints 0.0 per second instead of dividing by zero.
    out << name << ' ' << n << ' ' << QString::number(seconds, 'f', 4) << ' '
        << QString::number(seconds > 0 ? n / seconds : 0.0, 'f', 1) << Qt::endl;
}

void reportAll(const std::vector<Figure>& figures)
{
    for (const Figure& f : figures) {
        report(f.name, f.lines, f.ours);
        if (!f.bare)
            continue;
        report(f.name + QStringLiteral(".bare"), f.lines, *f.bare);
        QTextStream(stdout) << f.name << ".ratio " << QString::number(f.ratio(), 'f', 2) << Qt::endl;
    }
}

} // namespace bench
