#include "host/db/DemoZeroCountLayouts.h"

#include "host/db/DemoLayoutText.h"

namespace host::db {

namespace {

// The period of a zero count: two dates the calendar picks (datatype 135)
// and the time of day of the count, a list whose "combo" names its text
// column (1) and value column (2) before the statement.
const char16_t* const DxRows[] = {
    u"name|db field|db table|format|label|datatype|visible|style|group|left|top|width|height|begingroup|tabindex|disabled|combo",
    u"fratelledato|x|x|200|Fra dato:|135|1|0|1|90|8|110|20|0|1|0|",
    u"Telledato|x|x|200|Telledato:|135|1|0|1|90|34|110|20|0|2|0|",
    u"tidspunkt|x|x|200|Tidspunkt:|200|1|2|1|90|60|170|20|0|3|0|"
    u"1,2;;select 'Start av dagen (00:00)' as tekst, 1 as verdi union select 'Slutt av dagen (23:59)', 2 order by verdi",
};

} // namespace

void insertZeroCountLayouts(Database& database)
{
    storeDemoLayout(database, QStringLiteral("Storagecount_nulltelling_2"), QStringLiteral("latDx"),
                    demoLayoutText(DxRows));
}

} // namespace host::db
