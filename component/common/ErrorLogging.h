#pragma once
#include <QString>
#include <memory>

namespace host {
class HostObject;
class Session;
} // namespace host

namespace component {

// Hands trapped run-time errors to the host's error log. A window keeps one:
// the log library is created on first use and kept until the window goes.
class ErrorLogging {
public:
    ErrorLogging();
    ~ErrorLogging();

    // Never raises and leaves nothing pending, whatever the log library does.
    void p_LogError(host::Session* us, const QString& procName, const QString& description, long number,
                    bool flag) noexcept;

private:
    std::unique_ptr<host::HostObject> m_library;
};

} // namespace component
