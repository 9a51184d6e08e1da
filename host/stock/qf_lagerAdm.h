#pragma once
#include "host/core/Amount.h"
#include "host/session/HostObject.h"
#include "host/text/Array2D.h"

#include <QString>

namespace host::qf_LagerAdmlib {

// The host's storage administration (qf_LagerAdmlib.qf_lagerAdm; the
// read-parameters dialog knows it as qf_lageradmlib.qf_lageradm).
// Lists have the field names in row 0:
//   storages  id, navn, lokasjoner (how many locations the storage has)
//   locations id, navn, lagerid
class qf_lagerAdm : public HostObject {
public:
    text::Array2D getlist();
    // The storages, or with locations = true the locations, for which the
    // condition (SQL over the storage or location table, as the host writes
    // it, e.g. " lagerid = 3 and id in (select lokasjonid from ...)") holds.
    text::Array2D getlist(const QString& condition, bool locations = false);

    // The new location's id (> 0); 0 with m_error when the name is empty,
    // the storage does not exist or already has a location of that name.
    qint32 CreateNewLocation(const QString& name, qint32 storageId);
    // Removes the location; refused with an error while a stock position uses it.
    void DeleteLocation(const Amount& locationId);

    QString m_error() const { return m_lastError; }

private:
    QString m_lastError;
};

} // namespace host::qf_LagerAdmlib
