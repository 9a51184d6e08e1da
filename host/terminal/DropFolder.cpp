/*
 * Reads the count files waiting in a drop folder into one table, and later moves the files that
 * were taken into an archive subfolder. waitingFiles lists the candidates oldest first. readCounts
 * skips the entries that reasonToLeave rejects, stamps each remaining file with FileStamp before
 * and after reading it through readFile and countsOf, and merges the rows of all accepted files
 * into columns for the fields any of them carries. The stamps go on to archiveFiles, which moves a
 * file only while its stamp is unchanged. Every file left behind gets a notice.
 */
#include "host/terminal/DropFolder.h"
#include "host/text/TextTable.h"

#include "host/core/Error.h"
#include "host/filereader/QelFileReader.h"
#include "host/terminal/TerminalSettings.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QHash>
#include <algorithm>
#include <array>
#include <optional>

namespace host::terminal {

namespace {

// Field indices 0 to 3 follow the order of fieldNames() and index both ColumnOfField and each
// row's value array.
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
    // The keys are lower case, so the lookup with toLower ignores case. Example: " Antall "
    // becomes "antall" and maps to field 1 (Amount).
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
    // Only the first column naming a field counts. Example: headers "vare, antall, ean" map
    // ArticleID to column 0 and Amount to column 1, and "ean" in column 2 is ignored.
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
    // The position in columnOrder is the file column. An empty or unknown entry finds no field and
    // leaves that column unread. Example: ["", "ArticleID", "Amount"] reads columns 1 and 2 and
    // skips column 0.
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

FileCounts countsOf(const filereader::QelFileReader& reader, const TerminalSettings& settings)
{
    FileCounts file;
    const std::optional<ColumnOfField> header = headerColumns(reader);
    file.columns = header ? *header : orderColumns(settings);
    const int rowCount = reader.GetRowCount();
    file.rows.reserve(rowCount);
    // With a header, row 0 holds the names, so the counts start at row 1; without one, every row
    // is data.
    for (int row = header ? 1 : 0; row < rowCount; ++row) {
        std::array<QString, FieldCount> values;
        bool any = false;
        for (int field = 0; field < FieldCount; ++field) {
            const int col = file.columns[size_t(field)];
            if (col < 0)
                continue;
            values[size_t(field)] = cellText(reader.GetValue(row, col));
            // A row is kept if any mapped cell has non-blank text. The kept values themselves are
            // not trimmed.
            any = any || !values[size_t(field)].trimmed().isEmpty();
        }
        if (any) {
            file.rows.append(std::move(values));
            // row + 1 gives the 1-based row number a spreadsheet shows, with the header row
            // included in the numbering.
            file.lines.append(row + 1);
        }
    }
    return file;
}

FileCounts readFile(const QString& path, const TerminalSettings& settings)
{
    filereader::QelFileReader reader;
    if (!reader.OpenFile(path))
        throw Error(reader.GetPreviousErrorMsg());
    try {
        return countsOf(reader, settings);
    } catch (const std::bad_alloc&) {
        throw Error(QStringLiteral("Filen %1 kunne ikke leses: det er ikke nok minne til å lese den.")
                        .arg(QDir::toNativeSeparators(path)));
    }
}

QString stampedName(const QFileInfo& file, const QDateTime& stamp, int attempt)
{
    // Example: tellinger.csv with attempt 2 gives tellinger_<stamp>_2.csv. completeBaseName keeps
    // every dot but the last, so a.b.csv gives a.b_<stamp>.csv.
    QString name = file.completeBaseName() + QLatin1Char('_') + stamp.toString(QStringLiteral("yyyyMMdd-HHmmss"));
    if (attempt > 1)
        name += QLatin1Char('_') + QString::number(attempt);
    if (!file.suffix().isEmpty())
        name += QLatin1Char('.') + file.suffix();
    return name;
}

// Why the entry cannot be taken now, or nothing when it can be read.
std::optional<QString> reasonToLeave(const QFileInfo& entry, const TerminalSettings& settings, const QDateTime& now)
{
    const QString name = entry.fileName();
    // The link test comes first because isFile() follows a link to its target and would accept it.
    if (entry.isSymLink())
        return QStringLiteral("%1 er en symbolsk lenke, ikke en fil, og ble ikke lest.").arg(name);
    if (!entry.isFile())
        return QStringLiteral("%1 er ikke en vanlig fil (men for eksempel en FIFO eller en enhet) og ble ikke lest.").arg(name);
    // The difference is computed in 64 bits. A modification time in the future gives a negative
    // difference and is also held back, so with settleSeconds 0 only such a file waits. With 5, a
    // file changed 3 s before now is left.
    if (entry.lastModified().msecsTo(now) < qint64(settings.settleSeconds) * 1000)
        return QStringLiteral("Filen %1 ble endret for mindre enn %2 sekunder siden og kan være under skriving; den blir "
                              "liggende til neste innlesing.")
            .arg(name)
            .arg(settings.settleSeconds);
    // The size test comes after the settle test, so an empty file that was just created is
    // reported as possibly still being written.
    if (entry.size() == 0)
        return QStringLiteral("Filen %1 er tom og ble ikke lest.").arg(name);
    return std::nullopt;
}

} // namespace

QString archiveFolderName() { return QStringLiteral("arkiv"); }

QFileInfoList waitingFiles(const QString& folder)
{
    // A blank folder setting gives no files and no error.
    if (folder.trimmed().isEmpty())
        return {};
    const QDir dir(folder);
    // System: FIFOs, sockets, devices and broken links, so that they are named.
    QFileInfoList files = dir.entryInfoList(countFileFilters(), QDir::Files | QDir::System, QDir::NoSort);
    // Equal times are ordered by name, so the order is the same on every run.
    std::sort(files.begin(), files.end(), [](const QFileInfo& a, const QFileInfo& b) {
        const QDateTime ta = a.lastModified();
        const QDateTime tb = b.lastModified();
        return ta != tb ? ta < tb : a.fileName() < b.fileName();
    });
    return files;
}

FileStamp FileStamp::of(const QString& path)
{
    FileStamp stamp;
    stamp.path = path;
    const QFileInfo info(path);
    stamp.size = info.size();
    stamp.modified = info.lastModified();
    QFile file(path);
    QCryptographicHash hash(QCryptographicHash::Sha256);
    // The checksum is set only for a regular file, not a link, that opens and reads fully;
    // otherwise it stays empty, and the comparison then rests on path, size and time.
    if (info.isFile() && !info.isSymLink() && file.open(QIODevice::ReadOnly) && hash.addData(&file))
        stamp.checksum = hash.result();
    return stamp;
}

QString ReceivedCounts::text() const
{
    // The field names come first, and each row is preceded by the row separator, so there is no
    // trailing separator. Example: fields ArticleID, Amount and one row 1001, 3 give "ArticleID C
    // Amount R 1001 C 3", where C and R are the two separators.
    QString out = fields.join(QChar(host::text::TextTable::DefaultColSeparator));
    for (const QStringList& row : rows) {
        out += QChar(host::text::TextTable::DefaultRowSeparator);
        out += row.join(QChar(host::text::TextTable::DefaultColSeparator));
    }
    return out;
}

ReceivedCounts readCounts(const TerminalSettings& settings, const QDateTime& now)
{
    QList<FileCounts> files;
    ReceivedCounts counts;
    // ArticleID and Amount always appear. StorageID and Location appear only when some accepted
    // file maps them.
    std::array<bool, FieldCount> present{true, true, false, false};
    for (const QFileInfo& entry : waitingFiles(settings.folder)) {
        if (const std::optional<QString> reason = reasonToLeave(entry, settings, now)) {
            counts.notices << *reason;
            continue;
        }
        const QString path = entry.absoluteFilePath();
        // A file that changed while it was read has its rows dropped and stays in the folder for
        // the next run.
        const FileStamp before = FileStamp::of(path);
        // An Error from readFile leaves readCounts at once, so nothing is returned for the files
        // read before it.
        FileCounts file = readFile(path, settings);
        if (FileStamp::of(path) != before) {
            counts.notices << QStringLiteral("Filen %1 ble endret mens den ble lest; den blir liggende til neste innlesing.")
                                  .arg(entry.fileName());
            continue;
        }
        files.append(std::move(file));
        // files and counts.files grow together, so index f pairs a file's rows with its stamp in
        // the loop below.
        counts.files << before;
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
            // A field that another file carries but this one does not map yields an empty string.
            // Example: with StorageID present, a file with only ArticleID and Amount gives rows
            // like [1001, 3, ""].
            for (int field = 0; field < FieldCount; ++field)
                if (present[size_t(field)])
                    row << file.rows[r][size_t(field)];
            counts.rows.append(std::move(row));
            counts.origins.append({counts.files[f].path, file.lines[r]});
        }
    }
    return counts;
}

WaitingCounts countWaiting(const TerminalSettings& settings)
{
    WaitingCounts waiting;
    // A blank folder setting falls through to readCounts and gives zero files; a folder that is
    // set but does not exist gives an error instead.
    if (!settings.folder.trimmed().isEmpty() && !QDir(settings.folder).exists()) {
        waiting.error = QStringLiteral("Mappen %1 finnes ikke.").arg(QDir::toNativeSeparators(settings.folder));
        return waiting;
    }
    try {
        // Only host Error is caught; other exceptions, such as std::bad_alloc, reach the caller.
        const ReceivedCounts counts = readCounts(settings, QDateTime::currentDateTime());
        waiting.files = int(counts.files.size());
        waiting.rows = int(counts.rows.size());
    } catch (const Error& e) {
        waiting.error = e.description();
    }
    return waiting;
}

QStringList archiveFiles(const QList<FileStamp>& files, const QDateTime& stamp)
{
    QStringList notices;
    for (const FileStamp& taken : files) {
        const QFileInfo file(taken.path);
        // The stamp includes the checksum, so any change in content, size or time since the read,
        // or a file that has gone, keeps the file where it is.
        if (FileStamp::of(taken.path) != taken) {
            notices << QStringLiteral("Filen %1 er endret etter at den ble lest, og ble ikke arkivert: tellingene som ble "
                                      "lest, er tatt inn, men filen blir liggende. Se over den før neste innlesing, så "
                                      "ingen telling tas inn to ganger.")
                           .arg(file.fileName());
            continue;
        }
        QDir archive(file.absolutePath());
        // mkpath also succeeds when the archive folder already exists.
        if (!archive.mkpath(archiveFolderName()) || !archive.cd(archiveFolderName()))
            throw Error(QStringLiteral("Arkivmappen %1 kunne ikke opprettes.")
                            .arg(QDir::toNativeSeparators(archive.filePath(archiveFolderName()))));
        QString target;
        // target starts empty, so at least one name is built. The attempt number rises until a
        // name is free: attempt 1 has no suffix, then _2, _3 and so on.
        for (int attempt = 1; target.isEmpty() || QFileInfo::exists(target); ++attempt)
            target = archive.filePath(stampedName(file, stamp, attempt));
        // A throw here also stops the loop, so the later files in the list are neither checked nor
        // moved.
        if (!QFile::rename(taken.path, target))
            throw Error(QStringLiteral("Filen %1 kunne ikke flyttes til %2.")
                            .arg(QDir::toNativeSeparators(taken.path), QDir::toNativeSeparators(target)));
    }
    return notices;
}

} // namespace host::terminal
