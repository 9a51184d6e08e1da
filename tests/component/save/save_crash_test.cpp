#include "component/sheet/frmCount.h"
#include "host/StandardObjects.h"
#include "host/core/Amount.h"
#include "host/settings/SettingsStore.h"
#include "host/sheetstore/SheetStore.h"
#include "host/session/Session.h"
#include "tests/fixtures/ScriptedHostObjects.h"
#include "tests/fixtures/ScriptedUi.h"
#include "tests/fixtures/StoredSheet.h"

#include <QElapsedTimer>
#include <QFile>
#include <QHash>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <algorithm>
#include <gtest/gtest.h>
#include <iostream>

namespace {

using host::Amount;

struct Line {
    QString item;
    qint64 storage = 0;
    qint64 location = 0;
    Amount count;
    QString key() const { return QStringLiteral("%1|%2|%3").arg(item).arg(storage).arg(location); }
};

// A save of a 1,000-line sheet is killed (SIGKILL) at random moments; the
// program is started again and saves the sheet it finds stored. Every run
// must end with the books equal to the counts and exactly one count posted
// for every line.
class SaveCrash : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        m_oldSettings = qgetenv("STORAGECOUNT_CONFIG_DIR");
        qputenv("STORAGECOUNT_CONFIG_DIR", m_dir.filePath("settings").toUtf8());
        m_oldData = qgetenv("STORAGECOUNT_DATA_DIR");
        qputenv("STORAGECOUNT_DATA_DIR", m_dir.filePath("settings").toUtf8());
        m_pristine = m_dir.filePath("pristine.sqlite");
        run({"demo", "--positions", "3000", "--movements", "9000", "--seed", "9", "--anchor", "2024-05-06", "--db", m_pristine});
        buildSheet();
    }
    void TearDown() override
    {
        qputenv("STORAGECOUNT_DATA_DIR", m_oldData);
        if (m_oldSettings.isEmpty())
            qunsetenv("STORAGECOUNT_CONFIG_DIR");
        else
            qputenv("STORAGECOUNT_CONFIG_DIR", m_oldSettings);
    }

    static void run(const QStringList& args)
    {
        QProcess p;
        p.start(QStringLiteral(STORAGECOUNT_EXE), args);
        ASSERT_TRUE(p.waitForFinished(300000));
        ASSERT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    }

    // 980 counted positions of the company and 20 positions still to be
    // created, stored as the sheet's text.
    void buildSheet()
    {
        const QString setup = m_dir.filePath("setup.sqlite");
        ASSERT_TRUE(QFile::copy(m_pristine, setup));
        host::Session us(host::db::openDatabase(setup));
        host::registerStandardObjects(us);
        fixtures::ScriptedHostObjects hostObjects;
        hostObjects.registerOn(us);
        fixtures::ScriptedUi ui;
        component::frmCount sheet(ui);
        sheet.setUs(&us);
        sheet.Load();
        const auto& c = sheet.lines().col();
        m_firstNewLine = us.hostDb().scalar("select max(id) as it from c..leveringslinje").toLongLong();

        auto put = [&](const QString& position, const Line& line) {
            const int row = sheet.lines().RowCount() + 1;
            sheet.lines().setCell(row, component::SheetLines::StockIdColumn, position);
            sheet.lines().setCell(row, c.ident, line.item);
            sheet.lines().setCell(row, c.storage_id, QString::number(line.storage));
            sheet.lines().setCell(row, c.location_id, QString::number(line.location));
            sheet.lines().setCell(row, c.count, line.count.toString());
            m_lines.push_back(line);
        };
        const auto existing = us.db().select(
            "select top 980 vl.id, vl.vareident, isnull(vl.lager,0) as lager, isnull(vl.lokasjonid,0) as lok,"
            " isnull(vl.inn,0) - isnull(vl.ut,0) as stock from c..varelager as vl join c..varer as v on v.varenr = vl.vareident"
            " where isnull(v.lagertype,0) <> 3 order by vl.id");
        ASSERT_EQ(existing.rows.size(), 980u);
        for (const QVariantList& r : existing.rows) {
            const Amount stock = std::max(Amount::fromVariant(r[4]).value_or(Amount()), Amount());
            // Every fourth line agrees with the books: a count of no difference.
            put(r[0].toString(), {r[1].toString(), r[2].toLongLong(), r[3].toLongLong(),
                                  stock + Amount::fromUnits(sheet.lines().RowCount() % 4)});
        }
        const auto location = us.db().select("select top 1 id, lagerid from c..varelokasjon where lagerid > 0 order by id");
        ASSERT_EQ(location.rows.size(), 1u);
        const qint64 locationId = location.rows[0][0].toLongLong();
        const qint64 storageId = location.rows[0][1].toLongLong();
        const auto fresh = us.db().select(
            QStringLiteral("select top 20 varenr from c..varer where isnull(lagertype,0) <> 3 and varenr not in"
                           " (select vareident from c..varelager where lager = %1 and lokasjonid = %2) order by varenr")
                .arg(storageId)
                .arg(locationId));
        ASSERT_EQ(fresh.rows.size(), 20u);
        for (const QVariantList& r : fresh.rows)
            put("-1", {r[0].toString(), storageId, locationId, Amount::fromUnits(3)});
        m_sheetText = sheet.lines().text();
    }

    // The stored sheet as a save left it before being killed, for each
    // run's company.
    void storeSheet(const QString& company)
    {
        host::Session us(host::db::openDatabase(company));
        fixtures::storeSheetText(us, m_sheetText);
    }

    qint64 postedSoFar(const QString& company)
    {
        host::Session us(host::db::openDatabase(company));
        return us.hostDb()
            .scalar(QStringLiteral("select count(*) as it from c..leveringslinje where pickid in (-997,-998) and id > %1")
                        .arg(m_firstNewLine))
            .toLongLong();
    }

    void check(const QString& company)
    {
        host::Session us(host::db::openDatabase(company));
        QHash<QString, std::pair<qint64, Amount>> positions; // key -> id, inn - ut
        for (const QVariantList& r : us.db().select("select id, vareident, isnull(lager,0) as lager, isnull(lokasjonid,0) as lok,"
                                                    " isnull(inn,0) - isnull(ut,0) as stock from c..varelager").rows)
            positions.insert(Line{r[1].toString(), r[2].toLongLong(), r[3].toLongLong(), {}}.key(),
                             {r[0].toLongLong(), Amount::fromVariant(r[4]).value_or(Amount())});
        QHash<qint64, qint64> counted;
        for (const QVariantList& r : us.db().select(QStringLiteral("select varelagerid, count(*) as n from c..leveringslinje"
                                                                   " where pickid in (-997,-998) and id > %1 group by varelagerid")
                                                        .arg(m_firstNewLine)).rows)
            counted.insert(r[0].toLongLong(), r[1].toLongLong());

        int wrongStock = 0, notOnce = 0;
        qint64 posted = 0;
        for (const Line& line : m_lines) {
            const auto position = positions.value(line.key(), {0, Amount()});
            wrongStock += position.second != line.count;
            notOnce += counted.value(position.first) != 1;
        }
        for (qint64 n : counted)
            posted += n;
        EXPECT_EQ(wrongStock, 0) << "lines whose book stock is not their count";
        EXPECT_EQ(notOnce, 0) << "lines not posted exactly once";
        EXPECT_EQ(posted, qint64(m_lines.size()));
        const host::sheetstore::SheetOwner owner{us.database().identity(), us.getprop("client_number", "0").toString()};
        EXPECT_TRUE(host::sheetstore::SheetStore().load(owner).lines.isEmpty());
    }

    QTemporaryDir m_dir;
    QByteArray m_oldSettings;
    QByteArray m_oldData;
    QString m_pristine;
    QString m_sheetText;
    qint64 m_firstNewLine = 0;
    std::vector<Line> m_lines;
};

TEST_F(SaveCrash, AKilledSaveIsFinishedByTheNextStartWithoutPostingALineTwiceOrLosingOne)
{
    // A fixed seed makes a failure repeatable; STORAGECOUNT_CRASH_SEED tries others.
    bool given = false;
    const quint32 asked = qEnvironmentVariable("STORAGECOUNT_CRASH_SEED").toUInt(&given);
    const quint32 seed = given ? asked : 20240506u;
    QRandomGenerator random(seed);
    std::cout << "crash test seed " << seed << std::endl;
    SCOPED_TRACE("random seed " + std::to_string(seed) + " (STORAGECOUNT_CRASH_SEED)");
    qint64 wholeSave = 0;
    qint64 firstPosting = -1;
    int killed = 0;
    int midway = 0;
    // A save can end before its kill comes: runs go on until 20 were killed.
    for (int attempt = 0; killed < 20 && attempt < 60; ++attempt) {
        SCOPED_TRACE("run " + std::to_string(attempt));
        const QString company = m_dir.filePath(QStringLiteral("run%1.sqlite").arg(attempt));
        ASSERT_TRUE(QFile::copy(m_pristine, company));
        storeSheet(company);

        QProcess first;
        QElapsedTimer timer;
        timer.start();
        first.start(QStringLiteral(STORAGECOUNT_EXE), {"savesheet", "--db", company});
        ASSERT_TRUE(first.waitForStarted());
        if (attempt == 0) {
            // Uninterrupted: how long a whole save takes here, and when its
            // first record was posted (the company looked at as it runs).
            auto watcher = host::db::openDatabase(company);
            const QString posted = QStringLiteral("select count(*) from leveringslinje where pickid in (-997,-998) and id > %1")
                                       .arg(m_firstNewLine);
            while (!first.waitForFinished(2)) {
                if (firstPosting < 0 && watcher->query(posted).rows.front().front().toLongLong() > 0)
                    firstPosting = timer.elapsed();
                ASSERT_LT(timer.elapsed(), 300000);
            }
            ASSERT_EQ(first.exitCode(), 0) << first.readAllStandardError().toStdString();
            wholeSave = timer.elapsed();
            firstPosting = std::clamp<qint64>(firstPosting, 0, wholeSave);
        } else {
            // Every other kill comes while records are being posted, however
            // short that part of the save is beside starting and storing.
            const qint64 from = attempt % 2 == 0 ? firstPosting : 0;
            const int delay = int(from + random.bounded(quint32(std::max<qint64>(wholeSave - from, 1))));
            if (!first.waitForFinished(delay)) {
                first.kill();
                first.waitForFinished();
                ++killed;
                const qint64 posted = postedSoFar(company);
                midway += posted > 0 && posted < qint64(m_lines.size());
                std::cout << "killed after " << delay << " ms, " << posted << " lines posted\n";
            } else {
                // The first run can be slow (cold caches, a loaded machine):
                // a save that beat its kill shows how long saves take now.
                wholeSave = std::min(wholeSave, timer.elapsed());
                firstPosting = std::min(firstPosting, wholeSave);
            }
        }

        QProcess again;
        again.start(QStringLiteral(STORAGECOUNT_EXE), {"savesheet", "--db", company});
        ASSERT_TRUE(again.waitForFinished(300000));
        ASSERT_EQ(again.exitCode(), 0) << again.readAllStandardError().toStdString();
        check(company);
        for (const char* suffix : {"", "-wal", "-shm"})
            QFile::remove(company + QLatin1String(suffix));
    }
    EXPECT_EQ(killed, 20) << "too few saves were caught while running";
    EXPECT_GE(midway, 5) << "too few saves were killed between their first and last posting";
}

} // namespace
