#include "component/import/ImportLog.h"

#include <QFile>
#include <QLocale>

namespace component {

const QString ImportLog::CountFileHeader = QStringLiteral("LAGERTELLING LOGG ");
const QString ImportLog::TerminalHeader = QStringLiteral("LAGERTELLING HANDTERMINAL-LOGG ");

namespace {
const QString Indent = QStringLiteral("\r\n\t\t");
const QString RejectedMark = QStringLiteral("1");
constexpr int EntryCol = 1;
constexpr int MarkCol = 2;
} // namespace

bool ImportLog::Open(const QString& header, const QDateTime& now)
{
    m_path = cFile::GetTempFile(QStringLiteral("Qel_"), QStringLiteral("txt"));
    if (m_path.isEmpty() || !m_file.Openfile(m_path, true, false)) {
        m_path.clear();
        return false;
    }
    m_header = header + QLocale().toString(now, QLocale::ShortFormat);
    return true;
}

void ImportLog::BeginFound(int row, const QString& item, const QString& itemName, const QString& quantity)
{
    m_table.SetTextArray(EntryCol, row,
                         QStringLiteral("Linje nr.%1: varenr: %2, Varenavn: %3, Antall: %4")
                             .arg(QString::number(row), item, itemName, quantity));
}

void ImportLog::BeginNotFound(int row, const QString& item, const QString& quantity)
{
    m_table.SetTextArray(EntryCol, row,
                         QStringLiteral("Linje nr.%1: varenr: %2, Varenavn: , Antall: %3").arg(QString::number(row), item, quantity));
}

void ImportLog::Add(int row, const QString& message)
{
    m_table.SetTextArray(EntryCol, row, m_table.TextArray(EntryCol, row) + Indent + message);
}

void ImportLog::Reject(int row)
{
    if (IsRejected(row))
        return;
    m_table.SetTextArray(MarkCol, row, RejectedMark);
    ++m_rejected;
}

bool ImportLog::IsRejected(int row) const { return m_table.TextArray(MarkCol, row) == RejectedMark; }

QString ImportLog::Entry(int row) const { return m_table.TextArray(EntryCol, row); }

QString ImportLog::ItemUnknown(const QString& item) { return item + QStringLiteral(" ble ikke funnet i vareregisteret/ean."); }

QString ImportLog::NotStockItem() { return QStringLiteral("Varen er ikke oppført som lagervare"); }

QString ImportLog::LocationUnknown(const QString& location)
{
    return QStringLiteral("Lokasjon ") + location + QStringLiteral(" ble ikke funnet i registeret.");
}

QString ImportLog::AlreadyCounted(const QString& item, const QString& storage, const QString& location, int otherRow)
{
    return QStringLiteral("Det eksisterer allerede en telling for varenr  %1, Lager: %2, Lokasjon: %3      på rad %4")
        .arg(item, storage, location, QString::number(otherRow));
}

QString ImportLog::CannotCreatePosition(const QString& item, const QString& storage, const QString& location)
{
    return QStringLiteral("Kunne ikke opprette varelager-posisjon for Vare: %1, Lager: %2, Lokasjon: %3")
        .arg(item, storage, location);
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

void ImportLog::Write(int received, int accepted)
{
    m_file.WriteLine(m_header);
    m_file.WriteLine(QString());
    m_file.WriteLine(QString());
    for (int row = 1; row <= m_table.RowCount(); ++row)
        if (IsRejected(row))
            m_file.WriteLine(Entry(row));
    m_file.WriteLine(QString());
    for (const QString& line : Summary(received, accepted, m_rejected))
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

ImportOutcome ImportLog::Outcome(int received) const
{
    ImportOutcome outcome;
    outcome.received = received;
    outcome.rejected = m_rejected;
    for (int row = 1; row <= m_table.RowCount(); ++row)
        if (IsRejected(row))
            outcome.rejectedEntries << Entry(row);
    outcome.logPath = m_path;
    return outcome;
}

} // namespace component
