#include "component/sheet/frmCount.h"

#include "component/common/ScopeGuards.h"
#include "component/common/Ui.h"
#include "component/common/WindowPlacement.h"
#include "component/common/WindowRoutines.h"
#include "component/doublecount/DoubleCount.h"
#include "component/output/SheetExport.h"
#include "component/save/SheetLock.h"
#include "host/core/Error.h"
#include "host/session/Session.h"
#include "host/search/QSoek.h"
#include "host/stock/qf_lagerAdm.h"
#include "host/stock/qf_vare.h"
#include "host/stock/storageC.h"
#include "host/ui/IconManager.h"

namespace component {

namespace {
// The window's size as designed, in twips.
constexpr int DesignWidth = 17340;
constexpr int DesignHeight = 7440;
// A change reaches the stored copy this soon: a crash loses less than a second.
constexpr int JournalDelayMs = 500;
} // namespace

frmCount::frmCount(Ui& ui)
    : Form(QStringLiteral("frmCount"), ui), m_Lock(std::make_unique<SheetLock>(*this)),
      m_Export(std::make_unique<SheetExport>(*this)), m_lcReg(ui.createGrid(*this))
{
    resize(DesignWidth, DesignHeight);
    cmbTid.setEnabled(false);
    txtdager.setText(QStringLiteral("1"));
    m_JournalTimer.setSingleShot(true);
    m_JournalTimer.setInterval(JournalDelayMs);
    connect(&m_JournalTimer, &QTimer::timeout, this, [this] { p_WriteJournal(); });
    m_Lines.setChangeListener([this] { p_JournalChanged(); });
}

frmCount::~frmCount() = default;

void frmCount::setUs(host::Session* us)
{
    m_us = us;
    m_DoubleCount = std::make_unique<DoubleCount>(ui());
    m_DoubleCount->setUs(us);
}

void frmCount::Load()
{
    if (m_loaded)
        return;
    if (!m_us)
        throw host::Error(QStringLiteral("No connection"));
    m_loaded = true;

    // The icon manager is the host's nicety: a host without one still shows the sheet.
    if (m_us->hasObject(QString::fromLatin1(host::ui::qIconManager::ProgId)))
        m_us->create<host::ui::qIconManager>(QString::fromLatin1(host::ui::qIconManager::ProgId))
            ->SetIcon(hWnd(), QStringLiteral("QEL"));

    m_Messages.Clear();
    m_ListLayout.Clear();
    m_Lines.clear();
    const BusyPointerScope busy(ui());

    m_LagerAdm = m_us->create<host::qf_LagerAdmlib::qf_lagerAdm>(QStringLiteral("qf_LagerAdmlib.qf_lagerAdm"));
    m_Storage = m_us->create<host::qf_lager::storageC>(QStringLiteral("qf_lager.storageC"));
    m_Vare = m_us->create<host::qf_varelib::qf_vare>(QStringLiteral("qf_varelib.qf_vare"));

    // The size the user left it at; the place is the centre of the screen.
    LoadWindowPlacement(*this, QStringLiteral("frmCount_StorageCount"));
    p_InitSheet();
    CenterForm(*this);
    p_SetCountDateToday();
}

void frmCount::p_LogError(const QString& procName, const std::exception& e)
{
    logError(procName, host::describe(e), host::errorNumber(e));
}

void frmCount::logError(const QString& procName, const QString& description, long number)
{
    m_ErrorLog.p_LogError(m_us, procName, description, number, false);
}

} // namespace component
