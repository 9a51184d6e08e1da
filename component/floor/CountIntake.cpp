/*
 * Takes batches of counts sent as JSON by floor devices, checks each against the catalog, and
 * writes the accepted ones as one ';'-separated file in the drop folder. Ids already written are
 * collected at construction from every prefixed file in the folder and its archive. Such ids are
 * answered as accepted without being written again, and take adds each id it writes to that set.
 * Each distinct id in a batch is either accepted or rejected with a reason. A batch holding
 * anything but objects with a string id is refused whole by throwing MalformedBatch.
 */
#include "component/floor/CountIntake.h"

#include "component/common/TypedCount.h"
#include "component/floor/FloorCatalog.h"
#include "host/core/Amount.h"
#include "host/terminal/CountFileWriter.h"
#include "host/terminal/DropFolder.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <optional>

namespace component::floor {

namespace {

using host::Amount;

const QString FilePrefix = QStringLiteral("mobil_");
const QByteArray Header = "CountId;ArticleID;Amount;StorageID;Location;Device;Counter;CountedAt\r\n";
constexpr int LongestId = 64;

// Only ASCII letters, digits and '-', at most LongestId characters, so an id cannot break a ';'
// line. For example, "a-1" passes, while "a;1" or a 65-character id fails.
bool isGoodId(const QString& id)
{
    static const QRegularExpression pattern(QStringLiteral("^[A-Za-z0-9-]+$"));
    return id.size() <= LongestId && pattern.match(id).hasMatch();
}

// Quotes a field only when it holds ';', '"', CR or LF, doubling any inner quotes: a;"b becomes
// "a;""b".
QString csvField(const QString& value)
{
    if (!value.contains(QLatin1Char(';')) && !value.contains(QLatin1Char('"')) && !value.contains(QLatin1Char('\n'))
        && !value.contains(QLatin1Char('\r')))
        return value;
    return QLatin1Char('"') + QString(value).replace(QLatin1Char('"'), QStringLiteral("\"\"")) + QLatin1Char('"');
}

// Strings pass as they are and numbers use 17 significant digits. Anything else becomes compact
// JSON, wrapped in an array and then cut out of it: true gives "[true]", which becomes "true".
QString valueText(const QJsonValue& v)
{
    if (v.isString())
        return v.toString();
    if (v.isDouble())
        return QString::number(v.toDouble(), 'g', 17);
    return QString::fromUtf8(QJsonDocument(QJsonArray{v}).toJson(QJsonDocument::Compact)).mid(1).chopped(1);
}

// The count as the sheet reads a typed one; a JSON number is written as
// the sheet would show it first.
QString countText(const QJsonValue& v)
{
    // A number outside Amount's range falls back to the 17-digit text, which ReadTypedCount then
    // judges.
    if (v.isDouble() && Amount::fitsRange(v.toDouble()))
        return Amount::fromDouble(v.toDouble()).toString();
    return valueText(v);
}

// A JSON number counts only when it is whole, so 12.0 gives 12 and 12.5 gives none. Text is
// trimmed and parsed, and a negative value or one above qint32's maximum gives none.
std::optional<qint32> idOf(const QJsonValue& v)
{
    bool ok = false;
    const qint64 n = v.isDouble() ? qint64(v.toDouble()) : v.toString().trimmed().toLongLong(&ok);
    if (v.isDouble())
        ok = double(n) == v.toDouble();
    if (!ok || n < 0 || n > std::numeric_limits<qint32>::max())
        return std::nullopt;
    return qint32(n);
}

// A count ready for the file, or the reason it is refused.
struct Checked {
    // check fills either the line, which lacks the id, or the refusal.
    QString line;
    QString refusal;
};

// Safe in a file name: letters and digits only.
QString fileSafe(const QString& text)
{
    // Non-ASCII letters also become '-', and the result is cut to 20 characters, so "Scanner 2"
    // gives "Scanner-2".
    QString safe;
    for (const QChar c : text)
        safe += c.isLetterOrNumber() && c.unicode() < 128 ? c : QLatin1Char('-');
    return safe.left(20);
}

} // namespace

CountIntake::CountIntake(FloorCatalog& catalog, QString folder) : m_catalog(catalog), m_folder(std::move(folder))
{
    // Reading the landed ids here means a batch sent again after a restart is answered as accepted
    // without a second file.
    readLanded();
}

void CountIntake::readLanded()
{
    const QStringList folders{m_folder, QDir(m_folder).filePath(host::terminal::archiveFolderName())};
    for (const QString& folder : folders) {
        const QDir dir(folder);
        for (const QString& name : dir.entryList({FilePrefix + QStringLiteral("*.csv")}, QDir::Files)) {
            QFile file(dir.filePath(name));
            if (!file.open(QIODevice::ReadOnly))
                continue;
            // A line's text up to its first ';' is the count id, as in Header; a line starting
            // with ';' or without any ';' adds nothing.
            file.readLine(); // the field names
            while (!file.atEnd()) {
                const QByteArray line = file.readLine();
                const qsizetype end = line.indexOf(';');
                // Written ids passed isGoodId and are ASCII only, so reading them as Latin-1 gives
                // the same text.
                if (end > 0)
                    m_landed.insert(QString::fromLatin1(line.left(end)));
            }
        }
    }
}

namespace {

// The fields are checked in the order item, storage, location, count, unit and time, so the
// refusal names the first one that fails.
Checked check(FloorCatalog& catalog, const QJsonObject& count, const Sender& sender, bool countsInBaseUnit)
{
    const QString code = valueText(count.value(QLatin1String("item"))).trimmed();
    if (code.isEmpty())
        return {{}, QStringLiteral("Varenummer mangler.")};
    const std::optional<FloorItem> item = catalog.item(code);
    if (!item)
        return {{}, QStringLiteral("Varen «%1» finnes ikke.").arg(code)};
    const std::optional<qint32> storage = idOf(count.value(QLatin1String("storage")));
    if (!storage || !catalog.hasStorage(*storage))
        return {{}, QStringLiteral("Lageret «%1» finnes ikke.").arg(valueText(count.value(QLatin1String("storage"))))};
    const QJsonValue locationValue = count.value(QLatin1String("location"));
    QString location;
    // A missing, null or "0" location means none and leaves the field empty; any other value must
    // be a location id in that storage.
    if (!locationValue.isNull() && !locationValue.isUndefined() && valueText(locationValue) != QLatin1String("0")) {
        const std::optional<qint32> id = idOf(locationValue);
        const std::optional<QString> name = id ? catalog.locationName(*storage, *id) : std::nullopt;
        if (!name)
            return {{}, QStringLiteral("Lokasjonen «%1» finnes ikke på lager %2.").arg(valueText(locationValue)).arg(*storage)};
        location = *name;
    }
    const QString typed = countText(count.value(QLatin1String("count")));
    const std::optional<Amount> quantity = ReadTypedCount(typed);
    if (!quantity)
        return {{}, NotACountMessage(typed)};
    const QString unitName = valueText(count.value(QLatin1String("unit")));
    const FloorUnit* unit = item->unit(unitName);
    if (!unit)
        return {{}, QStringLiteral("Varen %1 har ikke enheten «%2».").arg(item->number, unitName)};
    const QString when = count.value(QLatin1String("counted_at")).toString();
    const QDateTime countedAt = QDateTime::fromString(when, Qt::ISODateWithMs);
    if (!countedAt.isValid())
        return {{}, QStringLiteral("Tidspunktet «%1» er ikke en tid i ISO 8601-form.").arg(valueText(count.value(QLatin1String("counted_at"))))};
    try {
        // The quantity times its unit's factor gives base units, so 3 of a unit with factor 12 is
        // 36. Without countsInBaseUnit, that is divided by the item's own factor: 36 / 6 = 6.
        const Amount base = *quantity * unit->factor;
        const Amount written = countsInBaseUnit ? base : base / item->own.factor;
        const QStringList fields{csvField(item->number), written.toString(), QString::number(*storage), csvField(location),
                                 csvField(sender.device), csvField(sender.counter),
                                 countedAt.toString(Qt::ISODateWithMs)};
        return {fields.join(QLatin1Char(';')), {}};
    } catch (const host::Error& e) {
        return {{}, e.description()};
    }
}

} // namespace

BatchAnswer CountIntake::take(const QJsonArray& counts, const Sender& sender, bool countsInBaseUnit, const QDateTime& now)
{
    // Checked before anything else, so a malformed batch throws before any line is built or any id
    // recorded.
    for (const QJsonValue& v : counts)
        if (!v.isObject() || !v.toObject().value(QLatin1String("id")).isString())
            throw MalformedBatch("every count is an object with an id");
    BatchAnswer answer;
    QByteArray content = Header;
    QSet<QString> inBatch;
    for (const QJsonValue& v : counts) {
        const QJsonObject count = v.toObject();
        const QString id = count.value(QLatin1String("id")).toString();
        // An id repeated within the batch is skipped after its first appearance, which alone
        // decides the answer.
        if (inBatch.contains(id))
            continue;
        inBatch.insert(id);
        // An id that has already landed is answered as accepted and not written again, and it
        // skips the id check.
        if (m_landed.contains(id)) {
            answer.accepted << id;
            continue;
        }
        if (!isGoodId(id)) {
            answer.rejected.append({id, QStringLiteral("Ugyldig id: bare bokstaver, sifre og bindestrek, høyst 64 tegn.")});
            continue;
        }
        const Checked checked = check(m_catalog, count, sender, countsInBaseUnit);
        if (!checked.refusal.isEmpty()) {
            answer.rejected.append({id, checked.refusal});
            continue;
        }
        // Each line is the id followed by check's fields, in the order of Header.
        content += (id + QLatin1Char(';') + checked.line + QStringLiteral("\r\n")).toUtf8();
        answer.accepted << id;
    }
    QStringList fresh;
    // Only ids that were newly checked and accepted lead to a file; a batch of landed or rejected
    // ids writes nothing.
    for (const QString& id : std::as_const(answer.accepted))
        if (!m_landed.contains(id))
            fresh << id;
    if (!fresh.isEmpty()) {
        // For example, the first file for device "Scanner 2" gets a name like
        // mobil_Scanner-2_<time>_1.csv; m_files keeps counting up for this object.
        const QString name = QStringLiteral("%1%2_%3_%4.csv")
                                 .arg(FilePrefix, fileSafe(sender.device), now.toString(QStringLiteral("yyyyMMdd-HHmmss-zzz")))
                                 .arg(++m_files);
        // The ids are recorded as landed only after the write returns, so if writeCountFile
        // throws, none of them are marked.
        host::terminal::writeCountFile(m_folder, name, content);
        for (const QString& id : std::as_const(fresh))
            m_landed.insert(id);
    }
    return answer;
}

} // namespace component::floor
