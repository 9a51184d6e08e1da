/*
 * Reads the first worksheet of an old Excel file with libfreexl in a forked child and rebuilds it
 * in the parent's CellTable. readXls makes a pipe and forks. The child opens the file through
 * XlsHandle, walks every row and column in sendSheet, and writes the records described below
 * through a buffered Sender. The parent collects every byte with readAll and reaps the child. It
 * decodes the bytes with Receiver only when the child exited with status 0. Any abnormal exit, or
 * any short or unknown record, ends in damaged().
 */
#include "host/core/Error.h"
#include "host/filereader/CellNumber.h"
#include "host/filereader/CellTable.h"
#include "host/filereader/SpreadsheetReaders.h"
#include "host/filereader/XmlPart.h"

#include <QFile>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <freexl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

namespace host::filereader {

// libfreexl has no defence against a crafted file (fuzzing found one that
// makes it read past a buffer on its stack), so it reads in a child process
// of its own: whatever it does to a bad file stays there, and the child
// sends the cells back over a pipe. What it sends:
//   'R'                          a new row
//   'C' column(u16) length(u32) bytes   a cell's text, UTF-8
//   'E' kind(u8) code(i32)       a refusal (kind below), then the end
//   'D'                          the end of the sheet
namespace {
// These follow 'E' so the parent can pick a message; any kind other than Password or NoSheet is
// reported with libfreexl's code.
enum Refusal : unsigned char { CannotOpen = 1, Password = 2, NoSheet = 3 };

class XlsHandle {
public:
    // m_handle is declared first, so it is already null when m_rc's initialiser calls freexl_open
    // and fills it.
    explicit XlsHandle(const QString& path) : m_rc(freexl_open(QFile::encodeName(path).constData(), &m_handle)) {}
    ~XlsHandle()
    {
        // The handle is closed only when freexl_open set it.
        if (m_handle)
            freexl_close(m_handle);
    }
    XlsHandle(const XlsHandle&) = delete;
    XlsHandle& operator=(const XlsHandle&) = delete;
    int openResult() const { return m_rc; }
    const void* get() const { return m_handle; }

private:
    const void* m_handle = nullptr;
    int m_rc;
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
        // A null text pointer gives an empty string, and sendSheet leaves such cells out.
        return cell.value.text_value ? QString::fromUtf8(cell.value.text_value) : QString();
    default:
        return QString();
    }
}

// The child's side: buffered writes to the pipe.
class Sender {
public:
    explicit Sender(int fd) : m_fd(fd) {}
    ~Sender() { flush(); }
    // Fixed-size values are copied in the process's own byte layout, which the parent, forked from
    // the same image, reads back with memcpy. Only the QByteArray overload checks the 64 KiB
    // threshold; small records stay buffered until then or until the destructor flushes.
    template <typename T> void put(T value) { m_buffer.append(reinterpret_cast<const char*>(&value), sizeof value); }
    void put(const QByteArray& bytes)
    {
        m_buffer += bytes;
        if (m_buffer.size() > 64 * 1024)
            flush();
    }
    void flush()
    {
        const char* p = m_buffer.constData();
        qsizetype left = m_buffer.size();
        while (left > 0) {
            const ssize_t n = ::write(m_fd, p, size_t(left));
            if (n < 0 && errno == EINTR)
                continue;
            // A failed write, such as to a pipe whose reader is gone, ends the child with status
            // 3, which the parent reports as damaged.
            if (n <= 0)
                _exit(3);
            p += n;
            left -= n;
        }
        m_buffer.clear();
    }

private:
    int m_fd;
    QByteArray m_buffer;
};

void sendSheet(const QString& path, Sender& out)
{
    const XlsHandle xls(path);
    if (xls.openResult() != FREEXL_OK) {
        out.put('E');
        out.put(CannotOpen);
        out.put(qint32(xls.openResult()));
        return;
    }
    unsigned int password = 0;
    if (freexl_get_info(xls.get(), FREEXL_BIFF_PASSWORD, &password) == FREEXL_OK && password == FREEXL_BIFF_OBFUSCATED) {
        out.put('E');
        out.put(Password);
        out.put(qint32(0));
        return;
    }
    unsigned int rows = 0;
    unsigned short columns = 0;
    if (freexl_select_active_worksheet(xls.get(), 0) != FREEXL_OK
        || freexl_worksheet_dimensions(xls.get(), &rows, &columns) != FREEXL_OK) {
        out.put('E');
        out.put(NoSheet);
        out.put(qint32(0));
        return;
    }
    // An 'R' is sent for every row, even an empty one, so row numbers in the table match the
    // sheet; the parent later drops the trailing empty rows.
    for (unsigned int row = 0; row < rows; ++row) {
        out.put('R');
        for (unsigned short col = 0; col < columns; ++col) {
            FreeXL_CellValue cell;
            // Cells that libfreexl cannot read are left out, like empty ones, so their columns
            // stay empty in the table.
            if (freexl_get_cell_value(xls.get(), row, col, &cell) != FREEXL_OK)
                continue;
            const QByteArray text = cellText(cell).toUtf8();
            if (text.isEmpty())
                continue;
            out.put('C');
            // The column fits in 16 bits because libfreexl reports the column count as unsigned
            // short.
            out.put(quint16(col));
            out.put(quint32(text.size()));
            out.put(text);
        }
    }
    out.put('D');
}

// There is one message for every way the child's output can be unusable, since the parent cannot
// tell which one happened.
[[noreturn]] void damaged()
{
    throw Error(QStringLiteral("filen ser ut som et Excel 97-2003-regneark, men kan ikke leses (libfreexl stoppet under "
                               "lesingen; filen kan være skadet eller være et annet Office-dokument)."));
}

// The parent's side: the child's records into the table.
class Receiver {
public:
    explicit Receiver(const QByteArray& data) : m_data(data) {}

    void into(CellTable& table)
    {
        for (;;) {
            switch (take<char>()) {
            case 'R':
                addRow(table);
                break;
            case 'C': {
                const quint16 col = take<quint16>();
                const quint32 length = take<quint32>();
                // A cell before any row, or a length larger than the bytes left, means the stream
                // is broken.
                if (table.rowCount() == 0 || length > quint32(m_data.size() - m_at))
                    damaged();
                addTextCell(table, col, QString::fromUtf8(m_data.constData() + m_at, qsizetype(length)));
                m_at += length;
                break;
            }
            case 'E': {
                const auto kind = take<unsigned char>();
                const qint32 code = take<qint32>();
                // refuse never returns, so this case never reaches 'D'.
                refuse(kind, code);
            }
            case 'D':
                return;
            default:
                damaged();
            }
        }
    }

private:
    template <typename T> T take()
    {
        T value;
        if (m_at + qsizetype(sizeof value) > m_data.size())
            damaged(); // the child stopped before the end
        std::memcpy(&value, m_data.constData() + m_at, sizeof value);
        m_at += qsizetype(sizeof value);
        return value;
    }

    [[noreturn]] static void refuse(unsigned char kind, qint32 code)
    {
        if (kind == Password)
            throw Error(QStringLiteral("regnearket er passordbeskyttet."));
        if (kind == NoSheet)
            throw Error(QStringLiteral("regnearket har ikke noe ark som kan leses."));
        throw Error(QStringLiteral("filen ser ut som et Excel 97-2003-regneark, men kan ikke leses (feil %1 fra "
                                   "libfreexl; filen kan være skadet eller være et annet Office-dokument).")
                        .arg(code));
    }

    // This is only a reference, so the array passed in must outlive the Receiver, as data does in
    // readXls.
    const QByteArray& m_data;
    qsizetype m_at = 0;
};

// Everything the child sends; stops (and the child is stopped) when it has
// sent nothing for a minute: a child stuck in the library must not hang the
// reader.
QByteArray readAll(int fd, pid_t child)
{
    QByteArray data;
    char chunk[64 * 1024];
    for (;;) {
        pollfd ready{fd, POLLIN, 0};
        // Each wait lasts at most 60000 ms and restarts after every chunk, so a slow child that
        // keeps sending is not cut off.
        const int polled = ::poll(&ready, 1, 60000);
        if (polled < 0 && errno == EINTR)
            continue;
        if (polled == 0) {
            ::kill(child, SIGKILL);
            return data;
        }
        const ssize_t n = ::read(fd, chunk, sizeof chunk);
        if (n < 0 && errno == EINTR)
            continue;
        // Zero means end of file: the child has exited or closed its end of the pipe.
        if (n <= 0)
            return data;
        data.append(chunk, qsizetype(n));
    }
}
} // namespace

void readXls(const QString& path, CellTable& table)
{
    table.clear();
    int pipeEnds[2];
    if (::pipe2(pipeEnds, O_CLOEXEC) != 0)
        throw Error(QStringLiteral("regnearket kan ikke leses (%1).").arg(QString::fromLocal8Bit(std::strerror(errno))));
    const pid_t child = ::fork();
    if (child < 0) {
        ::close(pipeEnds[0]);
        ::close(pipeEnds[1]);
        throw Error(QStringLiteral("regnearket kan ikke leses (%1).").arg(QString::fromLocal8Bit(std::strerror(errno))));
    }
    if (child == 0) {
        ::close(pipeEnds[0]);
        try {
            Sender out(pipeEnds[1]);
            sendSheet(path, out);
        } catch (...) {
            // Any exception in the child, such as a failed allocation, ends it with status 4.
            // Sender's destructor has already flushed during unwinding.
            _exit(4);
        }
        // _exit, not exit, so the child runs none of the parent's static destructors or atexit
        // handlers.
        _exit(0);
    }
    ::close(pipeEnds[1]);
    const QByteArray data = readAll(pipeEnds[0], child);
    ::close(pipeEnds[0]);
    int status = 0;
    // waitpid is retried after signals so the child is always reaped.
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    // Any non-zero exit, or death by a signal such as a crash inside libfreexl, is reported as
    // damaged before the data is looked at.
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        damaged();
    Receiver(data).into(table);
    table.dropTrailingEmptyRows();
}

} // namespace host::filereader
