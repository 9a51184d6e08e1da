#include "host/log/ErrorLog.h"

#include "host/core/Error.h"
#include "host/db/Schema.h"
#include "host/session/Session.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace host::log;

namespace {

class ErrorLogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        qputenv("STORAGECOUNT_LOG_DIR", dir.path().toUtf8());
    }
    void TearDown() override { qunsetenv("STORAGECOUNT_LOG_DIR"); }

    QStringList lines() const
    {
        QFile file(logFilePath());
        if (!file.open(QIODevice::ReadOnly))
            return {};
        return QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }

    static std::unique_ptr<host::Session> company()
    {
        auto database = host::db::openDatabase(QStringLiteral(":memory:"));
        host::db::createSchema(*database);
        database->execute(QStringLiteral("insert into firma (nummer, navn, datoformat) values (7, 'Test', 'dmy')"));
        host::SessionOptions options;
        options.userName = QStringLiteral("ola");
        auto us = std::make_unique<host::Session>(std::move(database), options);
        us->clock().setFixed(QDateTime(QDate(2024, 5, 6), QTime(14, 5, 9)));
        return us;
    }

    QTemporaryDir dir;
};

TEST_F(ErrorLogTest, OneLinePerReportedError)
{
    QelLibrary library;
    library.Log().QelReportAllErrors("frmCount.p_SaveUserSettings", "Tillatelse nektet {0}", 75, false);
    library.Log().QelReportAllErrors("lcReg_CheckEdit", QString::fromUtf8("Linje én\r\nlinje to"), 800, false);
    const QStringList logged = lines();
    ASSERT_EQ(logged.size(), 2);
    EXPECT_TRUE(logged[0].endsWith("frmCount.p_SaveUserSettings error 75: Tillatelse nektet {0}")) << logged[0].toStdString();
    EXPECT_TRUE(logged[1].endsWith(QString::fromUtf8("lcReg_CheckEdit error 800: Linje én | linje to"))) << logged[1].toStdString();
    EXPECT_EQ(QFileInfo(logFilePath()).absolutePath(), QFileInfo(dir.path()).absoluteFilePath());
}

TEST_F(ErrorLogTest, TheSessionGivesTimeUserAndCompany)
{
    const auto us = company();
    registerErrorLog(*us);
    auto library = us->create<QelLibrary>(QString::fromLatin1(QelLibrary::ProgId));
    EXPECT_EQ(library->us(), us.get());
    library->Log().QelReportAllErrors("Save", "Feil", 800, false);
    EXPECT_EQ(lines(), QStringList{"2024-05-06 14:05:09 user=ola company=7 Save error 800: Feil"});
}

TEST_F(ErrorLogTest, SecretsNeverReachTheLog)
{
    const char* descriptions[] = {
        "connect failed: host=db password=hemmelig dbname=firma",
        "connect failed: Password = 'hemmelig ord' ; user=ola",
        "connect failed: PWD=hemmelig;UID=ola",
        "connect failed: postgresql://ola:hemmelig@db.example/firma",
    };
    QelLibrary library;
    for (const char* d : descriptions)
        library.Log().QelReportAllErrors("Open", d, 1, false);
    const QStringList logged = lines();
    ASSERT_EQ(logged.size(), int(std::size(descriptions)));
    for (const QString& line : logged) {
        EXPECT_FALSE(line.contains("hemmelig")) << line.toStdString();
        EXPECT_TRUE(line.contains("***")) << line.toStdString();
    }
    EXPECT_TRUE(logged[3].contains("postgresql://ola:***@db.example/firma")) << logged[3].toStdString();
    EXPECT_TRUE(logged[2].contains("UID=ola")) << "only the secret goes";
}

TEST_F(ErrorLogTest, TheFileRotates)
{
    QelLibrary library;
    const QString description(200, QLatin1Char('x'));
    for (int i = 0; i < 7000; ++i)
        library.Log().QelReportAllErrors("Fill", description, i, false);
    EXPECT_TRUE(QFileInfo::exists(QDir(dir.path()).filePath("errors.1.log")));
    EXPECT_LE(QFileInfo(logFilePath()).size(), 1024 * 1024);
}

TEST_F(ErrorLogTest, AnUnwritableLogIsAnError)
{
    QFile file(dir.filePath("file"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    qputenv("STORAGECOUNT_LOG_DIR", dir.filePath("file/logs").toUtf8());
    QelLibrary library;
    EXPECT_THROW(library.Log().QelReportAllErrors("Save", "Feil", 800, false), host::Error);
}

TEST_F(ErrorLogTest, TheDefaultFolderIsTheUsersStateFolder)
{
    qunsetenv("STORAGECOUNT_LOG_DIR");
    EXPECT_TRUE(logDirectory().endsWith("/storagecount/logs")) << logDirectory().toStdString();
}

} // namespace
