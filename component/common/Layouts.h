#pragma once
#include <QString>

namespace host {
class Session;
}

namespace component {

// The host's layout (set, name, version), or the built-in one when there is
// no session or the host answers an empty text. Errors of the host pass on.
// `reserved` is carried for the callers and not used.
QString LoadLayout(const QString& layoutSet, const QString& name, int version, int reserved, host::Session* session);

// The built-in layout text (name compared ignoring case), or an empty text.
QString GetBuiltInLayout(const QString& layoutSet, const QString& name, int version);

// Fills the module-wide table of built-in layouts.
void InitBuiltInLayouts();

} // namespace component
