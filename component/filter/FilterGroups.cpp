/*
 * Builds the quoted item-group list that the stock library's filter takes. It starts with the
 * chosen code and, when subgroups are asked for, adds every group below it. It finds those by
 * asking the group library for each group's children and recursing depth first.
 */
#include "component/filter/FilterGroups.h"

#include "host/db/SqlQuote.h"
#include "host/stock/qf_vareGrp.h"

#include <QStringList>

namespace component {

using host::db::quoteText;

namespace {

// The groups below a code, depth first; seen keeps a group that is its own
// ancestor from being walked again.
QString subgroupList(host::qf_vareGrpLib::qf_vareGrp& groups, const QString& code, QStringList& seen)
{
    // The loop starts at row 1, skipping the first row, and reads each child's code from column 0.
    const host::text::Array2D children = groups.GetGroupList(QStringLiteral(" parentgroup = ") + quoteText(code));
    QString list;
    for (qsizetype row = 1; row < children.size(); ++row) {
        const QString child = children.at(row).value(0);
        if (seen.contains(child))
            continue;
        seen << child;
        if (!list.isEmpty())
            list += QStringLiteral(", ");
        list += quoteText(child);
        const QString below = subgroupList(groups, child, seen);
        if (!below.trimmed().isEmpty())
            list += QLatin1Char(',') + below;
    }
    return list;
}

} // namespace

QString FilterGroupList(host::qf_vareGrpLib::qf_vareGrp& groups, const QString& code, bool subgroups)
{
    if (code.trimmed().isEmpty())
        return QString();
    QString list = quoteText(code);
    if (subgroups) {
        // Seeded with the code itself, so a child that leads back to it is not listed again.
        QStringList seen{code};
        const QString below = subgroupList(groups, code, seen);
        if (!below.trimmed().isEmpty())
            list += QLatin1Char(',') + below;
    }
    return list;
}

} // namespace component
