#include "app/ConsoleSheet.h"

#include "component/common/DateFormat.h"
#include "component/sheet/frmCount.h"
#include "host/StandardObjects.h"
#include "host/session/Session.h"
#include "host/ui/MenuService.h"

namespace app {

ConsoleSheet::ConsoleSheet(const QString& company, const QString& userName)
    : m_session(std::make_unique<host::Session>(host::db::openDatabase(company), host::SessionOptions{userName, {}}))
{
    host::registerStandardObjects(*m_session);
    m_session->registerObject(QString::fromLatin1(host::ui::qribbonhandler::ProgId),
                              [] { return std::make_unique<host::ui::qribbonhandler>(); });
    m_sheet = std::make_unique<component::frmCount>(m_ui);
    m_sheet->setUs(m_session.get());
    m_sheet->Load();
    m_ui.showModeless(*m_sheet, nullptr);
}

ConsoleSheet::~ConsoleSheet() = default;

bool ConsoleSheet::setCountDate(const QString& date, bool endOfDay)
{
    // Read as the window reads a typed date, so that the window has nothing to refuse.
    if (!component::ReadCountDate(date, *m_session))
        return false;
    m_sheet->cmbTid.setListIndex(endOfDay ? 1 : 0);
    m_sheet->txtDate.setText(date);
    m_sheet->txtDate_LostFocus();
    return true;
}

} // namespace app
