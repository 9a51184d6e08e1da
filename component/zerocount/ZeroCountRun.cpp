#include "component/zerocount/ZeroCountRun.h"

#include "component/common/DateFormat.h"
#include "component/common/ScopeGuards.h"
#include "component/common/SubMini.h"
#include "component/common/Ui.h"
#include "component/common/Grid.h"
#include "component/save/PostingMarks.h"
#include "component/sheet/SheetContext.h"
#include "component/sheet/SheetLines.h"
#include "host/core/Error.h"
#include "host/db/SqlQuote.h"
#include "host/session/Session.h"

#include <QScopeGuard>

namespace component {

namespace {

using host::db::numberLiteral;

// The columns of a zero count by the sheet's keys: the form for a count of
// today and, where it differs, for a count in the past (%1: the period's end,
// up to which the position's movements make its book stock).
struct Expression {
    const char* key;
    const char* today;
    const char* historic;
};

const Expression Expressions[] = {
    {"id", "vl.id as vlID", nullptr},
    {"ident", "vl.vareident", nullptr},
    {"count", "0 as telling", nullptr},
    {"storage", "l.navn as lnavn", nullptr},
    {"itemname", "v.varenavn1", nullptr},
    {"storage_id", "l.id", nullptr},
    {"location", "vlok.navn", nullptr},
    {"location_id", "vl.LokasjonID", nullptr},
    {"out", "isnull(vl.ut,0) as ut", nullptr},
    {"inn", "isnull(vl.inn,0) as inn", nullptr},
    {"reserved", "(select sum(res.antall) from c..VareReservasjon res where res.LagerID = vl.id) as reserved", nullptr},
    {"unit", "v.enhet", nullptr},
    {"UnitConversionFactor", "v.omregningsfaktor", nullptr},
    {"baseUnit", "v.basisenhet", nullptr},
    {"amount", "(isnull(vl.inn,0)-isnull(vl.ut,0)) as amount",
     "(select isnull(sum(ll2.antall),0) from c..leveringslinje ll2 where ll2.varelagerid=vl.id"
     " and isnull(ll2.transdato,ll2.dato)<=%1) as amount"},
    {"differ", "-(isnull(vl.inn,0)-isnull(vl.ut,0)) as diff",
     "-(select isnull(sum(ll2.antall),0) from c..leveringslinje ll2 where ll2.varelagerid=vl.id"
     " and isnull(ll2.transdato,ll2.dato)<=%1) as diff"},
};

// The period ends with the last second of the day, so that it holds the
// count lines a saved zero count posts at the sheet's end-of-day moment.
const QString EndOfDay = QStringLiteral("23:59:59");
const QString StartOfDay = QStringLiteral("00:00:00");

// A date of the period as the user gave it, in the host's date order.
QDate periodDate(host::Session& us, const QString& text)
{
    const std::optional<QDate> date = ReadCountDate(text, us);
    if (!date)
        throw host::Error(QStringLiteral("Ugyldig dato for nulltellingen: %1").arg(text));
    return *date;
}

// A moment as a datetime of the statement: the date in the host's order, quoted.
QString momentLiteral(host::Session& us, const QDate& date, const QString& time)
{
    const QString text = FormatDateText(date, 0, 0, QString(), &us).toString() + QLatin1Char(' ') + time;
    return QStringLiteral("cast(%1 as datetime)").arg(host::db::quoteText(text));
}

} // namespace

QString IdList(const QList<qint32>& ids)
{
    QStringList texts;
    texts.reserve(ids.size());
    for (qint32 id : ids)
        texts << numberLiteral(qint64(id));
    return texts.join(QLatin1Char(','));
}

QString ZeroCountChoice::TimeofDay() const
{
    return endOfDay ? QStringLiteral("23:59:00") : QStringLiteral("00:00:00");
}

ZeroCountStatement ZeroCountRun::statement(const ZeroCountChoice& choice)
{
    if (m_sheet.listLayout().RowCount() <= 1)
        throw host::Error(QStringLiteral("Kan ikke bygge datagrunnlag. Layout for telling mangler (countlay)"));
    if (choice.storages.isEmpty())
        throw host::Error(QStringLiteral("Ingen lager er valgt. Du må minst velge ett lager"));
    const QDate from = periodDate(*m_sheet.us(), choice.fromDate);
    const QDate to = periodDate(*m_sheet.us(), choice.countDate);
    // A count is for a day that has come: saved, a count after today would
    // stand in the books ahead of movements still to come. A period that
    // runs backwards holds no count, so it would zero every position.
    if (to > m_sheet.us()->clock().today())
        throw host::Error(QStringLiteral("Telledatoen %1 er etter dagens dato.").arg(choice.countDate.trimmed()));
    if (from > to)
        throw host::Error(QStringLiteral("Fra-datoen %1 er etter telledatoen %2.")
                              .arg(choice.fromDate.trimmed(), choice.countDate.trimmed()));
    const QString periodEnd = momentLiteral(*m_sheet.us(), to, choice.endOfDay ? EndOfDay : StartOfDay);
    const bool historic = to != m_sheet.us()->clock().today();

    ZeroCountStatement statement;
    QStringList columns;
    for (const Expression& e : Expressions) {
        const QString key = QLatin1String(e.key);
        // The amount is fetched whatever the layout shows: exclude zero filters on it.
        if (key != QLatin1String("id") && key != QLatin1String("amount") && m_sheet.lines().column(key) == 0)
            continue;
        columns << (historic && e.historic ? QString::fromLatin1(e.historic).arg(periodEnd) : QLatin1String(e.today));
        statement.keys << key;
    }

    QString fromWhere =
        QStringLiteral(
            " from c..varelager as vl left join c..varer as v on vl.vareident = v.varenr"
            " left join c..lager as l on vl.lager = l.id"
            " left join c..varelokasjon as vlok on vlok.id = vl.LokasjonID"
            " left join c..leveringslinje as ll on (ll.varelagerid = vl.id and (ll.pickid = -998 or ll.pickid = -997)"
            " and ll.transdato >= %1 and ll.transdato <= %2)"
            " where ll.id is null and vl.lager in (%3)")
            .arg(momentLiteral(*m_sheet.us(), from, StartOfDay), periodEnd, IdList(choice.storages));
    if (!choice.locations.isEmpty())
        fromWhere += QStringLiteral(" and vl.LokasjonID in (%1)").arg(IdList(choice.locations));

    const QString top = QStringLiteral("select top ") + QString::number(ZeroCountStatement::RowLimit);
    statement.select = choice.excludeZero
        ? top + QStringLiteral(" * from (select ") + columns.join(QLatin1Char(',')) + fromWhere
            + QStringLiteral(") q where q.amount <> 0")
        : top + QLatin1Char(' ') + columns.join(QLatin1Char(',')) + fromWhere;
    statement.count = QStringLiteral("select count(*) as it") + fromWhere;
    return statement;
}

ZeroCountData ZeroCountRun::data(const ZeroCountChoice& choice)
{
    const ZeroCountStatement statement = this->statement(choice);
    ZeroCountData data;
    data.keys = statement.keys;
    host::SessionDb& db = m_sheet.us()->db();
    const QString name = QStringLiteral("nulltelling");
    // A statement the database refuses is a failure, not an empty selection.
    if (!db.runSql(statement.select, name))
        throw host::Error(QStringLiteral("Nulltellingen kunne ikke hentes fra databasen."));
    try {
        data.rows.SetText(db.getString(name, QString(QChar(data.rows.ColSeparator())),
                                       QString(QChar(data.rows.RowSeparator()))));
    } catch (...) {
        db.closeRS(name);
        throw;
    }
    db.closeRS(name);
    data.total = data.rows.RowCount() == ZeroCountStatement::RowLimit
        ? ToLong(db.getsql(statement.count, QStringLiteral("it"), QStringLiteral("0")))
        : data.rows.RowCount();
    return data;
}

void ZeroCountRun::run(const ZeroCountDialog& askUser)
{
    try {
        const std::optional<ZeroCountChoice> choice = askUser(m_sheet);
        if (!choice)
            return;
        if (!m_sheet.lines().isEmpty()
            && m_sheet.ui().MsgBox(GetMessage(QStringLiteral("msgDataiTelleBilde"), m_sheet.messages()),
                                   MsgButtons::YesNo, MsgIcon::Question,
                                   GetMessage(QStringLiteral("msgDataiTelleBildetittel"), m_sheet.messages()))
                != MsgAnswer::Yes)
            return;

        m_sheet.setBulkLoading(true);
        const auto bulkEnd = qScopeGuard([this] { m_sheet.setBulkLoading(false); });
        ZeroCountData data;
        qint64 point = 0;
        {
            BusyPointerScope busy(m_sheet.ui());
            // A count posted after this point is newer than the zero count's view.
            point = PostingMarks::JournalPoint(*m_sheet.us());
            data = this->data(*choice);
        }

        m_sheet.setCountMoment(FormatDateText(choice->countDate, 0, 0, choice->countDate, m_sheet.us()).toString(),
                               choice->TimeofDay() != QLatin1String("00:00:00") ? 1 : 0);

        m_sheet.lines().replaceFrom(data.rows, data.keys);
        const QString pointText = QString::number(point);
        for (int row = 1; row <= m_sheet.lines().RowCount(); ++row)
            m_sheet.lines().setCell(row, m_sheet.lines().zeroCountMarkColumn(), pointText);
        m_sheet.p_ShowLineCount();
        m_sheet.p_CompleteUndefinedNames();

        if (m_sheet.lines().isEmpty()) {
            m_sheet.setDirty(false);
            m_sheet.lcReg().setRows(1);
            return;
        }
        m_sheet.lcReg().setRows(m_sheet.lines().RowCount());
        m_sheet.setDirty(true);
        if (!data.IsAllRowsFetched())
            m_sheet.ui().MsgBox(
                QStringLiteral(
                    "Det er for mange linjer til å hente disse i en telling. Når gjeldene nulltelling er "
                    "lagret kan du hente resterende linjer ved å hente samme utvalg for nulltelling på nytt"),
                MsgButtons::OK, MsgIcon::Information, QStringLiteral("Informasjon"));
    } catch (const std::exception& e) {
        const QString description = host::describe(e);
        m_sheet.ui().MsgBox(description + QStringLiteral("\r\n\r\nErrstep: "), MsgButtons::OK, MsgIcon::Critical,
                            QStringLiteral("Advarsel"));
        m_sheet.logError(QStringLiteral("p_nulltelling"), description + QStringLiteral(" Errstep: "),
                         host::errorNumber(e));
    }
}

} // namespace component
