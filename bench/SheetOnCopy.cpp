/*
 * Builds a silent console sheet on a company copy kept in its own temporary folder.
 */
#include "bench/SheetOnCopy.h"

namespace bench {

// Members are initialised in declaration order, so m_dir exists before the paths and the copy are
// built from it.
SheetOnCopy::SheetOnCopy(const QString& company)
    : m_settings("STORAGECOUNT_CONFIG_DIR", m_dir.filePath(QStringLiteral("settings")).toUtf8()),
      m_temporary("TMPDIR", m_dir.path().toUtf8()),
      m_copy(company, m_dir.path(), QStringLiteral("company")),
      m_console(m_copy.target())
{
    m_console.ui().setQuiet(true);
}

} // namespace bench
