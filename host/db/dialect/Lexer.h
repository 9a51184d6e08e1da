#pragma once
#include <QString>
#include <QVariant>
#include <vector>

namespace host::db::dialect {

struct Token {
    enum class Kind : unsigned char {
        Word,       // identifier or keyword
        Quoted,     // [bracketed] or "quoted" identifier; text without the quotes
        String,     // 'text' or N'text'; a literal
        Number,     // 12, 1.5, .5, 1e3; a literal
        Symbol,     // operators and punctuation: ( ) , . ; = <> != <= >= !< !> < > + - * / % & | ^ ~
        End,
    };
    Kind kind = Kind::End;
    qsizetype begin = 0;  // in the statement text
    qsizetype length = 0; // whole token, quotes included
    int literal = -1;     // literal index for String and Number

    bool isLiteral() const { return kind == Kind::String || kind == Kind::Number; }
};

// A statement cut into tokens. Literals are numbered in order; the shape is
// the text with every literal's value left out, so statements built from
// one template differ only in their literals and share it.
struct Lexed {
    QString text;
    std::vector<Token> tokens;   // ends with an End token; only when asked for
    std::vector<Token> literals; // every literal token, in order
    QString shape;

    QStringView tokenText(const Token& token) const { return QStringView(text).mid(token.begin, token.length); }
    // Identifier text (brackets and doubled quotes removed), or the word.
    QString name(const Token& token) const;
    // The literal as written (for comparing inlined literals).
    QStringView literalText(int literal) const { return tokenText(literals[size_t(literal)]); }
    // The string literal's text, quotes removed and doubled quotes undone.
    QString stringValue(int literal) const;
    // A number written with a decimal point or an exponent.
    bool isDecimal(int literal) const;
    // The number literal: qlonglong when whole and in range, else double.
    QVariant numberValue(int literal) const;
};

// Throws Untranslatable on an unterminated string, comment or identifier
// and on characters outside the dialect. Without withTokens only the shape
// and the literals are kept: all a statement of a known shape needs.
Lexed lex(const QString& statement, bool withTokens = true);

} // namespace host::db::dialect
