#pragma once
#include "host/db/Database.h"
#include "host/text/TextTable.h"

#include <QStringList>
#include <cstddef>

namespace host::db {

// A layout written as rows of "a|b|c" in the demo company's sources, turned
// into the layout text format (columns by char 6, rows by char 7). "¦"
// stands for a "|" inside a cell.
template <std::size_t N> QString demoLayoutText(const char16_t* const (&rows)[N])
{
    QStringList lines;
    for (const char16_t* row : rows)
        lines << QString::fromUtf16(row).replace(QLatin1Char('|'), QChar(host::text::TextTable::DefaultColSeparator)).replace(QChar(0xA6), QLatin1Char('|'));
    return lines.join(QChar(host::text::TextTable::DefaultRowSeparator));
}

// Replaces the layout (set, name) of the company, version 1.
void storeDemoLayout(Database& database, const QString& layoutSet, const QString& name, const QString& text);

} // namespace host::db
