#include "host/core/Error.h"
#include "host/filereader/CellNumber.h"
#include "host/filereader/CellTable.h"
#include "host/filereader/SpreadsheetReaders.h"
#include "host/filereader/XmlPart.h"

#include <QFile>
#include <freexl.h>

namespace host::filereader {

namespace {
class XlsHandle {
public:
    explicit XlsHandle(const QString& path)
    {
        const int rc = freexl_open(QFile::encodeName(path).constData(), &m_handle);
        if (rc != FREEXL_OK)
            throw Error(QStringLiteral("filen ser ut som et Excel 97-2003-regneark, men kan ikke leses (feil %1 fra "
                                       "libfreexl; filen kan være skadet eller være et annet Office-dokument).")
                            .arg(rc));
    }
    ~XlsHandle()
    {
        if (m_handle)
            freexl_close(m_handle);
    }
    XlsHandle(const XlsHandle&) = delete;
    XlsHandle& operator=(const XlsHandle&) = delete;
    const void* get() const { return m_handle; }

private:
    const void* m_handle = nullptr;
};

QString cellText(const FreeXL_CellValue& cell)
{
    switch (cell.type) {
    case FREEXL_CELL_INT:
        return QString::number(cell.value.int_value);
    case FREEXL_CELL_DOUBLE:
        return cellNumber(cell.value.double_value);
    case FREEXL_CELL_TEXT:
    case FREEXL_CELL_SST_TEXT:
    case FREEXL_CELL_DATE:
    case FREEXL_CELL_DATETIME:
    case FREEXL_CELL_TIME:
        return cell.value.text_value ? QString::fromUtf8(cell.value.text_value) : QString();
    default:
        return QString();
    }
}
} // namespace

void readXls(const QString& path, CellTable& table)
{
    table.clear();
    const XlsHandle xls(path);
    unsigned int password = 0;
    if (freexl_get_info(xls.get(), FREEXL_BIFF_PASSWORD, &password) == FREEXL_OK && password == FREEXL_BIFF_OBFUSCATED)
        throw Error(QStringLiteral("regnearket er passordbeskyttet."));
    unsigned int rows = 0;
    unsigned short columns = 0;
    if (freexl_select_active_worksheet(xls.get(), 0) != FREEXL_OK
        || freexl_worksheet_dimensions(xls.get(), &rows, &columns) != FREEXL_OK)
        throw Error(QStringLiteral("regnearket har ikke noe ark som kan leses."));
    for (unsigned int row = 0; row < rows; ++row) {
        addRow(table);
        for (unsigned short col = 0; col < columns; ++col) {
            FreeXL_CellValue cell;
            if (freexl_get_cell_value(xls.get(), row, col, &cell) != FREEXL_OK)
                continue;
            const QString text = cellText(cell);
            if (!text.isEmpty())
                addTextCell(table, col, text);
        }
    }
    table.dropTrailingEmptyRows();
}

} // namespace host::filereader
