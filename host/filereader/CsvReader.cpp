#include "host/filereader/CsvReader.h"

#include "host/core/Error.h"
#include "host/filereader/CellTable.h"

#include <algorithm>
#include <cstring>
#include <map>

namespace host::filereader {

namespace {
constexpr char Candidates[] = {';', ',', '\t', '|'};
constexpr qsizetype SampleLines = 50;

// The number of fields per line of the first lines, when split at the delimiter.
std::vector<int> fieldsPerLine(const QByteArray& text, char delimiter)
{
    std::vector<int> counts;
    int fields = 1;
    bool quoted = false;
    bool atFieldStart = true;
    const qsizetype end = std::min<qsizetype>(text.size(), 256 * 1024);
    for (qsizetype i = 0; i < end && qsizetype(counts.size()) < SampleLines; ++i) {
        const char c = text[i];
        if (quoted) {
            if (c == '"')
                quoted = false; // a doubled quote reopens at once
            continue;
        }
        if (c == '"' && atFieldStart) {
            quoted = true;
            atFieldStart = false;
        } else if (c == delimiter) {
            ++fields;
            atFieldStart = true;
        } else if (c == '\n' || c == '\r') {
            if (c == '\r' && i + 1 < end && text[i + 1] == '\n')
                ++i;
            counts.push_back(fields);
            fields = 1;
            atFieldStart = true;
        } else {
            atFieldStart = false;
        }
    }
    if (qsizetype(counts.size()) < SampleLines && end == text.size() && (fields > 1 || !atFieldStart))
        counts.push_back(fields);
    return counts;
}
// How often the byte occurs: memchr steps over long runs without it (a
// line of a gigabyte) far faster than a loop over every byte.
qsizetype countByte(const QByteArray& text, char byte)
{
    qsizetype count = 0;
    const char* p = text.constData();
    const char* end = p + text.size();
    while ((p = static_cast<const char*>(memchr(p, byte, size_t(end - p))))) {
        ++count;
        ++p;
    }
    return count;
}
} // namespace

char detectDelimiter(const QByteArray& utf8)
{
    char best = ';';
    int bestScore = 0;
    int bestFields = 1;
    for (const char delimiter : Candidates) {
        // The most common number of fields (above one) and how many lines have it.
        std::map<int, int> lines;
        for (const int fields : fieldsPerLine(utf8, delimiter)) {
            if (fields > 1)
                ++lines[fields];
        }
        for (const auto& [fields, count] : lines) {
            if (count > bestScore || (count == bestScore && fields > bestFields)) {
                best = delimiter;
                bestScore = count;
                bestFields = fields;
            }
        }
    }
    return best;
}

void readCsv(QByteArray utf8, CellTable& table)
{
    const char delimiter = detectDelimiter(utf8);
    table.clear();
    table.setQuoting(CellTable::Quoting::Csv);
    table.setText(std::move(utf8));
    const QByteArray& text = table.text();
    const char* data = text.constData();
    const qsizetype size = text.size();
    // Every cell ends at a delimiter or a line end: their count bounds the cells.
    const qsizetype lineEnds = std::max(countByte(text, '\n'), countByte(text, '\r'));
    table.reserve(countByte(text, delimiter) + lineEnds + 1, lineEnds + 1);

    qsizetype line = 1;
    qsizetype i = 0;
    auto fail = [](const QString& what) { throw Error(what); };
    while (i < size) {
        if (!table.newRow())
            fail(QStringLiteral("filen har for mange rader (over %1).").arg(CellTable::MaxRows));
        const qsizetype rowLine = line;
        // One row: fields up to a line end outside quotes.
        while (true) {
            const qsizetype start = i;
            if (i < size && data[i] == '"') {
                ++i;
                while (true) {
                    const char* quote = static_cast<const char*>(memchr(data + i, '"', size_t(size - i)));
                    if (!quote)
                        fail(QStringLiteral("et felt på linje %1 begynner med anførselstegn som aldri avsluttes.")
                                 .arg(line));
                    for (const char* p = data + i; p < quote; ++p)
                        line += (*p == '\n' || (*p == '\r' && (p + 1 >= data + size || p[1] != '\n'))) ? 1 : 0;
                    i = quote - data + 1;
                    if (i < size && data[i] == '"')
                        ++i;
                    else
                        break;
                }
            }
            // A field past the limit is refused without scanning the rest of it.
            const qsizetype stop = std::min(size, start + CellTable::MaxCellBytes + 1);
            while (i < stop && data[i] != delimiter && data[i] != '\n' && data[i] != '\r')
                ++i;
            if (i - start > CellTable::MaxCellBytes)
                fail(QStringLiteral("linje %1 har et felt som er lengre enn %2 KiB; så lange verdier har ingen tellefil.")
                         .arg(rowLine)
                         .arg(CellTable::MaxCellBytes / 1024));
            if (!table.addCell(start, i - start))
                fail(QStringLiteral("linje %1 har for mange felt (over %2).").arg(rowLine).arg(CellTable::MaxColumn + 1));
            if (i < size && data[i] == delimiter) {
                ++i;
                continue;
            }
            if (i < size) {
                i += (data[i] == '\r' && i + 1 < size && data[i + 1] == '\n') ? 2 : 1;
                ++line;
            }
            break;
        }
    }
    table.dropTrailingEmptyRows();
}

} // namespace host::filereader
