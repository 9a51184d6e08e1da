/*
 * Implements the session's script services. us.db runs selects, keeps named result sets and turns
 * rows into separated text. us.stdlib reads layouts, runs list queries and builds the records of a
 * layout set. The session itself loads company and user properties, fixes the date order and
 * creates host objects by progId. Every select goes through a HostDb built with the session's
 * clock and date order, so the constructor builds a new one when the company's date order replaces
 * the first one.
 */
#include "host/session/Session.h"

#include "host/core/Error.h"
#include "host/db/SqlQuote.h"
#include "host/db/ValueText.h"
#include "host/db/dialect/Catalog.h"
#include "host/text/TextTable.h"

#include <QRegularExpression>

#include <QStringList>

namespace host {

namespace {
// The TextTable default separators, so that text from runcomboquery and GetRecordsFromLayoutSet
// can be read back as a text table.
const QString ColumnSep = QString(QChar(host::text::TextTable::DefaultColSeparator));
const QString RowSep = QString(QChar(host::text::TextTable::DefaultRowSeparator));

// Example: rows (a,b) and (c,d) give "a", column separator, "b", row separator, "c", column
// separator, "d", with no trailing separator. No rows give an empty string. Dates follow
// dateOrder.
QString rowsText(const db::Rows& rows, const QString& columnSep, const QString& rowSep, const QString& dateOrder)
{
    QStringList lines;
    lines.reserve(qsizetype(rows.rows.size()));
    QStringList cells;
    for (const QVariantList& row : rows.rows) {
        cells.clear();
        for (const QVariant& value : row)
            cells << db::valueText(value, dateOrder);
        lines << cells.join(columnSep);
    }
    return lines.join(rowSep);
}

bool isKnownDateOrder(const QString& order)
{
    static const QStringList orders{QStringLiteral("dmy"), QStringLiteral("mdy"), QStringLiteral("ydm"),
                                    QStringLiteral("ymd")};
    // Ignores case, so "DMY" is accepted; an empty order is not known.
    return orders.contains(order.toLower());
}
} // namespace

// ---- us.db ---------------------------------------------------------------

QVariant SessionDb::getsql(const QString& sql, const QString& field, const QVariant& defaultValue)
{
    // Only the first row is read. No rows, an unknown field or a null value each give
    // defaultValue.
    const db::Rows rows = select(sql);
    if (rows.rows.empty())
        return defaultValue;
    const int column = rows.columnIndex(field);
    if (column < 0)
        return defaultValue;
    const QVariant value = rows.rows.front().at(column);
    return value.isNull() ? defaultValue : value;
}

bool SessionDb::runSql(const QString& sql, const QString& name)
{
    try {
        // Running again under the same name replaces the earlier set.
        m_resultSets[name] = select(sql);
        return true;
    } catch (const std::exception& e) {
        // On failure the name's old set is dropped, so a later getString throws instead of showing
        // stale rows; the error is logged and returned as false, not thrown.
        m_resultSets.erase(name);
        qWarning("runSql %s: %s", qPrintable(name), e.what());
        return false;
    }
}

QString SessionDb::getString(const QString& name, const QString& columnSeparator, const QString& rowSeparator)
{
    auto it = m_resultSets.find(name);
    if (it == m_resultSets.end())
        throw Error(3704, QStringLiteral("Resultatsettet %1 er ikke åpent").arg(name));
    return rowsText(it->second, columnSeparator, rowSeparator, m_session.Textdateformat());
}

bool SessionDb::fieldsInRS(const QString& name, QStringList& names)
{
    auto it = m_resultSets.find(name);
    if (it == m_resultSets.end())
        return false;
    // names is changed only when the set exists.
    names = it->second.columns;
    return true;
}

void SessionDb::closeRS(const QString& name) { m_resultSets.erase(name); }

QString SessionDb::connectionstring() const { return m_session.database().connectionString(); }

db::Rows SessionDb::select(const QString& sql) { return hostDb().select(sql); }

qint64 SessionDb::execute(const QString& sql) { return hostDb().execute(sql); }

db::HostDb& SessionDb::hostDb() { return m_session.hostDb(); }

db::Database& SessionDb::database() { return m_session.database(); }

// ---- us.stdlib -----------------------------------------------------------

QString StdLib::getlayout(const QString& layoutSet, const QString& name, int version)
{
    // Both texts are quoted and the version is written as a number literal; with no matching row
    // the answer is an empty string.
    return m_session.db()
        .getsql(QStringLiteral("select top 1 tekst from c..layout where sett = %1 and navn = %2 and versjon = %3")
                    .arg(db::quoteText(layoutSet), db::quoteText(name), db::numberLiteral(qint64(version))),
                QStringLiteral("tekst"), QString())
        .toString();
}

QString StdLib::getlayout(const QString& layoutSet)
{
    // The set's unnamed layout, in its highest version.
    return m_session.db()
        .getsql(QStringLiteral("select top 1 tekst from c..layout where sett = %1 and navn = '' order by versjon desc")
                    .arg(db::quoteText(layoutSet)),
                QStringLiteral("tekst"), QString())
        .toString();
}

QString StdLib::runcomboquery(const QString& query)
{
    // A list definition "<text column>,<value column>;<options>;<statement>"
    // runs its statement; the columns and options are the caller's.
    static const QRegularExpression head(QStringLiteral("^[0-9, ]*;[^;]*;"));
    QString sql = query;
    // Example: "1,0;x;select navn, id from c..lager" loses "1,0;x;" and runs the select. A query
    // without this head is run as it stands.
    sql.remove(head);
    const db::Rows rows = m_session.db().select(sql);
    return rowsText(rows, ColumnSep, RowSep, m_session.Textdateformat());
}

// Records of a layout set: each set that has records names the tables its
// layouts may draw from, by the alias its conditions use. An entry of the
// layout takes its value from its "db table" (by the table's host name) and
// "db field"; an entry whose table is not the set's, whose field is not a
// column of that table ("x" for computed values) or not a plain name gets an
// empty value, so a host layout can never put text of its own into the
// statement. The set "StorageCount_doubleCount" reads a count line (ll) with
// its stock position (vl), item (v), storage (l) and location (lok).
namespace {
struct RecordSource {
    QString layoutSet;
    QString from;
    QString key; // first column of the select: the records' order
    QHash<QString, QString> aliases; // "c..varelager" -> "vl"
};

const RecordSource* recordSource(const QString& layoutSet)
{
    // The only set with records. Aliases are keyed by lower-case table names, because the lookup
    // lowercases the layout's table.
    static const std::vector<RecordSource> sources = {
        {QStringLiteral("StorageCount_doubleCount"),
         QStringLiteral("c..leveringslinje ll left join c..varelager vl on vl.id = ll.varelagerid"
                        " left join c..varer v on v.varenr = ll.varenr left join c..lager l on l.id = vl.lager"
                        " left join c..varelokasjon lok on lok.id = vl.lokasjonid"),
         QStringLiteral("ll.id"),
         {{QStringLiteral("c..leveringslinje"), QStringLiteral("ll")},
          {QStringLiteral("c..varelager"), QStringLiteral("vl")},
          {QStringLiteral("c..varer"), QStringLiteral("v")},
          {QStringLiteral("c..lager"), QStringLiteral("l")},
          {QStringLiteral("c..varelokasjon"), QStringLiteral("lok")}}},
    };
    for (const RecordSource& source : sources) {
        if (source.layoutSet.compare(layoutSet, Qt::CaseInsensitive) == 0)
            return &source;
    }
    return nullptr;
}

bool isPlainName(const QString& name)
{
    // A letter or underscore followed by letters, digits or underscores; "x" passes here but still
    // needs a column of that name in the catalog.
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    return plain.match(name).hasMatch();
}
} // namespace

QString StdLib::GetRecordsFromLayoutSet(const QString& layoutSet, const QString& condition, const QString& layoutName)
{
    const RecordSource* source = recordSource(layoutSet);
    if (!source)
        throw Error(QStringLiteral("Layoutsettet %1 har ingen poster").arg(layoutSet));
    text::TextTable layout(getlayout(layoutSet, layoutName, 1));
    // A layout holding only its header row, or none at all, gives an empty answer without running
    // a query.
    if (layout.RowCount() < 2)
        return QString();
    // Found by the header text in row 1; a missing header leaves every entry's table or field
    // empty, so every entry gets -1.
    const int fieldCol = layout.FindColumn(QStringLiteral("db field"), 1, 1);
    const int tableCol = layout.FindColumn(QStringLiteral("db table"), 1, 1);
    const db::dialect::Catalog catalog = db::dialect::loadCatalog(m_session.database());

    // Per entry: its column in the select, or -1 for an empty value.
    QStringList selected{source->key};
    // The key is column 0 of the select, so the entries' columns start at 1.
    std::vector<int> columnOf;
    for (int row = 2; row <= layout.RowCount(); ++row) {
        const QString table = tableCol > 0 ? layout.TextArray(tableCol, row).trimmed() : QString();
        const QString field = fieldCol > 0 ? layout.TextArray(fieldCol, row).trimmed() : QString();
        const QString alias = source->aliases.value(table.toLower());
        // Example: table "C..Varer" with field "varenavn1" gets the alias "v" and the catalog name
        // "varer", and selects "v.varenavn1".
        QString catalogName = table.toLower();
        if (catalogName.startsWith(QLatin1String("c..")))
            catalogName = catalogName.mid(3);
        const db::dialect::Catalog::Table* known = catalog.table(catalogName);
        if (alias.isEmpty() || !isPlainName(field) || !known || !known->column(field)) {
            columnOf.push_back(-1);
            continue;
        }
        columnOf.push_back(int(selected.size()));
        selected << alias + QLatin1Char('.') + field;
    }

    QString sql = QStringLiteral("select ") + selected.join(QStringLiteral(", ")) + QStringLiteral(" from ") + source->from;
    // A blank condition lists all records; any other condition is added as given.
    if (!condition.trimmed().isEmpty())
        sql += QStringLiteral(" where ") + condition;
    sql += QStringLiteral(" order by ") + source->key;
    const db::Rows rows = m_session.db().select(sql);

    QStringList records;
    QStringList values;
    for (const QVariantList& row : rows.rows) {
        values.clear();
        // One value per layout entry, in entry order. The key column only orders the rows and is
        // not output.
        for (const int col : columnOf)
            values << (col < 0 ? QString() : db::valueText(row.at(col), m_session.Textdateformat()));
        records << values.join(ColumnSep);
    }
    return records.join(RowSep);
}

// ---- the session ---------------------------------------------------------

Session::Session(std::unique_ptr<db::Database> database, SessionOptions options)
    : m_database(std::move(database)), m_db(*this), m_stdlib(*this)
{
    // The user name comes from the options, else from the USER environment variable, else it is
    // "demo".
    m_props.insert(QStringLiteral("user_name"),
                   options.userName.isEmpty() ? qEnvironmentVariable("USER", QStringLiteral("demo")) : options.userName);
    // A known option decides the order. Otherwise "dmy" is used first, because loadCompanyAndUser
    // already needs a HostDb; the company's order replaces it afterwards when it is known and
    // different.
    m_dateOrder = isKnownDateOrder(options.dateOrder) ? options.dateOrder.toLower() : QStringLiteral("dmy");
    m_hostDb = std::make_unique<db::HostDb>(*m_database, m_clock, m_dateOrder);
    loadCompanyAndUser();
    if (!isKnownDateOrder(options.dateOrder)) {
        const QString companyOrder = m_props.value(QStringLiteral("date_order")).toString().toLower();
        if (isKnownDateOrder(companyOrder) && companyOrder != m_dateOrder) {
            m_dateOrder = companyOrder;
            m_hostDb = std::make_unique<db::HostDb>(*m_database, m_clock, m_dateOrder);
        }
    }
}

Session::~Session() = default;

void Session::loadCompanyAndUser()
{
    db::Rows company;
    try {
        // Only a failure of this company select is reported as "not a company database"; the user
        // query's errors pass on unchanged.
        company = m_db.select(QStringLiteral("select top 1 nummer, navn, datoformat from c..firma"));
    } catch (const db::DbError& e) {
        throw Error(QStringLiteral("Databasen %1 er ikke en firmadatabase (%2)")
                        .arg(m_database->connectionString(), QString::fromUtf8(e.what())));
    }
    // With no company row these properties stay absent, so getprop gives the caller's defaults.
    if (!company.rows.empty()) {
        const QVariantList& row = company.rows.front();
        m_props.insert(QStringLiteral("client_number"), row.at(0));
        m_props.insert(QStringLiteral("client_name"), row.at(1));
        m_props.insert(QStringLiteral("date_order"), row.at(2));
    }
    const QString login = m_props.value(QStringLiteral("user_name")).toString();
    const db::Rows user = m_db.select(
        QStringLiteral("select top 1 id from c..brukere where brukernavn = %1").arg(db::quoteText(login)));
    // user_id is set only when a user with the session's login name exists.
    if (!user.rows.empty())
        m_props.insert(QStringLiteral("user_id"), user.rows.front().at(0));
}

QVariant Session::getprop(const QString& name, const QVariant& defaultValue) const
{
    const QVariant value = m_props.value(name);
    // A missing or null property gives defaultValue.
    return (value.isValid() && !value.isNull()) ? value : defaultValue;
}

// ProgIds are stored in lower case, so hasObject and createObject find them ignoring case.
void Session::registerObject(const QString& progId, Factory factory) { m_factories.insert(progId.toLower(), std::move(factory)); }

bool Session::hasObject(const QString& progId) const { return m_factories.contains(progId.toLower()); }

std::unique_ptr<HostObject> Session::createObject(const QString& progId)
{
    const auto it = m_factories.constFind(progId.toLower());
    if (it == m_factories.constEnd())
        throw Error(429, QStringLiteral("Kan ikke opprette objektet %1").arg(progId));
    std::unique_ptr<HostObject> object = (*it)();
    if (!object)
        throw Error(429, QStringLiteral("Kan ikke opprette objektet %1").arg(progId));
    // The session is handed over before the object is returned, so it is set before any other
    // call, as HostObject expects.
    object->setUs(this);
    return object;
}

void Session::throwTypeMismatch(const QString& progId)
{
    throw Error(13, QStringLiteral("Objektet %1 har feil type").arg(progId));
}

} // namespace host
