#include "bench/SheetOnCopy.h"

namespace bench {

namespace {
QString copied(const QString& company, const QTemporaryDir& dir)
{
    const QString copy = dir.filePath(QStringLiteral("company.sqlite"));
    copyCompany(company, copy);
    return copy;
}
} // namespace

SheetOnCopy::SheetOnCopy(const QString& company)
    : m_settings("STORAGECOUNT_CONFIG_DIR", m_dir.filePath(QStringLiteral("settings")).toUtf8()),
      m_temporary("TMPDIR", m_dir.path().toUtf8()),
      m_copy(copied(company, m_dir)),
      m_console(m_copy)
{
    m_console.ui().setQuiet(true);
}

} // namespace bench
