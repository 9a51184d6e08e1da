/*
 * Common steps for the spreadsheet readers: checking a finished part and adding rows and cells to
 * a CellTable, each turning a failure or a limit into a host Error.
 */
#include "host/filereader/XmlPart.h"

#include "host/core/Error.h"
#include "host/filereader/CellTable.h"
#include "host/filereader/ZipArchive.h"

namespace host::filereader {

void checkXmlPart(const QXmlStreamReader& xml, const QString& name)
{
    // The stream is checked first, so an entry cut short at the size limit is reported as too
    // large rather than as the broken XML that follows from it; the device must come from
    // ZipArchive::open, because check casts it.
    if (xml.device())
        ZipArchive::check(*xml.device(), name);
    if (xml.hasError())
        throw Error(QStringLiteral("delen %1 av regnearket er ikke gyldig XML (linje %2: %3).")
                        .arg(name)
                        .arg(xml.lineNumber())
                        .arg(xml.errorString()));
}

void addRow(CellTable& table)
{
    // Both the sheet's row limit and a refusal by newRow throw.
    if (table.rowCount() >= CellTable::MaxSheetRow || !table.newRow())
        throw Error(QStringLiteral("regnearket har for mange rader (over %1).").arg(CellTable::MaxSheetRow));
}

void addCell(CellTable& table, qsizetype column, qsizetype start, qsizetype length)
{
    // Length is in UTF-8 bytes; the message gives the limit in KiB and the current row count as
    // the row.
    if (length > CellTable::MaxCellBytes)
        throw Error(QStringLiteral("rad %1 i regnearket har en celle som er lengre enn %2 KiB; så lange verdier har ingen "
                                   "tellefil.")
                        .arg(table.rowCount())
                        .arg(CellTable::MaxCellBytes / 1024));
    if (!table.addCellAt(column, start, length))
        throw Error(QStringLiteral("regnearket har for mange celler eller kolonner."));
}

void addTextCell(CellTable& table, qsizetype column, QStringView text)
{
    const QByteArray utf8 = text.toUtf8();
    // Appends the UTF-8 bytes and adds the cell at the start offset appendText returns.
    addCell(table, column, table.appendText(utf8), utf8.size());
}

} // namespace host::filereader
