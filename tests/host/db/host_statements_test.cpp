// Every statement the count sheet and its host libraries send, with the
// values they fill in, run on a small company and checked against the rows
// the host's server gives for them.
#include "TestCompany.h"

#include "host/db/Database.h"

#include <algorithm>
#include <gtest/gtest.h>

namespace {

using dbtest::Company;
using Rows = std::vector<QStringList>;

enum class Order {
    Exact,  // the statement orders its rows
    Any,    // no ORDER BY: compared as a set
    OneOf,  // TOP 1 without ORDER BY: one row, any of those given
};

struct Case {
    const char* name;
    const char* sql;
    Rows expected;
    Order order = Order::Any;
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

// The zero count's select list for a sheet whose data columns are vlID,
// ident, itemname, storage_id, storage, location_id, location, inn, out,
// reserved, amount, count, differ, unit.
QString zeroCountList(const QString& periodEnd)
{
    QString amount = QStringLiteral("(isnull(vl.inn,0)-isnull(vl.ut,0)) as amount");
    QString differ = QStringLiteral("-(isnull(vl.inn,0)-isnull(vl.ut,0)) as diff");
    if (!periodEnd.isEmpty()) {
        amount = "(select isnull(sum(ll2.antall),0) from c..leveringslinje ll2 where ll2.varelagerid=vl.id and "
                 "isnull(ll2.transdato,ll2.dato)<='" + periodEnd + "') as amount ";
        differ = "-(select isnull(sum(ll2.antall),0) from c..leveringslinje ll2 where ll2.varelagerid=vl.id and "
                 "isnull(ll2.transdato,ll2.dato)<='" + periodEnd + "') as diff";
    }
    return QStringLiteral("vl.id as vlID,vl.vareident,v.varenavn1,l.id,l.navn as lnavn,vl.LokasjonID,vlok.navn,"
                          "isnull(vl.inn,0) as inn,isnull(vl.ut,0) as ut,(select sum(res.antall) from "
                          "c..VareReservasjon res where res.LagerID = vl.id) as reserved,") +
        amount + QStringLiteral(",0 as telling,") + differ + QStringLiteral(",Enhet");
}

QString zeroCountFrom(const QString& from, const QString& periodEnd, const QString& storages, const QString& locations)
{
    QString sql = " from c..varelager as vl left join c..varer as v on vl.vareident = v.varenr"
                  " left join c..lager as l on vl.lager = l.id"
                  " left join c..varelokasjon as vlok on vlok.id = vl.LokasjonID"
                  " left join c..leveringslinje as ll on (ll.varelagerid = vl.id and(ll.pickid=-998 or ll.pickid = -997) and "
                  " ll.transdato>= '" + from + "' and ll.transdato  <= '" + periodEnd + "')"
                  " where ll.id is null "
                  " and vl.lager in(" + storages + " )";
    if (!locations.isEmpty())
        sql += " and vl.LokasjonID in(" + locations + " )";
    return sql;
}

const QString Window = zeroCountFrom("05.05.2024", "06.05.2024 23:59:00", "1,2", {});
const QString HistoricWindow = zeroCountFrom("01.05.2024", "03.05.2024 23:59:00", "0,1", {});

const std::string ZeroCountToday = ("select top 10000 " + zeroCountList({}) + Window).toStdString();
const std::string ZeroCountExcludingZero =
    ("select top 10000 * FROM(SELECT " + zeroCountList({}) + Window + ")q Where q.amount <> 0").toStdString();
const std::string ZeroCountHistoric =
    ("select top 10000 " + zeroCountList("03.05.2024 23:59:00") + HistoricWindow).toStdString();
const std::string ZeroCountTotal = ("SELECT Count(*) as it " + HistoricWindow).toStdString();
const std::string ZeroCountOneLocation =
    ("select top 10000 " + zeroCountList({}) + zeroCountFrom("05.05.2024", "06.05.2024 23:59:00", "1,2", "12"))
        .toStdString();

const std::vector<Case> cases = {
    // ---- component entry and package information
    {"package exists", "Select TOP 1 ID as it From c..VarePakning", {{"1"}}},

    // ---- storage and location typed by name
    {"storage id by part of its name, any case and æøå", "select top 1 ID from c..lager where Navn like '%øST%'", {{"2"}}},
    {"storage name by id", "select top 1 Navn from c..lager where ID = 2", {{"'Butikk Øst'"}}},
    {"no storage for an unknown name", "select top 1 ID from c..lager where Navn like '%Bergen%'", {}},
    {"location id by part of its name in a storage",
     "select top 1 ID from c..varelokasjon where Navn like '%a-02%' and lagerid = 1", {{"11"}}},
    {"location name by id", "select top 1 Navn from c..varelokasjon where ID = 13", {{"'å-hylle'"}}},

    // ---- item lookups
    {"item by EAN", "select varenr as it from c..EAN_NR where EAN='7040001000012'", {{"'A-100'"}}},
    {"unknown EAN", "select varenr as it from c..EAN_NR where EAN='123'", {}},
    {"storages holding the item, whatever the case of its number",
     "select id, navn from c..lager where id in (select lager from c..varelager where vareident = 'a-100')",
     {{"1", "'Hovedlager'"}, {"2", "'Butikk Øst'"}}},
    {"locations of the item in a storage",
     "select id, navn from c..varelokasjon where  lagerid = 1 and id in (select lokasjonid from c..varelager where "
     "vareident = 'A-100')",
     {{"10", "'A-01'"}}},
    {"locations of storage 0", "select id, navn from c..varelokasjon where  lagerid = 0 or lagerid is null ",
     {{"15", "'Løs'"}}},
    {"item keeping no stock", "select isnull(lagertype,0) as it from c..varer where varenr = 'C-300'", {{"3"}}},
    {"item type not set", "select isnull(lagertype,0) as it from c..varer where varenr = 'D-400'", {{"0"}}},

    // ---- save: in and out of a position counted today
    {"in and out of a position", "select inn,ut from c..varelager where id =102", {{"7.5", "2.25"}}},

    // ---- count file import
    {"storage id by name, any case", "select id as it from c..lager where navn = 'hovedlager'", {{"1"}}},
    {"storage id by name with trailing blanks", "select id as it from c..lager where navn = 'Ålesund  '", {{"3"}}},
    {"location by name in a storage", "select id, lagerid from c..varelokasjon where navn='A-01' and Lagerid=2",
     {{"14", "2"}}},
    {"location by name in any storage", "select id, lagerid from c..varelokasjon where navn='a-01'",
     {{"10", "1"}, {"14", "2"}}},
    {"storage name", "select Navn from c..Lager where ID = 3", {{"'Ålesund'"}}},
    {"double count in the warning period",
     "select  max(id) as it from c..leveringslinje where varenr ='A-100' and varelagerid = 100 and transdato + 1 >=  "
     "'06.05.2024 '  and (pickid = -997 or pickid = -998)",
     {{"1002"}}},
    {"double count at the period's very end",
     "select  max(id) as it from c..leveringslinje where varenr ='A-100' and varelagerid = 100 and transdato + 1 >=  "
     "'06.05.2024 23:59:59'  and (pickid = -997 or pickid = -998)",
     {{"1002"}}},
    {"no double count one second later",
     "select  max(id) as it from c..leveringslinje where varenr ='A-100' and varelagerid = 100 and transdato + 1 >=  "
     "'07.05.2024 00:00:00'  and (pickid = -997 or pickid = -998)",
     {{"NULL"}}},
    {"double count by location",
     "select  max(l.id) as it from c..leveringslinje l inner join c..varelager i on l.varelagerid = i.id where varenr "
     "='B-200' and i.lokasjonid = 11 and transdato + 1 >= '06.05.2024 '  and (pickid = -997 or pickid = -998)",
     {{"1003"}}},
    {"positions of an item in a storage",
     "SELECT L.ID as Lagerid, L.Navn as Lagernavn, LOK.ID as Lokid, LOK.Navn as Lokasjonsnavn, "
     "isnull(inn,0)-isnull(ut,0) as Antall FROM (c..Varelager VL left join c..Lager L on VL.Lager=L.ID) LEFT JOIN "
     "c..Varelokasjon LOK on VL.LokasjonID=LOK.ID WHERE Vareident='A-100' AND LagerID=1 ORDER BY L.ID, LOK.Navn",
     {{"1", "'Hovedlager'", "10", "'A-01'", "30"}},
     Order::Exact},
    {"positions of an item in every storage",
     "SELECT L.ID as Lagerid, L.Navn as Lagernavn, LOK.ID as Lokid, LOK.Navn as Lokasjonsnavn, "
     "isnull(inn,0)-isnull(ut,0) as Antall FROM (c..Varelager VL left join c..Lager L on VL.Lager=L.ID) LEFT JOIN "
     "c..Varelokasjon LOK on VL.LokasjonID=LOK.ID WHERE Vareident='A-100' ORDER BY L.ID, LOK.Navn",
     {{"1", "'Hovedlager'", "NULL", "NULL", "1"},
      {"1", "'Hovedlager'", "10", "'A-01'", "30"},
      {"2", "'Butikk Øst'", "12", "'B-01'", "0"}},
     Order::Exact},

    // ---- hand-terminal import
    {"double count since the terminal's session date",
     "select  max(id) as it from c..leveringslinje where varenr ='A-100' and varelagerid = 100 and transdato >= "
     "'05.05.2024' and (pickid = -997 or pickid = -998)",
     {{"1002"}}},
    {"double count by location since the session date",
     "select  max(l.id) as it from c..leveringslinje l inner join c..varelager i on l.varelagerid = i.id where varenr "
     "='A-100' and i.lokasjonid = 10 and transdato >= '06.05.2024' and (pickid = -997 or pickid = -998)",
     {{"NULL"}}},
    {"user's default storage", "Select storeid as it from c..StoreToUser where UserID=1", {{"2"}}},

    // ---- double counts
    {"earlier count's quantity", "SELECT Top 1 Total as it from c..Leveringslinje l where l.ID = 1003", {{"5.25"}}},
    {"double count between the day before and the day's end",
     "select  max(id) as it from c..leveringslinje where varenr ='A-100' and varelagerid = 100 and (transdato between "
     "cast('06.05.2024 ' as datetime)- 1 and cast('06.05.2024  23:59:59' as datetime))and (pickid = -997 or pickid = "
     "-998)",
     {{"1002"}}},
    {"no double count in a historic window",
     "select  max(id) as it from c..leveringslinje where varenr ='A-100' and varelagerid = 100 and (transdato between "
     "cast('03.05.2024 23:59:59' as datetime)- 1 and cast('03.05.2024 23:59:59' as datetime))and (pickid = -997 or "
     "pickid = -998)",
     {{"NULL"}}},
    {"double count by location between dates (no blank before and)",
     "select  max(l.id) as it from c..leveringslinje l inner join c..varelager i on l.varelagerid = i.id where varenr "
     "='B-200' and i.lokasjonid = 11 and (transdato between cast('06.05.2024 ' as datetime)- 1and "
     "cast('06.05.2024  23:59:59' as datetime))and (pickid = -997 or pickid = -998)",
     {{"1003"}}},
    {"a window of 3 days", "select  max(id) as it from c..leveringslinje where varenr ='B-200' and varelagerid = 102 and "
                           "(transdato between cast('08.05.2024 ' as datetime)- 3 and cast('08.05.2024  23:59:59' as "
                           "datetime))and (pickid = -997 or pickid = -998)",
     {{"1003"}}},
    {"earlier count's user", "select sign as it from c..leveringslinje where id = 1002", {{"'ola'"}}},
    {"earlier count's date", "select dato as it from c..leveringslinje where id = 1002", {{"@2024-05-05 16:00:00"}}},
    {"earlier count's moment", "select transdato as it from c..leveringslinje where id = 1002",
     {{"@2024-05-05 23:59:59"}}},
    {"storage name for a chosen location", "select navn as it from c..lager where id = 1", {{"'Hovedlager'"}}},
    {"search filter on a location's storage",
     "select id, navn from c..varelokasjon where c..varelokasjon.lagerid=1", {{"10", "'A-01'"}, {"11", "'A-02'"}}},

    // ---- zero-count dialog
    {"latest count moment of the last 30 days",
     "select isnull(max(transdato),getdate()) as it from c..leveringslinje where pickid in(-998,-997) and "
     "dato>=(getdate()-30)",
     {{"@2024-05-06 00:00:00"}}},
    {"earliest count moment of the last 30 days",
     "select isnull(min(transdato),getdate()) as it from c..leveringslinje where pickid in(-998,-997) and "
     "dato>=(getdate()-30)",
     {{"@2024-05-05 23:59:59"}}},
    {"now when nothing was counted lately",
     "select isnull(min(transdato),getdate()) as it from c..leveringslinje where pickid in(-998,-997) and "
     "dato>=(getdate()-0.1)",
     {{"@2024-05-06 14:05:09"}}},
    {"a position without a storage", "select top 1 vl.id as it from varelager vl left join lager l on vl.lager=l.id  "
                                     "where lager =0 and l.id is null",
     {{"103"}}},
    {"storages with the undefined one",
     "SELECT 0 as Velg, 0 as ID, 'Udefinert' as Navn UNION SELECT DISTINCT 0 as Velg, id, Navn from c..lager",
     {{"0", "0", "'Udefinert'"}, {"0", "1", "'Hovedlager'"}, {"0", "2", "'Butikk Øst'"}, {"0", "3", "'Ålesund'"}}},
    {"a position without a location", "SELECT TOP 1 ID as it FROM c..VareLager WHERE lokasjon IS null OR lokasjon = '0'",
     {{"103"}, {"105"}},
     Order::OneOf},
    {"locations of the chosen storages, by name with å last",
     "Select 1 as Velg, Id, Navn from c..VareLokasjon vl where vl.LagerID in (1,3) Order by Navn",
     {{"1", "10", "'A-01'"}, {"1", "11", "'A-02'"}, {"1", "13", "'å-hylle'"}},
     Order::Exact},
    {"locations with the undefined one, by name in any case",
     "SELECT 0 as Velg, 0 as Id, 'Udefinert' as Navn UNION Select 0 as Velg, Id, Navn from c..VareLokasjon vl where "
     "vl.LagerID in (1,3) Order by Navn",
     {{"0", "10", "'A-01'"}, {"0", "11", "'A-02'"}, {"0", "0", "'Udefinert'"}, {"0", "13", "'å-hylle'"}},
     Order::Exact},

    // ---- zero count
    {"zero count today", ZeroCountToday.c_str(),
     {{"101", "'A-100'", "'Skrue 4x40'", "2", "'Butikk Øst'", "12", "'B-01'", "10", "10", "NULL", "0", "0", "0",
       "'STK'"},
      {"105", "'A-100'", "'Skrue 4x40'", "1", "'Hovedlager'", "0", "NULL", "1", "0", "NULL", "1", "0", "-1", "'STK'"}}},
    {"zero count without zero stock", ZeroCountExcludingZero.c_str(),
     {{"105", "'A-100'", "'Skrue 4x40'", "1", "'Hovedlager'", "0", "NULL", "1", "0", "NULL", "1", "0", "-1", "'STK'"}}},
    {"zero count in one location", ZeroCountOneLocation.c_str(),
     {{"101", "'A-100'", "'Skrue 4x40'", "2", "'Butikk Øst'", "12", "'B-01'", "10", "10", "NULL", "0", "0", "0",
       "'STK'"}}},
    {"zero count for a past moment", ZeroCountHistoric.c_str(),
     {{"100", "'A-100'", "'Skrue 4x40'", "1", "'Hovedlager'", "10", "'A-01'", "50", "20", "5", "30", "0", "-30",
       "'STK'"},
      {"102", "'B-200'", "'Ærfugldun pute'", "1", "'Hovedlager'", "11", "'A-02'", "7.5", "2.25", "1.5", "5.25", "0",
       "-5.25", "'PAK'"},
      {"103", "'D-400'", "'Øse'", "NULL", "NULL", "0", "NULL", "3", "0", "NULL", "3", "0", "-3", "'STK'"},
      {"105", "'A-100'", "'Skrue 4x40'", "1", "'Hovedlager'", "0", "NULL", "1", "0", "NULL", "0", "0", "0", "'STK'"}}},
    {"zero count total", ZeroCountTotal.c_str(), {{"4"}}},

    // ---- filter fetch, as the stock library writes it with the sheet's column list
    {"filter fetch of a storage",
     "select vl.id, vl.vareident, v.varenavn1, vl.lager, c..lager.navn, vl.lokasjonid, c..varelokasjon.navn,v.enhet, "
     "vl.inn, vl.ut, vl.reservert from c..varelager vl left join c..varer v on v.varenr = vl.vareident left join "
     "c..lager on c..lager.id = vl.lager left join c..varelokasjon on c..varelokasjon.id = vl.lokasjonid where "
     "vl.lager = 1 and isnull(v.utgaatt,0) = 0 order by vl.vareident, c..varelokasjon.navn",
     {{"105", "'A-100'", "'Skrue 4x40'", "1", "'Hovedlager'", "0", "NULL", "'STK'", "1", "0", "0"},
      {"100", "'A-100'", "'Skrue 4x40'", "1", "'Hovedlager'", "10", "'A-01'", "'STK'", "50", "20", "5"},
      {"102", "'B-200'", "'Ærfugldun pute'", "1", "'Hovedlager'", "11", "'A-02'", "'PAK'", "7.5", "2.25", "0"}},
     Order::Exact},

    // ---- the session's own
    {"company", "select top 1 nummer, navn, datoformat from c..firma", {{"7", "'Testfirma AS'", "'dmy'"}}},
    {"user by login, any case", "select top 1 id from c..brukere where brukernavn = 'OLA'", {{"1"}}},
    {"caption layout of a set with none", "select top 1 tekst from c..layout where sett = 'StorageCount' and navn = '' "
                                          "order by versjon desc",
     {}},
};

class HostStatements : public ::testing::TestWithParam<Case> {};

TEST_P(HostStatements, GiveTheServersRows)
{
    const Case& c = GetParam();
    Company company;
    Rows actual;
    try {
        actual = dbtest::cells(company.hostDb().select(QString::fromUtf8(c.sql)));
    } catch (const std::exception& e) {
        FAIL() << e.what();
    }
    const QString message = QStringLiteral("\nstatement: %1\nexpected:\n%2\nactual:\n%3")
                                .arg(QString::fromUtf8(c.sql), dbtest::show(c.expected), dbtest::show(actual));
    switch (c.order) {
    case Order::Exact:
        EXPECT_EQ(actual, c.expected) << message.toStdString();
        break;
    case Order::Any: {
        Rows a = actual, e = c.expected;
        std::sort(a.begin(), a.end());
        std::sort(e.begin(), e.end());
        EXPECT_EQ(a, e) << message.toStdString();
        break;
    }
    case Order::OneOf:
        ASSERT_EQ(actual.size(), 1u) << message.toStdString();
        EXPECT_NE(std::find(c.expected.begin(), c.expected.end(), actual.front()), c.expected.end())
            << message.toStdString();
        break;
    }
}

INSTANTIATE_TEST_SUITE_P(All, HostStatements, ::testing::ValuesIn(cases), [](const auto& info) {
    std::string name;
    for (const char ch : std::string(info.param.name))
        name += std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
    return name;
});

TEST(HostStatementsRefused, LocationsOfNoStorageIsAnError)
{
    Company company;
    EXPECT_THROW(company.hostDb().select("Select 0 as Velg, Id, Navn from c..VareLokasjon vl where vl.LagerID in () "
                                         "Order by Navn"),
                 host::db::DbError);
}

TEST(HostStatementsNames, ResultColumnsAreNamedAsOnTheServer)
{
    Company company;
    const host::db::Rows rows = company.hostDb().select(
        "SELECT L.ID as Lagerid, L.Navn, isnull(inn,0)-isnull(ut,0), VL.* FROM c..Varelager VL left join c..Lager L on "
        "VL.Lager=L.ID WHERE VL.id = 100");
    ASSERT_GE(rows.columns.size(), 4);
    EXPECT_EQ(rows.columns.mid(0, 4), (QStringList{"Lagerid", "Navn", "", "id"}));
    EXPECT_EQ(rows.columnIndex("LAGERID"), 0);
    EXPECT_EQ(rows.columnIndex("vareident"), 4);
}

} // namespace
