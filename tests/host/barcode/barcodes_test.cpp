#include "host/barcode/Barcodes.h"

#include <QByteArray>
#include <gtest/gtest.h>

namespace {

// The QR code the window draws and "serve" prints, read back as a camera
// frame: black modules on white with a quiet zone, four pixels a module.
TEST(Barcodes, TheQrCodeOfTheAddressReadsBackAsTheAddress)
{
    const QString address = QStringLiteral("https://192.168.10.20:8443/");
    const std::vector<std::vector<bool>> modules = host::barcode::qrModules(address);
    ASSERT_GE(modules.size(), 21u);
    constexpr int Scale = 4;
    constexpr int Quiet = 4;
    const int side = (int(modules.size()) + 2 * Quiet) * Scale;
    QByteArray frame(side * side, char(255));
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x) {
            const int mx = x / Scale - Quiet;
            const int my = y / Scale - Quiet;
            if (mx >= 0 && my >= 0 && mx < int(modules.size()) && my < int(modules.size()) && modules[size_t(my)][size_t(mx)])
                frame[y * side + x] = 0;
        }
    EXPECT_EQ(host::barcode::decodeFrame(frame, side, side), address);
    // Every module is a half block, a full block or a blank in the terminal's lines.
    const QStringList lines = host::barcode::qrLines(address);
    EXPECT_EQ(lines.size(), (int(modules.size()) + 2 * 2 + 1) / 2);
}

TEST(Barcodes, AFrameOfTheWrongSizeOrWithoutACodeGivesNothing)
{
    EXPECT_EQ(host::barcode::decodeFrame(QByteArray(99, char(255)), 10, 10), QString());
    EXPECT_EQ(host::barcode::decodeFrame(QByteArray(100 * 100, char(255)), 100, 100), QString());
}

} // namespace
