// The parts of an .xlsx file (workbook, its relations, the shared strings
// and a sheet, in that order, between "\n----\n" lines), packed into a
// sound zip file so the fuzzer works on the XML the reader parses.
#include "FuzzInput.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QList<QByteArray> parts = fuzz::splitParts(fuzz::bytes(data, size), 4);
    fuzz::readCountFile(fuzz::writeScratchZip(QStringLiteral("telling.xlsx"),
                                              {{"xl/workbook.xml", parts[0]},
                                               {"xl/_rels/workbook.xml.rels", parts[1]},
                                               {"xl/sharedStrings.xml", parts[2]},
                                               {"xl/worksheets/sheet1.xml", parts[3]}}));
    return 0;
}
