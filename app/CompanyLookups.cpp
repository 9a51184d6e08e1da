/*
 * Checks values from the command line against the company, turning each miss into an InputError
 * that runChecked prints as one line with exit code 2. openCompany and openSession wrap failures
 * of the database and session layers the same way. The require functions take a session from
 * openSession. They query through a storage-admin or goods-group object, passing a where text
 * built with numberLiteral and quoteText. Every list these queries return starts with a row of
 * field names, so a match means at least two rows.
 */
#include "app/CompanyLookups.h"

#include "app/Commands.h"

#include "host/StandardObjects.h"
#include "host/core/Error.h"
#include "host/db/Database.h"
#include "host/db/SqlQuote.h"
#include "host/db/dialect/DateLiteral.h"
#include "host/session/Session.h"
#include "host/stock/qf_lagerAdm.h"
#include "host/stock/qf_vareGrp.h"

#include <QStringList>

namespace app {

using host::db::numberLiteral;
using host::db::quoteText;

namespace {

// Creates a fresh storage-admin object through the session on each call; none is kept between
// lookups.
std::unique_ptr<host::qf_LagerAdmlib::qf_lagerAdm> storageAdmin(host::Session& us)
{
    return us.create<host::qf_LagerAdmlib::qf_lagerAdm>(QStringLiteral("qf_LagerAdmlib.qf_lagerAdm"));
}

// Joins ids with commas for an SQL "in (...)" list: {3, 7} becomes "3,7".
QString idList(const QList<qint32>& ids)
{
    QStringList texts;
    for (const qint32 id : ids)
        texts << QString::number(id);
    return texts.join(QLatin1Char(','));
}

// The session knows the user's id only when the company has a row for the login.
void requireKnownUser(host::Session& us, const QString& user)
{
    if (!user.isEmpty() && !us.getprop(QStringLiteral("user_id"), QVariant()).isValid())
        throw InputError(QStringLiteral("Brukeren «%1» finnes ikke i firmaet").arg(user));
}

} // namespace

// Any std::exception from opening, whether a bad --db text or an unreachable server, is reworded
// by host::describe into the InputError's one line.
std::unique_ptr<host::db::Database> openCompany(const QString& company)
{
    try {
        return host::db::openDatabase(company);
    } catch (const std::exception& e) {
        throw InputError(host::describe(e));
    }
}

// Only host::Error from the Session constructor is rewrapped. The user check runs before the
// standard objects are registered, so an unknown login stops the command without them.
std::unique_ptr<host::Session> openSession(const QString& company, const QString& user)
{
    std::unique_ptr<host::Session> us;
    try {
        us = std::make_unique<host::Session>(openCompany(company), host::SessionOptions{user, {}});
    } catch (const host::Error& e) {
        // A database without the company's tables.
        throw InputError(e.description());
    }
    requireKnownUser(*us, user);
    host::registerStandardObjects(*us);
    return us;
}

// Storage 0 passes only when undefinedAllowed is set; otherwise it is looked up like any id, as "
// id = 0".
void requireStorage(host::Session& us, qint32 storage, bool undefinedAllowed)
{
    if (storage == 0 && undefinedAllowed)
        return;
    // One row of field names, then the storage when there is one.
    if (storageAdmin(us)->getlist(QStringLiteral(" id = ") + numberLiteral(qint64(storage))).size() < 2)
        throw InputError(QStringLiteral("Lageret %1 finnes ikke").arg(storage));
}

// Storage 0 matches rows whose lagerid is 0 or null, since both mean a location without a storage.
void requireLocationName(host::Session& us, qint32 storage, const QString& name)
{
    const QString ofStorage = storage == 0 ? QStringLiteral("(lagerid = 0 or lagerid is null)")
                                           : QStringLiteral("lagerid = ") + numberLiteral(qint64(storage));
    if (storageAdmin(us)->getlist(ofStorage + QStringLiteral(" and navn = ") + quoteText(name), true).size() < 2)
        throw InputError(QStringLiteral("Lokasjonen «%1» finnes ikke på lager %2").arg(name).arg(storage));
}

// Zeros are dropped because 0 means without a location. For example, locations {0, 4, 9} and
// storages {1, 2} query " id in (4,9) and lagerid in (1,2)". If only 4 comes back, 9 throws
// "Lokasjonen 9 finnes ikke på lagrene 1,2".
void requireLocations(host::Session& us, const QList<qint32>& storages, const QList<qint32>& locations)
{
    QList<qint32> named = locations;
    named.removeAll(0);
    if (named.isEmpty())
        return;
    const host::text::Array2D found = storageAdmin(us)->getlist(
        QStringLiteral(" id in (%1) and lagerid in (%2)").arg(idList(named), idList(storages)), true);
    QStringList listed; // row 0 holds the field names
    for (qsizetype row = 1; row < found.size(); ++row)
        listed << found.at(row).value(0);
    for (const qint32 id : named) {
        if (!listed.contains(QString::number(id)))
            throw InputError(QStringLiteral("Lokasjonen %1 finnes ikke på %2 %3")
                                 .arg(id)
                                 .arg(storages.size() == 1 ? QStringLiteral("lager") : QStringLiteral("lagrene"), idList(storages)));
    }
}

// The code is quoted by quoteText, and a header row alone means no group has it.
void requireGroup(host::Session& us, const QString& code)
{
    auto groups = us.create<host::qf_vareGrpLib::qf_vareGrp>(QStringLiteral("qf_vareGrpLib.qf_vareGrp"));
    if (groups->GetGroupList(QStringLiteral(" kode = ") + quoteText(code)).size() < 2)
        throw InputError(QStringLiteral("Varegruppen «%1» finnes ikke").arg(code));
}

// The date is written as dd.MM.yyyy and read back in day-month-year order. The date counts as held
// when that parse yields a value.
bool databaseHoldsDate(const QDate& date)
{
    return host::db::dialect::parseDateLiteral(date.toString(QStringLiteral("dd.MM.yyyy")), QStringLiteral("dmy")).has_value();
}

} // namespace app
