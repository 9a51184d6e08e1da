#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// The demo a person looks at: it must start, draw the sheet and save it.
TEST(GridDemo, DrawsTheSheetIntoAScreenshot)
{
    QTemporaryDir dir;
    const QString file = dir.filePath("griddemo.png");
    QProcess demo;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    demo.setProcessEnvironment(env);
    demo.start(STORAGECOUNT_EXE, {"griddemo", "--rows", "200", "--screenshot", file});
    ASSERT_TRUE(demo.waitForFinished(60000));
    EXPECT_EQ(demo.exitCode(), 0) << demo.readAllStandardError().toStdString();
    const QImage shot(file);
    ASSERT_FALSE(shot.isNull());
    EXPECT_GT(shot.width(), 600);
    // The current line is drawn grey (0xDDDDDD) somewhere in the picture.
    bool grey = false;
    for (int y = 0; y < shot.height() && !grey; y += 2)
        grey = shot.pixelColor(shot.width() / 3, y) == QColor(0xDD, 0xDD, 0xDD);
    EXPECT_TRUE(grey);
}

} // namespace
