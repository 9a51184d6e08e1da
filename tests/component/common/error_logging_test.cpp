/*
 * Tests that ErrorLogging::p_LogError writes entries to the log file through the log library the
 * session creates for ProgId, and that no failure in creating or using that library escapes the
 * call. SetUp points STORAGECOUNT_LOG_DIR at a temporary folder and builds an in-memory session.
 * TearDown removes the variable again, and logged() reads back the file that
 * host::log::logFilePath names.
 */
#include "component/common/ErrorLogging.h"

#include "host/core/Error.h"
#include "host/db/Schema.h"
#include "host/log/ErrorLog.h"
#include "host/session/Session.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using component::ErrorLogging;

namespace {

const QString ProgId = QString::fromLatin1(host::log::QelLibrary::ProgId);

// A log library that fails the way a broken host library would.
class FailingLog : public host::log::ErrorLog {
public:
    // Throws an int, not a host error, so the test shows that ErrorLogging catches any exception
    // type.
    void QelReportAllErrors(const QString&, const QString&, long, bool) override { throw 42; }
};
class FailingLibrary : public host::log::QelLibrary {
public:
    explicit FailingLibrary(bool failInLog) : m_failInLog(failInLog) {}
    host::log::ErrorLog& Log() override
    {
        // With failInLog false, getting the log throws a host::Error. With true, the log is
        // returned and its reporting call throws instead.
        if (!m_failInLog)
            throw host::Error(800, QStringLiteral("Loggen er borte"));
        return m_log;
    }

private:
    bool m_failInLog;
    FailingLog m_log;
};

class ErrorLoggingTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        // Set before anything is logged so the log file lands in this test's own folder.
        qputenv("STORAGECOUNT_LOG_DIR", dir.path().toUtf8());
        auto database = host::db::openDatabase(QStringLiteral(":memory:"));
        host::db::createSchema(*database);
        database->execute(QStringLiteral("insert into firma (nummer, navn, datoformat) values (1, 'Test', 'dmy')"));
        us = std::make_unique<host::Session>(std::move(database));
    }
    void TearDown() override { qunsetenv("STORAGECOUNT_LOG_DIR"); }

    QString logged() const
    {
        QFile file(host::log::logFilePath());
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }

    QTemporaryDir dir;
    std::unique_ptr<host::Session> us;
};

TEST_F(ErrorLoggingTest, ReportsThroughTheLibraryOfTheSession)
{
    int created = 0;
    // The factory counts its calls, showing that the session creates the library once and reuses
    // it for later p_LogError calls.
    us->registerObject(ProgId, [&created] {
        ++created;
        return std::make_unique<host::log::QelLibrary>();
    });
    ErrorLogging log;
    log.p_LogError(us.get(), "lcReg_Fetch", "Indeks utenfor området", 9, false);
    log.p_LogError(us.get(), "lcReg_Click", "Typen stemmer ikke", 13, false);
    EXPECT_EQ(created, 1) << "the library is created once and kept";
    const QString text = logged();
    EXPECT_TRUE(text.contains(QString::fromUtf8("lcReg_Fetch error 9: Indeks utenfor området"))) << text.toStdString();
    EXPECT_TRUE(text.contains("lcReg_Click error 13: Typen stemmer ikke")) << text.toStdString();
}

TEST_F(ErrorLoggingTest, WithoutSessionItStillLogs)
{
    ErrorLogging log;
    // A null session still gets the entry written to the log file.
    log.p_LogError(nullptr, "frmCount.p_LoadSettings", "Feil", 5, false);
    EXPECT_TRUE(logged().contains("frmCount.p_LoadSettings error 5: Feil"));
}

TEST_F(ErrorLoggingTest, NeverRaisesWhateverTheLibraryDoes)
{
    {
        // No factory is registered for ProgId yet, so the library cannot be created.
        ErrorLogging log; // nothing registered: the session cannot create the library
        EXPECT_NO_THROW(log.p_LogError(us.get(), "Save", "Feil", 800, false));
    }
    for (bool failInLog : {false, true}) {
        us->registerObject(ProgId, [failInLog] { return std::make_unique<FailingLibrary>(failInLog); });
        ErrorLogging log;
        EXPECT_NO_THROW(log.p_LogError(us.get(), "Save", "Feil", 800, false));
    }
    // A factory that returns null is the last kind of failure tried.
    us->registerObject(ProgId, [] { return std::unique_ptr<host::HostObject>(); });
    ErrorLogging log;
    EXPECT_NO_THROW(log.p_LogError(us.get(), "Save", "Feil", 800, false));
    // Unlike the null-session case, a session whose library fails leaves the log file empty.
    EXPECT_EQ(logged(), "");
}

} // namespace
