#pragma once
#include "app/ConsoleSheet.h"
#include "bench/LongRun.h"

#include <QTemporaryDir>

namespace bench {

// A long run's sheet on a writable copy of the company (a file, or a
// database on the company's server), with the run's own
// settings and temporary folders, silent: what every sheet benchmark starts from.
class SheetOnCopy {
public:
    explicit SheetOnCopy(const QString& company);

    QString filePath(const QString& name) const { return m_dir.filePath(name); }
    app::ConsoleSheet& console() { return m_console; }

private:
    QTemporaryDir m_dir;
    EnvScope m_settings;
    EnvScope m_temporary;
    CompanyCopy m_copy;
    app::ConsoleSheet m_console;
};

} // namespace bench
