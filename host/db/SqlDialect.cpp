/*
 * Rewrites host-dialect statements into the backend's SQL and caches each rewrite by the
 * statement's shape. rewrite lexes cheaply and looks for a cached rewrite whose inlined literals
 * match; only on a miss does it lex fully, parse, analyze against the catalog and emit SQL for the
 * backend's target. The catalog is fetched from the loader on first need and fetched once more
 * when a statement names an unknown table. A catalog that has changed empties the cache. Either
 * way, the current statement's own literals are then bound as parameters: dates are read in the
 * configured date order, and the clock supplies now.
 */
#include "host/db/SqlDialect.h"

#include "host/core/Clock.h"
#include "host/db/dialect/Analyzer.h"
#include "host/db/dialect/Catalog.h"
#include "host/db/dialect/DateLiteral.h"
#include "host/db/dialect/Emitter.h"
#include "host/db/dialect/Errors.h"
#include "host/db/dialect/Lexer.h"
#include "host/db/dialect/Parser.h"

#include <QHash>
#include <algorithm>

namespace host::db {

using namespace dialect;

namespace {
// Past this many distinct shapes the whole cache is dropped rather than evicted entry by entry,
// which bounds memory when statements keep producing new shapes.
constexpr int ShapeCacheLimit = 2000;

[[noreturn]] void refuse(const QString& hostSql, const QString& why)
{
    throw DbError(QStringLiteral("Kan ikke oversette SQL-setningen: %1: %2").arg(hostSql.simplified(), why).toStdString());
}
} // namespace

struct SqlDialect::Impl {
    Backend backend;
    const Clock& clock;
    QString dateOrder;
    std::unique_ptr<Target> target;
    std::function<Catalog()> loader;
    Catalog catalog;
    // False until the first load and again after a new loader is set; make checks it, so the
    // loader runs only when it is first needed.
    bool catalogLoaded = false;
    // A rewrite serves the statements of its shape whose inlined literals
    // read the same.
    struct Entry {
        Rewritten rewritten;
        // The index and text of each literal the rewrite wrote into the SQL itself instead of
        // binding it.
        std::vector<std::pair<int, QString>> inlinedValues;
    };
    // One shape may hold several entries when it is rewritten with different inlined literal
    // values.
    QHash<QString, std::vector<Entry>> cache;
    int rewrites = 0;

    Impl(Backend b, const Clock& c, QString order)
        : backend(b), clock(c), dateOrder(std::move(order)), target(makeTarget(b)) {}

    void reloadCatalog()
    {
        catalogLoaded = true;
        // Without a loader the catalog stays empty but counts as loaded, so make does not ask
        // again.
        if (!loader)
            return;
        Catalog fresh = loader();
        // An unchanged catalog keeps the cache, so a reload caused by a table that is still
        // unknown costs only the load.
        if (!(fresh == catalog)) {
            catalog = std::move(fresh);
            cache.clear(); // rewrites made before may have typed columns differently
        }
    }

    Rewritten make(const Lexed& lexed)
    {
        if (!catalogLoaded)
            reloadCatalog();
        // At most two passes: the first may reload the catalog and parse again when an unknown
        // table is named, and the second emits SQL whatever the analyzer found.
        for (int attempt = 0;; ++attempt) {
            dialect::Statement st = parse(lexed);
            Analyzer analyzer(catalog);
            analyzer.analyze(st);
            if (analyzer.namedUnknownTable() && attempt == 0 && loader) {
                reloadCatalog();
                continue;
            }
            ++rewrites;
            return writeSql(st, lexed, *target);
        }
    }
};

SqlDialect::SqlDialect(Backend target, const Clock& clock, QString dateOrder)
    : m_impl(std::make_unique<Impl>(target, clock, std::move(dateOrder)))
{
}

SqlDialect::~SqlDialect() = default;

void SqlDialect::setCatalogLoader(std::function<Catalog()> loader)
{
    m_impl->loader = std::move(loader);
    m_impl->catalogLoaded = false;
    m_impl->cache.clear();
}

int SqlDialect::cachedShapes() const { return int(m_impl->cache.size()); }

int SqlDialect::rewritesMade() const { return m_impl->rewrites; }

SqlDialect::Statement SqlDialect::rewrite(const QString& hostSql)
{
    Impl& d = *m_impl;
    try {
        // A known shape needs only the literals; a new one is cut up fully.
        Lexed lexed = lex(hostSql, false);
        const Rewritten* found = nullptr;
        auto it = d.cache.find(lexed.shape);
        if (it != d.cache.end()) {
            for (const Impl::Entry& entry : *it) {
                // all_of over an empty list is true, so a rewrite that inlined nothing fits every
                // statement of its shape.
                const bool same = std::all_of(entry.inlinedValues.begin(), entry.inlinedValues.end(),
                                              [&](const auto& v) { return lexed.literalText(v.first) == v.second; });
                if (same) {
                    found = &entry.rewritten;
                    break;
                }
            }
        }
        if (!found) {
            // The cache is cleared before the new entry is added, so the entry just made survives
            // the clear.
            if (d.cache.size() >= ShapeCacheLimit)
                d.cache.clear();
            lexed = lex(hostSql, true);
            Impl::Entry entry;
            entry.rewritten = d.make(lexed);
            for (int literal : entry.rewritten.inlined)
                entry.inlinedValues.emplace_back(literal, lexed.literalText(literal).toString());
            std::vector<Impl::Entry>& entries = d.cache[lexed.shape];
            entries.push_back(std::move(entry));
            // The pointer is taken after push_back, so an earlier reallocation of the vector
            // cannot leave it dangling.
            found = &entries.back().rewritten;
        }
        Statement out;
        out.sql = found->sql;
        out.datetimeColumns = found->datetimeColumns;
        out.columnNames = found->columnNames;
        out.params.reserve(qsizetype(found->bindings.size()));
        // Bindings pick literals by index from this statement's lexing, not the cached one, so a
        // shared rewrite is filled with the current values.
        for (const Slot& s : found->bindings) {
            switch (s.kind) {
            case SlotKind::Integer:
            case SlotKind::Decimal:
                out.params << lexed.numberValue(s.literal);
                break;
            case SlotKind::Text:
                out.params << lexed.stringValue(s.literal);
                break;
            case SlotKind::Now: {
                // The company stores whole seconds.
                const QDateTime now = d.clock.now();
                // Milliseconds are dropped: 12:30:05.789 becomes 12:30:05.
                const QTime t = now.time();
                out.params << QDateTime(now.date(), QTime(t.hour(), t.minute(), t.second()));
                break;
            }
            case SlotKind::DateTime: {
                const QString text = lexed.stringValue(s.literal);
                // The same text can name different dates under different date orders.
                const auto moment = parseDateLiteral(text, d.dateOrder);
                if (!moment)
                    throw Untranslatable(QStringLiteral("'%1' er ikke en gyldig dato").arg(text));
                out.params << *moment;
                break;
            }
            }
        }
        return out;
    } catch (const Untranslatable& e) {
        refuse(hostSql, e.why());
    }
}

} // namespace host::db
