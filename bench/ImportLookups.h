#pragma once

#include <QByteArray>
#include <QString>
#include <vector>

namespace host {
class Session;
}

namespace bench {

class BareDriver;

// One row of the count file: item number or EAN code, location name, count, storage id.
struct FileRow {
    QString item;
    QString location;
    QString count;
    QString storage;
};

// n distinct positions of stock items that have a location, every third
// named by its item's EAN code where it has one.
std::vector<FileRow> pickRows(host::Session& us, int n);

// What the import asks the database per row, as bare prepared statements:
// the item (through its EAN code), the location by name in the storage, the
// storage's name, the position's figures and the double-count check; each
// line's cells kept as texts.
qint64 bareLookups(BareDriver& db, const std::vector<FileRow>& rows, const QByteArray& windowStart);

// The rows as the terminal's cradle leaves them in the folder: a few files,
// oldest first, the last written a minute ago.
void writeDropFolder(const QString& folder, const std::vector<FileRow>& rows, int files);

} // namespace bench
