#pragma once
#include "app/ConsoleUi.h"

#include <QString>
#include <memory>

namespace host {
class Session;
}
namespace component {
class frmCount;
}

namespace app {

// The count sheet of a company without a window, for commands and
// benchmarks: the host's own libraries and menu model, the console user.
// Opening it is its first activation: a sheet a cut-off save left behind is
// back on it.
class ConsoleSheet {
public:
    // userName: the login the session runs as; the OS user when empty.
    explicit ConsoleSheet(const QString& company, const QString& userName = QString());
    ~ConsoleSheet();

    host::Session& us() { return *m_session; }
    component::frmCount& sheet() { return *m_sheet; }
    ConsoleUi& ui() { return m_ui; }
    // The count date as the user would type it (the end of that day when
    // asked); refused for a text that is no date, a date after today, and an
    // end of day asked for today or without a time in the company's messages.
    void setCountDate(const QString& date, bool endOfDay);

private:
    ConsoleUi m_ui;
    std::unique_ptr<host::Session> m_session;
    std::unique_ptr<component::frmCount> m_sheet;
};

} // namespace app
