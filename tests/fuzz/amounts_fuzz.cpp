// Counts as users type them and files carry them: the typed-count reader,
// the forgiving conversions and the arithmetic a count goes through (unit
// factor, difference to the book stock). A count that reads must read back
// the same from its own text, a figure below zero is never read as a count;
// arithmetic past the range is an error, never a wrapped figure.
#include "FuzzInput.h"

#include "component/common/SubMini.h"
#include "component/common/TypedCount.h"
#include "host/core/Amount.h"
#include "host/core/Error.h"

#include <cstdlib>
#include <cstring>

namespace {

void checkRoundTrip(const host::Amount& amount)
{
    const std::optional<host::Amount> again = component::ReadTypedCount(amount.toString());
    const bool readsBack = again && *again == amount;
    const bool refused = !again;
    if (amount < host::Amount() ? !refused : !readsBack)
        std::abort();
}

void checkArithmetic(const host::Amount& count, const host::Amount& other)
{
    try {
        const host::Amount product = count * other;
        const host::Amount difference = product - other;
        (void)(difference + count);
        (void)(count / other);
    } catch (const host::Error&) {
        // Out of range: refused, as the sheet refuses such a count.
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < sizeof(int64_t) || size > 512)
        return -1;
    int64_t raw = 0;
    std::memcpy(&raw, data, sizeof raw);
    const host::Amount other = host::Amount::fromRaw(raw == INT64_MIN ? 0 : raw);
    const QString text = fuzz::text(data + sizeof raw, size - sizeof raw);

    (void)component::ToAmount(text);
    (void)component::ToLong(text);
    (void)component::NotACountMessage(text);
    if (const std::optional<host::Amount> count = component::ReadTypedCount(text)) {
        checkRoundTrip(*count);
        checkArithmetic(*count, other);
    }
    checkRoundTrip(other);
    return 0;
}
