#pragma once
#include "host/session/HostObject.h"
#include "host/text/Array2D.h"

#include <QString>

namespace host::qf_vareGrpLib {

// The host's item groups (qf_vareGrpLib.qf_vareGrp). The list has the field
// names kode, navn, parentgroup in row 0, one group per further row.
class qf_vareGrp : public HostObject {
public:
    text::Array2D GetGroupList();
    // The groups for which the condition over those three fields holds,
    // e.g. " parentgroup = '10'".
    text::Array2D GetGroupList(const QString& condition);
};

} // namespace host::qf_vareGrpLib
