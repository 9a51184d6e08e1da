/*
 * Serves the counting page's five files from the program's resources by exact path. Each comes
 * with its content type and with headers that make the browser revalidate, forbid type sniffing
 * and limit where the page may load from.
 */
#include "component/floor/FloorPage.h"

#include <QFile>
#include <QHash>

static void initFloorPageResource() { Q_INIT_RESOURCE(floorpage); }

namespace component::floor {

namespace {

struct PageFile {
    const char* resource;
    QByteArray contentType;
};

const QHash<QString, PageFile>& pageFiles()
{
    static const QHash<QString, PageFile> files{
        {QStringLiteral("/"), {":/floor/index.html", "text/html; charset=utf-8"}},
        {QStringLiteral("/app.js"), {":/floor/app.js", "text/javascript; charset=utf-8"}},
        {QStringLiteral("/journal.js"), {":/floor/journal.js", "text/javascript; charset=utf-8"}},
        {QStringLiteral("/sw.js"), {":/floor/sw.js", "text/javascript; charset=utf-8"}},
        {QStringLiteral("/style.css"), {":/floor/style.css", "text/css; charset=utf-8"}},
    };
    return files;
}

} // namespace

std::optional<host::http::HttpReply> pageFile(const QString& path)
{
    // Registers the floorpage resources once, on the first call, before any file is opened from
    // them.
    static const bool loaded = (initFloorPageResource(), true);
    Q_UNUSED(loaded);
    const auto found = pageFiles().constFind(path);
    if (found == pageFiles().constEnd())
        return std::nullopt;
    QFile file(QString::fromLatin1(found->resource));
    // A listed file that cannot be opened answers as an unknown path does.
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    // The service worker keeps its own copy; the browser asks again each time.
    return host::http::HttpReply{200,
                                 found->contentType,
                                 file.readAll(),
                                 {{"Cache-Control", "no-cache"},
                                  {"X-Content-Type-Options", "nosniff"},
                                  {"Content-Security-Policy",
                                   "default-src 'self'; img-src 'self' blob: data:; media-src 'self' blob:"}}};
}

} // namespace component::floor
