#pragma once
#include "host/core/Amount.h"
#include "host/session/HostObject.h"

#include <QString>
#include <optional>

namespace host::qf_varelib {

// The host's item library (qf_varelib.qf_vare). A successful lookup makes
// the item found the current item.
class qf_vare : public HostObject {
public:
    // Finds the item by item number, else by EAN code. includeExpired: items
    // marked as expired (utgaatt) count as existing too.
    bool DoesArticleExistEx(const QString& idOrCode, bool includeExpired);
    bool DoesArticleExistEx3(const QString& idOrCode, bool& foundByEan, bool includeExpired);

    // "varenr", "varenavn1", "omregningsfaktor", "enhet", "base_unit",
    // "lagertype", "varegruppe", "utgaatt" as text (numbers in the system's
    // number format). Empty for an unknown item; an unknown name raises an error.
    QString GetProperty(const QString& item, const QString& name);
    QString GetPropertyOnCurrent(const QString& name) const;

    // Base units in one unit of the item: the item's alternative units, its
    // base unit (1) or its own unit (its conversion factor, 0 read as 1).
    Amount GetBaseUnitAmount(const QString& unit, const QString& item);

private:
    struct Item {
        QString varenr, varenavn1, enhet, basisenhet, varegruppe;
        Amount omregningsfaktor;
        qint64 lagertype = 0;
        bool utgaatt = false;
    };
    std::optional<Item> p_Find(const QString& idOrCode, bool includeExpired, bool& foundByEan);
    std::optional<Item> p_Load(const QString& where);
    static QString p_Property(const Item& item, const QString& name);

    std::optional<Item> m_current;
};

} // namespace host::qf_varelib
