#pragma once

namespace host {

class Session;

// Registers the host's standard libraries (stock, items, storage
// administration, item groups, system lock, hand terminal) by programmatic name, and the
// file reader on the session's bridge.
void registerStandardObjects(Session& us);

} // namespace host
