// The company's layout table is outside input: a damaged or odd layout text
// must leave a sheet that opens, takes typing and draws, never a crash.
#include "tests/fixtures/CountSheetFixture.h"

#include "host/db/DemoLayoutText.h"

namespace {

using fixtures::CountSheetTest;

// One case: the name gtest prints for it, and the raw latList and latData texts; the test stores
// only a non-empty text, so an empty field keeps the layout the company already has.
struct Hostile {
    const char* name;
    QString list;     // latList
    QString messages; // latData; empty: the company's own
};

// Lets gtest print just the case name for a failing parameter instead of its raw control-character
// texts.
void PrintTo(const Hostile& h, std::ostream* os) { *os << h.name; }

QString manyVisibleColumns()
{
    // Rows are joined by \7 and fields split by \6; in \0061 the octal escape ends after three
    // digits, so the field reads \6 followed by the digit 1.
    QStringList rows{QStringLiteral("name\6label\6visible\6cwidth")};
    for (int i = 0; i < 3000; ++i)
        rows << QStringLiteral("k%1\6Kolonne %1\0061\00610").arg(i);
    return rows.join(QChar(7));
}

const Hostile hostileLayouts[] = {
    {"separators only", QStringLiteral("\7\7\6\6\7"), {}},
    {"a header and nothing else", QStringLiteral("name\6label\6visible"), {}},
    {"no name column", QStringLiteral("label\6visible\7Vare\0061\7Telling\0061"), {}},
    {"the keys twice", QStringLiteral("name\6label\6visible\7count\6Telling\0061\7count\6Telling\0061\7ident\6Vare\0061"), {}},
    {"widths, alignments and styles that are no numbers",
     QStringLiteral("name\6label\6visible\6cwidth\6calign\6style\7ident\6Vare\0061\6abc\6-7\0069999999999999999999"
                    "\7count\6Telling\6+1x\6-999999\006999\6\7differ\6Diff\6 1\0061e400\6\6"),
     {}},
    {"three thousand visible columns", manyVisibleColumns(), {}},
    {"control characters and quotes",
     QStringLiteral("name\6label\6visible\7ident\6'; delete from c..varer --\0061\7count\6\1\2\3\0061"), {}},
    {"messages without the time-of-day entries", {}, QStringLiteral("name\6label\6id\7form_caption\6Lagertelling\6")},
    {"messages whose ids are no numbers", {},
     QStringLiteral("name\6label\6id\6value\7cmb1\6Start\6x\6y\7cmb2\6Slutt\0069999999999999\6")},
};

class HostileLayout : public CountSheetTest, public ::testing::WithParamInterface<Hostile> {};

TEST_P(HostileLayout, TheSheetOpensTakesTypingAndDraws)
{
    const Hostile& h = GetParam();
    if (!h.list.isEmpty())
        host::db::storeDemoLayout(us().database(), "StorageCount", "latList", h.list);
    if (!h.messages.isEmpty())
        host::db::storeDemoLayout(us().database(), "StorageCount", "latData", h.messages);
    open();
    // Typing stops after 40 columns, so the 3000-column layout is only partly typed into; a layout
    // that yields no columns skips the loop.
    const int cols = std::min(grid().Cols(), 40);
    // Results are discarded: a case passes by not crashing, and text() asks for each cell as
    // drawing would.
    for (int col = 1; col <= cols; ++col) {
        (void)grid().type(col, 1, QStringLiteral("abc'\"; 1e400 %1").arg(col));
        (void)grid().text(col, 1);
    }
    // No typed text lands on the line's stock position.
    for (int row = 1; row <= lines().RowCount(); ++row)
        EXPECT_FALSE(lines().cell(row, component::SheetLines::StockIdColumn).contains("abc")) << row;
}

INSTANTIATE_TEST_SUITE_P(Layouts, HostileLayout, ::testing::ValuesIn(hostileLayouts));

} // namespace
