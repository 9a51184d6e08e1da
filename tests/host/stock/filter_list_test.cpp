/*
 * Checks storageC's filtered list of the stock positions in a storage against an expectation the
 * test computes from the books of a demo company. One company is built for the whole suite.
 * allPositions reads every position with its storage, location name, group, stock and expired
 * flag, and groupWithSubgroups builds quoted group lists the way the filter dialog does. The main
 * test runs every combination of storage, location range, group list, show option and old flag,
 * and requires CountFilterListRowsEx, GetCountFilterListEx and the expectation to agree in count,
 * order and content. The other tests check that the show options split a storage's positions and
 * that odd text in the range or group arguments is matched as data or refused.
 */
#include "host/core/Error.h"
#include "host/stock/qf_lagerAdm.h"
#include "host/stock/qf_vareGrp.h"
#include "host/stock/storageC.h"
#include "tests/fixtures/CompanyFixture.h"

#include <gtest/gtest.h>
#include <algorithm>
#include <set>

using host::Amount;
using host::qf_lager::storageC;
using host::text::Array2D;

namespace {

// The 11 columns asked of GetCountFilterListEx; the row checks read them by position: 0 id, 1
// item, 3 storage, 6 location name, 8 inn and 9 ut.
const QString FetchColumns = QStringLiteral(
    "vl.id, vl.vareident, v.varenavn1, vl.lager, c..lager.navn, vl.lokasjonid, c..varelokasjon.navn,v.enhet, vl.inn, vl.ut, vl.reservert");

// One stock position as the filter sees it, read once for the whole demo company.
struct Position {
    qint64 id;
    QString item;
    // 0 when the position has no storage, because of isnull in the query.
    qint64 storage;
    QString locationName; // empty without a location
    QString group;
    // inn minus ut, with a missing side counted as zero.
    Amount stock;
    // True when the item's utgaatt is set to a nonzero value.
    bool old;
};

class FilterList : public ::testing::Test {
protected:
    // One company serves the whole suite and is deleted after its last test; the tests here only
    // read from it.
    static void SetUpTestSuite() { company = new fixtures::Company(700, 7000, 42); }
    static void TearDownTestSuite()
    {
        delete company;
        company = nullptr;
    }
    static fixtures::Company* company;

    // Each test gets its own storageC, created from the shared company.
    std::unique_ptr<storageC> stock = company->us().create<storageC>(QStringLiteral("qf_lager.storageC"));

    std::vector<Position> allPositions()
    {
        std::vector<Position> all;
        // Left joins keep positions that have no item or no location; their group or location name
        // then comes back empty.
        const auto rows = company->select(QStringLiteral(
            "select vl.id, vl.vareident, isnull(vl.lager,0), lok.navn, v.varegruppe, isnull(vl.inn,0) - isnull(vl.ut,0),"
            " isnull(v.utgaatt,0) from c..varelager as vl left join c..varer as v on v.varenr = vl.vareident"
            " left join c..varelokasjon as lok on lok.id = vl.lokasjonid"));
        for (const auto& r : rows.rows)
            all.push_back({r[0].toLongLong(), r[1].toString(), r[2].toLongLong(), r[3].toString(), r[4].toString(),
                           Amount::fromVariant(r[5]).value_or(Amount()), r[6].toLongLong() != 0});
        return all;
    }

    // The group list as the filter dialog builds it: the code, then its
    // subgroups depth-first, each quoted.
    QString groupWithSubgroups(const QString& code)
    {
        auto groups = company->us().create<host::qf_vareGrpLib::qf_vareGrp>(QStringLiteral("qf_vareGrpLib.qf_vareGrp"));
        // A std::function, so the lambda can call itself. Each child row after the header is
        // quoted and followed by its own subtree after a bare comma, and siblings are joined by ",
        // ". For 10: 11 gives "'11','111', '112'", then '12' and '13' follow, and the result is
        // "'10','11','111', '112', '12', '13'".
        std::function<QString(const QString&)> children = [&](const QString& parent) {
            QStringList parts;
            const Array2D list = groups->GetGroupList(QStringLiteral(" parentgroup = '%1'").arg(parent));
            for (qsizetype r = 1; r < list.size(); ++r) {
                QString part = QStringLiteral("'%1'").arg(list[r][0]);
                const QString below = children(list[r][0]);
                if (!below.isEmpty())
                    part += QLatin1Char(',') + below;
                parts << part;
            }
            return parts.join(QStringLiteral(", "));
        };
        const QString below = children(code);
        return QStringLiteral("'%1'").arg(code) + (below.isEmpty() ? QString() : QLatin1Char(',') + below);
    }
};

fixtures::Company* FilterList::company = nullptr;

TEST_F(FilterList, CountsAndRowsAgreeForEverySelection)
{
    const std::vector<Position> all = allPositions();
    auto adm = company->us().create<host::qf_LagerAdmlib::qf_lagerAdm>(QStringLiteral("qf_LagerAdmlib.qf_lagerAdm"));

    // Storage 0 stands for positions that have no storage; the other ids come from getlist with
    // its header row skipped.
    std::vector<qint64> storages{0};
    for (const QStringList& row : adm->getlist().mid(1))
        storages.push_back(row[0].toLongLong());

    const QString tenAndBelow = groupWithSubgroups(QStringLiteral("10"));
    ASSERT_EQ(tenAndBelow, QStringLiteral("'10','11','111', '112', '12', '13'"));
    // No groups, one code, a subtree with mixed separators, another code, and codes with spaces
    // around them.
    const std::vector<QString> groupLists{QString(), QStringLiteral("'10'"), tenAndBelow, QStringLiteral("'21'"),
                                          QStringLiteral(" '111' , '32'")};

    int selectionsWithRows = 0;
    for (qint64 storage : storages) {
        // No range, a range in either order, and a range with one end only.
        QStringList names;
        for (const QStringList& row : adm->getlist(QStringLiteral(" lagerid = %1").arg(storage), true).mid(1))
            names << row[1];
        std::sort(names.begin(), names.end(), [](const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
        std::vector<std::pair<QString, QString>> ranges{{QString(), QString()}};
        if (names.size() >= 3) {
            // Names at a quarter and three quarters of the sorted list. With 3 names these are
            // names[0] and names[2].
            const QString from = names[names.size() / 4], to = names[names.size() * 3 / 4];
            ranges.push_back({from, to});
            ranges.push_back({to.toLower(), from}); // either order, any case
            ranges.push_back({from, QString()});
        }
        for (const auto& [from, to] : ranges) {
            for (const QString& groups : groupLists) {
                // Strips quotes and spaces and splits on commas, so " '111' , '32'" becomes
                // {"111", "32"}.
                const QStringList codes = groups.isEmpty() ? QStringList()
                                                           : QString(groups).remove(QLatin1Char('\'')).remove(QLatin1Char(' ')).split(QLatin1Char(','));
                // Show options as the expectation reads them: 0 keeps all, 1 positive stock, 2
                // zero stock, 3 negative stock.
                for (qint16 show = 0; show <= 3; ++show) {
                    for (bool old : {false, true}) {
                        const QString what = QStringLiteral("storage %1 range [%2,%3] groups %4 show %5 old %6")
                                                 .arg(storage).arg(from, to, groups).arg(show).arg(old);
                        // What the books say the selection holds.
                        std::vector<const Position*> expected;
                        // The range applies only when both ends are given; with one end only the
                        // expectation keeps every location.
                        const bool ranged = !from.isEmpty() && !to.isEmpty();
                        QString low = from, high = to;
                        // The ends are swapped when from sorts after to, ignoring case, so either
                        // order selects the same names.
                        if (ranged && low.compare(high, Qt::CaseInsensitive) > 0)
                            std::swap(low, high);
                        for (const Position& p : all) {
                            // Without old, positions of expired items are dropped.
                            if (p.storage != storage || (!old && p.old))
                                continue;
                            // A position without a location name falls outside any range. Both
                            // ends are inclusive, and case is ignored.
                            if (ranged && (p.locationName.isEmpty() || p.locationName.compare(low, Qt::CaseInsensitive) < 0
                                           || p.locationName.compare(high, Qt::CaseInsensitive) > 0))
                                continue;
                            if (!codes.isEmpty() && !codes.contains(p.group))
                                continue;
                            const Amount zero;
                            if ((show == 1 && !(p.stock > zero)) || (show == 2 && p.stock != zero) || (show == 3 && !(p.stock < zero)))
                                continue;
                            expected.push_back(&p);
                        }
                        // The expected order: location name ignoring case, then item text, then
                        // position id.
                        std::sort(expected.begin(), expected.end(), [](const Position* a, const Position* b) {
                            const int c = a->locationName.compare(b->locationName, Qt::CaseInsensitive);
                            if (c != 0)
                                return c < 0;
                            if (a->item != b->item)
                                return a->item < b->item;
                            return a->id < b->id;
                        });

                        const qint32 n = stock->CountFilterListRowsEx(qint32(storage), from, to, groups, show, old);
                        const Array2D list = stock->GetCountFilterListEx(qint32(storage), from, to, FetchColumns, groups, show, old);
                        // The list carries a header row, so it holds one row more than the count.
                        ASSERT_EQ(list.size(), qsizetype(n) + 1) << what.toStdString();
                        ASSERT_EQ(qsizetype(expected.size()), qsizetype(n)) << what.toStdString();
                        // The header row must have one name for each of the 11 requested columns.
                        EXPECT_EQ(list.front().size(), 11) << what.toStdString();
                        for (qsizetype r = 1; r < list.size(); ++r) {
                            const Position& p = *expected[size_t(r - 1)];
                            const QStringList& row = list[r];
                            ASSERT_EQ(row.value(0).toLongLong(), p.id) << what.toStdString() << " row " << r;
                            EXPECT_EQ(row.value(1), p.item);
                            EXPECT_EQ(row.value(3).toLongLong(), storage);
                            EXPECT_EQ(row.value(6), p.locationName);
                            // inn minus ut from the list must equal the stock read earlier; a cell
                            // that does not parse counts as the default Amount.
                            EXPECT_EQ(Amount::parse(row.value(8)).value_or(Amount()) - Amount::parse(row.value(9)).value_or(Amount()), p.stock);
                        }
                        // Counts the selections that returned rows, so the check below can show
                        // that not every comparison was on an empty list.
                        selectionsWithRows += n > 0;
                    }
                }
            }
        }
    }
    EXPECT_GT(selectionsWithRows, 100); // the demo company fills most selections
}

TEST_F(FilterList, ShowOptionsSplitThePositionsOfAStorage)
{
    // Storage 1 with no range and no groups, including old items.
    const qint32 all = stock->CountFilterListRowsEx(1, QString(), QString(), QString(), storageC::ShowAll, true);
    const qint32 with = stock->CountFilterListRowsEx(1, QString(), QString(), QString(), storageC::ShowWithStock, true);
    const qint32 without = stock->CountFilterListRowsEx(1, QString(), QString(), QString(), storageC::ShowWithout, true);
    const qint32 negative = stock->CountFilterListRowsEx(1, QString(), QString(), QString(), storageC::ShowNegative, true);
    EXPECT_GT(with, 0);
    EXPECT_GT(without, 0);
    EXPECT_GT(negative, 0);
    // With stock, without stock and negative stock must split every position of the storage
    // between them, with none left over and none counted twice.
    EXPECT_EQ(all, with + without + negative);
    // Leaving out old items gives fewer rows, so storage 1 holds at least one position of an
    // expired item.
    EXPECT_LT(stock->CountFilterListRowsEx(1, QString(), QString(), QString(), storageC::ShowAll, false), all);
}

TEST_F(FilterList, OutsideTextNeverBecomesSql)
{
    // Baseline count for storage 1 with no filters.
    const qint32 all = stock->CountFilterListRowsEx(1, QString(), QString(), QString(), 0, true);
    // Range ends full of quotes are compared as location names, and no location has those names.
    EXPECT_EQ(stock->CountFilterListRowsEx(1, QStringLiteral("x' or '1'='1"), QStringLiteral("y' or '1'='1"), QString(), 0, true), 0);
    // A quoted code with a doubled quote is taken as one group code, and no group has that code.
    EXPECT_EQ(stock->CountFilterListRowsEx(1, QString(), QString(), QStringLiteral("'O''Neil'"), 0, true), 0);
    // Unquoted text is taken as one bare code, and no group has that code.
    EXPECT_EQ(stock->CountFilterListRowsEx(1, QString(), QString(), QStringLiteral("10 or 1=1"), 0, true), 0); // a bare code
    for (const char* groups : {"'10'); delete from c..varelager; --", "'10", "'10' '11'", ","})
        EXPECT_THROW(stock->CountFilterListRowsEx(1, QString(), QString(), QString::fromLatin1(groups), 0, true), host::Error) << groups;
    // A show option outside 0 to 3 throws.
    EXPECT_THROW(stock->CountFilterListRowsEx(1, QString(), QString(), QString(), 7, true), host::Error);
    // The baseline is unchanged after all of the above, so none of that text altered the books.
    EXPECT_EQ(stock->CountFilterListRowsEx(1, QString(), QString(), QString(), 0, true), all);
}

} // namespace
