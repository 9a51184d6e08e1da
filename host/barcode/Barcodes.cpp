/*
 * Wraps the ZXing library for two jobs: reading a barcode from a greyscale camera frame, and
 * drawing a QR code as text for a terminal. qrLines builds on qrModules, which gives the bare
 * module grid, by adding the quiet zone and packing two module rows into each line.
 */
#include "host/barcode/Barcodes.h"

#include <BitMatrix.h>
#include <MultiFormatWriter.h>
#include <ReadBarcode.h>

namespace host::barcode {

namespace {
// The modules of light around a QR code that a reader needs.
constexpr int QuietZone = 2;
} // namespace

QString decodeFrame(const QByteArray& luminance, int width, int height)
{
    // The buffer must hold exactly width times height bytes, the product taken in 64 bits; a 640
    // by 480 frame needs 307200 bytes, and anything else gives an empty text.
    if (width <= 0 || height <= 0 || qint64(width) * height != luminance.size())
        return {};
    const ZXing::ImageView image(reinterpret_cast<const uint8_t*>(luminance.constData()), width, height,
                                 ZXing::ImageFormat::Lum);
    ZXing::DecodeHints hints;
    hints.setTryHarder(true);
    const ZXing::Result result = ZXing::ReadBarcode(image, hints);
    return result.isValid() ? QString::fromStdWString(result.text()) : QString();
}

std::vector<std::vector<bool>> qrModules(const QString& text)
{
    try {
        ZXing::MultiFormatWriter writer(ZXing::BarcodeFormat::QRCode);
        writer.setMargin(0);
        const ZXing::BitMatrix matrix = writer.encode(text.toStdString(), 0, 0);
        std::vector<std::vector<bool>> rows(size_t(matrix.height()), std::vector<bool>(size_t(matrix.width())));
        for (int y = 0; y < matrix.height(); ++y)
            for (int x = 0; x < matrix.width(); ++x)
                rows[size_t(y)][size_t(x)] = matrix.get(x, y);
        return rows;
    } catch (const std::exception&) {
        return {};
    }
}

QStringList qrLines(const QString& text)
{
    const std::vector<std::vector<bool>> modules = qrModules(text);
    const int size = int(modules.size());
    const auto dark = [&](int x, int y) {
        return x >= 0 && y >= 0 && x < size && y < size && modules[size_t(y)][size_t(x)];
    };
    QStringList lines;
    // Each line covers rows y and y+1, from two modules before the code to two after it; a
    // 21-module code spans 25 rows, so 13 lines, and the last line's lower half falls past the
    // quiet zone and is drawn light too.
    for (int y = -QuietZone; y < size + QuietZone; y += 2) {
        QString line;
        for (int x = -QuietZone; x < size + QuietZone; ++x) {
            // Light modules are drawn, dark ones left blank: dark on light
            // on a terminal with a dark background.
            const bool top = !dark(x, y);
            const bool bottom = !dark(x, y + 1);
            // A full block when both halves are light, an upper or lower half block when only that
            // half is, a space when both are dark.
            line += top && bottom ? QChar(0x2588) : top ? QChar(0x2580) : bottom ? QChar(0x2584) : QChar(' ');
        }
        lines << line;
    }
    return lines;
}

} // namespace host::barcode
