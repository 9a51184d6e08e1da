#include "host/core/Error.h"
#include "host/filereader/CellNumber.h"
#include "host/filereader/CellTable.h"
#include "host/filereader/SpreadsheetReaders.h"
#include "host/filereader/XmlPart.h"
#include "host/filereader/ZipArchive.h"

#include <QXmlStreamReader>
#include <algorithm>

namespace host::filereader {

namespace {
const QLatin1String TableNs("urn:oasis:names:tc:opendocument:xmlns:table:1.0");
const QLatin1String OfficeNs("urn:oasis:names:tc:opendocument:xmlns:office:1.0");
const QLatin1String TextNs("urn:oasis:names:tc:opendocument:xmlns:text:1.0");

// A repeat count, at most one past what the table can hold: a larger one
// fills the table all the same, and adding such counts up must not overflow.
qsizetype repeated(const QXmlStreamAttributes& a, QLatin1String name, qsizetype limit)
{
    bool ok = false;
    const qsizetype n = a.value(TableNs, name).toLongLong(&ok);
    return ok && n > 1 ? std::min(n, limit + 1) : 1;
}

// The text a cell shows: its paragraphs on lines of their own, with the
// spaces, tabs and line breaks they mark; notes (annotations) left out.
QString shownText(QXmlStreamReader& xml)
{
    QString text;
    int paragraphs = 0;
    int depth = 1;
    while (depth > 0 && !xml.atEnd()) {
        const auto token = xml.readNext();
        if (token == QXmlStreamReader::EndElement) {
            --depth;
        } else if (token == QXmlStreamReader::Characters) {
            if (depth > 1)
                text += xml.text();
        } else if (token == QXmlStreamReader::StartElement) {
            const QStringView name = xml.name();
            if (xml.namespaceUri() == OfficeNs && name == QLatin1String("annotation")) {
                xml.skipCurrentElement();
                continue;
            }
            ++depth;
            if (xml.namespaceUri() != TextNs)
                continue;
            if (name == QLatin1String("p") || name == QLatin1String("h")) {
                if (paragraphs++ > 0)
                    text += QLatin1Char('\n');
            } else if (name == QLatin1String("s")) {
                bool ok = false;
                const int count = xml.attributes().value(TextNs, QLatin1String("c")).toInt(&ok);
                text += QString(ok ? std::clamp(count, 1, 1000) : 1, QLatin1Char(' '));
            } else if (name == QLatin1String("tab")) {
                text += QLatin1Char('\t');
            } else if (name == QLatin1String("line-break")) {
                text += QLatin1Char('\n');
            }
        }
    }
    return text;
}

// A cell's value: numbers from office:value in the system's format, any
// other kind as the text the cell shows.
QString cellValue(QXmlStreamReader& xml)
{
    const QXmlStreamAttributes a = xml.attributes();
    const QStringView type = a.value(OfficeNs, QLatin1String("value-type"));
    const bool number = type == QLatin1String("float") || type == QLatin1String("percentage")
                        || type == QLatin1String("currency");
    const QString stored = a.value(OfficeNs, QLatin1String("value")).toString();
    const QString shown = shownText(xml);
    return number && !stored.isEmpty() ? cellNumber(stored) : shown;
}

class TableReader {
public:
    explicit TableReader(CellTable& table) : m_table(table) {}

    // Reads the first table; the reader stands on its start element.
    void read(QXmlStreamReader& xml)
    {
        int depth = 1;
        while (depth > 0 && !xml.atEnd()) {
            const auto token = xml.readNext();
            if (token == QXmlStreamReader::EndElement) {
                --depth;
                continue;
            }
            if (token != QXmlStreamReader::StartElement)
                continue;
            if (xml.namespaceUri() == TableNs && xml.name() == QLatin1String("table-row"))
                readRow(xml);
            else
                ++depth; // header rows, row groups: their rows count as well
        }
    }

private:
    void readRow(QXmlStreamReader& xml)
    {
        const qsizetype rowRepeat = repeated(xml.attributes(), QLatin1String("number-rows-repeated"), CellTable::MaxSheetRow);
        // Each value's text is kept once, however often it repeats.
        struct Cell {
            qsizetype column;
            qsizetype start;
            qsizetype length;
        };
        QList<Cell> cells;
        qsizetype column = 0;
        while (!xml.atEnd()) {
            const auto token = xml.readNext();
            if (token == QXmlStreamReader::EndElement)
                break; // the row's end
            if (token != QXmlStreamReader::StartElement)
                continue;
            const qsizetype cellRepeat = repeated(xml.attributes(), QLatin1String("number-columns-repeated"), CellTable::MaxColumn);
            const QString value = cellValue(xml);
            if (!value.isEmpty()) {
                const QByteArray utf8 = value.toUtf8();
                const qsizetype start = m_table.appendText(utf8);
                for (qsizetype i = 0; i < cellRepeat && column + i <= CellTable::MaxColumn; ++i)
                    cells.append({column + i, start, utf8.size()});
            }
            column += cellRepeat;
        }
        // Empty rows count only when a row with values follows: the
        // formatted but empty rows at a sheet's end are left out.
        if (cells.isEmpty()) {
            m_pendingEmptyRows += rowRepeat;
            return;
        }
        for (; m_pendingEmptyRows > 0; --m_pendingEmptyRows)
            addRow(m_table);
        for (qsizetype r = 0; r < rowRepeat; ++r) {
            addRow(m_table);
            for (const Cell& cell : cells)
                addCell(m_table, cell.column, cell.start, cell.length);
        }
    }

    CellTable& m_table;
    qsizetype m_pendingEmptyRows = 0;
};
} // namespace

void readOds(const ZipArchive& zip, CellTable& table)
{
    table.clear();
    const QString name = QStringLiteral("content.xml");
    const std::unique_ptr<QIODevice> device = zip.open(name);
    QXmlStreamReader xml(device.get());
    while (!xml.atEnd()) {
        if (xml.readNext() == QXmlStreamReader::StartElement && xml.namespaceUri() == TableNs
            && xml.name() == QLatin1String("table")) {
            TableReader(table).read(xml);
            break;
        }
    }
    checkXmlPart(xml, name);
    table.dropTrailingEmptyRows();
}

} // namespace host::filereader
