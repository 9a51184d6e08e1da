#pragma once
#include "host/core/Clock.h"
#include "host/db/HostDb.h"
#include "host/db/SqliteDatabase.h"

#include "tests/fixtures/QtPrinters.h"
#include "tests/fixtures/TestDatabase.h"

#include <QStringList>
#include <functional>
#include <memory>
#include <vector>

namespace dbtest {

// A small company written straight into a new database of the run's backend
// (not through the dialect under test), with the clock at 6 May 2024 14:05:09.
//
//   lager         1 Hovedlager, 2 Butikk Øst, 3 Ålesund
//   varelokasjon  10 A-01 (1), 11 A-02 (1), 12 B-01 (2), 13 å-hylle (3),
//                 14 A-01 (2), 15 Løs (no storage)
//   varer         A-100 Skrue 4x40 STK; B-200 Ærfugldun pute PAK of 10 STK;
//                 C-300 Tjeneste montering (lagertype 3); D-400 Øse (lagertype
//                 NULL); e-500 Ål-krok (old)
//   varelager     id   item  lager lokasjonid lokasjon inn  ut    reservert
//                 100  A-100 1     10         10       50   20    5
//                 101  A-100 2     12         12       10   10    0
//                 102  B-200 1     11         11       7.5  2.25  0
//                 103  D-400 0     0          NULL     3    0     0
//                 104  e-500 3     13         13       NULL NULL  NULL
//                 105  A-100 1     0          0        1    0     0
//   leveringslinje (id, position, transdato, dato, antall, Total, pickid, sign)
//                 1000 100 01.04.2024 08:00     +50        pickid 1
//                 1001 100 20.04.2024 12:00     -20        pickid 2
//                 1002 100 05.05.2024 23:59:59 (dato 05.05 16:00) 0, Total 30, -997, ola
//                 1003 102 06.05.2024 00:00 (dato 06.05 09:00) 5.25, Total 5.25, -998, kari
//                 1004 101 01.03.2024 10:00 (dato 01.03)  0, Total 0, -997
//                 1005 102 01.05.2024 08:00     +7.5       pickid 1
//                 1006 102 03.05.2024 08:00     -2.25      pickid 2
//                 1007 103 no transdato (dato 15.04.2024 10:00) +3, pickid 1
//                 1008 105 06.05.2024 10:00     +1         pickid 1
//   VareReservasjon 100: 3 and 2; 102: 1.5.   EAN_NR 7040001000012 A-100,
//   7040002000011 B-200.   StoreToUser user 1 -> storage 2.   VarePakning 1.
class Company {
public:
    static QDateTime now();
    explicit Company(const QString& dateOrder = QStringLiteral("dmy"), host::db::Backend backend = fixtures::testBackend());

    host::db::Database& database() { return *m_database; }
    host::db::HostDb& hostDb() { return *m_hostDb; }
    host::Clock& clock() { return m_clock; }
    QString path() const { return m_place.target(); }
    // Backend SQL; parameters written ?1..?n, which either backend takes.
    void raw(const QString& sql, const QVariantList& params = {});

private:
    fixtures::TestDatabase m_place;
    host::Clock m_clock;
    std::unique_ptr<host::db::Database> m_database;
    std::unique_ptr<host::db::HostDb> m_hostDb;
};

// The company on SQLite whatever the run: for the tests of the SQLite file
// and of the SQL written for it.
class SqliteCompany : public Company {
public:
    explicit SqliteCompany(const QString& dateOrder = QStringLiteral("dmy"))
        : Company(dateOrder, host::db::Backend::Sqlite)
    {
    }
    host::db::SqliteDatabase& database() { return static_cast<host::db::SqliteDatabase&>(Company::database()); }
};

// A value written so that a test can state it: NULL, 12, 5.25 (numbers by
// value, integer or real alike), 'text', @2024-05-06 14:05:09 (a QDateTime).
QString cell(const QVariant& value);
std::vector<QStringList> cells(const host::db::Rows& rows);
// Rows as one text for failure messages.
QString show(const std::vector<QStringList>& rows);

// The message of the database error the call raises, or "(no error)".
QString messageOf(const std::function<void()>& call);

} // namespace dbtest
