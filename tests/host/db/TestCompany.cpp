/*
 * Builds the company the header's table describes. It opens a new database of the chosen backend,
 * creates the schema and writes every row with raw SQL, then makes a HostDb over that database
 * with the fixed clock. The free functions turn query results into text that tests can compare:
 * cell writes one value, cells a whole result, and show joins rows for failure messages. messageOf
 * captures the text of a DbError. HostDb is made last, after all rows exist, and uses the database
 * and clock the Company owns.
 */
#include "TestCompany.h"

#include "host/core/Amount.h"
#include "host/db/Schema.h"

#include <QDateTime>

namespace dbtest {

// The fixed instant the clock is set to, so that times written by the code under test can be
// compared exactly.
QDateTime Company::now() { return QDateTime(QDate(2024, 5, 6), QTime(14, 5, 9)); }

// m_place picks where the database for the backend lives; its target is then opened in Create
// mode.
Company::Company(const QString& dateOrder, host::db::Backend backend) : m_place(backend)
{
    m_clock.setFixed(now());
    m_database = host::db::openDatabase(m_place.target(), host::db::OpenMode::Create);
    host::db::createSchema(*m_database);
    // A default-constructed QVariant is null, so it binds as SQL NULL for the empty cells below.
    const QVariant null;
    // The same date order string, "dmy" by default, is stored on the firm and later passed to
    // HostDb.
    raw("insert into firma (nummer, navn, datoformat) values (7, 'Testfirma AS', ?1)", {dateOrder});
    raw("insert into brukere (id, brukernavn, navn) values (1, 'ola', 'Ola Nordmann')");
    raw("insert into varegruppe (kode, navn, overgruppe) values ('JERN', 'Jernvare', NULL), "
        "('TEKSTIL', 'Tekstil', NULL), ('SENG', 'Sengetøy', 'TEKSTIL')");
    // One statement is reused for each item, with placeholders in the order varenr, varenavn1,
    // lagertype, enhet, omregningsfaktor, basisenhet, varegruppe, utgaatt.
    const char* items = "insert into varer (varenr, varenavn1, lagertype, enhet, omregningsfaktor, basisenhet, "
                        "varegruppe, utgaatt) values (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8)";
    raw(items, {"A-100", "Skrue 4x40", 0, "STK", 1, "STK", "JERN", 0});
    // B-200 is counted in PAK with factor 10 to its base unit STK.
    raw(items, {"B-200", "Ærfugldun pute", 0, "PAK", 10, "STK", "SENG", 0});
    raw(items, {"C-300", "Tjeneste montering", 3, "STK", 1, "STK", null, 0});
    // D-400 has a NULL lagertype; e-500 has a lower-case number and utgaatt set to 1.
    raw(items, {"D-400", "Øse", null, "STK", 1, "STK", "JERN", 0});
    raw(items, {"e-500", "Ål-krok", 0, "STK", 1, "STK", "JERN", 1});
    raw("insert into lager (id, navn) values (1, 'Hovedlager'), (2, 'Butikk Øst'), (3, 'Ålesund')");
    // Location 14 repeats the name A-01 in storage 2, and 15 has no storage at all.
    raw("insert into varelokasjon (id, navn, lagerid) values (10, 'A-01', 1), (11, 'A-02', 1), (12, 'B-01', 2), "
        "(13, 'å-hylle', 3), (14, 'A-01', 2), (15, 'Løs', NULL)");
    const char* position = "insert into varelager (id, vareident, lager, lokasjonid, lokasjon, inn, ut, reservert) "
                           "values (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8)";
    raw(position, {100, "A-100", 1, 10, 10, 50, 20, 5});
    raw(position, {101, "A-100", 2, 12, 12, 10, 10, 0});
    raw(position, {102, "B-200", 1, 11, 11, 7.5, 2.25, 0});
    // Position 103 has storage 0 and a NULL lokasjon; 104 has NULL quantities; 105 has location 0.
    raw(position, {103, "D-400", 0, 0, null, 3, 0, 0});
    raw(position, {104, "e-500", 3, 13, 13, null, null, null});
    raw(position, {105, "A-100", 1, 0, 0, 1, 0, 0});
    const char* line = "insert into leveringslinje (id, varenr, varelagerid, transdato, dato, antall, Total, pickid, "
                       "sign) values (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9)";
    // Every time falls in 2024, and seconds default to 0, so at(5, 5, 23, 59, 59) is the last
    // second of 5 May.
    auto at = [](int month, int day, int h, int m, int s = 0) { return QDateTime(QDate(2024, month, day), QTime(h, m, s)); };
    raw(line, {1000, "A-100", 100, at(4, 1, 8, 0), at(4, 1, 8, 0), 50, 50, 1, "ola"});
    raw(line, {1001, "A-100", 100, at(4, 20, 12, 0), at(4, 20, 12, 0), -20, -20, 2, "ola"});
    raw(line, {1002, "A-100", 100, at(5, 5, 23, 59, 59), at(5, 5, 16, 0), 0, 30, -997, "ola"});
    raw(line, {1003, "B-200", 102, at(5, 6, 0, 0), at(5, 6, 9, 0), 5.25, 5.25, -998, "kari"});
    raw(line, {1004, "A-100", 101, at(3, 1, 10, 0), at(3, 1, 10, 0), 0, 0, -997, "ola"});
    raw(line, {1005, "B-200", 102, at(5, 1, 8, 0), at(5, 1, 8, 0), 7.5, 7.5, 1, "ola"});
    raw(line, {1006, "B-200", 102, at(5, 3, 8, 0), at(5, 3, 8, 0), -2.25, -2.25, 2, "ola"});
    raw(line, {1007, "D-400", 103, null, at(4, 15, 10, 0), 3, 3, 1, "ola"});
    raw(line, {1008, "A-100", 105, at(5, 6, 10, 0), at(5, 6, 10, 0), 1, 1, 1, "ola"});
    raw("insert into VareReservasjon (id, LagerID, varenr, antall) values (1, 100, 'A-100', 3), "
        "(2, 100, 'A-100', 2), (3, 102, 'B-200', 1.5)");
    raw("insert into EAN_NR (EAN, varenr) values ('7040001000012', 'A-100'), ('7040002000011', 'B-200')");
    raw("insert into StoreToUser (UserID, storeid) values (1, 2)");
    raw("insert into VarePakning (ID, varenr, navn, antall) values (1, 'B-200', 'Pakke 10', 10)");
    m_hostDb = std::make_unique<host::db::HostDb>(*m_database, m_clock, dateOrder);
}

void Company::raw(const QString& sql, const QVariantList& params) { m_database->execute(sql, params); }

QString cell(const QVariant& value)
{
    // An invalid and a null QVariant both print as NULL.
    if (!value.isValid() || value.isNull())
        return QStringLiteral("NULL");
    switch (value.typeId()) {
    case QMetaType::LongLong:
    case QMetaType::Int:
    case QMetaType::Double:
        // Integers and doubles go through Amount, so 12 prints "12" and 5.25 prints "5.25". A
        // value that Amount cannot take prints as a default-constructed Amount.
        return host::Amount::fromVariant(value).value_or(host::Amount()).toString(QLatin1Char('.'));
    case QMetaType::QDateTime:
        // For example, the fixed clock's instant prints as "@2024-05-06 14:05:09". A QDate is not
        // a QDateTime, so it falls to the quoted default.
        return QLatin1Char('@') + value.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    default:
        // Every other type, text included, is written between single quotes, with no doubling of
        // quotes inside.
        return QLatin1Char('\'') + value.toString() + QLatin1Char('\'');
    }
}

std::vector<QStringList> cells(const host::db::Rows& rows)
{
    std::vector<QStringList> out;
    for (const QVariantList& row : rows.rows) {
        QStringList texts;
        for (const QVariant& v : row)
            texts << cell(v);
        out.push_back(texts);
    }
    return out;
}

QString show(const std::vector<QStringList>& rows)
{
    QStringList lines;
    for (const QStringList& row : rows)
        lines << row.join(QLatin1String(" | "));
    // An empty result reads "(no rows)", so a failure message never shows a blank.
    return lines.isEmpty() ? QStringLiteral("(no rows)") : lines.join(QLatin1Char('\n'));
}

QString messageOf(const std::function<void()>& call)
{
    // Only DbError is caught, and any other exception passes through to the test. A call that
    // throws nothing gives "(no error)".
    try {
        call();
    } catch (const host::db::DbError& e) {
        return QString::fromUtf8(e.what());
    }
    return QStringLiteral("(no error)");
}

} // namespace dbtest
