/*
 * Supplies the program's layouts from the session's layout library first, and otherwise from a
 * built-in copy kept in one process-wide TextTable. InitBuiltInLayouts packs each built-in record
 * into one row of that table. The record's own lines are joined with the TextTable default
 * separators inside the row's last cell. GetBuiltInLayout fills the table on first use and looks a
 * layout up by set, name and version. LoadLayout picks between the two sources.
 */
#include "component/common/Layouts.h"

#include "host/session/Session.h"
#include "host/text/TextTable.h"

namespace component {

namespace {

// The built-in layouts, one entry per line with "|" between the cells (no
// text holds a "|"). A backslash-n stands for a line break, as in the
// records the host stores.
const char16_t* const LatMenuRows[] = {
    u"foreldre_identifikator|primary|identifikator|DefaultViseNavn|LangID|sub_band|group|identifikator_type|picture_id|sort_order|key|buttontext|buttonnr|toolstyle|width|labelpos",
    u"mainToolBand|-1|file|&File||-1|0|1||||||||",
    u"mainToolBand|-1|settings|&Edit||-1|0|1||||||||",
    u"file|0|clean|&Rens||0|0|1|QEL_NEW|3||14|20|3||10",
    u"file|0|save|L&agre||0|0|1|QEL_SAVE|5||33|50|3||10",
    u"file|0|exit|&Lukk||0|1|1|QEL_EXIT|7|||70|3||10",
    u"settings|0|filter|F&ilter||0|0|1|QEL_FILTER|4|||40|3||10",
    u"settings|0|read|Les inn fra fil||0|1|1|QEL_PEK|6|||60|3||10",
    u"settings|0|handterminal|Håndterminal||0|0|1|QEL_DOWN|6|||65|3||10",
    u"settings|0|handterminal_settings|Innstillinger for håndterimal||0|0|1||||||||",
};
const char16_t* const LatDataRows[] = {
    u"name|label",
    u"list_caption|Varenummer,Varenavn",
    u"form_caption|Lagertelling",
    u"lager_caption|Lager:",
    u"filter_caption|Filter",
    u"ask_save|Vil du lagre endringene?",
    u"ask_caption|Lagre endringer?",
    u"confirm_save|Endinger lagret.",
    u"confirm_caption|Lagret",
    u"all_locations|<alle>",
    u"no_loc|Ingen lokasjoner funnet for dette lager.",
    u"nothing|Ingen endringer å lagre",
    u"show_reserved|Vis Reserverte",
    u"overflow|Utvalget er for stort (over 32.000 varelinjer).",
    u"lines|Linje(r)",
    u"user|Bruker: ",
    u"undefined|<undefined>",
    u"required|Du må angi lager og lokasjon!",
    u"too_many_lines|Det er ikke plass til flere linjer i bildet!",
    u"exist|Denne varen på dette lageret og denne lokasjonen finnes i listen fra før!",
    u"not_in_store|Denne varen er ikke registrert på lager!",
    u"storage_integrity|Sjekker lager integriteten.",
    u"integrity_fail|Integritetssjekken feilet. Lagertellingen kan gjenspeile feil antall, og derved justere lageret feil.",
    u"reading_file|Leser fil...",
    u"start_row|Start på rad:",
    u"itemnr_col|Varenummer kolonne:",
    u"location_col|Lokasjon kolonne:",
    u"counted_col|Tellekolonne:",
    u"storage_col|Lagerkolonne:",
    u"frmread_caption|Leseparametre",
    u"frmread_listcaption|Type,Verdi,Forhåndsvisning,Konstant verdi",
    u"processing_file|Prosesserer filen, vennligst vent...",
    u"error_item_nonexisting|Varenummer %1 finnes ikke.",
    u"error_item_not_in_store|Varenummer %1 ikke funnet på lager %2",
    u"error_item_not_in_location|Varenummer %1 ikke funnet på lokasjon %2",
    u"error_line_exists|Dobbel linje funnet, linjen ble avvist. (Vennligs sjekk din fil for doble linjer)",
    u"error_to_many_lines|!!!!!!!-----------------For mange linjer i filen----------------!!!!!!!",
    u"error_linenumber| --- Linje nummer: ",
    u"msgbox_error1|Det ble funnet %1 feil i filen",
    u"msgbox_error_header1|Feil",
    u"msgbox_error_storageerror|Lagerverdi ikke gyldig!",
    u"msgbox_error_missing_values|Manglende verdier!",
    u"btn_ok|&Ok",
    u"btn_cancel|&Cancel",
    u"msg_no_terminaldata|Ingen data ble mottatt fra håndterminal.\\n\\nSjekk innstillinger og prøv igjen.",
};
const char16_t* const LatListRows[] = {
    u"name|label|db field|db table|datatype|visible|cwidth|calign|style|edit",
    u"ident|Vareident|varenr|c..varer|200|1|10|0|1|1",
    u"itemname|Varenavn|varenavn1|c..varer|200|1|20|0||0",
    u"storage_id|LagerID|lager|c..varelager|3|0||0||0",
    u"storage|Lager|navn|c..lager|200|1|20|0|1|1",
    u"location_id|LokasjonsID|lokasjonsID|c..varelager|3|0||0||0",
    u"location|Lokasjon|Navn|c..varelokasjon|200|1|20|0|1|1",
    u"inn|Inn på lager|inn|c..varelager|3|0||0||0",
    u"out|Ut av lager|out|c..varelager|3|0||0||0",
    u"reserved|Reservert|reservert|c..varelager|3|0||0||0",
    u"amount|Antall på lager|x|x|3|1|10|3||0",
    u"count|Telling|x|x|3|1|10|3||1",
    u"differ|Differanse|x|x|3|1|10|3||0",
};
// Like the other arrays, the first line names the columns and each later line is one entry. Here
// each entry is one panel field.
const char16_t* const LatDxRows[] = {
    u"name|db field|db table|format|label|datatype|visible|style|group|left|top|width|height|begingroup|tabindex|disabled",
    u"storage|x|x|200|Fra lager:|200|1|2|1|96|7|125|20|0|1|0",
    u"from_location|x|x|200|Fra lokasjon:|200|1|6|1|98|36|125|20|0|2|1",
    u"to_location|x|x|200|Til lokasjon:|200|1|6|1|98|63|125|20|0|3|1",
    u"vgroup|x|x|200|Varegruppe:|200|1|6|1|98|90|125|20|0|4|1",
    u"subgroup|x|x|1|m/subgrupper|200|1|1|1|98|112|18|20|0|5|0",
    u"btnok|x|x|200|&Hent Utvalg|200|1|8|1|58|135|81|22|0|6|0",
    u"btncancel|x|x|200|&Avbryt|200|1|8|1|150|134|81|21|0|7|0",
};

// One built-in layout: its id, its name and its lines, with a line count that record() fills in.
struct Record {
    const char* id;
    const char* name;
    const char16_t* const* rows;
    std::size_t count;
};

// N is deduced from the array, so adding a line to an array needs no count kept by hand.
template <std::size_t N> Record record(const char* id, const char* name, const char16_t* const (&rows)[N])
{
    return Record{id, name, rows, N};
}

QString layoutText(const Record& r)
{
    QString text;
    // Lines are joined with the TextTable row separator, and each "|" becomes its column
    // separator. LatListRows gives a header of ten cells followed by twelve entry lines.
    for (std::size_t i = 0; i < r.count; ++i) {
        if (i > 0)
            text += QChar(host::text::TextTable::DefaultRowSeparator);
        text += QString::fromUtf16(r.rows[i]).replace(QLatin1Char('|'), QChar(host::text::TextTable::DefaultColSeparator));
    }
    return text;
}

struct BuiltIns {
    host::text::TextTable table;
    bool filled = false;
};

BuiltIns& builtIns()
{
    // A function-local static, built once on first use and shared by every later lookup.
    static BuiltIns b;
    return b;
}

} // namespace

void InitBuiltInLayouts()
{
    host::text::TextTable& table = builtIns().table;
    // Clearing first lets a second call rebuild the table without duplicate rows.
    table.Clear();
    // The outer table uses row separator 5 and column separator 4. The sep below must equal the
    // column separator so that each record splits into its six cells.
    table.SetRowSeparator(5);
    table.SetColSeparator(4);
    const Record records[] = {
        record("952007", "latMenu", LatMenuRows),
        record("952008", "latData", LatDataRows),
        record("952009", "latList", LatListRows),
        record("952021", "latDx", LatDxRows),
    };
    const QChar sep(4);
    int row = 1;
    for (const Record& r : records) {
        // The cells are the set name, the id, version "1", the layout name, "0" and the layout
        // text. GetBuiltInLayout matches on cells 1, 4 and 3 and returns cell 6.
        const QString fields = QStringLiteral("StorageCount") + sep + QLatin1String(r.id) + sep + QLatin1Char('1') + sep
            + QLatin1String(r.name) + sep + QLatin1Char('0') + sep + layoutText(r);
        table.SetRowText(row++, fields);
    }
    // Line breaks become a single carriage return; the escape for a double
    // quote (backslash, section sign, "34") becomes the quote.
    const QString quoteEscape = QStringLiteral(u"\\\u00A734");
    // The replacements run on whole rows after they are stored, so they reach the layout text in
    // cell 6. In latData only the msg_no_terminaldata entry holds a backslash-n.
    for (int i = 1; i <= table.RowCount(); ++i) {
        table.SetRowText(i, table.RowText(i).replace(QLatin1String("\\n"), QString(QChar(13))));
        table.SetRowText(i, table.RowText(i).replace(quoteEscape, QString(QChar(34))));
    }
    builtIns().filled = true;
}

QString GetBuiltInLayout(const QString& layoutSet, const QString& name, int version)
{
    // Fills the table lazily, so callers need not call InitBuiltInLayouts first.
    if (!builtIns().filled)
        InitBuiltInLayouts();
    const host::text::TextTable& table = builtIns().table;
    const QString versionText = QString::number(version);
    // Searching again from row + 1 walks every row whose first cell is the layout set. The loop
    // ends when FindRow answers 0.
    for (int row = table.FindRow(layoutSet, 1, 1); row != 0; row = table.FindRow(layoutSet, row + 1, 1)) {
        // Name and version are compared ignoring case. Every built-in carries version "1", so any
        // other version gives an empty string.
        if (table.TextArray(4, row).compare(name, Qt::CaseInsensitive) == 0
            && table.TextArray(3, row).compare(versionText, Qt::CaseInsensitive) == 0)
            return table.TextArray(6, row);
    }
    return QString();
}

QString LoadLayout(const QString& layoutSet, const QString& name, int version, int reserved, host::Session* session)
{
    if (session) {
        // An empty answer from the session counts as no layout, and the built-in copy is used
        // instead, as it is for a null session.
        const QString text = session->stdlib().getlayout(layoutSet, name, version);
        if (!text.isEmpty())
            return text;
    }
    return GetBuiltInLayout(layoutSet, name, version);
}

} // namespace component
