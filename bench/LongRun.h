#pragma once
#include <QByteArray>
#include <QString>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

namespace bench {

// One figure of a long run: the sheet doing it and the bare database doing
// the same reads and writes, measured in the same run.
struct Figure {
    QString name;               // "save", "zerocount.historic"
    qint64 lines = 0;           // the lines the run actually had
    double ours = 0;            // seconds
    std::optional<double> bare; // seconds; none where no bare floor exists
    std::optional<double> target; // the ratio the run is held to
    bool detail = false;          // a part of the run: its own command shows it, the table does not
    double ratio() const { return bare && *bare > 0 ? ours / *bare : 0; }
};

// A long run of the sheet on a copy of a company: `storagecount bench all`
// and `bench scale` run every one registered, each file of bench/ adds its
// own. The import and the terminal register theirs the same way.
struct LongRun {
    QString name;
    int lines = 32000;      // the size `bench all` runs it at
    int maxLines = 32000;   // the most it can have (the zero count stops at 10,000)
    std::function<std::vector<Figure>(const QString& company, int lines)> measure;
};

struct LongRunRegistrar {
    explicit LongRunRegistrar(LongRun run);
};

// In the order of the table: by name.
std::vector<LongRun> longRuns();

// The best (least) of a few runs: other programs on the machine only ever add time.
double bestOf(int runs, const std::function<double()>& seconds);
// The best of a few rounds of two runs taken turn about, so that both see
// the machine as busy as it was: {best of first, best of second}.
std::pair<double, double> bestOfTurns(int rounds, const std::function<double()>& first,
                                      const std::function<double()>& second);

// Sets an environment variable for one run and puts back what it was: a
// run's own settings or temporary folder must not outlive the run.
class EnvScope {
public:
    EnvScope(const char* name, const QByteArray& value);
    ~EnvScope();
    EnvScope(const EnvScope&) = delete;
    EnvScope& operator=(const EnvScope&) = delete;

private:
    const char* m_name;
    QByteArray m_old;
    bool m_wasSet;
};

// A writable copy of an SQLite company at the path, for a run that writes.
void copyCompany(const QString& company, const QString& copy);

// A writable copy of a company for one run that writes: of an SQLite
// company a file in the run's folder, of a company on a PostgreSQL server a
// database of its own on that server, dropped when the run ends.
class CompanyCopy {
public:
    CompanyCopy(const QString& company, const QString& folder, const QString& name);
    ~CompanyCopy();
    CompanyCopy(const CompanyCopy&) = delete;
    CompanyCopy& operator=(const CompanyCopy&) = delete;
    const QString& target() const { return m_target; }

private:
    QString m_target;
    bool m_onServer = false;
};

// The peak resident memory of this process so far, in MiB.
double peakRssMiB();

} // namespace bench
