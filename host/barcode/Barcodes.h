#pragma once
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <vector>

namespace host::barcode {

// The code a camera frame shows (one byte of brightness per pixel, row by
// row, no padding), or an empty text when it shows none.
QString decodeFrame(const QByteArray& luminance, int width, int height);

// The modules of a QR code of the text, row by row (true: dark), with no
// quiet zone; empty when the text does not fit one.
std::vector<std::vector<bool>> qrModules(const QString& text);

// The QR code for a terminal: two rows of modules per line in half blocks,
// dark on a light background, with its quiet zone.
QStringList qrLines(const QString& text);

} // namespace host::barcode
