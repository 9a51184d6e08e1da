#pragma once
#include "host/core/Amount.h"

#include <QHash>
#include <QList>
#include <QString>
#include <memory>
#include <optional>
#include <utility>

namespace host {
class Session;
namespace qf_varelib {
class qf_vare;
}
} // namespace host

namespace component::floor {

struct FloorUnit {
    QString name;
    host::Amount factor; // base units in one of it
};

struct FloorItem {
    QString number;
    QString name;
    FloorUnit own; // the unit the item is counted in on the sheet
    QList<FloorUnit> units; // every unit, the own and the base unit included

    const FloorUnit* unit(const QString& name) const;
};

using NamedId = std::pair<qint32, QString>;

// What a device may look up: items by number or EAN code (through the host's
// item library, as the sheet finds them), storages and their locations.
// Found items and places are remembered for the server's run; a code not
// found is asked again next time.
class FloorCatalog {
public:
    explicit FloorCatalog(host::Session& us);
    ~FloorCatalog();

    std::optional<FloorItem> item(const QString& code);
    QList<NamedId> storages();
    QList<NamedId> locations(qint32 storage);
    bool hasStorage(qint32 storage);
    // The name of the storage's location, none when the storage has no such location.
    std::optional<QString> locationName(qint32 storage, qint32 location);

private:
    QList<NamedId> namedIds(const QString& sql);

    host::Session& m_us;
    std::unique_ptr<host::qf_varelib::qf_vare> m_items;
    QHash<QString, FloorItem> m_found;
    QHash<qint32, QString> m_storages;
    QHash<qint64, QString> m_locations; // storage << 32 | location
};

} // namespace component::floor
