#include "app/ConsoleSheet.h"
#include "app/Commands.h"
#include "app/CompanyLookups.h"

#include "component/common/DateFormat.h"
#include "component/sheet/frmCount.h"
#include "host/session/Session.h"
#include "host/ui/MenuService.h"

namespace app {

ConsoleSheet::ConsoleSheet(const QString& company, const QString& userName)
    : m_session(openSession(company, userName))
{
    m_session->registerObject(QString::fromLatin1(host::ui::qribbonhandler::ProgId),
                              [] { return std::make_unique<host::ui::qribbonhandler>(); });
    m_sheet = std::make_unique<component::frmCount>(m_ui);
    m_sheet->setUs(m_session.get());
    m_sheet->Load();
    m_ui.showModeless(*m_sheet, nullptr);
}

ConsoleSheet::~ConsoleSheet() = default;

void ConsoleSheet::setCountDate(const QString& date, bool endOfDay)
{
    const QDate today = m_session->clock().today();
    // Read as the window reads a typed date, so that the window has nothing to refuse.
    const std::optional<QDate> typed = component::ReadCountDate(date, *m_session);
    if (!typed)
        throw UsageError(QStringLiteral("Ugyldig dato: ") + date);
    // The window takes a later date as today; a command says so instead.
    if (*typed > today)
        throw UsageError(QStringLiteral("Telledatoen %1 er etter dagens dato").arg(date));
    m_sheet->cmbTid.setListIndex(endOfDay ? 1 : 0);
    m_sheet->txtDate.setText(date);
    m_sheet->txtDate_LostFocus();
}

} // namespace app
