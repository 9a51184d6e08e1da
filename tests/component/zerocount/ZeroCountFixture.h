#pragma once
#include "tests/fixtures/CountSheetFixture.h"

#include "component/zerocount/ZeroCount.h"
#include "host/db/DemoZeroCountLayouts.h"

#include <algorithm>

namespace zerocounttest {

// The count sheet with the host's layouts (the zero-count dialog's as well)
// on the small company (today is 06.05.2024; storage 1 holds positions 1, 3,
// 4 and 7, storage 3 position 5, the undefined storage 0 position 6).
class ZeroCountTest : public fixtures::CountSheetTest {
protected:
    void SetUp() override
    {
        host::db::insertZeroCountLayouts(us().database());
        open(fixtures::SheetLayouts::Host);
    }

    static component::ZeroCountChoice choice(const QString& from, const QString& to, QList<qint32> storages,
                                             bool endOfDay = true)
    {
        component::ZeroCountChoice c;
        c.fromDate = from;
        c.countDate = to;
        c.endOfDay = endOfDay;
        c.storages = std::move(storages);
        return c;
    }

    // The stock position ids of the rows, sorted.
    static QList<qint32> positions(const component::ZeroCountData& data)
    {
        QList<qint32> ids;
        const int col = int(data.keys.indexOf(QStringLiteral("id"))) + 1;
        for (int row = 1; row <= data.rows.RowCount(); ++row)
            ids << data.rows.TextArray(col, row).toInt();
        std::sort(ids.begin(), ids.end());
        return ids;
    }

    static QString cell(const component::ZeroCountData& data, int row, const QString& key)
    {
        return data.rows.TextArray(int(data.keys.indexOf(key)) + 1, row);
    }

    // A count line of another workstation: the position counted for the moment.
    void countLine(qint32 position, const QString& moment)
    {
        company.execute(QStringLiteral("insert into c..leveringslinje (varenr, varelagerid, transdato, dato, antall, Total, pickid)"
                                       " select vareident, id, cast('%1' as datetime), getdate(), 0, 0, -998"
                                       " from c..varelager where id = %2")
                            .arg(moment)
                            .arg(position));
    }

    // More stock positions of item 2001 in storage 3 (without location, no movements).
    void addPositions(int count)
    {
        const int perStatement = 500;
        for (int done = 0; done < count; done += perStatement) {
            QStringList values;
            for (int i = done; i < std::min(count, done + perStatement); ++i)
                values << QStringLiteral("('2001', 3, 0, 0, 0)");
            company.execute(QStringLiteral("insert into c..varelager (vareident, lager, lokasjonid, inn, ut) values ")
                            + values.join(QLatin1Char(',')));
        }
    }
};

} // namespace zerocounttest
