#include "host/terminal/DropFolder.h"
#include "host/text/TextTable.h"

#include "host/core/Error.h"
#include "host/filereader/QelFileReader.h"
#include "host/terminal/TerminalSettings.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <algorithm>
#include <array>
#include <optional>

namespace host::terminal {

namespace {

constexpr int FieldCount = 4;
// A row of field names is looked for in this many columns.
constexpr int HeaderColumns = 256;

const QStringList& countFileFilters()
{
    static const QStringList filters{QStringLiteral("*.csv"), QStringLiteral("*.txt"), QStringLiteral("*.tsv"),
                                     QStringLiteral("*.dat"), QStringLiteral("*.xlsx"), QStringLiteral("*.xls"),
                                     QStringLiteral("*.ods")};
    return filters;
}

// The field a header cell names (the field's own name or a usual Norwegian
// one, any case), else -1.
int fieldOfHeader(const QString& cell)
{
    static const QHash<QString, int> names{
        {QStringLiteral("articleid"), 0}, {QStringLiteral("varenr"), 0},   {QStringLiteral("vare"), 0},
        {QStringLiteral("ean"), 0},       {QStringLiteral("amount"), 1},   {QStringLiteral("antall"), 1},
        {QStringLiteral("storageid"), 2}, {QStringLiteral("lager"), 2},    {QStringLiteral("lagerid"), 2},
        {QStringLiteral("location"), 3},  {QStringLiteral("lokasjon"), 3},
    };
    return names.value(cell.trimmed().toLower(), -1);
}

using ColumnOfField = std::array<int, FieldCount>; // file column (from 0) of each field, -1 for none

// The file's columns by its row of field names; none when row 0 names no field.
std::optional<ColumnOfField> headerColumns(const filereader::QelFileReader& reader)
{
    ColumnOfField columns;
    columns.fill(-1);
    bool named = false;
    for (int col = 0; col < HeaderColumns; ++col) {
        const int field = fieldOfHeader(reader.GetValue(0, col));
        if (field >= 0 && columns[size_t(field)] < 0) {
            columns[size_t(field)] = col;
            named = true;
        }
    }
    if (!named)
        return std::nullopt;
    return columns;
}

ColumnOfField orderColumns(const TerminalSettings& settings)
{
    ColumnOfField columns;
    columns.fill(-1);
    for (int col = 0; col < settings.columnOrder.size(); ++col) {
        const int field = int(fieldNames().indexOf(settings.columnOrder[col]));
        if (field >= 0 && columns[size_t(field)] < 0)
            columns[size_t(field)] = col;
    }
    return columns;
}

// A value as one cell of the received table: its separators would split it
// (an old .xls may hold any character). They become the replacement
// character, not blanks a trim would take away: "1001<ACK>" names no item.
QString cellText(QString value)
{
    for (QChar& c : value)
        if (c.unicode() == 6 || c.unicode() == 7)
            c = QChar::ReplacementCharacter;
    return value;
}

struct FileCounts {
    ColumnOfField columns;
    QList<std::array<QString, FieldCount>> rows;
    QList<int> lines; // each row's own number in the file, from 1
};

FileCounts readFile(const QString& path, const TerminalSettings& settings)
{
    filereader::QelFileReader reader;
    if (!reader.OpenFile(path))
        throw Error(reader.GetPreviousErrorMsg());
    FileCounts file;
    const std::optional<ColumnOfField> header = headerColumns(reader);
    file.columns = header ? *header : orderColumns(settings);
    const int rowCount = reader.GetRowCount();
    file.rows.reserve(rowCount);
    for (int row = header ? 1 : 0; row < rowCount; ++row) {
        std::array<QString, FieldCount> values;
        bool any = false;
        for (int field = 0; field < FieldCount; ++field) {
            const int col = file.columns[size_t(field)];
            if (col < 0)
                continue;
            values[size_t(field)] = cellText(reader.GetValue(row, col));
            any = any || !values[size_t(field)].trimmed().isEmpty();
        }
        if (any) {
            file.rows.append(std::move(values));
            file.lines.append(row + 1);
        }
    }
    return file;
}

QString stampedName(const QFileInfo& file, const QDateTime& stamp, int attempt)
{
    QString name = file.completeBaseName() + QLatin1Char('_') + stamp.toString(QStringLiteral("yyyyMMdd-HHmmss"));
    if (attempt > 1)
        name += QLatin1Char('_') + QString::number(attempt);
    if (!file.suffix().isEmpty())
        name += QLatin1Char('.') + file.suffix();
    return name;
}

} // namespace

QString archiveFolderName() { return QStringLiteral("arkiv"); }

QFileInfoList waitingFiles(const QString& folder)
{
    if (folder.trimmed().isEmpty())
        return {};
    const QDir dir(folder);
    QFileInfoList files = dir.entryInfoList(countFileFilters(), QDir::Files | QDir::Readable, QDir::NoSort);
    files.erase(std::remove_if(files.begin(), files.end(), [](const QFileInfo& f) { return f.size() == 0; }),
                files.end());
    std::sort(files.begin(), files.end(), [](const QFileInfo& a, const QFileInfo& b) {
        const QDateTime ta = a.lastModified();
        const QDateTime tb = b.lastModified();
        return ta != tb ? ta < tb : a.fileName() < b.fileName();
    });
    return files;
}

QString ReceivedCounts::text() const
{
    QString out = fields.join(QChar(host::text::TextTable::DefaultColSeparator));
    for (const QStringList& row : rows) {
        out += QChar(host::text::TextTable::DefaultRowSeparator);
        out += row.join(QChar(host::text::TextTable::DefaultColSeparator));
    }
    return out;
}

ReceivedCounts readCounts(const TerminalSettings& settings)
{
    QList<FileCounts> files;
    ReceivedCounts counts;
    std::array<bool, FieldCount> present{true, true, false, false};
    for (const QFileInfo& info : waitingFiles(settings.folder)) {
        files.append(readFile(info.absoluteFilePath(), settings));
        counts.files << info.absoluteFilePath();
        for (int field = 0; field < FieldCount; ++field)
            present[size_t(field)] = present[size_t(field)] || files.last().columns[size_t(field)] >= 0;
    }
    for (int field = 0; field < FieldCount; ++field)
        if (present[size_t(field)])
            counts.fields << fieldNames()[field];
    for (qsizetype f = 0; f < files.size(); ++f) {
        const FileCounts& file = files[f];
        for (qsizetype r = 0; r < file.rows.size(); ++r) {
            QStringList row;
            row.reserve(counts.fields.size());
            for (int field = 0; field < FieldCount; ++field)
                if (present[size_t(field)])
                    row << file.rows[r][size_t(field)];
            counts.rows.append(std::move(row));
            counts.origins.append({counts.files[f], file.lines[r]});
        }
    }
    return counts;
}

WaitingCounts countWaiting(const TerminalSettings& settings)
{
    WaitingCounts waiting;
    if (!settings.folder.trimmed().isEmpty() && !QDir(settings.folder).exists()) {
        waiting.error = QStringLiteral("Mappen %1 finnes ikke.").arg(QDir::toNativeSeparators(settings.folder));
        return waiting;
    }
    try {
        const ReceivedCounts counts = readCounts(settings);
        waiting.files = int(counts.files.size());
        waiting.rows = int(counts.rows.size());
    } catch (const Error& e) {
        waiting.error = e.description();
    }
    return waiting;
}

void archiveFiles(const QStringList& files, const QDateTime& stamp)
{
    for (const QString& path : files) {
        const QFileInfo file(path);
        QDir archive(file.absolutePath());
        if (!archive.mkpath(archiveFolderName()) || !archive.cd(archiveFolderName()))
            throw Error(QStringLiteral("Arkivmappen %1 kunne ikke opprettes.")
                            .arg(QDir::toNativeSeparators(archive.filePath(archiveFolderName()))));
        QString target;
        for (int attempt = 1; target.isEmpty() || QFileInfo::exists(target); ++attempt)
            target = archive.filePath(stampedName(file, stamp, attempt));
        if (!QFile::rename(path, target))
            throw Error(QStringLiteral("Filen %1 kunne ikke flyttes til %2.")
                            .arg(QDir::toNativeSeparators(path), QDir::toNativeSeparators(target)));
    }
}

} // namespace host::terminal
