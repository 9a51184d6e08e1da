// A layout or list text loaded into the text table, read back, sorted and
// searched, as the sheet does with the company's layout texts.
#include "FuzzInput.h"

#include "host/text/TextTable.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 2 || size > 8192)
        return -1;
    host::text::TextTable table;
    // The first byte picks the separators: the layout's own or tab and newline.
    if (data[0] & 1) {
        table.SetColSeparator('\t');
        table.SetRowSeparator('\n');
    }
    table.SetText(fuzz::text(data + 1, size - 1));
    const QString text = table.Text();
    host::text::TextTable again;
    again.SetColSeparator(table.ColSeparator());
    again.SetRowSeparator(table.RowSeparator());
    again.SetText(text);
    if (again.Text() != text)
        qFatal("the text changed when loaded again");
    for (int row = 0; row <= table.RowCount() + 1; ++row) {
        (void)table.RowText(row);
        for (int col = 0; col <= table.ColCount() + 1; ++col)
            (void)table.TextArray(col, row);
    }
    (void)table.FindColumn(table.TextArray(1, 1), 1, 1);
    (void)table.FindRow(table.TextArray(1, 1), 1, 1);
    table.AddSortKey(1 + data[0] % 3, (data[0] >> 2) & 1, (data[0] >> 3) & 1);
    table.AddSortKey(2, 1, 1);
    table.Sort();
    if (table.RowCount() > 1) {
        table.DeleteRow(1);
        table.InsertRow(table.RowCount());
    }
    (void)table.Text();
    return 0;
}
