#include "component/save/PostingMarks.h"
#include "host/stock/CountLines.h"

#include "host/core/Amount.h"
#include "host/db/SqlQuote.h"
#include "host/session/Session.h"

#include <QHash>
#include <map>

namespace component {

namespace {

const QChar Posted('=');
const QChar Pending('~');
const QChar Separator(';');

// Counts compare as numbers when both are numbers ("12" and "12,0"), else as trimmed texts.
bool sameCount(const QString& a, const QString& b)
{
    const std::optional<host::Amount> x = host::Amount::parse(a.trimmed());
    const std::optional<host::Amount> y = host::Amount::parse(b.trimmed());
    return x && y ? *x == *y : a.trimmed() == b.trimmed();
}

// The part after the kind character: what comes before and after the separator.
std::pair<QString, QString> parts(const QString& mark)
{
    const qsizetype at = mark.indexOf(Separator);
    return at < 0 ? std::pair{mark.mid(1), QString()} : std::pair{mark.mid(1, at - 1), mark.mid(at + 1)};
}

} // namespace

bool PostingMarks::IsPosted(int row, const QString& position, const QString& count) const
{
    const QString m = mark(row);
    if (!m.startsWith(Posted))
        return false;
    const auto [markedPosition, markedCount] = parts(m);
    return markedPosition == position.trimmed() && sameCount(markedCount, count);
}

void PostingMarks::SetPosted(int row, const QString& position, const QString& count)
{
    m_sheet.setCell(row, m_column, Posted + position.trimmed() + Separator + count.trimmed());
}

void PostingMarks::SetPending(int row, qint64 point, const QString& count)
{
    m_sheet.setCell(row, m_column, Pending + QString::number(point) + Separator + count.trimmed());
}

bool PostingMarks::HasPending() const
{
    for (int row = 1; row <= m_sheet.RowCount(); ++row)
        if (mark(row).startsWith(Pending))
            return true;
    return false;
}

void PostingMarks::ClearPending()
{
    for (int row = 1; row <= m_sheet.RowCount(); ++row)
        if (mark(row).startsWith(Pending))
            m_sheet.setCell(row, m_column, QString());
}

void PostingMarks::Settle(host::Session& us, const std::function<qint32(int row)>& positionOf)
{
    // Count lines posted after each point, by stock position and count: a
    // line's record was posted when its position got a count line of its
    // count. The count matters: while the count lock was let go (a pause, a
    // cut-off save) another save may have counted the same position.
    std::map<qint64, QHash<QPair<qint32, qint64>, qint64>> postedAfter;
    for (int row = 1; row <= m_sheet.RowCount(); ++row) {
        const QString m = mark(row);
        if (!m.startsWith(Pending))
            continue;
        bool ok = false;
        const qint64 point = parts(m).first.toLongLong(&ok);
        const std::optional<host::Amount> count = host::Amount::parse(parts(m).second.trimmed());
        if (!ok || !count) {
            m_sheet.setCell(row, m_column, QString());
            continue;
        }
        if (!postedAfter.contains(point)) {
            auto& counts = postedAfter[point];
            const host::db::Rows rows = us.db().select(
                (QStringLiteral("select varelagerid, Total, count(*) as n from c..leveringslinje"
                               " where id > %1 and pickid in ")
                 + host::stock::countPickIds() + QStringLiteral(" group by varelagerid, Total"))
                    .arg(host::db::numberLiteral(point)));
            for (const QVariantList& r : rows.rows)
                counts[{qint32(r.at(0).toLongLong()), host::Amount::fromVariant(r.at(1)).value_or(host::Amount()).raw()}] +=
                    r.at(2).toLongLong();
        }
        auto& counts = postedAfter[point];
        const qint32 position = positionOf(row);
        const QPair<qint32, qint64> key{position, count->raw()};
        if (position > 0 && counts.value(key) > 0) {
            --counts[key];
            m_sheet.setCell(row, SheetLines::StockIdColumn, QString::number(position));
            SetPosted(row, QString::number(position), parts(m).second);
        } else {
            m_sheet.setCell(row, m_column, QString());
        }
    }
}

qint64 PostingMarks::JournalPoint(host::Session& us)
{
    return us.db().getsql(QStringLiteral("select isnull(max(id),0) as it from c..leveringslinje"), QStringLiteral("it"), 0)
        .toLongLong();
}

} // namespace component
