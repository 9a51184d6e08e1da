#pragma once

namespace host {

class Session;

// Base of every host library object the component creates by programmatic
// name. The session is handed over before any other call.
class HostObject {
public:
    virtual ~HostObject() = default;
    virtual void setUs(Session* us) { m_us = us; }
    Session* us() const { return m_us; }

protected:
    Session* m_us = nullptr;
};

} // namespace host
