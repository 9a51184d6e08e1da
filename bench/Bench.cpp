#include "bench/Bench.h"

#include <QTextStream>
#include <cstdio>
#include <map>

namespace bench {

namespace {
struct Entry {
    QString usage;
    app::Command run;
};
std::map<QString, Entry>& benches()
{
    static std::map<QString, Entry> all;
    return all;
}

int runBench(const QStringList& args)
{
    QTextStream err(stderr);
    if (args.isEmpty() || !benches().count(args.first())) {
        err << "Bruk:\n";
        for (const auto& [name, entry] : benches())
            err << "  storagecount bench " << entry.usage << "\n";
        return 2;
    }
    return benches()[args.first()].run(args.mid(1));
}

app::CommandRegistrar benchCommand(QStringLiteral("bench"), QStringLiteral("bench NAME [--db PATH] [...]"), runBench);
} // namespace

BenchRegistrar::BenchRegistrar(const QString& name, const QString& usage, app::Command run)
{
    benches()[name] = Entry{usage, std::move(run)};
}

void report(const QString& name, qint64 n, double seconds)
{
    QTextStream out(stdout);
    out << name << ' ' << n << ' ' << QString::number(seconds, 'f', 4) << ' '
        << QString::number(seconds > 0 ? n / seconds : 0.0, 'f', 1) << Qt::endl;
}

} // namespace bench
