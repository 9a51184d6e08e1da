#pragma once
#include <QStringView>

namespace host::db {

// Text comparison as the host's server does it by default: case-insensitive,
// accents significant, trailing blanks ignored, and the Norwegian letters
// æ (ä), ø (ö), å sorted after z. Arguments are UTF-8. Returns <0, 0 or >0.
int compareHostText(const char* a, int aLength, const char* b, int bLength);

// The server's LIKE: % any text, _ one character, [abc] [a-f] [^abc] one of
// (or none of) a set, the escape character (if not null) takes the next
// character literally. Case-insensitive like compareHostText.
bool likeMatches(QStringView text, QStringView pattern, QChar escape = QChar());

} // namespace host::db
