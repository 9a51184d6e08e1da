#pragma once
#include <QString>

namespace host {
class Session;
}

namespace component {

// The rows of a query as a text that loads straight into a TextTable
// (columns by character 6, rows by character 7), with the field names as the
// first row when wanted; an empty text when the statement fails.
QString QueryToText(host::Session& us, const QString& sql, const QString& name, bool withFieldNames);

} // namespace component
