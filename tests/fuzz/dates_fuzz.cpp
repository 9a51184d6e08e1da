// Date texts as users type them and as statements and files carry them:
// the typed-date completion, the database date literal, the moment reader,
// the dialect's date literal and the stored ISO form. Each answers a date or
// its fallback; none may crash or read outside the text.
#include "FuzzInput.h"

#include "component/common/DateFormat.h"
#include "host/core/Clock.h"
#include "host/db/IsoDateTime.h"
#include "host/db/dialect/DateLiteral.h"

#include <cstring>

namespace {
const QString Orders[] = {QStringLiteral("dmy"), QStringLiteral("mdy"), QStringLiteral("ydm"), QStringLiteral("ymd")};

void allReaders(const QVariant& value, const QString& order, int month, int year)
{
    static host::Clock clock = [] {
        host::Clock c;
        c.setFixed(QDateTime(QDate(2024, 5, 6), QTime(14, 5, 9)));
        return c;
    }();
    const QVariant fallback = QStringLiteral("ingen dato");
    (void)component::readDate(value, component::dateOrderOf(order), year);
    (void)component::FormatDateText(value, month, year, fallback, nullptr, &clock);
    (void)component::DbDateLiteral(value, fallback, QStringLiteral("firma.mdb"), false, order);
    (void)component::DbDateLiteral(value, value, QStringLiteral("host=x"), true, order);
    (void)component::CompleteDate(value, fallback, clock);
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 2 || size > 256)
        return -1;
    const QString& order = Orders[data[0] % 4];
    const int month = data[1] % 14 - 1; // -1 .. 12, 0 the current month
    const int year = data[1] & 0x80 ? 0 : 1900 + data[1];
    const QString text = fuzz::text(data + 2, size - 2);
    allReaders(text, order, month, year);
    if (size - 2 >= sizeof(double)) {
        double serial = 0;
        std::memcpy(&serial, data + 2, sizeof serial);
        allReaders(serial, order, month, year);
    }
    (void)host::db::dialect::parseDateLiteral(text, order);
    (void)host::db::parseIsoDateTime(QStringView(text));
    (void)host::db::parseIsoDateTime(QByteArrayView(data + 2, qsizetype(size - 2)));
    return 0;
}
