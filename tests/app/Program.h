#pragma once
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

namespace apptest {

struct Outcome {
    int exitCode;
    QString out;
    QString err;
};

// Runs the built program with these arguments in this environment and waits for it.
inline Outcome run(const QStringList& args, const QProcessEnvironment& environment, int waitMs = 60000)
{
    QProcess process;
    process.setProcessEnvironment(environment);
    process.start(QStringLiteral(STORAGECOUNT_EXE), args);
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
// when given, the temporary files (the import log) in folders of the test's own.
struct Program {
    QString db;
    QString settingsDir;
    QString tempDir = {};
    int waitMs = 60000;
    QString dataDir = {};

    Outcome operator()(QStringList args) const
    {
        args << "--db" << db;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("STORAGECOUNT_CONFIG_DIR", settingsDir);
        environment.insert("STORAGECOUNT_DATA_DIR", dataDir.isEmpty() ? settingsDir : dataDir);
        if (!tempDir.isEmpty())
            environment.insert("TMPDIR", tempDir);
        return run(args, environment, waitMs);
    }
};

} // namespace apptest
