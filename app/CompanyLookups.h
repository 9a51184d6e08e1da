#pragma once
#include "host/db/Database.h"

#include <QDate>
#include <QList>
#include <QString>
#include <memory>

namespace host {
class Session;
}

namespace app {

// Values from the command line checked against the company before anything
// is fetched or stored: a value the company does not know is an InputError
// naming it, never an empty result.

// The company's database; one that --db does not name, or that cannot be
// reached, is an InputError.
std::unique_ptr<host::db::Database> openCompany(const QString& company);

// The company as the user of --user (the system's user when empty), the
// standard host objects registered. A login given that is not one of the
// company's users is refused; the system's user runs as today even without
// a user row.
std::unique_ptr<host::Session> openSession(const QString& company, const QString& user);

// Storage 0 is the undefined storage, the positions without one; it is
// allowed where the dialogs offer it.
void requireStorage(host::Session& us, qint32 storage, bool undefinedAllowed);
// A location name of the storage, as the filter dialog lists them.
void requireLocationName(host::Session& us, qint32 storage, const QString& name);
// Location ids of the storages, as the zero-count dialog lists them (0: without a location).
void requireLocations(host::Session& us, const QList<qint32>& storages, const QList<qint32>& locations);
void requireGroup(host::Session& us, const QString& code);

// Whether the company's database can hold the date (its server knows no
// years before 1753).
bool databaseHoldsDate(const QDate& date);

} // namespace app
