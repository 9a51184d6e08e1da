#include "component/common/ErrorLogging.h"

#include "host/log/ErrorLog.h"
#include "host/session/Session.h"

namespace component {

ErrorLogging::ErrorLogging() = default;
ErrorLogging::~ErrorLogging() = default;

void ErrorLogging::p_LogError(host::Session* us, const QString& procName, const QString& description, long number,
                              bool flag) noexcept
{
    try {
        if (!m_library) {
            // Without a session there is no factory to ask; the host's own library logs alone.
            if (us)
                m_library = us->createObject(QString::fromLatin1(host::log::QelLibrary::ProgId));
            else
                m_library = std::make_unique<host::log::QelLibrary>();
        }
        if (us)
            m_library->setUs(us);
        auto* library = dynamic_cast<host::log::QelLibrary*>(m_library.get());
        if (library)
            library->Log().QelReportAllErrors(procName, description, number, flag);
    } catch (...) {
        // The log is the last resort: a failing log must not become a new error.
    }
}

} // namespace component
