/*
 * Cuts statement text into tokens in one left-to-right pass, skipping whitespace and comments and
 * throwing Untranslatable on anything it cannot read. Every string and number literal is numbered
 * in order of appearance and copied into literals, whether or not tokens are kept. Alongside,
 * shape is built from the text with each literal replaced by a mark for its sort, so statements
 * that differ only in literal values get the same shape. The Lexed helpers reread a token's text
 * later: name unquotes identifiers, stringValue undoes doubled quotes, and isDecimal and
 * numberValue classify and convert numbers.
 */
#include "host/db/dialect/Lexer.h"

#include "host/db/dialect/Errors.h"

#include <algorithm>

namespace host::db::dialect {

namespace {

// '#' and '@' may start a word only so that lex can recognise variables and temporary tables and
// refuse them; '$' is accepted only after the first character.
bool isWordStart(QChar c) { return c.isLetter() || c == QLatin1Char('_') || c == QLatin1Char('#') || c == QLatin1Char('@'); }
bool isWordPart(QChar c) { return c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('#') || c == QLatin1Char('@') || c == QLatin1Char('$'); }
bool isDigit(QChar c) { return c.unicode() >= '0' && c.unicode() <= '9'; }

// Marks for the literals in a shape. Control characters cannot stand in a
// statement outside a literal or a comment, so the marks are unambiguous.
constexpr QChar ShapeString = QChar(0x01);
constexpr QChar ShapeNumber = QChar(0x02);
constexpr QChar ShapeDecimal = QChar(0x03);

} // namespace

// For a Quoted token the closing character follows from the opening one. Both ends are cut off and
// each doubled closing character becomes single: [a]]b] gives a]b and "x""y" gives x"y. A Word
// token comes back as written, case kept.
QString Lexed::name(const Token& token) const
{
    const QStringView raw = tokenText(token);
    if (token.kind != Token::Kind::Quoted)
        return raw.toString();
    const QChar close = raw.front() == QLatin1Char('[') ? QLatin1Char(']') : QLatin1Char('"');
    QString inner = raw.mid(1, raw.size() - 2).toString();
    inner.replace(QString(2, close), QString(close));
    return inner;
}

QString Lexed::stringValue(int literal) const
{
    QStringView raw = literalText(literal);
    // An N'...' literal starts with its prefix because the token's begin stays at the N; dropping
    // it here leaves the quotes at both ends.
    if (raw.front() != QLatin1Char('\''))
        raw = raw.mid(1); // N'...'
    const QStringView inner = raw.mid(1, raw.size() - 2);
    if (!inner.contains(QLatin1Char('\'')))
        return inner.toString();
    QString value;
    value.reserve(inner.size());
    // Each character is copied, and after a quote the next one is skipped. The lexer ends a
    // literal only at a single quote, so any quote inside comes paired: 'it''s' gives it's.
    for (qsizetype i = 0; i < inner.size(); ++i) {
        value += inner[i];
        if (inner[i] == QLatin1Char('\''))
            ++i; // the second of a doubled quote
    }
    return value;
}

bool Lexed::isDecimal(int literal) const
{
    const QStringView raw = literalText(literal);
    // Any character besides a digit, meaning a point or an exponent with its e and sign, makes the
    // literal decimal: 12 is whole, while 1.5, .5 and 1e3 are not.
    return !std::all_of(raw.begin(), raw.end(), [](QChar c) { return isDigit(c); });
}

QVariant Lexed::numberValue(int literal) const
{
    const QStringView raw = literalText(literal);
    bool ok = false;
    // toLongLong fails on a point or an exponent and on a whole number beyond qlonglong's range,
    // so 99999999999999999999 comes back as a double.
    const qlonglong whole = raw.toLongLong(&ok);
    if (ok)
        return QVariant(whole);
    return QVariant(raw.toDouble());
}

Lexed lex(const QString& statement, bool withTokens)
{
    Lexed out;
    out.text = statement;
    const QString& s = out.text;
    const qsizetype n = s.size();
    // The reservation assumes roughly one token per four characters, plus room for the End token.
    if (withTokens)
        out.tokens.reserve(size_t(n / 4 + 2));
    out.shape.reserve(n);
    qsizetype i = 0;
    qsizetype shapeFrom = 0;
    // Decides between the whole-number and the decimal shape mark, using the same digit-only test
    // as isDecimal.
    auto isWhole = [&](qsizetype begin, qsizetype end) {
        const QStringView number = QStringView(s).mid(begin, end - begin);
        return std::all_of(number.begin(), number.end(), [](QChar c) { return isDigit(c); });
    };
    // A String or Number token gets the index it will have in literals, and the token kept in
    // tokens carries the same index, so the parser can reach a literal from either list.
    auto push = [&](Token::Kind kind, qsizetype begin, qsizetype end) {
        Token token;
        token.kind = kind;
        token.begin = begin;
        token.length = end - begin;
        if (kind == Token::Kind::String || kind == Token::Kind::Number) {
            token.literal = int(out.literals.size());
            out.literals.push_back(token);
        }
        if (withTokens)
            out.tokens.push_back(token);
        // Text between literals, spaces and comments included, is copied verbatim. For example, a
        // = 12 and b = 'x' becomes a = ‹number mark› and b = ‹string mark›. Two statements that
        // differ only in spacing therefore get different shapes.
        if (kind == Token::Kind::String || kind == Token::Kind::Number) {
            // The shape is the text with each literal's value left out.
            out.shape += QStringView(s).mid(shapeFrom, begin - shapeFrom);
            out.shape += kind == Token::Kind::String ? ShapeString : isWhole(begin, end) ? ShapeNumber : ShapeDecimal;
            shapeFrom = end;
        }
    };
    while (i < n) {
        const QChar c = s[i];
        if (c.isSpace()) {
            ++i;
            continue;
        }
        const QChar next = i + 1 < n ? s[i + 1] : QChar();
        // A line comment runs up to the newline. The newline is then skipped as whitespace, and at
        // the end of the text the loop simply stops.
        if (c == QLatin1Char('-') && next == QLatin1Char('-')) {
            while (i < n && s[i] != QLatin1Char('\n'))
                ++i;
            continue;
        }
        if (c == QLatin1Char('/') && next == QLatin1Char('*')) {
            int depth = 0;
            do {
                if (i + 1 < n && s[i] == QLatin1Char('/') && s[i + 1] == QLatin1Char('*')) {
                    ++depth;
                    i += 2;
                } else if (i + 1 < n && s[i] == QLatin1Char('*') && s[i + 1] == QLatin1Char('/')) {
                    --depth;
                    i += 2;
                } else {
                    ++i;
                }
            } while (depth > 0 && i < n);
            if (depth > 0)
                throw Untranslatable(QStringLiteral("kommentaren er ikke avsluttet"));
            continue;
        }
        const qsizetype begin = i;
        // Only an N or n directly before the quote makes a national string. In N 'x', the N is a
        // word.
        const bool national = (c == QLatin1Char('N') || c == QLatin1Char('n')) && next == QLatin1Char('\'');
        if (c == QLatin1Char('\'') || national) {
            i += national ? 2 : 1;
            for (;;) {
                if (i >= n)
                    throw Untranslatable(QStringLiteral("teksten er ikke avsluttet"));
                if (s[i] == QLatin1Char('\'')) {
                    // A doubled quote stays inside the literal and the scan goes on; a single
                    // quote ends it.
                    if (i + 1 < n && s[i + 1] == QLatin1Char('\'')) {
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                ++i;
            }
            push(Token::Kind::String, begin, i);
            continue;
        }
        if (c == QLatin1Char('[') || c == QLatin1Char('"')) {
            const QChar close = c == QLatin1Char('[') ? QLatin1Char(']') : QLatin1Char('"');
            ++i;
            for (;;) {
                if (i >= n)
                    throw Untranslatable(QStringLiteral("navnet er ikke avsluttet"));
                if (s[i] == close) {
                    if (i + 1 < n && s[i + 1] == close) {
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                // Control characters are refused inside a quoted name. Outside literals and
                // comments they already fail as unexpected characters, since they are neither
                // space nor symbol.
                if (s[i].category() == QChar::Other_Control)
                    throw Untranslatable(QStringLiteral("ugyldig tegn i et navn"));
                ++i;
            }
            // A name of two characters is just [] or "" with nothing between.
            if (i - begin <= 2)
                throw Untranslatable(QStringLiteral("tomt navn"));
            push(Token::Kind::Quoted, begin, i);
            continue;
        }
        // A number may begin with a point when a digit follows, as in .5; a lone point is the
        // qualifier symbol.
        if (isDigit(c) || (c == QLatin1Char('.') && isDigit(next))) {
            while (i < n && isDigit(s[i]))
                ++i;
            if (i < n && s[i] == QLatin1Char('.')) {
                ++i;
                while (i < n && isDigit(s[i]))
                    ++i;
            }
            // An exponent is taken only when digits follow, with an optional sign. So 1e+5 is one
            // number, while 1e+x lexes as the number 1, the word e, + and x.
            if (i < n && (s[i] == QLatin1Char('e') || s[i] == QLatin1Char('E'))) {
                qsizetype j = i + 1;
                if (j < n && (s[j] == QLatin1Char('+') || s[j] == QLatin1Char('-')))
                    ++j;
                if (j < n && isDigit(s[j])) {
                    i = j;
                    while (i < n && isDigit(s[i]))
                        ++i;
                }
            }
            // As on the host's server, "1and" is the number 1 and the word and.
            push(Token::Kind::Number, begin, i);
            continue;
        }
        if (isWordStart(c)) {
            if (c == QLatin1Char('@') || c == QLatin1Char('#'))
                throw Untranslatable(QStringLiteral("variabler og midlertidige tabeller støttes ikke"));
            while (i < n && isWordPart(s[i]))
                ++i;
            push(Token::Kind::Word, begin, i);
            continue;
        }
        // Two-character operators are tried before single ones so that <= is not split into < and
        // =. A lone ! matches neither and throws.
        static const QString twoChar[] = {QStringLiteral("<>"), QStringLiteral("!="), QStringLiteral("<="),
                                          QStringLiteral(">="), QStringLiteral("!<"), QStringLiteral("!>")};
        bool matched = false;
        for (const QString& op : twoChar) {
            if (c == op[0] && next == op[1]) {
                i += 2;
                push(Token::Kind::Symbol, begin, i);
                matched = true;
                break;
            }
        }
        if (matched)
            continue;
        if (QStringLiteral("(),.;=<>+-*/%&|^~").contains(c)) {
            ++i;
            push(Token::Kind::Symbol, begin, i);
            continue;
        }
        throw Untranslatable(QStringLiteral("uventet tegn '%1'").arg(c));
    }
    out.shape += QStringView(s).mid(shapeFrom);
    // The End token sits at the end of the text with zero length. The parser's peek clamps every
    // lookahead to the last token, so it depends on End being there.
    Token end;
    end.kind = Token::Kind::End;
    end.begin = n;
    if (withTokens)
        out.tokens.push_back(end);
    return out;
}

} // namespace host::db::dialect
