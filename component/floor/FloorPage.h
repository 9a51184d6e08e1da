#pragma once
#include "host/http/HttpEndpoint.h"

#include <QString>
#include <optional>

namespace component::floor {

// The counting page's files, shipped in the program: "/" is the page
// itself; none for a path that is not one of them.
std::optional<host::http::HttpReply> pageFile(const QString& path);

} // namespace component::floor
