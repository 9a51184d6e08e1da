/*
 * Implements the host server's text ordering and LIKE matching. compareHostText trims trailing
 * blanks from two UTF-8 byte ranges, decodes them one code point at a time and compares
 * per-code-point weights. The first differing weight decides, and a shorter prefix sorts first.
 * likeMatches walks a UTF-16 pattern recursively, case-folding both sides. matchSet handles
 * bracket sets, and backtracking happens only at %.
 */
#include "host/db/TextCompare.h"

#include <QChar>
#include <QString>

namespace host::db {

namespace {

// Decodes one code point of UTF-8 at i; a malformed byte stands for itself.
char32_t nextCodePoint(const unsigned char* s, int length, int& i)
{
    const unsigned char lead = s[i++];
    if (lead < 0x80)
        return lead;
    // The lead byte gives the continuation count: 0xC0..0xDF one, 0xE0..0xEF two, 0xF0 and above
    // three. A stray continuation byte (0x80..0xBF) gets zero and is returned on its own.
    int extra = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC0 ? 1 : 0;
    if (extra == 0 || i + extra > length)
        return lead;
    // Keeps only the payload bits of the lead; the mask narrows by one bit per extra byte: 0x1F,
    // 0x0F and 0x07 for one, two and three.
    char32_t c = lead & (0x3F >> extra);
    for (int k = 0; k < extra; ++k) {
        const unsigned char next = s[i + k];
        // On a bad continuation byte, i has moved only past the lead, so the bytes that follow are
        // decoded again one by one.
        if ((next & 0xC0) != 0x80)
            return lead;
        c = (c << 6) | (next & 0x3F);
    }
    i += extra;
    return c;
}

// Sort weight of a code point: its case fold, spread by 8 so that the
// Norwegian letters fit in just after z.
uint32_t weight(char32_t c)
{
    if (c < 0x80)
        return uint32_t((c >= 'A' && c <= 'Z') ? c + 32 : c) * 8;
    c = QChar::toCaseFolded(c);
    constexpr uint32_t afterZ = uint32_t('z') * 8;
    // Upper-case forms fold first, so Æ and æ weigh the same. The pairs æ/ä and ø/ö sit side by
    // side but keep their own weights, so ä still differs from æ.
    switch (c) {
    case 0xE6: return afterZ + 1; // æ
    case 0xE4: return afterZ + 2; // ä
    case 0xF8: return afterZ + 3; // ø
    case 0xF6: return afterZ + 4; // ö
    case 0xE5: return afterZ + 5; // å
    default: return uint32_t(c) * 8;
    }
}

// Length without trailing spaces, so "abc  " compares equal to "ABC"; an all-blank text becomes
// length 0 and equals the empty text.
int trimmedLength(const char* s, int length)
{
    while (length > 0 && s[length - 1] == ' ')
        --length;
    return length;
}

// Folds a single UTF-16 unit; likeFrom compares both text and pattern characters in this form.
char32_t folded(QChar c) { return QChar::toCaseFolded(char32_t(c.unicode())); }

// [set] at pattern[p] (p just past '['); sets p past ']'. Returns false when
// the set is not closed, then '[' is an ordinary character.
bool matchSet(QStringView pattern, qsizetype& p, char32_t c, bool& matched)
{
    qsizetype i = p;
    bool negate = false;
    if (i < pattern.size() && pattern[i] == QLatin1Char('^')) {
        negate = true;
        ++i;
    }
    bool found = false;
    bool first = true;
    // The first character after '[' (or '[^') is always a member, even when it is ']', so "[]a]"
    // holds ']' and 'a'.
    while (i < pattern.size() && (first || pattern[i] != QLatin1Char(']'))) {
        first = false;
        const char32_t low = folded(pattern[i]);
        // A '-' followed by ']' is not a range: in "[a-]" both 'a' and '-' are members. Range
        // bounds are folded, so "[A-F]" matches 'c'.
        if (i + 2 < pattern.size() && pattern[i + 1] == QLatin1Char('-') && pattern[i + 2] != QLatin1Char(']')) {
            const char32_t high = folded(pattern[i + 2]);
            found = found || (c >= low && c <= high);
            i += 3;
        } else {
            found = found || c == low;
            ++i;
        }
    }
    // The pattern ran out without a ']'; p is left unchanged for the caller.
    if (i >= pattern.size())
        return false;
    p = i + 1;
    // found != negate flips the result for '^': with "[^ab]", 'c' gives found false and matched
    // true.
    matched = found != negate;
    return true;
}

bool likeFrom(QStringView text, qsizetype t, QStringView pattern, qsizetype p, QChar escape)
{
    while (p < pattern.size()) {
        const QChar pc = pattern[p];
        // A run of % acts as one wildcard, and a trailing one matches whatever text is left,
        // including none.
        if (pc == QLatin1Char('%')) {
            while (p < pattern.size() && pattern[p] == QLatin1Char('%'))
                ++p;
            if (p == pattern.size())
                return true;
            // Tries every split point up to and including the end of the text. For "a%b" against
            // "axxb", the rest of the pattern is retried from each index after 'a'.
            for (qsizetype from = t; from <= text.size(); ++from) {
                if (likeFrom(text, from, pattern, p, escape))
                    return true;
            }
            return false;
        }
        // Every other pattern item consumes exactly one text character, so running out of text
        // fails here.
        if (t >= text.size())
            return false;
        const char32_t tc = folded(text[t]);
        // An escape as the pattern's last character falls through and is matched as an ordinary
        // character.
        if (!escape.isNull() && pc == escape && p + 1 < pattern.size()) {
            if (folded(pattern[p + 1]) != tc)
                return false;
            p += 2;
        } else if (pc == QLatin1Char('_')) {
            ++p;
        } else if (pc == QLatin1Char('[')) {
            qsizetype next = p + 1;
            bool matched = false;
            if (matchSet(pattern, next, tc, matched)) {
                if (!matched)
                    return false;
                p = next;
            } else {
                if (tc != '[')
                    return false;
                ++p;
            }
        } else {
            if (folded(pc) != tc)
                return false;
            ++p;
        }
        ++t;
    }
    // Success needs text and pattern to end together.
    return t == text.size();
}

} // namespace

int compareHostText(const char* a, int aLength, const char* b, int bLength)
{
    aLength = trimmedLength(a, aLength);
    bLength = trimmedLength(b, bLength);
    const auto* sa = reinterpret_cast<const unsigned char*>(a);
    const auto* sb = reinterpret_cast<const unsigned char*>(b);
    int i = 0;
    int j = 0;
    // The loop stops at the shorter text, and the checks below make the longer one sort after, so
    // "ab" < "abc".
    while (i < aLength && j < bLength) {
        const uint32_t wa = weight(nextCodePoint(sa, aLength, i));
        const uint32_t wb = weight(nextCodePoint(sb, bLength, j));
        if (wa != wb)
            return wa < wb ? -1 : 1;
    }
    if (i < aLength)
        return 1;
    if (j < bLength)
        return -1;
    return 0;
}

bool likeMatches(QStringView text, QStringView pattern, QChar escape)
{
    return likeFrom(text, 0, pattern, 0, escape);
}

} // namespace host::db
