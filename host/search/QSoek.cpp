/*
 * Holds the host's fixed search definitions, turns a caller's condition and the user's typed text
 * into a bounded select, and fills QSoek's answer from the row the platform picks. Show finds the
 * definition by name and builds a SearchQuery, which parses the condition once into fixed
 * where-conditions or a start text. It then hands the query to pick, which may call rows as often
 * as the user changes the text. The picked row is copied into a text table by column position, and
 * its key field becomes the returned value.
 */
#include "host/search/QSoek.h"

#include "host/core/Error.h"
#include "host/db/SqlQuote.h"
#include "host/db/ValueText.h"
#include "host/session/Session.h"
#include "host/text/TextTable.h"

namespace host::search {

namespace {

// "%1" in a match expression stands for the quoted pattern and its escape.
const QString PatternMark = QStringLiteral("%1");

// Each select's aliases must equal the columns' field names, in the same order, because Show maps
// the picked row's values to fields by position.
std::vector<SearchDefinition> makeSearches()
{
    std::vector<SearchDefinition> all;

    SearchDefinition items;
    items.name = QStringLiteral("s_varer");
    items.title = QStringLiteral("Søk etter vare");
    items.keyField = QStringLiteral("varenr");
    items.select = QStringLiteral("v.varenr as varenr, v.varenavn1 as varenavn1, v.enhet as enhet");
    items.from = QStringLiteral("c..varer v");
    items.orderBy = QStringLiteral("v.varenr");
    items.columns = {{QStringLiteral("varenr"), QStringLiteral("Varenr")},
                     {QStringLiteral("varenavn1"), QStringLiteral("Varenavn")},
                     {QStringLiteral("enhet"), QStringLiteral("Enhet")}};
    // A typed name or number is where the user starts looking, not a limit.
    items.conditions = {{QStringLiteral("varenavn1"), QString(), false}, {QStringLiteral("varenr"), QString(), false}};
    // The typed text also finds an item through any of its EAN numbers, by way of the exists
    // subquery.
    items.textMatches = {QStringLiteral("v.varenr like %1"), QStringLiteral("v.varenavn1 like %1"),
                         QStringLiteral("exists (select e.EAN from c..EAN_NR e where e.varenr = v.varenr and e.EAN like %1)")};
    all.push_back(items);

    SearchDefinition locations;
    locations.name = QStringLiteral("s_varelokasjon");
    locations.title = QStringLiteral("Søk etter lokasjon");
    locations.keyField = QStringLiteral("id");
    locations.select = QStringLiteral("vl.id as id, vl.navn as navn, vl.lagerid as lagerid, l.navn as lager");
    locations.from = QStringLiteral("c..varelokasjon vl left join c..lager l on l.id = vl.lagerid");
    locations.orderBy = QStringLiteral("vl.navn");
    locations.columns = {{QStringLiteral("id"), QStringLiteral("ID")},
                         {QStringLiteral("navn"), QStringLiteral("Lokasjon")},
                         {QStringLiteral("lagerid"), QStringLiteral("LagerID")},
                         {QStringLiteral("lager"), QStringLiteral("Lager")}};
    // Both names lead to the same expression, so "c..varelokasjon.lagerid=3" and "lagerid=3" each
    // add a where-condition comparing vl.lagerid with 3.
    locations.conditions = {{QStringLiteral("c..varelokasjon.lagerid"), QStringLiteral("vl.lagerid"), true},
                            {QStringLiteral("lagerid"), QStringLiteral("vl.lagerid"), true}};
    locations.textMatches = {QStringLiteral("vl.navn like %1"), QStringLiteral("l.navn like %1")};
    all.push_back(locations);

    SearchDefinition storages;
    storages.name = QStringLiteral("s_lagersearch");
    storages.title = QStringLiteral("Søk etter lager");
    storages.keyField = QStringLiteral("id");
    storages.select = QStringLiteral("l.id as id, l.navn as navn");
    storages.from = QStringLiteral("c..lager l");
    storages.orderBy = QStringLiteral("l.navn");
    storages.columns = {{QStringLiteral("id"), QStringLiteral("ID")}, {QStringLiteral("navn"), QStringLiteral("Lager")}};
    storages.textMatches = {QStringLiteral("l.navn like %1")};
    all.push_back(storages);

    return all;
}


} // namespace

const SearchDefinition* findSearch(const QString& name)
{
    // Built on the first call only; the returned pointer points into this static vector and stays
    // valid for the rest of the program.
    static const std::vector<SearchDefinition> searches = makeSearches();
    for (const SearchDefinition& d : searches) {
        // The name is trimmed and compared ignoring case, so " S_VARER " finds s_varer; an unknown
        // name gives nullptr.
        if (d.name.compare(name.trimmed(), Qt::CaseInsensitive) == 0)
            return &d;
    }
    return nullptr;
}

SearchQuery::SearchQuery(Session& us, const SearchDefinition& definition, const QString& condition)
    : m_us(us), m_definition(definition), m_condition(condition)
{
    const QString text = condition.trimmed();
    if (text.isEmpty())
        return;
    // Splits at the first '=', so a value may itself contain '='. A non-empty condition with no
    // '=' matches no entry and ends in the error below.
    const qsizetype eq = text.indexOf(QLatin1Char('='));
    const QString name = eq < 0 ? text : text.left(eq).trimmed();
    const QString value = eq < 0 ? QString() : text.mid(eq + 1).trimmed();
    for (const SearchDefinition::Condition& c : definition.conditions) {
        if (eq < 0 || c.name.compare(name, Qt::CaseInsensitive) != 0)
            continue;
        // A text condition only sets the start text and adds no where-condition, so it never
        // narrows the rows.
        if (!c.numeric) {
            m_startText = value;
            return;
        }
        bool ok = false;
        // The value must parse whole: "3" passes, while "3x" or an empty value throws. The first
        // condition whose name matches decides.
        const qlonglong number = value.toLongLong(&ok);
        if (!ok)
            throw Error(QStringLiteral("Vilkåret %1 i søket %2 må være et heltall").arg(name, definition.name));
        m_fixed << c.expression + QStringLiteral(" = ") + db::numberLiteral(qint64(number));
        return;
    }
    throw Error(QStringLiteral("Søket %1 kjenner ikke vilkåret %2").arg(definition.name, text));
}

db::Rows SearchQuery::rows(const QString& typed)
{
    // Starts again from the caller's fixed conditions on each call, so earlier typed texts do not
    // pile up.
    QStringList where = m_fixed;
    const QString t = typed.trimmed();
    if (!t.isEmpty()) {
        // All text matches share one pattern and are joined with "or", then wrapped in parentheses
        // so they bind as one term next to the fixed conditions joined with "and".
        const QString pattern = db::containsPattern(t);
        QStringList matches;
        // m is a copy, so replacing the mark leaves the definition's expressions unchanged for
        // later calls.
        for (QString m : m_definition.textMatches)
            matches << m.replace(PatternMark, pattern);
        where << QLatin1Char('(') + matches.join(QStringLiteral(" or ")) + QLatin1Char(')');
    }
    // The first arg fills %1 with MaxRows; %2 and %3 are then the lowest markers left and take the
    // select list and the from clause.
    QString sql = QStringLiteral("select top %1 %2 from %3").arg(MaxRows).arg(m_definition.select, m_definition.from);
    if (!where.isEmpty())
        sql += QStringLiteral(" where ") + where.join(QStringLiteral(" and "));
    if (!m_definition.orderBy.isEmpty())
        sql += QStringLiteral(" order by ") + m_definition.orderBy;
    return m_us.db().select(sql);
}

} // namespace host::search

namespace host::QSoekLib {

bool QSoek::Show(const QString& searchName, const QString& condition, bool modal, int ownerHwnd)
{
    // Cleared first, so a cancelled or refused Show leaves no answer from an earlier call.
    m_returnedvalue.clear();
    m_returnedRecord.clear();
    const search::SearchDefinition* definition = search::findSearch(searchName);
    if (!definition)
        throw Error(QStringLiteral("Søket %1 finnes ikke").arg(searchName));
    if (!m_us)
        throw Error(QStringLiteral("Søket %1 har ingen sesjon").arg(searchName));
    search::SearchQuery query(*m_us, *definition, condition);
    const std::optional<QVariantList> row = pick(query, modal, ownerHwnd);
    if (!row)
        return false;

    text::TextTable record;
    // Text-table columns start at 1: column i+1 holds the field name in row 1 and the value in row
    // 2. A row shorter than the columns gives empty values.
    for (int i = 0; i < int(definition->columns.size()); ++i) {
        const QString field = definition->columns[size_t(i)].field;
        const QString value = i < row->size() ? db::valueText(row->at(i), m_us->Textdateformat()) : QString();
        record.SetTextArray(i + 1, 1, field);
        record.SetTextArray(i + 1, 2, value);
        // Compared exactly; if the key field is not among the columns, Show still returns true
        // with an empty m_returnedvalue.
        if (field == definition->keyField)
            m_returnedvalue = value;
    }
    m_returnedRecord = record.Text();
    return true;
}

} // namespace host::QSoekLib
