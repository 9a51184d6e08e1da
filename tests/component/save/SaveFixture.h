#pragma once
#include "tests/fixtures/CountSheetFixture.h"
#include "tests/fixtures/StoredSheet.h"

#include "host/settings/SettingsStore.h"
#include "host/stock/storageC.h"
#include "host/sync/qelSync.h"

#include <functional>

namespace savetest {

// What the stock library was handed, and the fault to play: the call whose
// number is refuseAt is refused with the text refusal.
struct Postings {
    QStringList records;
    int refuseAt = 0;
    QString refusal;
    // Runs before each adjustment with its call number.
    std::function<void(int call)> before;
    // How many adjustments had been made each time the posting lock was looked at.
    QList<int> postingChecks;
};

// The host's stock library, recording each record and refusing the one it is told to.
class RecordingStorage : public host::qf_lager::storageC {
public:
    explicit RecordingStorage(Postings& postings) : m_postings(postings) {}
    bool AdjustStorage(const QString& record) override { return p_Post(record, false); }
    bool AdjustStorageEx(const QString& record) override { return p_Post(record, true); }
    // A batch is posted by the real library up to the record refused.
    int AdjustStorageBatch(const QStringList& records, bool historic) override
    {
        QStringList accepted;
        for (const QString& record : records) {
            if (!p_Note(record))
                break;
            accepted << record;
        }
        return storageC::AdjustStorageBatch(accepted, historic);
    }
    QString m_error() const override { return m_refused ? m_postings.refusal : storageC::m_error(); }

private:
    // Records the record; false when it is the one to refuse.
    bool p_Note(const QString& record)
    {
        const int call = int(m_postings.records.size()) + 1;
        if (m_postings.before)
            m_postings.before(call);
        m_postings.records << QString(record).replace(QChar(6), QLatin1Char('|'));
        m_refused = call == m_postings.refuseAt;
        return !m_refused;
    }
    bool p_Post(const QString& record, bool historic)
    {
        if (!p_Note(record))
            return false;
        return historic ? storageC::AdjustStorageEx(record) : storageC::AdjustStorage(record);
    }
    Postings& m_postings;
    bool m_refused = false;
};

// The host's sync library, noting when the posting lock is looked at.
class WatchingSync : public host::qelSyncLib::qelSync {
public:
    explicit WatchingSync(Postings& postings) : m_postings(postings) {}
    bool IsLockActive(qint32 kind) override
    {
        if (kind == 10001)
            m_postings.postingChecks << int(m_postings.records.size());
        return qelSync::IsLockActive(kind);
    }

private:
    Postings& m_postings;
};

// The count sheet on the small company with the stock and sync libraries watched.
class SaveTest : public fixtures::CountSheetTest {
protected:
    void SetUp() override
    {
        us().registerObject(QStringLiteral("qf_lager.storageC"),
                            [this] { return std::make_unique<RecordingStorage>(postings); });
        us().registerObject(QStringLiteral("qelSyncLib.qelSync"),
                            [this] { return std::make_unique<WatchingSync>(postings); });
        open();
    }

    // A counted line as typed: item, storage, location and count; its
    // figures and stock position read as line entry reads them.
    void line(int row, const QString& item, int storage, int location, const QString& count)
    {
        const auto& c = cols();
        putLine(row, {{c.ident, item},
                      {c.storage_id, QString::number(storage)},
                      {c.location_id, QString::number(location)},
                      {c.count, count}});
        sheet().p_FillStockFigures(row, true);
        sheet().setDirty(true);
    }

    // The stored copy of the sheet.
    QString stored()
    {
        return fixtures::storedSheetText(us());
    }

    // The count lines posted for a position since the company was made.
    qint64 countLines(qint32 position)
    {
        return company.scalar(QStringLiteral("select count(*) from c..leveringslinje where varelagerid = %1 and pickid in (-997,-998) and id > %2")
                                  .arg(position)
                                  .arg(firstNewLine))
            .toLongLong();
    }
    qint64 countLinesNow()
    {
        return company.scalar(QStringLiteral("select count(*) from c..leveringslinje where pickid in (-997,-998) and id > %1").arg(firstNewLine))
            .toLongLong();
    }

    Postings postings;
    const qint64 firstNewLine = company.scalar(QStringLiteral("select max(id) from c..leveringslinje")).toLongLong();
};

inline QString units(qint64 n) { return host::Amount::fromUnits(n).toString(); }

} // namespace savetest
