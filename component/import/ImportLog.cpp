/*
 * Keeps the log of one import: an entry text and a rejected mark per row in two parallel vectors
 * indexed by row number, the counts of rejected and passed rows, and a text file in the import-log
 * folder. An import calls Open first, then BeginFound or BeginNotFound, Add, Reject or Pass for
 * its rows, and ends with Write followed by Show, or with Discard; Outcome can be read after
 * either. The message helpers build the texts that Add appends, and every value from the file
 * passes through shown, so a control character or an overlong value cannot break a log line.
 */
#include "component/import/ImportLog.h"

#include "component/common/Help.h"
#include "component/common/Ui.h"
#include "host/log/ErrorLog.h"

#include <QDir>
#include <QFile>
#include <QLocale>

namespace component {

const QString ImportLog::CountFileHeader = QStringLiteral("LAGERTELLING LOGG ");
const QString ImportLog::TerminalHeader = QStringLiteral("LAGERTELLING HANDTERMINAL-LOGG ");

namespace {
const QString Indent = QStringLiteral("\r\n\t\t");
const QString Prefix = QStringLiteral("Qel_");

// The logs of earlier imports are kept for a while to be looked up again,
// but never pile up: the newest few, none too old, not too much in all.
constexpr int KeptLogs = 10;
constexpr int KeptDays = 30;
constexpr qint64 KeptBytes = 100LL * 1024 * 1024;

void removeOldLogs(const QString& folder)
{
    // QDir::Time sorts newest first, so index i is the number of newer logs, and bytes is the size
    // of this log plus all newer ones.
    const QFileInfoList logs = QDir(folder).entryInfoList({Prefix + QStringLiteral("*.txt")}, QDir::Files, QDir::Time);
    const QDateTime oldest = QDateTime::currentDateTime().addDays(-KeptDays);
    qint64 bytes = 0;
    for (qsizetype i = 0; i < logs.size(); ++i) {
        bytes += logs[i].size();
        // A log goes when ten newer ones exist, when it is older than 30 days, or when the running
        // total passes 100 MB. For example, with logs of 60 MB each, the second newest brings the
        // total to 120 MB and is removed, and so is every older one, because the total only grows.
        if (i >= KeptLogs || logs[i].lastModified() < oldest || bytes > KeptBytes)
            QFile::remove(logs[i].absoluteFilePath());
    }
}
} // namespace

QString ImportLog::Folder() { return host::log::importLogDirectory(); }

bool ImportLog::Open(const QString& header, const QDateTime& now)
{
    const QString folder = Folder();
    if (QDir().mkpath(folder)) {
        // Pruning runs before the new file is made, so after Open the folder can hold the ten kept
        // logs plus the new one.
        removeOldLogs(folder);
        m_path = cFile::NewFileIn(folder, Prefix, QStringLiteral("txt"));
    }
    // When the folder could not be made, m_path keeps its old value, which is empty for a fresh
    // log, and Open fails here. Clearing the path on failure means Write, Discard and Outcome see
    // no file.
    if (m_path.isEmpty() || !m_file.Openfile(m_path, true, false)) {
        m_path.clear();
        return false;
    }
    // The moment is written in the current locale's short date-and-time format.
    m_header = header + QLocale().toString(now, QLocale::ShortFormat);
    return true;
}

QString ImportLog::shown(const QString& value)
{
    // Example: a 300-character value keeps its first 255 characters and gets an ellipsis. A tab
    // stays; any other control character becomes U+FFFD.
    QString text = value.left(ShownLength);
    for (QChar& c : text)
        if (c.category() == QChar::Other_Control && c != QLatin1Char('\t'))
            c = QChar::ReplacementCharacter;
    if (value.size() > ShownLength)
        text += QChar(0x2026);
    return text;
}

QString& ImportLog::entry(int row)
{
    // Both vectors grow together to row+1, so every index below m_entries.size() is valid in
    // m_rejectedRows as well; the rows skipped over get empty, unrejected entries.
    if (row >= int(m_entries.size())) {
        m_entries.resize(size_t(row) + 1);
        m_rejectedRows.resize(size_t(row) + 1);
    }
    return m_entries[size_t(row)];
}

void ImportLog::BeginFound(int row, const QString& where, const QString& item, const QString& itemName,
                           const QString& quantity)
{
    entry(row) = QStringLiteral("Linje nr.%1: varenr: %2, Varenavn: %3, Antall: %4")
                     .arg(shown(where), shown(item), shown(itemName), shown(quantity));
}

void ImportLog::BeginNotFound(int row, const QString& where, const QString& item, const QString& quantity)
{
    entry(row) = QStringLiteral("Linje nr.%1: varenr: %2, Varenavn: , Antall: %3")
                     .arg(shown(where), shown(item), shown(quantity));
}

void ImportLog::Add(int row, const QString& message)
{
    QString& text = entry(row);
    // Reserving first makes the append a single allocation; squeeze then drops the spare capacity,
    // because many entries may be kept at once.
    text.reserve(text.size() + Indent.size() + message.size());
    text += Indent;
    text += message;
    text.squeeze();
}

void ImportLog::Reject(int row)
{
    // Rejecting a row a second time leaves the count alone, so m_rejected always equals the number
    // of marked rows.
    if (IsRejected(row))
        return;
    // Called only to grow both vectors, so that the row index below is valid.
    entry(row);
    m_rejectedRows[size_t(row)] = true;
    ++m_rejected;
}

void ImportLog::Pass() { ++m_passed; }

bool ImportLog::IsRejected(int row) const
{
    return row >= 0 && row < int(m_rejectedRows.size()) && m_rejectedRows[size_t(row)];
}

QString ImportLog::Entry(int row) const
{
    return row >= 0 && row < int(m_entries.size()) ? m_entries[size_t(row)] : QString();
}

QString ImportLog::ItemUnknown(const QString& item)
{
    return shown(item) + QStringLiteral(" ble ikke funnet i vareregisteret/ean.");
}

QString ImportLog::ItemMissing() { return QStringLiteral("Varenummer mangler."); }

QString ImportLog::CountMissing() { return QStringLiteral("Antall mangler."); }

QString ImportLog::CountInvalid(const QString& quantity)
{
    return QString::fromUtf8("Antall «%1» er ikke et gyldig tall.").arg(shown(quantity));
}

QString ImportLog::CountBelowZero(const QString& quantity)
{
    return QString::fromUtf8("Antall «%1» er mindre enn 0.").arg(shown(quantity));
}

QString ImportLog::CountTooLarge(const QString& quantity, const QString& description)
{
    return QString::fromUtf8("Antall «%1» kan ikke brukes: %2").arg(shown(quantity), description);
}

QString ImportLog::StorageUnknown(const QString& storage)
{
    return QStringLiteral("Lager ") + shown(storage) + QStringLiteral(" ble ikke funnet i registeret (ukjent lager).");
}

QString ImportLog::NotStockItem() { return QStringLiteral("Varen er ikke oppført som lagervare"); }

QString ImportLog::LocationUnknown(const QString& location)
{
    return QStringLiteral("Lokasjon ") + shown(location) + QStringLiteral(" ble ikke funnet i registeret.");
}

QString ImportLog::AlreadyCounted(const QString& item, const QString& storage, const QString& location, int otherRow)
{
    return QStringLiteral("Det eksisterer allerede en telling for varenr  %1, Lager: %2, Lokasjon: %3      på rad %4")
        .arg(shown(item), shown(storage), shown(location), QString::number(otherRow));
}

QString ImportLog::CannotCreatePosition(const QString& item, const QString& storage, const QString& location)
{
    return QStringLiteral("Kunne ikke opprette varelager-posisjon for Vare: %1, Lager: %2, Lokasjon: %3")
        .arg(shown(item), shown(storage), shown(location));
}

QString ImportLog::SheetFull(int maxLines)
{
    return QStringLiteral("Tellearket er fullt (%1 linjer); linjen ble ikke lest inn.").arg(maxLines);
}

QString ImportLog::Accepted() { return QStringLiteral("OK "); }

QStringList ImportLog::Summary(int received, int accepted, int rejected)
{
    return {QStringLiteral("Linjer som ble mottatt :\t") + QString::number(received),
            QStringLiteral("Linjer som ble godkjent:\t") + QString::number(accepted),
            QStringLiteral("Linjer som ble avvist   :\t") + QString::number(rejected)};
}

void ImportLog::Write(int rows)
{
    // Passed rows are not counted as received. For example, 13 rows with 2 empty and 3 rejected
    // give received 11, accepted 8, rejected 3.
    const int received = rows - m_passed;
    m_file.WriteLine(m_header);
    m_file.WriteLine(QString());
    m_file.WriteLine(QString());
    // Only rejected rows' entries reach the file, in row order, between the header with its two
    // blank lines and the summary.
    for (size_t row = 0; row < m_entries.size(); ++row)
        if (m_rejectedRows[row])
            m_file.WriteLine(m_entries[row]);
    m_file.WriteLine(QString());
    for (const QString& line : Summary(received, received - m_rejected, m_rejected))
        m_file.WriteLine(line);
    m_file.Closefile();
}

void ImportLog::Discard()
{
    m_file.Closefile();
    if (!m_path.isEmpty())
        QFile::remove(m_path);
    m_path.clear();
}

ImportOutcome ImportLog::Outcome(int rows) const
{
    ImportOutcome outcome;
    // This is the same arithmetic as Write, so the outcome and the written summary agree.
    outcome.received = rows - m_passed;
    outcome.rejected = m_rejected;
    outcome.rejectedEntries.reserve(m_rejected);
    for (size_t row = 0; row < m_entries.size(); ++row)
        if (m_rejectedRows[row])
            outcome.rejectedEntries << m_entries[row];
    outcome.logPath = m_path;
    return outcome;
}

QString ImportOutcome::Summary() const
{
    // For example, 20 received and 5 rejected gives "15 av 20 linjer lest inn, 5 avvist".
    return QStringLiteral("%1 av %2 linjer lest inn, %3 avvist").arg(accepted()).arg(received).arg(rejected);
}

void ImportLog::Show(Ui& ui, const QString& path)
{
    // Nothing shows a text file on some desktops: the rejected rows are
    // still seen, in the program's own window.
    if (docViewer(ui).Open(path, QStringLiteral("open")) != ShellOk)
        ui.showText(path, QStringLiteral("Importlogg"));
}

} // namespace component
