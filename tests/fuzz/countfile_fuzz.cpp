// Any file offered as a count file: the reader tells CSV, .xlsx, .ods and
// .xls apart by content and must answer with a table or a message.
#include "FuzzInput.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::readCountFile(fuzz::writeScratch(QStringLiteral("telling"), fuzz::bytes(data, size)));
    return 0;
}
