/*
 * Supplies the two backend-specific writers of the SQL pieces the emitter asks for, one for SQLite
 * and one for PostgreSQL, chosen by makeTarget. Each method takes argument texts that are already
 * written and returns a new fragment; neither target keeps any state. Small helpers quote
 * identifiers, write calls, check date units and translate the host functions that both backends
 * write alike. A function or date unit outside the supported set throws Untranslatable instead of
 * giving SQL.
 */
#include "host/db/dialect/Target.h"

#include "host/db/dialect/Errors.h"

namespace host::db::dialect {

namespace {

// Doubles every embedded quote before wrapping, so a"b becomes "a""b".
QString quoted(const QString& name)
{
    QString inner = name;
    inner.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + inner + QLatin1Char('"');
}

// Arguments are joined with ", ", so call("coalesce", {"x", "0"}) gives coalesce(x, 0).
QString call(const QString& name, const QStringList& args)
{
    return name + QLatin1Char('(') + args.join(QLatin1String(", ")) + QLatin1Char(')');
}

// Only day, dd and d pass, and all give "day"; any other unit throws, so dateadd and datediff
// translate day counts only. Callers use this only for the check and ignore the result.
QString dateUnit(const QString& unit)
{
    if (unit == QLatin1String("day") || unit == QLatin1String("dd") || unit == QLatin1String("d"))
        return QStringLiteral("day");
    throw Untranslatable(QStringLiteral("bare dager støttes som enhet, ikke %1").arg(unit));
}

// Functions both targets write alike.
std::optional<QString> commonFunction(const QString& f, const QStringList& a)
{
    // The host's isnull takes the same arguments as coalesce, so both names map to it.
    if (f == QLatin1String("isnull") || f == QLatin1String("coalesce"))
        return call(QStringLiteral("coalesce"), a);
    if (f == QLatin1String("nullif") || f == QLatin1String("upper") || f == QLatin1String("lower") ||
        f == QLatin1String("abs") || f == QLatin1String("round") || f == QLatin1String("ltrim") ||
        f == QLatin1String("rtrim") || f == QLatin1String("trim"))
        return call(f, a);
    // Trailing spaces are cut before measuring, so len on 'ab  ' gives 2; this expects at least
    // one argument.
    if (f == QLatin1String("len"))
        return QStringLiteral("length(rtrim(%1))").arg(a[0]);
    if (f == QLatin1String("datalength"))
        return call(QStringLiteral("length"), a);
    if (f == QLatin1String("substring"))
        return call(QStringLiteral("substr"), a);
    // left(x, n) becomes substr(x, 1, n): the first n characters.
    if (f == QLatin1String("left"))
        return QStringLiteral("substr(%1, 1, %2)").arg(a[0], a[1]);
    // No match lets the calling target try its own functions.
    return std::nullopt;
}

class SqliteTarget : public Target {
public:
    // Names are always quoted with their case kept.
    QString identifier(const QString& name) const override { return quoted(name); }
    // Written as ?N, so each slot binds by its number; the kind and the bare flag make no
    // difference here.
    QString parameter(int number, SlotKind, bool) const override { return QLatin1Char('?') + QString::number(number); }
    // Arithmetic on Julian day numbers, turned back into a datetime; days is parenthesised so an
    // expression such as a - b keeps its sign, e.g. days 3 gives datetime(julianday(m) + (3)).
    QString addDays(const QString& moment, const QString& days, bool subtract) const override
    {
        return QStringLiteral("datetime(julianday(%1) %2 (%3))")
            .arg(moment, subtract ? QStringLiteral("-") : QStringLiteral("+"), days);
    }
    QString cast(const QString& v, CastFamily family, const QStringList& typeArgs) const override
    {
        switch (family) {
        case CastFamily::DateTime: return QStringLiteral("datetime(%1)").arg(v);
        // date() drops the time and datetime() gives the midnight timestamp back.
        case CastFamily::Date: return QStringLiteral("datetime(date(%1))").arg(v);
        case CastFamily::Integer: return QStringLiteral("cast(%1 as integer)").arg(v);
        case CastFamily::Decimal:
            // With precision and scale only the scale is used, as the places to round to:
            // decimal(10, 2) gives round(cast(v as real), 2).
            if (typeArgs.size() == 2)
                return QStringLiteral("round(cast(%1 as real), %2)").arg(v, typeArgs[1]);
            return QStringLiteral("cast(%1 as real)").arg(v);
        case CastFamily::Text:
            if (!typeArgs.isEmpty())
                return QStringLiteral("substr(cast(%1 as text), 1, %2)").arg(v, typeArgs[0]);
            return QStringLiteral("cast(%1 as text)").arg(v);
        }
        return v;
    }
    QString function(const QString& f, const QStringList& a) const override
    {
        // Shared functions are tried before the ones specific to SQLite.
        if (auto common = commonFunction(f, a))
            return *common;
        if (f == QLatin1String("right"))
            return QStringLiteral("(case when %2 > 0 then substr(%1, -(%2)) else '' end)").arg(a[0], a[1]);
        if (f == QLatin1String("year") || f == QLatin1String("month") || f == QLatin1String("day")) {
            const char* part = f == QLatin1String("year") ? "%Y" : f == QLatin1String("month") ? "%m" : "%d";
            // strftime returns text such as '03', and the cast turns it into 3.
            return QStringLiteral("cast(strftime('%1', %2) as integer)").arg(QLatin1String(part), a[0]);
        }
        if (f == QLatin1String("dateadd")) {
            dateUnit(a[0]);
            // dateadd(unit, count, date): the date is a[2] and the count a[1].
            return addDays(a[2], a[1], false);
        }
        if (f == QLatin1String("datediff")) {
            dateUnit(a[0]);
            // Both moments are cut to their dates first, so a start late on one day and an end
            // early on the next count as 1.
            return QStringLiteral("cast(julianday(date(%2)) - julianday(date(%1)) as integer)").arg(a[1], a[2]);
        }
        throw Untranslatable(QStringLiteral("ukjent funksjon %1").arg(f));
    }
    QString concat(const QString& a, const QString& b) const override
    {
        return QStringLiteral("(%1 || %2)").arg(a, b);
    }
    // Comparisons and ordering then use the hostci collation.
    QString collateText(const QString& value) const override { return value + QLatin1String(" COLLATE hostci"); }
    QString like(const QString& value, const QString& pattern, const QString& escape, bool negated) const override
    {
        // like() is the host server's LIKE, registered by SqliteDatabase.
        QString text = value + (negated ? QLatin1String(" NOT LIKE ") : QLatin1String(" LIKE ")) + pattern;
        // ESCAPE is written only when an escape character was named.
        if (!escape.isEmpty())
            text += QLatin1String(" ESCAPE ") + escape;
        return text;
    }
};

// PostgreSQL: tables in the company's schema with unquoted (lower-case)
// names, datetimes as timestamp, texts as bpchar in the case-insensitive
// collation hostci (postgresql.sql), which the columns carry themselves.
class PostgresTarget : public Target {
public:
    // A name made of ASCII letters, digits and underscores that starts with a letter or underscore
    // is quoted in lower case so it matches the server's unquoted names ("OrderNo" gives
    // "orderno"); any other name is quoted exactly as given.
    QString identifier(const QString& name) const override
    {
        const QString lower = name.toLower();
        bool plain = !lower.isEmpty() && (lower[0].isLetter() || lower[0] == QLatin1Char('_'));
        for (const QChar c : lower)
            plain = plain && (c.isLetterOrNumber() || c == QLatin1Char('_')) && c.unicode() < 128;
        return plain ? quoted(lower) : quoted(name);
    }
    QString parameter(int number, SlotKind kind, bool bare) const override
    {
        // Typed literals get an explicit cast, e.g. parameter 2 of kind Integer gives $2::bigint;
        // text is cast only when bare, since elsewhere the server takes its type from what
        // surrounds it.
        const QString p = QLatin1Char('$') + QString::number(number);
        switch (kind) {
        case SlotKind::DateTime:
        case SlotKind::Now: return p + QLatin1String("::timestamp");
        case SlotKind::Integer: return p + QLatin1String("::bigint");
        case SlotKind::Decimal: return p + QLatin1String("::numeric");
        case SlotKind::Text: return bare ? p + QLatin1String("::text") : p;
        }
        return p;
    }
    QString addDays(const QString& moment, const QString& days, bool subtract) const override
    {
        // The day count is multiplied into an interval of that many days.
        return QStringLiteral("(%1 %2 (%3) * interval '1 day')")
            .arg(moment, subtract ? QStringLiteral("-") : QStringLiteral("+"), days);
    }
    QString cast(const QString& v, CastFamily family, const QStringList& typeArgs) const override
    {
        switch (family) {
        case CastFamily::DateTime: return QStringLiteral("cast(%1 as timestamp)").arg(v);
        // Truncates to midnight but stays a timestamp.
        case CastFamily::Date: return QStringLiteral("cast(cast(%1 as date) as timestamp)").arg(v);
        case CastFamily::Integer:
            // The host's server cuts the decimals off; this one would round.
            return QStringLiteral("cast(trunc(cast(%1 as numeric)) as bigint)").arg(v);
        case CastFamily::Decimal:
            if (typeArgs.size() == 2)
                return QStringLiteral("cast(%1 as numeric(%2, %3))").arg(v, typeArgs[0], typeArgs[1]);
            return QStringLiteral("cast(%1 as numeric)").arg(v);
        case CastFamily::Text:
            if (!typeArgs.isEmpty())
                return QStringLiteral("cast(%1 as varchar(%2))").arg(v, typeArgs[0]);
            return QStringLiteral("cast(%1 as text)").arg(v);
        }
        return v;
    }
    // substring, left, right and two-argument round are handled before the shared functions, which
    // would write them without the integer casts; round also gets its value cast to numeric.
    QString function(const QString& f, const QStringList& a) const override
    {
        // Positions, lengths and places are integer on this server, and
        // whole-number literals come as bigint.
        auto integer = [](const QString& v) { return QStringLiteral("cast(%1 as integer)").arg(v); };
        if (f == QLatin1String("substring"))
            return QStringLiteral("substr(%1, %2, %3)").arg(a[0], integer(a[1]), integer(a[2]));
        if (f == QLatin1String("left") || f == QLatin1String("right"))
            return QStringLiteral("%1(%2, %3)").arg(f, a[0], integer(a[1]));
        if (f == QLatin1String("round") && a.size() == 2)
            return QStringLiteral("round(cast(%1 as numeric), %2)").arg(a[0], integer(a[1]));
        if (auto common = commonFunction(f, a))
            return *common;
        if (f == QLatin1String("year") || f == QLatin1String("month") || f == QLatin1String("day"))
            return QStringLiteral("cast(extract(%1 from %2) as integer)").arg(f, a[0]);
        if (f == QLatin1String("dateadd")) {
            dateUnit(a[0]);
            return addDays(a[2], a[1], false);
        }
        if (f == QLatin1String("datediff")) {
            dateUnit(a[0]);
            // Subtracting two dates gives a whole number of days.
            return QStringLiteral("(cast(%2 as date) - cast(%1 as date))").arg(a[1], a[2]);
        }
        throw Untranslatable(QStringLiteral("ukjent funksjon %1").arg(f));
    }
    QString concat(const QString& a, const QString& b) const override
    {
        return QStringLiteral("(%1 || %2)").arg(a, b);
    }
    // The columns carry hostci themselves, so nothing is added.
    QString collateText(const QString& value) const override { return value; }
    QString like(const QString& value, const QString& pattern, const QString& escape, bool negated) const override
    {
        // The server's LIKE knows no [sets] and refuses hostci: the text,
        // lower-cased, is matched against the pattern made for the server's
        // LIKE and against a regular expression for the sets (empty when
        // there are none), both made once per run by the sub-selects
        // (postgresql.sql). The host's LIKE has no escape character unless
        // one is named.
        const QString text = QStringLiteral("lower(cast(%1 as text) COLLATE hostcs)").arg(value);
        // With no escape named, '' is passed, e.g. pattern p gives hostlike_like(p, '').
        const QString arguments = pattern + QLatin1String(", ") + (escape.isEmpty() ? QStringLiteral("''") : escape);
        const QString both = QStringLiteral("%1 LIKE (SELECT hostlike_like(%2)) AND %1 ~ (SELECT hostlike_regex(%2))")
                                 .arg(text, arguments);
        // Negation wraps both tests together, so a value fails NOT LIKE only when it matches both.
        return negated ? QStringLiteral("NOT (%1)").arg(both) : both;
    }
    QString orderItem(const QString& term, bool descending) const override
    {
        // The host's server sorts nulls first.
        return term + (descending ? QLatin1String(" DESC NULLS LAST") : QLatin1String(" NULLS FIRST"));
    }
};

} // namespace

// Any backend other than Postgres gets the SQLite target; each call returns a new object owned by
// the caller.
std::unique_ptr<Target> makeTarget(Backend backend)
{
    if (backend == Backend::Postgres)
        return std::make_unique<PostgresTarget>();
    return std::make_unique<SqliteTarget>();
}

} // namespace host::db::dialect
