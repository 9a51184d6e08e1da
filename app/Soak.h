#pragma once
#include <QMap>
#include <QString>
#include <QTextStream>

namespace app {

struct SoakOptions {
    QString company;
    int rounds = 3;
    int lines = 40;          // lines per sheet
    double holdSeconds = 1;  // each hold of the posting lock
    quint32 seed = 0;
};

struct SoakResult {
    int rounds = 0;
    qint64 linesPosted = 0;   // posting rows the rounds wrote
    qint64 lost = 0;          // sheet lines with no posting
    qint64 postedTwice = 0;   // sheet lines posted more than once
    qint64 wrongStock = 0;    // positions whose book stock is not their last count
    int killed = 0;           // saves killed before they ended
    int killedMidSave = 0;    // of them, kills that came with part of the sheet posted
    int retries = 0;          // saves run again after a failure
    QMap<QString, int> retryReasons; // why, digits left out
};

// Saves on one company from several programs at once, round by round: two
// saving sheets of overlapping positions, a third taking and releasing the
// posting lock, and a fourth killed (SIGKILL) in the middle of its save and
// then started again to finish it. After each round every sheet line must be
// posted exactly once and each position's book stock must be the count
// posted last. `program` is this program, started for each part.
SoakResult runSoak(const SoakOptions& options, const QString& program, QTextStream& out);

} // namespace app
