#include "app/ConsoleSheet.h"

#include "component/sheet/frmCount.h"
#include "host/StandardObjects.h"
#include "host/session/Session.h"
#include "host/ui/MenuService.h"

namespace app {

ConsoleSheet::ConsoleSheet(const QString& company, const QString& user)
    : m_session(std::make_unique<host::Session>(host::db::openDatabase(company), host::SessionOptions{user, QString()}))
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

} // namespace app
