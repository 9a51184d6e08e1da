#include "app/ConsoleSheet.h"
#include "app/Commands.h"
#include "app/CompanyLookups.h"

#include "component/common/DateFormat.h"
#include "component/sheet/frmCount.h"
#include "host/core/Error.h"
#include "host/session/Session.h"
#include "host/ui/MenuService.h"

#include <QTime>

namespace app {

namespace {
// Longer than the longest import of another command takes; a window holds
// the sheet for hours and is no reason to hang.
constexpr int SheetWaitMs = 2 * 60 * 1000;
} // namespace

ConsoleSheet::ConsoleSheet(const QString& company, const QString& userName)
    : m_session(openSession(company, userName))
{
    m_session->registerObject(QString::fromLatin1(host::ui::qribbonhandler::ProgId),
                              [] { return std::make_unique<host::ui::qribbonhandler>(); });
    m_sheet = std::make_unique<component::frmCount>(m_ui);
    m_sheet->setUs(m_session.get());
    // A command holds the sheet from loading it to storing it: another
    // command of the user on this company waits for it.
    m_sheet->setJournalled(false);
    m_sheet->setStoredSheetWait(SheetWaitMs);
    m_sheet->Load();
    m_ui.showModeless(*m_sheet, nullptr);
    if (!m_sheet->storedSheetProblem().isEmpty())
        throw host::Error(m_sheet->storedSheetProblem());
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
    // As in the window, the time of day is a choice for a past day only, and
    // its time comes from the company's messages: without one the count
    // would silently stand at midnight.
    if (endOfDay && *typed == today)
        throw UsageError(QStringLiteral("--end-of-day gjelder bare en telling for en tidligere dag"));
    m_sheet->cmbTid.setListIndex(endOfDay ? 1 : 0);
    if (endOfDay && QTime::fromString(m_sheet->p_SelectedMoment().section(QLatin1Char(' '), 1), QStringLiteral("HH:mm:ss"))
                        .msecsSinceStartOfDay() == 0)
        throw InputError(QStringLiteral("Firmaet har ikke noe tidspunkt for slutten av dagen i tellearkets meldinger"
                                        " (cmb2); --end-of-day kan ikke brukes"));
    const int stored = m_sheet->lines().RowCount();
    const QString storedMoment = m_sheet->countMoment();
    m_sheet->txtDate.setText(date);
    m_sheet->txtDate_LostFocus();
    // The stored lines were counted at their moment: moved to another, each
    // difference would be against another book stock. The command ends
    // before anything is stored.
    if (stored > 0 && m_sheet->countMoment() != storedMoment)
        throw InputError(QStringLiteral("Tellearket har %1 ulagrede linjer telt %2; --date %3 ville flytte dem til %4. "
                                        "Lagre dem først (storagecount savesheet), eller bruk deres dato.")
                             .arg(stored)
                             .arg(storedMoment, date, m_sheet->countMoment()));
}

} // namespace app
