/*
 * Splits a PostgreSQL target into the part libpq reads, the company schema, and a display form
 * with the password masked. A URI is split at '?' and '&' into query items. A keyword string goes
 * through keywordSettings, which records where each setting starts and ends, so masking and
 * removal can edit the original text in place. Both edits walk the settings or items from the last
 * to the first, so the offsets of earlier ones stay valid.
 */
#include "host/db/PostgresAddress.h"

#include "host/db/Database.h"

#include <QUrl>
#include <vector>

namespace host::db {

namespace {

const QString Mask = QStringLiteral("********");

bool isUri(const QString& target)
{
    return target.startsWith(QLatin1String("postgresql://")) || target.startsWith(QLatin1String("postgres://"));
}

// One keyword = value of a libpq keyword string, with where it stands.
struct Setting {
    QString key;
    QString value;
    qsizetype start = 0;      // of the keyword
    qsizetype valueStart = 0; // of the value as written (quotes included)
    qsizetype end = 0;        // past the value
};

// Reads "key = value key='quoted \' value'" as libpq does.
std::vector<Setting> keywordSettings(const QString& s)
{
    std::vector<Setting> settings;
    qsizetype i = 0;
    const qsizetype n = s.size();
    auto skipSpace = [&] {
        while (i < n && s[i].isSpace())
            ++i;
    };
    for (;;) {
        skipSpace();
        if (i >= n)
            return settings;
        Setting setting;
        setting.start = i;
        // The keyword ends at '=' or at whitespace, so "host = x" and "host=x" read alike. A
        // string that begins with '=' gives an empty keyword.
        while (i < n && s[i] != QLatin1Char('=') && !s[i].isSpace())
            setting.key += s[i++];
        skipSpace();
        // A keyword without '=' after it makes the whole string unreadable.
        if (i >= n || s[i] != QLatin1Char('='))
            throw DbError("Tilkoblingen til firmadatabasen kan ikke leses: et navn står uten = og verdi");
        ++i;
        skipSpace();
        setting.valueStart = i;
        if (i < n && s[i] == QLatin1Char('\'')) {
            ++i;
            for (;;) {
                if (i >= n)
                    throw DbError("Tilkoblingen til firmadatabasen kan ikke leses: en verdi mangler avsluttende '");
                // Inside quotes a backslash takes the next character as it is, so 'a\'b' reads
                // a'b. A backslash in the last position is kept, and the missing closing quote
                // then throws.
                if (s[i] == QLatin1Char('\\') && i + 1 < n) {
                    setting.value += s[i + 1];
                    i += 2;
                } else if (s[i] == QLatin1Char('\'')) {
                    ++i;
                    break;
                } else {
                    setting.value += s[i++];
                }
            }
        } else {
            while (i < n && !s[i].isSpace()) {
                if (s[i] == QLatin1Char('\\') && i + 1 < n)
                    ++i;
                setting.value += s[i++];
            }
        }
        // end lies past any closing quote, so a replacement from valueStart to end covers the
        // quotes too.
        setting.end = i;
        settings.push_back(setting);
    }
}

// The URI's parts: up to the query, and the query's key=value items as written.
struct UriParts {
    QString head;
    QStringList query;
};

UriParts uriParts(const QString& target)
{
    UriParts parts;
    const qsizetype q = target.indexOf(QLatin1Char('?'));
    // Empty items are dropped, so joinUri rebuilds "a&&b" as "a&b".
    parts.head = q < 0 ? target : target.left(q);
    if (q >= 0)
        parts.query = target.mid(q + 1).split(QLatin1Char('&'), Qt::SkipEmptyParts);
    return parts;
}

QString queryKey(const QString& item) { return item.section(QLatin1Char('='), 0, 0); }

QString queryValue(const QString& item)
{
    // The value is everything after the first '=', with further '=' signs kept, and it is
    // percent-decoded. The key is compared as written.
    return QUrl::fromPercentEncoding(item.section(QLatin1Char('='), 1).toUtf8());
}

QString joinUri(const UriParts& parts)
{
    return parts.query.isEmpty() ? parts.head : parts.head + QLatin1Char('?') + parts.query.join(QLatin1Char('&'));
}

} // namespace

QString maskPassword(const QString& target)
{
    if (isUri(target)) {
        UriParts parts = uriParts(target);
        // user:password@ in the authority, before the path.
        const qsizetype authority = parts.head.indexOf(QLatin1String("://")) + 3;
        qsizetype slash = parts.head.indexOf(QLatin1Char('/'), authority);
        if (slash < 0)
            slash = parts.head.size();
        const qsizetype at = parts.head.lastIndexOf(QLatin1Char('@'), slash - 1);
        if (at >= authority) {
            const qsizetype colon = parts.head.indexOf(QLatin1Char(':'), authority);
            if (colon >= 0 && colon < at)
                parts.head.replace(colon + 1, at - colon - 1, Mask);
        }
        for (QString& item : parts.query) {
            if (queryKey(item) == QLatin1String("password"))
                item = QStringLiteral("password=") + Mask;
        }
        return joinUri(parts);
    }
    QString masked = target;
    std::vector<Setting> settings;
    try {
        settings = keywordSettings(target);
    } catch (const DbError&) {
        // Unreadable: show nothing after a password keyword.
        const qsizetype at = target.indexOf(QLatin1String("password"));
        return at < 0 ? target : target.left(at) + QStringLiteral("password=") + Mask;
    }
    // Walking backwards keeps the valueStart and end offsets of earlier settings valid after each
    // replacement.
    for (auto it = settings.rbegin(); it != settings.rend(); ++it) {
        if (it->key == QLatin1String("password"))
            masked.replace(it->valueStart, it->end - it->valueStart, Mask);
    }
    return masked;
}

PostgresAddress parsePostgresAddress(const QString& target)
{
    PostgresAddress address;
    address.display = maskPassword(target);
    if (isUri(target)) {
        UriParts parts = uriParts(target);
        // Every schema item is removed so libpq never sees it. Walking from the end, the last one
        // written is the value kept.
        for (qsizetype i = parts.query.size() - 1; i >= 0; --i) {
            if (queryKey(parts.query[i]) == QLatin1String("schema")) {
                if (address.schema.isEmpty())
                    address.schema = queryValue(parts.query[i]);
                parts.query.removeAt(i);
            }
        }
        address.libpq = joinUri(parts);
        return address;
    }
    address.libpq = target;
    // Unlike maskPassword, this throws DbError for an unreadable string; display has already been
    // built by then.
    const std::vector<Setting> settings = keywordSettings(target);
    for (auto it = settings.rbegin(); it != settings.rend(); ++it) {
        if (it->key == QLatin1String("schema")) {
            if (address.schema.isEmpty())
                address.schema = it->value;
            // Removal runs from the keyword to the end of its value. The spaces around it stay in
            // the string.
            address.libpq.remove(it->start, it->end - it->start);
        }
    }
    return address;
}

} // namespace host::db
