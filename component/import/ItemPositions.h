#pragma once
#include <QString>
#include <QtGlobal>

namespace component {

class SheetContext;

// The item's stock positions in a storage (0: every storage) as a combo
// list: storage id and name, location id and name, quantity; empty when
// the look-up failed (logged).
QString ArticlesInStorage(SheetContext& sheet, const QString& item, qint32 storageId);

// The first location of the storage where the item has a stock position:
// its name, and its id in locationId; empty when there is none.
QString FirstLocationOfItem(SheetContext& sheet, const QString& item, qint32 storageId, QString& locationId);

} // namespace component
