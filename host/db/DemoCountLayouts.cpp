/*
 * Writes the storage-count screen's four layouts for the demo company: its messages, the counting
 * sheet's columns, the command bars and the filter dialog's fields. Each layout starts as an array
 * of pipe-separated rows whose first row names the columns, and later rows give their values in
 * that order. insertCountLayouts turns each array into text with demoLayoutText and stores it with
 * storeDemoLayout under one shared layout set and its own layout name. The tables refer to each
 * other by key: the filter dialog's "toshow" field takes its items from the "filter_show" message,
 * and the help command's help file "telling" matches the "helpfunction" message.
 */
#include "host/db/DemoCountLayouts.h"

#include "host/db/DemoLayoutText.h"

#include <QStringList>

namespace host::db {

namespace {

// The layout set that all four layouts of the count screen are stored under; only the layout name
// differs between the four stores.
const QString LayoutSet = QStringLiteral("StorageCount");

// Messages by key. The time-of-day entries carry their list number (id) and
// the time of day they stand for (value). "\n" is a line break; "¦" stands
// for the "|" between the rows of a text that is a small table itself.
const char16_t* const DataRows[] = {
    u"name|label|id|value",
    u"list_caption|Varenummer,Varenavn||",
    u"form_caption|Lagertelling||",
    u"lager_caption|Lager:||",
    u"filter_caption|Filter||",
    u"ask_save|Vil du lagre endringene?||",
    u"ask_caption|Lagre endringer?||",
    u"confirm_save|Endinger lagret.||",
    u"confirm_caption|Lagret||",
    u"all_locations|<alle>||",
    u"no_loc|Ingen lokasjoner funnet for dette lager.||",
    u"nothing|Ingen endringer å lagre||",
    u"show_reserved|Vis Reserverte||",
    u"overflow|Utvalget er for stort (over 32.000 varelinjer).||",
    u"lines|Linje(r)||",
    u"user|Bruker: ||",
    u"undefined|<undefined>||",
    u"required|Du må angi lager og lokasjon!||",
    u"too_many_lines|Det er ikke plass til flere linjer i bildet!||",
    u"exist|Denne varen på dette lageret og denne lokasjonen finnes i listen fra før!||",
    u"not_in_store|Denne varen er ikke registrert på lager!||",
    u"storage_integrity|Sjekker lager integriteten.||",
    u"integrity_fail|Integritetssjekken feilet. Lagertellingen kan gjenspeile feil antall, og derved justere lageret feil.||",
    u"reading_file|Leser fil...||",
    u"start_row|Start på rad:||",
    u"itemnr_col|Varenummer kolonne:||",
    u"location_col|Lokasjon kolonne:||",
    u"counted_col|Tellekolonne:||",
    u"storage_col|Lagerkolonne:||",
    u"frmread_caption|Leseparametre||",
    u"frmread_listcaption|Type,Verdi,Forhåndsvisning,Konstant verdi||",
    u"processing_file|Prosesserer filen, vennligst vent...||",
    u"error_item_nonexisting|Varenummer %1 finnes ikke.||",
    u"error_item_not_in_store|Varenummer %1 ikke funnet på lager %2||",
    u"error_item_not_in_location|Varenummer %1 ikke funnet på lokasjon %2||",
    u"error_line_exists|Dobbel linje funnet, linjen ble avvist. (Vennligs sjekk din fil for doble linjer)||",
    u"error_to_many_lines|!!!!!!!-----------------For mange linjer i filen----------------!!!!!!!||",
    u"error_linenumber| --- Linje nummer: ||",
    u"msgbox_error1|Det ble funnet %1 feil i filen||",
    u"msgbox_error_header1|Feil||",
    u"msgbox_error_storageerror|Lagerverdi ikke gyldig!||",
    u"msgbox_error_missing_values|Manglende verdier!||",
    u"btn_ok|&Ok||",
    u"btn_cancel|&Cancel||",
    u"msg_no_terminaldata|Ingen data ble mottatt fra håndterminal.\\n\\nSjekk innstillinger og prøv igjen.||",
    // Keys the built-in table lacks.
    u"telledato|Telledato||",
    u"cmb1|Start av dagen (00:00)|0|00:00:00",
    u"cmb2|Slutt av dagen (23:59)|1|23:59:59",
    u"msg_dato|Du teller for en dato tilbake i tid.||",
    u"msg_dato2|Lagerbeholdningen beregnes for valgt dato og tidspunkt.||",
    u"msbTelltFør|Varen på dette lageret og denne lokasjonen er allerede talt på linje ##rad## i bildet.||",
    u"msbTelltFørTitle|Telt før||",
    u"nostorage|Varen %1 er merket som type ingen lager||",
    u"filter_show|0;Alle varer;0¦1;Varer med beholdning;1¦2;Varer uten beholdning;2¦3;Varer med negativ beholdning;3||",
    u"msgbox_warning_title|Advarsel||",
    u"msgErrTitle|Feil||",
    u"msg_err_title|Advarsel||",
    u"msg_warning|Advarsel||",
    u"msg_errRead|Filen kunne ikke leses.||",
    u"helpfunction|telling||",
    u"duplicate_articles|Samme varenummer ble funnet flere steder i tellingen!\\n\\nVil du slå dem sammen (Ja), eller vil du kun bruke siste talte (Nei) ?||",
    u"duplicate_articles_title|Duplikater i telling!||",
    u"msg_dobbelOld|Datoen for siste telling fra håndterminal er %1. Vil du fortsatt bruke den?||",
    u"msg_dobbelTelling|Dato for siste telling fra håndterminal (dd.mm.åååå):||",
    u"dato_sesjon|Dato for siste telling||",
    u"msgDataiTelleBilde|Det finnes allerede linjer i tellebildet. Vil du erstatte dem med nulltellingen?||",
    u"msgDataiTelleBildetittel|Linjer i tellebildet||",
};

// The sheet's columns: the unit stands right after the location, so the
// visible columns read item, name, storage, location, unit, amount, count,
// difference. Item and unit have smart searches; the unit's is filtered by
// the line's item.
const char16_t* const ListRows[] = {
    u"name|label|db field|db table|datatype|visible|cwidth|calign|style|edit|tip|smart|smartfk",
    u"ident|Vareident|varenr|c..varer|200|1|10|0|1|1|Skriv varenummer eller EAN-kode, F4 for søk, knappen for varesøk|varenr|",
    u"itemname|Varenavn|varenavn1|c..varer|200|1|20|0||0|Varens navn||",
    u"storage_id|LagerID|lager|c..varelager|3|0||0||0|||",
    u"storage|Lager|navn|c..lager|200|1|15|0|1|1|Skriv lagerets navn eller nummer, eller velg fra listen med knappen||",
    u"location_id|LokasjonsID|lokasjonsID|c..varelager|3|0||0||0|||",
    u"location|Lokasjon|Navn|c..varelokasjon|200|1|15|0|1|1|Skriv lokasjonens navn, eller velg eller opprett en med knappen||",
    u"unit|Enhet|enhet|c..varer|200|1|8|0|3|1|Enheten det telles i, F4 for varens enheter|vareenhet|ident",
    u"inn|Inn på lager|inn|c..varelager|3|0||0||0|||",
    u"out|Ut av lager|ut|c..varelager|3|0||0||0|||",
    u"reserved|Reservert|reservert|c..varelager|3|0||0||0|||",
    u"amount|Antall på lager|x|x|3|1|10|3||0|Beholdningen i bøkene på telletidspunktet||",
    u"count|Telling|x|x|3|1|10|3||1|Skriv antallet du har telt, i linjens enhet||",
    u"differ|Differanse|x|x|3|1|10|3||0|Telling minus beholdning||",
    u"UnitConversionFactor|Omregningsfaktor|omregningsfaktor|c..varer|3|0||3||0|||",
    u"baseUnit|Grunnenhet|base_unit|c..varer|200|0||0||0|||",
};

// The command bars: bands under mainToolBand, each command under its band.
// A non-zero group starts a new group; picture_id names the icon.
const char16_t* const MenuRows[] = {
    u"foreldre_identifikator|primary|identifikator|DefaultViseNavn|LangID|sub_band|group|identifikator_type|picture_id|sort_order|key|buttontext|buttonnr|toolstyle|width|labelpos|helpfile",
    u"mainToolBand|-1|file|&Fil||-1|0|1||||||||",
    u"mainToolBand|-1|edit|&Rediger||-1|0|1||||||||",
    u"mainToolBand|-1|settings|&Hent||-1|0|1||||||||",
    u"mainToolBand|-1|options|&Innstillinger||-1|0|1||||||||",
    u"mainToolBand|-1|helpband|&Hjelp||-1|0|1||||||||",
    u"file|0|clean|&Rens||0|0|1|QEL_NEW|1||Rens|20|3||10|",
    u"file|0|save|L&agre||0|0|1|QEL_SAVE|2||Lagre|50|3||10|",
    u"file|0|print|&Skriv ut telleliste||0|1|1|QEL_PRINT|3|||71|3||10|",
    u"file|0|printgrid|Skriv ut &bildet||0|0|1|QEL_PRINTGRID|4|||72|3||10|",
    u"file|0|export|&Eksporter til regneark||0|0|1|QEL_EXCEL|5|||73|3||10|",
    u"file|0|exit|&Lukk||0|1|1|QEL_EXIT|6|||70|3||10|",
    u"edit|0|insert|&Ny linje||0|0|1|QEL_ADD|1|||80|3||10|",
    u"edit|0|rediger_insert|Sett &inn linje||0|0|1|QEL_INSERT|2|||81|3||10|",
    u"edit|0|remove|&Fjern valgt linje||0|1|1|QEL_REMOVE|3|||82|3||10|",
    u"edit|0|rediger_remove|Fjern &linjen||0|0|1|QEL_DELETE|4|||83|3||10|",
    u"edit|0|sort|S&ortering||0|1|1|QEL_SORT|5|||84|3||10|",
    u"settings|0|filter|F&ilter||0|0|1|QEL_FILTER|1||Filter|40|3||10|",
    u"settings|0|nulltelling|&Nulltelling||0|0|1|QEL_ZERO|2|||45|3||10|",
    u"settings|0|read|Les inn fra fil||0|1|1|QEL_PEK|3|||60|3||10|",
    u"settings|0|handterminal|Håndterminal||0|0|1|QEL_DOWN|4|||65|3||10|",
    u"settings|0|handterminal_dato|Dato for siste telling||0|0|1||5||||||",
    u"settings|0|handterminal_settings|Innstillinger for håndterminal||0|0|1||6||||||",
    u"settings|0|mobiltelling|Mobiltelling||0|0|1|QEL_DOWN|7||Mobil|66|3||10|",
    u"options|0|double_use_dlg|Dobbeltelling: spør hver gang||0|0|1||1||||||",
    u"options|0|double_use_merge|Dobbeltelling: slå sammen||0|0|1||2||||||",
    u"options|0|double_use_new|Dobbeltelling: bruk ny telling||0|0|1||3||||||",
    u"options|0|double_use_old|Dobbeltelling: behold gammel telling||0|0|1||4||||||",
    u"options|0|import_in_base_unit|Importert antall er i grunnenhet||0|1|1||5||||||",
    u"options|0|blind|&Blindtelling (skjul beholdningen)||0|1|1||6||||||",
    u"options|0|tolerance|&Toleranse ved lagring …||0|0|1||7||||||",
    u"helpband|0|help|&Hjelp||0|0|1|QEL_HELP|1|||90|3||10|telling",
};

// The filter dialog's fields: the built-in ones and, below the subgroup box,
// what to show (the items come from "filter_show"), old items and filling
// out the counts. Locations and the group can only be picked.
const char16_t* const DxRows[] = {
    u"name|db field|db table|format|label|datatype|visible|style|group|left|top|width|height|begingroup|tabindex|disabled",
    u"storage|x|x|200|Fra lager:|200|1|2|1|96|7|125|20|0|1|0",
    u"from_location|x|x|200|Fra lokasjon:|200|1|6|1|98|36|125|20|0|2|1",
    u"to_location|x|x|200|Til lokasjon:|200|1|6|1|98|63|125|20|0|3|1",
    u"vgroup|x|x|200|Varegruppe:|200|1|6|1|98|90|125|20|0|4|1",
    u"subgroup|x|x|1|m/subgrupper|200|1|1|1|98|112|18|20|0|5|0",
    u"toshow|x|x|200|Vis:|200|1|2|1|98|136|125|20|0|6|0",
    u"old_article|x|x|1|Utgåtte varer|200|1|1|1|98|160|18|20|0|7|0",
    u"fyllut|x|x|1|Fyll ut antall|200|1|1|1|98|182|18|20|0|8|0",
    u"btnok|x|x|200|&Hent Utvalg|200|1|8|1|58|210|81|22|0|9|0",
    u"btncancel|x|x|200|&Avbryt|200|1|8|1|150|210|81|22|0|10|0",
};

} // namespace

// Needs no return value and reads nothing back. The stores run in the order messages, list, menu,
// dialog, but no call uses another's result.
void insertCountLayouts(Database& database)
{
    // Messages: only the two time-of-day rows fill the id and value columns, cmb1 with 0 and
    // 00:00:00 and cmb2 with 1 and 23:59:59; every other row leaves both empty, so its row ends in
    // "||". Texts such as error_item_not_in_store carry %1 and %2 placeholders. The "\\n" in the
    // C++ literals puts a backslash and an n into the text, not a real line break, so
    // msg_no_terminaldata stays on its one row.
    storeDemoLayout(database, LayoutSet, QStringLiteral("latData"), demoLayoutText(DataRows));
    // Sheet columns: of the fifteen rows, eight are visible (ident, itemname, storage, location,
    // unit, amount, count, differ) and seven are hidden, among them the storage and location ids,
    // inn, out, reserved and the conversion factor. amount, count and differ name "x" for both
    // field and table, so they are not read from a table. Of these three, only count has edit set
    // to 1. The unit row's smartfk names "ident", the item column's name.
    storeDemoLayout(database, LayoutSet, QStringLiteral("latList"), demoLayoutText(ListRows));
    // Command bars: the five band rows have mainToolBand as parent and -1 for both primary and
    // sub_band. Each command names its band's identifier as parent and numbers its sort order from
    // 1 within that band. Commands with group 1 open a new group: print and exit under file,
    // remove and sort under edit, read under settings, import_in_base_unit and blind under
    // options. Only help carries a help file.
    storeDemoLayout(database, LayoutSet, QStringLiteral("latMenu"), demoLayoutText(MenuRows));
    // Filter dialog fields: tab index runs 1 to 10 in row order, and the top coordinate grows down
    // the rows from 7 to 210. The two buttons share top 210 and sit side by side: OK spans left 58
    // to 139 with width 81, and Cancel starts at 150. The three fields with style 6
    // (from_location, to_location, vgroup) are the only rows marked disabled. The three check
    // boxes use style 1, format 1 and width 18.
    storeDemoLayout(database, LayoutSet, QStringLiteral("latDx"), demoLayoutText(DxRows));
}

} // namespace host::db
