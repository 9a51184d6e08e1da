#include "bench/Bench.h"

#include <QTextStream>

namespace bench {

void report(const QString& name, qint64 n, double seconds)
{
    QTextStream out(stdout);
    out << name << ' ' << n << ' ' << QString::number(seconds, 'f', 4) << ' '
        << QString::number(seconds > 0 ? n / seconds : 0.0, 'f', 1) << Qt::endl;
}

} // namespace bench
