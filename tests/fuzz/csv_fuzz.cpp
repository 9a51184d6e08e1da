// A text count file's bytes through the decoding and the CSV reader, then
// every cell read back. A refused file is fine; a crash or a hang is not.
#include "FuzzInput.h"

#include "host/core/Error.h"
#include "host/filereader/CellTable.h"
#include "host/filereader/CsvReader.h"
#include "host/filereader/TextDecoding.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace host::filereader;
    CellTable table;
    try {
        readCsv(textAsUtf8(fuzz::bytes(data, size)), table);
    } catch (const host::Error&) {
        return 0;
    }
    for (qsizetype row = 0; row <= table.rowCount(); ++row) {
        for (qsizetype col = 0; col < 64; ++col)
            (void)table.value(row, col);
    }
    return 0;
}
