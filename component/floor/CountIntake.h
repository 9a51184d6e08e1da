#pragma once
#include <QDateTime>
#include <QJsonArray>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <stdexcept>
#include <utility>

namespace component::floor {

class FloorCatalog;

// A batch that is not a list of counts each with an id: the whole request
// is refused.
class MalformedBatch : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct BatchAnswer {
    QStringList accepted;
    QList<std::pair<QString, QString>> rejected; // id, Norwegian reason
};

// Who sent a batch: the device and the user it counts for.
struct Sender {
    QString device;
    QString counter;
};

// Takes the counts devices send into the hand terminal's drop folder: each
// count is checked (item, storage, location, unit, time, and the count read
// as the sheet reads a typed count), the good ones of a batch are written as
// one count file, durably, before the answer; a count's id lands once, also
// when it comes again after a restart (the ids are read back from the files
// written, in the folder and in its archive).
class CountIntake {
public:
    CountIntake(FloorCatalog& catalog, QString folder);

    // Raises MalformedBatch for a batch of the wrong shape, host::Error when
    // the file cannot be written (then nothing of the batch has landed).
    // countsInBaseUnit: the sheet reads a terminal's amounts in base units.
    BatchAnswer take(const QJsonArray& counts, const Sender& sender, bool countsInBaseUnit, const QDateTime& now);

    const QString& folder() const { return m_folder; }
    qsizetype landed() const { return m_landed.size(); }

private:
    void readLanded();

    FloorCatalog& m_catalog;
    QString m_folder;
    QSet<QString> m_landed;
    int m_files = 0;
};

} // namespace component::floor
