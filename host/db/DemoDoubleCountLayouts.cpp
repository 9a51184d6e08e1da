#include "host/db/DemoDoubleCountLayouts.h"

#include "host/db/DemoLayoutText.h"

#include <QStringList>

namespace host::db {

namespace {

const QString LayoutSet = QStringLiteral("StorageCount_doubleCount");

// The set's caption layout. "#user#", "#dato#" and "#transdato#" are filled
// with the earlier count's signature, registration time and count moment.
const char16_t* const CaptionRows[] = {
    u"name|label",
    u"form.caption|Dobbeltelling",
    u"lblold.caption|Eksisterende telling, talt for #transdato# og registrert #dato# av #user#",
    u"lblold.caption.currentsession|Eksisterende telling fra denne tellingen",
    u"lblnew.caption|Ny telling",
};

// The columns of the dialog's three grids: the count sheet's columns, each
// read from the earlier count line and its stock position. The count is
// layout row 12 (data column 11); storage, location and count are the
// third, fourth and sixth visible columns.
const char16_t* const ListRows[] = {
    u"name|label|db field|db table|datatype|visible|cwidth|calign|style|edit",
    u"ident|Vareident|varenr|c..leveringslinje|200|1|10|0||0",
    u"itemname|Varenavn|varenavn1|c..varer|200|1|20|0||0",
    u"storage_id|LagerID|lager|c..varelager|3|0||0||0",
    u"storage|Lager|navn|c..lager|200|1|15|0|1|1",
    u"location_id|LokasjonsID|lokasjonid|c..varelager|3|0||0||0",
    u"location|Lokasjon|navn|c..varelokasjon|200|1|15|0|1|1",
    u"inn|Inn på lager|inn|c..varelager|3|0||0||0",
    u"out|Ut av lager|ut|c..varelager|3|0||0||0",
    u"reserved|Reservert|reservert|c..varelager|3|0||0||0",
    u"amount|Antall på lager|x|x|3|1|10|3||0",
    u"count|Telling|Total|c..leveringslinje|3|1|10|3||1",
    u"differ|Differanse|antall|c..leveringslinje|3|0|10|3||0",
};

} // namespace

void insertDoubleCountLayouts(Database& database)
{
    // The caption layout is the set's layout without a name.
    storeDemoLayout(database, LayoutSet, QStringLiteral(""), demoLayoutText(CaptionRows));
    storeDemoLayout(database, LayoutSet, QStringLiteral("latList"), demoLayoutText(ListRows));
}

} // namespace host::db
