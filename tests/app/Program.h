#pragma once
#include <QProcess>
#include <QString>
#include <QStringList>

namespace apptest {

struct Outcome {
    int exitCode;
    QString out;
    QString err;
};

// Runs the built program with these arguments and waits for it.
inline Outcome storagecount(const QStringList& args)
{
    QProcess process;
    process.start(QStringLiteral(STORAGECOUNT_EXE), args);
    process.waitForFinished(60000);
    return {process.exitCode(), QString::fromUtf8(process.readAllStandardOutput()),
            QString::fromUtf8(process.readAllStandardError())};
}

} // namespace apptest
