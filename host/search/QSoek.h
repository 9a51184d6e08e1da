#pragma once
#include "host/db/Database.h"
#include "host/session/HostObject.h"

#include <QString>
#include <QStringList>
#include <QVariantList>
#include <optional>
#include <vector>

namespace host::search {

// One search the host offers: what it lists, what the user's text is matched
// against and which field answers it. Everything is host dialect; outside
// text only ever enters through quoteText.
struct SearchDefinition {
    struct Column {
        QString field; // the result column's name (its alias in the select)
        QString label; // the list's header
    };
    // A condition a caller may pass as "name=value": a whole number compared
    // with the expression, or a text that becomes the search's starting text.
    struct Condition {
        QString name;       // as callers write it, compared ignoring case
        QString expression; // for numbers: what the number is compared with
        bool numeric = true;
    };

    QString name;                // "s_varer"
    QString title;               // the window caption
    QString keyField;            // the answer's field (m_returnedvalue)
    QString select;              // "v.varenr as varenr, ..."
    QString from;                // "c..varer v left join ..."
    QString orderBy;             // "v.varenr"
    std::vector<Column> columns; // every selected column, in select order
    std::vector<Condition> conditions;
    QStringList textMatches;     // expressions "like"-matched to the user's text; "%1" in one is the pattern
};

// The searches the host knows: "s_varer", "s_varelokasjon", "s_lagersearch".
const SearchDefinition* findSearch(const QString& name);

// One running search: the caller's condition is fixed, the user's text
// changes what is listed.
class SearchQuery {
public:
    static constexpr int MaxRows = 500;

    // Refuses (host::Error) a condition the search does not know or a
    // number condition whose value is not a whole number.
    SearchQuery(Session& us, const SearchDefinition& definition, const QString& condition);

    const SearchDefinition& definition() const { return m_definition; }
    // The condition as the caller passed it.
    QString condition() const { return m_condition; }
    // The text the caller asked for; where the user's text starts.
    QString startText() const { return m_startText; }
    // The rows whose text fields contain the typed text (all rows for an
    // empty one), at most MaxRows, in the search's order.
    db::Rows rows(const QString& typed);

private:
    Session& m_us;
    const SearchDefinition& m_definition;
    QString m_condition;
    QStringList m_fixed; // where-conditions from the caller's numbers
    QString m_startText;
};

} // namespace host::search

namespace host::QSoekLib {

// The host's search service (QSoekLib.QSoek): shows a search, lets the user
// pick one row and keeps the answer. How the rows are presented is up to the
// platform (a dialog in the program, a script in the tests).
class QSoek : public HostObject {
public:
    // Shows the named search over the rows that meet the condition
    // ("varenavn1=kaffe", "c..varelokasjon.lagerid=3" or empty); true when
    // the user picked a row. ownerHwnd names the window it is shown over (0:
    // none). An unknown search or condition is refused with host::Error.
    bool Show(const QString& searchName, const QString& condition, bool modal = true, int ownerHwnd = 0);

    // The picked row's key field ("varenr" for s_varer, "id" otherwise).
    QString m_returnedvalue;
    // The picked row as a text table text: row 1 the field names, row 2 the values.
    QString m_returnedRecord;

protected:
    // Lets the user pick one of the query's rows: the picked row (values in
    // the order of the definition's columns) or nothing when cancelled.
    virtual std::optional<QVariantList> pick(search::SearchQuery& query, bool modal, int ownerHwnd) = 0;
};

} // namespace host::QSoekLib
