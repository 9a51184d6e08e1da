#pragma once
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <memory>

namespace apptest {

struct Outcome {
    int exitCode;
    QString out;
    QString err;
};

// Runs the built program (or a copy of it) with these arguments in this
// environment and waits for it.
inline Outcome run(const QStringList& args, const QProcessEnvironment& environment, int waitMs = 60000,
                   const QString& program = QStringLiteral(STORAGECOUNT_EXE))
{
    QProcess process;
    process.setProcessEnvironment(environment);
    process.start(program, args);
    process.waitForFinished(waitMs);
    return {process.exitCode(), QString::fromUtf8(process.readAllStandardOutput()),
            QString::fromUtf8(process.readAllStandardError())};
}

inline Outcome storagecount(const QStringList& args)
{
    return run(args, QProcessEnvironment::systemEnvironment());
}

// The program as a user runs it on one company: the user's settings and
// data (and so the stored sheet; in the settings folder unless given) and,
// when given, the temporary files and the logs (the import log in
// importLogDir()) in folders of the test's own.
struct Program {
    QString db;
    QString settingsDir;
    QString tempDir = {};
    int waitMs = 60000;
    QString dataDir = {};

    QString logDir() const { return tempDir + QStringLiteral("/logs"); }
    QString importLogDir() const { return logDir() + QStringLiteral("/import"); }

    QProcessEnvironment environment() const
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("STORAGECOUNT_CONFIG_DIR", settingsDir);
        environment.insert("STORAGECOUNT_DATA_DIR", dataDir.isEmpty() ? settingsDir : dataDir);
        if (!tempDir.isEmpty()) {
            environment.insert("TMPDIR", tempDir);
            environment.insert("STORAGECOUNT_LOG_DIR", logDir());
        }
        return environment;
    }

    Outcome operator()(QStringList args) const
    {
        args << "--db" << db;
        return run(args, environment(), waitMs);
    }

    // Starts the program and returns at once.
    std::unique_ptr<QProcess> start(QStringList args) const
    {
        auto process = std::make_unique<QProcess>();
        process->setProcessEnvironment(environment());
        process->start(QStringLiteral(STORAGECOUNT_EXE), args << "--db" << db);
        process->waitForStarted();
        return process;
    }
};

} // namespace apptest
