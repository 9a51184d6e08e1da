/*
 * Holds the registry of long runs and the helpers they share: timing by the least of several runs,
 * scoped environment variables, peak memory, and writable copies of a company. Each
 * LongRunRegistrar is built during static initialisation in some file and appends to the registry,
 * and longRuns hands back a sorted copy of it. CompanyCopy picks a file copy or a database on the
 * server from the company's target, and drops the server database when it is destroyed.
 */
#include "bench/LongRun.h"
#include "app/CompanyLookups.h"

#include "host/core/Error.h"
#include "host/db/PostgresDatabase.h"

#include <QCoreApplication>
#include <QDir>

#include <QFile>
#include <algorithm>
#include <limits>
#include <sys/resource.h>

namespace bench {

namespace {
std::vector<LongRun>& registry()
{
    // A function-local static, so registrars in any file may push to it during static
    // initialisation, whatever order the files are initialised in.
    static std::vector<LongRun> runs;
    return runs;
}
} // namespace

LongRunRegistrar::LongRunRegistrar(LongRun run) { registry().push_back(std::move(run)); }

std::vector<LongRun> longRuns()
{
    std::vector<LongRun> runs = registry();
    // Registration order depends on file initialisation order, so sorting by name gives the table
    // a fixed order.
    std::sort(runs.begin(), runs.end(), [](const LongRun& a, const LongRun& b) { return a.name < b.name; });
    return runs;
}

double bestOf(int runs, const std::function<double()>& seconds)
{
    // With zero runs the result stays at the largest double.
    double best = std::numeric_limits<double>::max();
    for (int i = 0; i < runs; ++i)
        best = std::min(best, seconds());
    return best;
}

std::pair<double, double> bestOfTurns(int rounds, const std::function<double()>& first,
                                      const std::function<double()>& second)
{
    std::pair<double, double> best{std::numeric_limits<double>::max(), std::numeric_limits<double>::max()};
    for (int i = 0; i < rounds; ++i) {
        best.first = std::min(best.first, first());
        best.second = std::min(best.second, second());
    }
    return best;
}

EnvScope::EnvScope(const char* name, const QByteArray& value)
    : m_name(name), m_old(qgetenv(name)), m_wasSet(qEnvironmentVariableIsSet(name))
{
    qputenv(name, value);
}

EnvScope::~EnvScope()
{
    if (m_wasSet)
        qputenv(m_name, m_old);
    else
        qunsetenv(m_name);
}

double peakRssMiB()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_maxrss) / 1024.0; // kilobytes on Linux
}

void copyCompany(const QString& company, const QString& copy)
{
    app::openCompany(company); // a file that is no company is named as given, not as its copy
    if (!QFile::copy(company, copy))
        throw host::Error(QStringLiteral("Kan ikke kopiere %1").arg(company));
    // Owner read and write, so a copy of a read-only file can be written.
    QFile::setPermissions(copy, QFile::ReadOwner | QFile::WriteOwner);
}

CompanyCopy::CompanyCopy(const QString& company, const QString& folder, const QString& name)
    : m_onServer(host::db::isPostgresTarget(company))
{
    if (!m_onServer) {
        m_target = QDir(folder).filePath(name + QStringLiteral(".sqlite"));
        copyCompany(company, m_target);
        return;
    }
    // The counter keeps names unique within the process and the pid keeps them unique across
    // processes, e.g. bench_sheet_4711_1 for the first copy.
    static int copies = 0;
    m_target = host::db::PostgresDatabase::copyDatabase(
        company, QStringLiteral("bench_%1_%2_%3").arg(name).arg(QCoreApplication::applicationPid()).arg(++copies));
}

CompanyCopy::~CompanyCopy()
{
    if (!m_onServer)
        return;
    // A destructor must not throw, so a failed drop only produces a warning.
    try {
        host::db::PostgresDatabase::dropDatabase(m_target);
    } catch (const std::exception& e) {
        qWarning("%s", e.what());
    }
}

} // namespace bench
