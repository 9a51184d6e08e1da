#pragma once
#include "host/core/Amount.h"
#include "host/session/HostObject.h"

#include <QString>

namespace host::qf_lager {

// Creates stock positions (qf_lager.qf_lagerh).
class qf_lagerh : public HostObject {
public:
    // The id of the item's position in that storage and location (0 = none),
    // created when there is none yet. 0 with m_error when the item is not a
    // stock item or the storage or location does not exist.
    qint32 CreateStorageLocation(const QString& item, const Amount& storageId, const Amount& locationId);

    QString m_error() const { return m_lastError; }

private:
    QString m_lastError;
};

} // namespace host::qf_lager
