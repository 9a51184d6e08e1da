// The content.xml of an .ods file, packed into a sound zip file with its
// mimetype so the fuzzer works on the XML the reader parses.
#include "FuzzInput.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::readCountFile(fuzz::writeScratchZip(QStringLiteral("telling.ods"),
                                              {{"mimetype", "application/vnd.oasis.opendocument.spreadsheet"},
                                               {"content.xml", fuzz::bytes(data, size)}}));
    return 0;
}
