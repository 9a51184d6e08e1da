/*
 * Turns a text file's raw bytes into UTF-8 for the CSV reader. textAsUtf8 looks at byte-order
 * marks first: UTF-16 is decoded and re-encoded, and a UTF-8 mark is stripped. What remains is
 * sampled by looksBinary, kept as it is when isValidUtf8 accepts it, and otherwise converted byte
 * by byte as Windows-1252.
 */
#include "host/filereader/TextDecoding.h"

#include "host/core/Error.h"

#include <QStringDecoder>
#include <algorithm>
#include <cstring>

namespace host::filereader {

namespace {
// The codes 0x80-0x9F where Windows-1252 differs from Latin-1 (0: unused).
constexpr char16_t Cp1252High[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

// The start of a file is enough to tell text from binary data: text has no
// NUL bytes and few control characters besides tab and line ends. A few
// stray ones in a short file are bad values of its rows, refused there.
bool looksBinary(const char* data, qsizetype size)
{
    // Both conditions must hold. For example, 20 controls in a 1000-byte file (2%) count as
    // binary, but 20 in a 64 KiB sample do not.
    constexpr qsizetype StrayControls = 16;
    const qsizetype sample = std::min<qsizetype>(size, 64 * 1024);
    qsizetype controls = 0;
    for (qsizetype i = 0; i < sample; ++i) {
        const auto c = static_cast<unsigned char>(data[i]);
        if (c == 0)
            return true;
        // Form feed is treated like ordinary whitespace here, while DEL counts as a control.
        if ((c < 0x20 && c != '\t' && c != '\n' && c != '\r' && c != '\f') || c == 0x7F)
            ++controls;
    }
    return controls > StrayControls && controls * 100 > sample;
}

QByteArray fromUtf16(const QByteArray& bytes, QStringConverter::Encoding encoding)
{
    QStringDecoder decoder(encoding, QStringDecoder::Flag::Stateless);
    // sliced(2) drops the two-byte mark before decoding.
    const QString text = decoder.decode(QByteArrayView(bytes).sliced(2));
    // looksBinary is not run on UTF-16 input, so a NUL in the decoded text is what marks binary
    // data here.
    if (text.contains(QChar(0)))
        throw Error(QStringLiteral("filen inneholder binære data og er ikke en tekstfil."));
    return text.toUtf8();
}
} // namespace

bool isValidUtf8(const QByteArray& bytes)
{
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.constData());
    const auto* end = p + bytes.size();
    while (p < end) {
        // Runs of ASCII, the bulk of a count file, eight bytes at a time.
        while (end - p >= 8) {
            quint64 chunk;
            memcpy(&chunk, p, 8);
            // Any byte with its top bit set stops the fast path, and the byte-wise check below
            // takes over at that position.
            if (chunk & 0x8080808080808080ULL)
                break;
            p += 8;
        }
        if (p >= end)
            break;
        const unsigned char c = *p;
        int more;
        unsigned min;
        unsigned code;
        if (c < 0x80) {
            ++p;
            continue;
        } else if ((c & 0xE0) == 0xC0) {
            more = 1, min = 0x80, code = c & 0x1F;
        } else if ((c & 0xF0) == 0xE0) {
            more = 2, min = 0x800, code = c & 0x0F;
        } else if ((c & 0xF8) == 0xF0) {
            more = 3, min = 0x10000, code = c & 0x07;
        } else {
            return false;
        }
        // More bytes than remain after the lead byte means the sequence is cut off at the end of
        // the data, which counts as invalid.
        if (end - p <= more)
            return false;
        for (int i = 1; i <= more; ++i) {
            if ((p[i] & 0xC0) != 0x80)
                return false;
            code = (code << 6) | (p[i] & 0x3F);
        }
        // This rejects overlong forms, code points past U+10FFFF and surrogate halves. For
        // example, C0 80 gives code 0, which is below min 0x80, so it is rejected.
        if (code < min || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
            return false;
        p += more + 1;
    }
    return true;
}

QByteArray windows1252ToUtf8(const QByteArray& bytes)
{
    QByteArray out;
    // An eighth extra is reserved because most count-file bytes are ASCII; the array grows further
    // if more non-ASCII bytes follow.
    out.reserve(bytes.size() + bytes.size() / 8);
    for (const char byte : bytes) {
        const auto c = static_cast<unsigned char>(byte);
        char16_t code = c;
        // Only 0x80-0x9F differ from Latin-1, and their unused slots become U+FFFD. Bytes
        // 0xA0-0xFF keep their value: for example, 0xE6 becomes U+00E6, written as C3 A6.
        if (c >= 0x80 && c < 0xA0)
            code = Cp1252High[c - 0x80] ? Cp1252High[c - 0x80] : char16_t(0xFFFD);
        if (code < 0x80) {
            out.append(char(code));
        } else if (code < 0x800) {
            out.append(char(0xC0 | (code >> 6)));
            out.append(char(0x80 | (code & 0x3F)));
        } else {
            out.append(char(0xE0 | (code >> 12)));
            out.append(char(0x80 | ((code >> 6) & 0x3F)));
            out.append(char(0x80 | (code & 0x3F)));
        }
    }
    return out;
}

QByteArray textAsUtf8(QByteArray bytes)
{
    if (bytes.startsWith("\xFF\xFE"))
        return fromUtf16(bytes, QStringConverter::Utf16LE);
    if (bytes.startsWith("\xFE\xFF"))
        return fromUtf16(bytes, QStringConverter::Utf16BE);
    if (bytes.startsWith("\xEF\xBB\xBF"))
        bytes.remove(0, 3);
    // The binary check runs after any UTF-8 mark has been removed.
    if (looksBinary(bytes.constData(), bytes.size()))
        throw Error(QStringLiteral("filen inneholder binære data og er ikke en tekstfil."));
    if (isValidUtf8(bytes))
        return bytes;
    return windows1252ToUtf8(bytes);
}

} // namespace host::filereader
