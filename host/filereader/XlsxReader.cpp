/*
 * Reads the first worksheet of an xlsx zip into a CellTable. readXlsx clears the table, and
 * findParts resolves the sheet and shared-strings paths from the workbook and its relations,
 * keeping default names where none are found. readSharedStrings then appends each shared string's
 * UTF-8 text to the table once and records where it lies. SheetReader streams the sheet and adds
 * rows and cells that either point at those spans or append new text. Each part is checked after
 * reading, so a damaged stream, an oversized entry or bad XML becomes an Error, and trailing empty
 * rows are dropped at the end.
 */
#include "host/core/Error.h"
#include "host/filereader/CellNumber.h"
#include "host/filereader/CellTable.h"
#include "host/filereader/SpreadsheetReaders.h"
#include "host/filereader/XmlPart.h"
#include "host/filereader/ZipArchive.h"

#include <QHash>
#include <QXmlStreamReader>
#include <vector>

namespace host::filereader {

namespace {
// Where a shared string lies in the table's text: start as returned by appendText and length in
// UTF-8 bytes, so every cell using it points at one copy.
struct SharedString {
    qsizetype start;
    qsizetype length;
};

// Defaults that stand when the workbook or its relations name no other part.
struct Parts {
    QString sheet = QStringLiteral("xl/worksheets/sheet1.xml");
    QString sharedStrings = QStringLiteral("xl/sharedStrings.xml");
};

// A relation's target as a path in the zip file.
QString partPath(const QString& target)
{
    // A leading slash means a path from the archive root; anything else is relative to xl/, e.g.
    // "worksheets/sheet2.xml" becomes "xl/worksheets/sheet2.xml".
    return target.startsWith(QLatin1Char('/')) ? target.mid(1) : QStringLiteral("xl/") + target;
}

// The first sheet and the shared strings, from the workbook and its relations.
Parts findParts(const ZipArchive& zip)
{
    Parts parts;
    const QString workbookName = QStringLiteral("xl/workbook.xml");
    QXmlStreamReader workbook(zip.read(workbookName));
    QString firstSheetId;
    bool found = false;
    // Only the first <sheet> is wanted, so the loop stops right after it.
    while (!found && !workbook.atEnd()) {
        if (workbook.readNext() != QXmlStreamReader::StartElement || workbook.name() != QLatin1String("sheet"))
            continue;
        found = true;
        for (const QXmlStreamAttribute& attribute : workbook.attributes()) {
            // The id is matched by local name and a namespace containing "relationships", so any
            // prefix the writer chose is accepted.
            if (attribute.name() == QLatin1String("id") && attribute.namespaceUri().contains(QLatin1String("relationships")))
                firstSheetId = attribute.value().toString();
        }
    }
    // zip.read has already checked the stream, so what can still fail here is the XML.
    checkXmlPart(workbook, workbookName);

    const QString relsName = QStringLiteral("xl/_rels/workbook.xml.rels");
    // Without a relations part the default paths are returned unchanged.
    if (!zip.contains(relsName))
        return parts;
    QXmlStreamReader rels(zip.read(relsName));
    while (!rels.atEnd()) {
        if (rels.readNext() != QXmlStreamReader::StartElement || rels.name() != QLatin1String("Relationship"))
            continue;
        const QXmlStreamAttributes a = rels.attributes();
        const QString target = partPath(a.value(QLatin1String("Target")).toString());
        // The sheet's id is tested first, so the sheet's relation is never taken as the shared
        // strings; with no id found the default sheet path stays.
        if (!firstSheetId.isEmpty() && a.value(QLatin1String("Id")) == firstSheetId)
            parts.sheet = target;
        else if (a.value(QLatin1String("Type")).endsWith(QLatin1String("/sharedStrings")))
            parts.sharedStrings = target;
    }
    checkXmlPart(rels, relsName);
    return parts;
}

// The text of a string item (<si> or <is>): its <t> texts, without the
// phonetic runs (<rPh>). The reader stands on the item's start element.
QString itemText(QXmlStreamReader& xml)
{
    QString text;
    // Depth of nested <rPh>, so that <t> inside a phonetic run is skipped; e.g.
    // <si><t>Ab</t><rPh><t>x</t></rPh><r><t>c</t></r></si> gives "Abc".
    int phonetic = 0;
    // Copied because name() changes with each token; the loop ends at this item's own end tag.
    const QString endName = xml.name().toString();
    while (!xml.atEnd()) {
        const auto token = xml.readNext();
        if (token == QXmlStreamReader::StartElement) {
            if (xml.name() == QLatin1String("rPh"))
                ++phonetic;
            else if (xml.name() == QLatin1String("t") && phonetic == 0)
                text += xml.readElementText();
        } else if (token == QXmlStreamReader::EndElement) {
            if (xml.name() == QLatin1String("rPh"))
                --phonetic;
            else if (xml.name() == endName)
                break;
        }
    }
    return text;
}

// Streams the part instead of loading it whole. Vector positions follow <si> order, which is what
// an "s" cell's value indexes; a missing part gives an empty vector, so every "s" cell is then
// dropped by the range check.
std::vector<SharedString> readSharedStrings(const ZipArchive& zip, const QString& name, CellTable& table)
{
    std::vector<SharedString> strings;
    if (!zip.contains(name))
        return strings;
    const std::unique_ptr<QIODevice> device = zip.open(name);
    QXmlStreamReader xml(device.get());
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement || xml.name() != QLatin1String("si"))
            continue;
        const QByteArray utf8 = itemText(xml).toUtf8();
        strings.push_back({table.appendText(utf8), utf8.size()});
    }
    checkXmlPart(xml, name);
    return strings;
}

// "BC12" -> column 54 (from 0); -1 without letters.
qsizetype columnOfReference(QStringView reference)
{
    // Base-26 with A=1: "BC12" gives 2*26+3 = 55 and then 55-1 = 54; scanning stops at the first
    // non-letter, the row digits.
    qsizetype column = 0;
    qsizetype letters = 0;
    for (const QChar c : reference) {
        const char16_t u = c.toUpper().unicode();
        if (u < u'A' || u > u'Z')
            break;
        column = column * 26 + (u - u'A' + 1);
        // More than three letters lies past any sheet's columns, so a column above MaxColumn comes
        // back at once instead of summing further.
        if (++letters > 3)
            return CellTable::MaxColumn + 1;
    }
    // No letters, as in "12" or an empty reference, gives -1, and the caller then uses the next
    // column.
    return letters ? column - 1 : -1;
}

// Builds rows and cells in document order. m_nextColumn is the column after the last cell kept in
// the current row and is reset by each row.
class SheetReader {
public:
    SheetReader(CellTable& table, const std::vector<SharedString>& strings) : m_table(table), m_strings(strings) {}

    void read(QXmlStreamReader& xml)
    {
        while (!xml.atEnd()) {
            if (xml.readNext() != QXmlStreamReader::StartElement)
                continue;
            if (xml.name() == QLatin1String("row"))
                startRow(xml.attributes().value(QLatin1String("r")));
            else if (xml.name() == QLatin1String("c") && m_table.rowCount() > 0)
                readCell(xml);
        }
    }

private:
    void startRow(QStringView number)
    {
        bool ok = false;
        // A missing or non-numeric r leaves ok false, and the row is simply appended.
        const qsizetype row = number.toLongLong(&ok);
        // Checked before filling gaps, so a huge row number throws instead of adding rows up to
        // it.
        if (ok && row > CellTable::MaxSheetRow)
            throw Error(QStringLiteral("regnearket har en rad nummer %1, men et regneark har høyst %2 rader.")
                            .arg(row)
                            .arg(CellTable::MaxSheetRow));
        // Rows the file leaves out are empty rows.
        if (ok) {
            // Rows are numbered from 1: with 2 rows in the table and r="5", rows 3 and 4 are added
            // here and row 5 below. A number at or below the count fills nothing, yet still
            // appends a row.
            while (m_table.rowCount() < row - 1)
                addRow(m_table);
        }
        addRow(m_table);
        m_nextColumn = 0;
    }

    void readCell(QXmlStreamReader& xml)
    {
        const QXmlStreamAttributes a = xml.attributes();
        const QString type = a.value(QLatin1String("t")).toString();
        // A reference without letters falls back to the column after the previous cell.
        qsizetype column = columnOfReference(a.value(QLatin1String("r")));
        if (column < 0)
            column = m_nextColumn;
        QString value;
        bool hasValue = false;
        // Consumes the cell up to its own </c>, so the outer loop resumes after it.
        while (!xml.atEnd()) {
            const auto token = xml.readNext();
            if (token == QXmlStreamReader::EndElement && xml.name() == QLatin1String("c"))
                break;
            if (token != QXmlStreamReader::StartElement)
                continue;
            if (xml.name() == QLatin1String("v")) {
                value = xml.readElementText();
                hasValue = true;
            } else if (xml.name() == QLatin1String("is")) {
                // Inline strings use the same <t>/<rPh> rules as shared strings.
                value = itemText(xml);
                hasValue = true;
            } else {
                // Skipping the whole element keeps its children, such as a formula's text, from
                // being read as values.
                xml.skipCurrentElement(); // formulas and the like
            }
        }
        // A cell out of order is left out rather than trusted.
        if (!hasValue || column < m_nextColumn)
            return;
        m_nextColumn = column + 1;
        // For "s" the value is a shared-string index; a non-numeric or out-of-range index drops
        // the cell, though m_nextColumn has already moved past it.
        if (type == QLatin1String("s")) {
            bool ok = false;
            const qsizetype index = value.toLongLong(&ok);
            if (ok && index >= 0 && index < qsizetype(m_strings.size())) {
                const SharedString& s = m_strings[size_t(index)];
                addCell(m_table, column, s.start, s.length);
            }
        } else if (type.isEmpty() || type == QLatin1String("n")) {
            // Numeric cells (no t, or t="n") pass through cellNumber before being stored as text;
            // every other type keeps its text as written.
            addTextCell(m_table, column, cellNumber(value));
        } else {
            addTextCell(m_table, column, value);
        }
    }

    CellTable& m_table;
    // Belongs to the caller and must outlive the reader.
    const std::vector<SharedString>& m_strings;
    qsizetype m_nextColumn = 0;
};
} // namespace

// Clearing first matters because shared-string spans are offsets into this table's text; the
// strings must be appended before the sheet is read so the cells can point at them.
void readXlsx(const ZipArchive& zip, CellTable& table)
{
    table.clear();
    const Parts parts = findParts(zip);
    const std::vector<SharedString> strings = readSharedStrings(zip, parts.sharedStrings, table);
    const std::unique_ptr<QIODevice> device = zip.open(parts.sheet);
    QXmlStreamReader xml(device.get());
    SheetReader(table, strings).read(xml);
    checkXmlPart(xml, parts.sheet);
    // Removes the empty rows left at the end, such as those filled in for gaps in row numbers.
    table.dropTrailingEmptyRows();
}

} // namespace host::filereader
