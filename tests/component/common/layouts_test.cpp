/*
 * Tests the layout lookup: the built-in layout texts kept per set, name and version, how
 * LoadLayout prefers a layout stored in the host's layout table, and how GetMessage reads texts by
 * key. A layout text is a table with QChar(6) between cells and QChar(7) between rows, as hostList
 * shows; rowsOf and the tests show cells joined by '|' for readable expectations. Row 1 of each
 * table is a header naming its cells. Tests that need a host build a fixtures::Company session,
 * and storeLayout writes rows straight into its layout table.
 */
#include "component/common/Layouts.h"

#include "component/common/SubMini.h"
#include "host/session/Session.h"
#include "host/text/TextTable.h"
#include "tests/fixtures/CompanyFixture.h"

#include <gtest/gtest.h>

using namespace component;

namespace {

// Carriage return character, used to build expected message texts that hold line breaks.
const QChar CR(13);

// Inserts one layout row with positional parameters ?1 to ?4 bound in the order set, name,
// version, text; an empty text is allowed so fallback can be tested.
void storeLayout(host::Session& us, const QString& set, const QString& name, int version, const QString& text)
{
    us.database().execute(QStringLiteral("insert into layout (sett, navn, versjon, tekst) values (?1, ?2, ?3, ?4)"),
                          {set, name, version, text});
}

// Rows of a layout text as "a|b|c" lines.
QStringList rowsOf(const QString& layout)
{
    // TextTable rows are counted from 1, and RowText joins a row's cells with QChar(6), which is
    // turned into '|' here.
    const TextTable t(layout);
    QStringList rows;
    for (int r = 1; r <= t.RowCount(); ++r)
        rows << t.RowText(r).replace(QChar(6), QLatin1Char('|'));
    return rows;
}

// A null session means no host is asked, so the built-in latData table answers; a key it lacks
// reads as an empty text.
TEST(Layouts, WithoutSessionTheBuiltInMessagesApply)
{
    const TextTable messages(LoadLayout("StorageCount", "latData", 1, 0, nullptr));
    EXPECT_EQ(GetMessage("ask_save", messages), "Vil du lagre endringene?");
    EXPECT_EQ(GetMessage("filter_show", messages), "") << "keys only the host supplies";
}

TEST(Layouts, BuiltInMessagesAreExactlyTheCarriedTexts)
{
    // Pairs in row order; row 1 is the "name|label" header, so entry i sits at table row i + 2.
    const std::pair<const char*, const char*> expected[] = {
        {"list_caption", "Varenummer,Varenavn"},
        {"form_caption", "Lagertelling"},
        {"lager_caption", "Lager:"},
        {"filter_caption", "Filter"},
        {"ask_save", "Vil du lagre endringene?"},
        {"ask_caption", "Lagre endringer?"},
        {"confirm_save", "Endinger lagret."},
        {"confirm_caption", "Lagret"},
        {"all_locations", "<alle>"},
        {"no_loc", "Ingen lokasjoner funnet for dette lager."},
        {"nothing", "Ingen endringer å lagre"},
        {"show_reserved", "Vis Reserverte"},
        {"overflow", "Utvalget er for stort (over 32.000 varelinjer)."},
        {"lines", "Linje(r)"},
        {"user", "Bruker: "},
        {"undefined", "<undefined>"},
        {"required", "Du må angi lager og lokasjon!"},
        {"too_many_lines", "Det er ikke plass til flere linjer i bildet!"},
        {"exist", "Denne varen på dette lageret og denne lokasjonen finnes i listen fra før!"},
        {"not_in_store", "Denne varen er ikke registrert på lager!"},
        {"storage_integrity", "Sjekker lager integriteten."},
        {"integrity_fail", "Integritetssjekken feilet. Lagertellingen kan gjenspeile feil antall, og derved justere lageret feil."},
        {"reading_file", "Leser fil..."},
        {"start_row", "Start på rad:"},
        {"itemnr_col", "Varenummer kolonne:"},
        {"location_col", "Lokasjon kolonne:"},
        {"counted_col", "Tellekolonne:"},
        {"storage_col", "Lagerkolonne:"},
        {"frmread_caption", "Leseparametre"},
        {"frmread_listcaption", "Type,Verdi,Forhåndsvisning,Konstant verdi"},
        {"processing_file", "Prosesserer filen, vennligst vent..."},
        {"error_item_nonexisting", "Varenummer %1 finnes ikke."},
        {"error_item_not_in_store", "Varenummer %1 ikke funnet på lager %2"},
        {"error_item_not_in_location", "Varenummer %1 ikke funnet på lokasjon %2"},
        {"error_line_exists", "Dobbel linje funnet, linjen ble avvist. (Vennligs sjekk din fil for doble linjer)"},
        {"error_to_many_lines", "!!!!!!!-----------------For mange linjer i filen----------------!!!!!!!"},
        {"error_linenumber", " --- Linje nummer: "},
        {"msgbox_error1", "Det ble funnet %1 feil i filen"},
        {"msgbox_error_header1", "Feil"},
        {"msgbox_error_storageerror", "Lagerverdi ikke gyldig!"},
        {"msgbox_error_missing_values", "Manglende verdier!"},
        {"btn_ok", "&Ok"},
        {"btn_cancel", "&Cancel"},
        {"msg_no_terminaldata", "Ingen data ble mottatt fra håndterminal.\r\rSjekk innstillinger og prøv igjen."},
    };
    const TextTable messages(GetBuiltInLayout("StorageCount", "latData", 1));
    // Counting rows first makes an added or dropped message fail here instead of shifting every
    // later comparison.
    ASSERT_EQ(messages.RowCount(), int(std::size(expected)) + 1);
    EXPECT_EQ(messages.RowText(1), QStringLiteral("name") + QChar(6) + "label");
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        // TextArray takes the column first and the row second, so column 1 holds the key and
        // column 2 the text.
        EXPECT_EQ(messages.TextArray(1, int(i) + 2), expected[i].first) << "entry " << i + 1;
        // Texts are decoded from UTF-8 because several carry non-ASCII letters.
        EXPECT_EQ(messages.TextArray(2, int(i) + 2), QString::fromUtf8(expected[i].second)) << expected[i].first;
    }
    EXPECT_EQ(messages.ColCount(), 2);
}

// Each row after the header describes one sheet column; empty cells stay between their separators
// so every row has ten cells.
TEST(Layouts, BuiltInSheetColumns)
{
    EXPECT_EQ(rowsOf(GetBuiltInLayout("StorageCount", "latList", 1)),
              QStringList({
                  "name|label|db field|db table|datatype|visible|cwidth|calign|style|edit",
                  "ident|Vareident|varenr|c..varer|200|1|10|0|1|1",
                  "itemname|Varenavn|varenavn1|c..varer|200|1|20|0||0",
                  "storage_id|LagerID|lager|c..varelager|3|0||0||0",
                  "storage|Lager|navn|c..lager|200|1|20|0|1|1",
                  "location_id|LokasjonsID|lokasjonsID|c..varelager|3|0||0||0",
                  "location|Lokasjon|Navn|c..varelokasjon|200|1|20|0|1|1",
                  QString::fromUtf8("inn|Inn på lager|inn|c..varelager|3|0||0||0"),
                  "out|Ut av lager|out|c..varelager|3|0||0||0",
                  "reserved|Reservert|reservert|c..varelager|3|0||0||0",
                  QString::fromUtf8("amount|Antall på lager|x|x|3|1|10|3||0"),
                  "count|Telling|x|x|3|1|10|3||1",
                  "differ|Differanse|x|x|3|1|10|3||0",
              }));
}

// One row per filter panel field with its position and size; tabindex runs 1 to 7 in row order.
TEST(Layouts, BuiltInFilterPanelFields)
{
    EXPECT_EQ(rowsOf(GetBuiltInLayout("StorageCount", "latDx", 1)),
              QStringList({
                  "name|db field|db table|format|label|datatype|visible|style|group|left|top|width|height|begingroup|tabindex|disabled",
                  "storage|x|x|200|Fra lager:|200|1|2|1|96|7|125|20|0|1|0",
                  "from_location|x|x|200|Fra lokasjon:|200|1|6|1|98|36|125|20|0|2|1",
                  "to_location|x|x|200|Til lokasjon:|200|1|6|1|98|63|125|20|0|3|1",
                  "vgroup|x|x|200|Varegruppe:|200|1|6|1|98|90|125|20|0|4|1",
                  "subgroup|x|x|1|m/subgrupper|200|1|1|1|98|112|18|20|0|5|0",
                  "btnok|x|x|200|&Hent Utvalg|200|1|8|1|58|135|81|22|0|6|0",
                  "btncancel|x|x|200|&Avbryt|200|1|8|1|150|134|81|21|0|7|0",
              }));
}

// The first cell names the parent: the file and settings entries hang under mainToolBand, and the
// commands hang under file or settings.
TEST(Layouts, BuiltInCommands)
{
    EXPECT_EQ(rowsOf(GetBuiltInLayout("StorageCount", "latMenu", 1)),
              QStringList({
                  "foreldre_identifikator|primary|identifikator|DefaultViseNavn|LangID|sub_band|group|identifikator_type|"
                  "picture_id|sort_order|key|buttontext|buttonnr|toolstyle|width|labelpos",
                  "mainToolBand|-1|file|&File||-1|0|1||||||||",
                  "mainToolBand|-1|settings|&Edit||-1|0|1||||||||",
                  "file|0|clean|&Rens||0|0|1|QEL_NEW|3||14|20|3||10",
                  "file|0|save|L&agre||0|0|1|QEL_SAVE|5||33|50|3||10",
                  "file|0|exit|&Lukk||0|1|1|QEL_EXIT|7|||70|3||10",
                  "settings|0|filter|F&ilter||0|0|1|QEL_FILTER|4|||40|3||10",
                  "settings|0|read|Les inn fra fil||0|1|1|QEL_PEK|6|||60|3||10",
                  QString::fromUtf8("settings|0|handterminal|Håndterminal||0|0|1|QEL_DOWN|6|||65|3||10"),
                  QString::fromUtf8("settings|0|handterminal_settings|Innstillinger for håndterimal||0|0|1||||||||"),
              }));
}

// The name matches in any case (LATDX, latmenu, LatList), while the set must match exactly
// ("storagecount" fails) and so must the version (0 and 2 fail).
TEST(Layouts, BuiltInLookupMatchesNameIgnoringCaseAndVersionExactly)
{
    struct Case {
        const char* set;
        const char* name;
        int version;
        const char* firstHeader; // "" when nothing is found
    } cases[] = {
        {"StorageCount", "LATDX", 1, "name|db field"},
        {"StorageCount", "latmenu", 1, "foreldre_identifikator|primary"},
        {"StorageCount", "LatList", 1, "name|label|db field"},
        {"StorageCount", "latDx", 2, ""},
        {"StorageCount", "latDx", 0, ""},
        {"StorageCount", "latNothing", 1, ""},
        {"storagecount", "latData", 1, ""},
        {"StorageCount_doubleCount", "latList", 1, ""},
        {"Storagecount_nulltelling_2", "latDx", 1, ""},
        {"", "", 1, ""},
    };
    for (const Case& c : cases) {
        const QString text = GetBuiltInLayout(c.set, c.name, c.version);
        const QString header = QString(text).replace(QChar(6), QLatin1Char('|'));
        // An empty firstHeader means the lookup must give an empty text; otherwise the text must
        // start with the given header cells.
        EXPECT_TRUE(c.firstHeader[0] ? header.startsWith(QLatin1String(c.firstHeader)) : text.isEmpty())
            << c.set << "/" << c.name << "/" << c.version << ": " << header.left(40).toStdString();
    }
}

TEST(Layouts, BuiltInTextsHoldNoEscapesOrRecordSeparators)
{
    // Each of the four built-in tables must exist and must carry none of the escape sequences or
    // control characters checked below.
    for (const char* name : {"latMenu", "latData", "latList", "latDx"}) {
        const QString text = GetBuiltInLayout("StorageCount", name, 1);
        ASSERT_FALSE(text.isEmpty()) << name;
        EXPECT_FALSE(text.contains(QLatin1String("\\n"))) << name;
        EXPECT_FALSE(text.contains(QStringLiteral(u"\\\u00A734"))) << name;
        EXPECT_FALSE(text.contains(QChar(4)) || text.contains(QChar(5)) || text.contains(QChar(10))) << name;
    }
    // Line breaks are held as real CR characters, so GetMessage returns them unchanged.
    const TextTable messages(GetBuiltInLayout("StorageCount", "latData", 1));
    EXPECT_EQ(GetMessage("msg_no_terminaldata", messages),
              QString::fromUtf8("Ingen data ble mottatt fra håndterminal.") + CR + CR + "Sjekk innstillinger og prøv igjen.");
}

// Running InitBuiltInLayouts again leaves the lookup's result as it was.
TEST(Layouts, FillingTheTableAgainChangesNothing)
{
    const QString before = GetBuiltInLayout("StorageCount", "latData", 1);
    InitBuiltInLayouts();
    EXPECT_EQ(GetBuiltInLayout("StorageCount", "latData", 1), before);
}

// The host's text is returned as stored even when it lacks entries; an empty stored text or a
// missing row falls back to the built-in text; versions must match exactly, so a set known only to
// the host at version 2 gives empty at version 1.
TEST(Layouts, TheHostsLayoutWinsWhenItHasOne)
{
    fixtures::Company company;
    host::Session* us = &company.us();
    const QString hostList = QStringLiteral("name") + QChar(6) + "label" + QChar(7) + "ident" + QChar(6) + "Varenr";
    storeLayout(*us, "StorageCount", "latList", 1, hostList);
    storeLayout(*us, "StorageCount", "latData", 1, QString());
    storeLayout(*us, "StorageCount_doubleCount", "latList", 2, hostList);

    EXPECT_EQ(LoadLayout("StorageCount", "latList", 1, 0, us), hostList) << "unchanged, though it lacks entries";
    EXPECT_EQ(LoadLayout("StorageCount", "latData", 1, 0, us), GetBuiltInLayout("StorageCount", "latData", 1))
        << "an empty host answer falls back";
    EXPECT_EQ(LoadLayout("StorageCount", "latDx", 1, 0, us), GetBuiltInLayout("StorageCount", "latDx", 1));
    EXPECT_EQ(LoadLayout("StorageCount_doubleCount", "latList", 1, 0, us), "");
    EXPECT_EQ(LoadLayout("StorageCount_doubleCount", "latList", 2, 0, us), hostList);
    EXPECT_EQ(LoadLayout("Storagecount_nulltelling_2", "latDx", 1, 0, us), "");
}

// Dropping the table makes the host's query fail, and LoadLayout lets that exception through
// instead of falling back to the built-in text.
TEST(Layouts, AFailingHostPassesItsErrorOn)
{
    fixtures::Company company;
    host::Session* us = &company.us();
    us->database().execute(QStringLiteral("drop table layout"));
    EXPECT_ANY_THROW(LoadLayout("StorageCount", "latData", 1, 0, us));
}

} // namespace
