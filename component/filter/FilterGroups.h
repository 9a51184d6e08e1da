#pragma once
#include <QString>

namespace host::qf_vareGrpLib {
class qf_vareGrp;
}

namespace component {

// The item-group list the stock library's filter lists take: the code
// quoted and, with subgroups, every group below it depth first, children in
// the library's order ("'10','11','111', '12'"); "" for a blank code.
QString FilterGroupList(host::qf_vareGrpLib::qf_vareGrp& groups, const QString& code, bool subgroups);

} // namespace component
