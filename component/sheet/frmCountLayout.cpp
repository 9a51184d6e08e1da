/*
 * Sets up the count window from the layouts of the "StorageCount" set: the ribbon menu with its
 * command layout and a two-panel status bar, the message texts, the grid columns and the time
 * choice. The list layout is applied both to the grid and to m_Lines, so that column keys and grid
 * columns agree. The line count in status panel 2 is kept current here.
 */
#include "component/sheet/frmCount.h"

#include "component/common/Layouts.h"
#include "component/common/ListLayout.h"
#include "component/common/ScopeGuards.h"
#include "component/common/SubMini.h"
#include "component/common/WindowRoutines.h"
#include "host/session/Session.h"

namespace component {

namespace {
const QString LayoutSet = QStringLiteral("StorageCount");
} // namespace

void frmCount::p_InitSheet()
{
    m_IsDirty = false;
    m_IsBulkLoading = false;

    // The menu is created before its layout is read and before the status bar is added, because
    // both come from it.
    m_Menu = m_us->create<host::ui::qribbonhandler>(QString::fromLatin1(host::ui::qribbonhandler::ProgId));
    m_Menu->setupmenu(*this, m_us, LayoutSet);
    m_CommandLayout.SetText(m_Menu->Layout());
    m_Menu->AddStatusBar(2, QStringLiteral("0,200"));

    m_Messages.SetText(LoadLayout(LayoutSet, QStringLiteral("latData"), 1, 0, m_us));
    setCaption(GetMessage(QStringLiteral("form_caption"), m_Messages) + QStringLiteral(" (")
               + GetMessage(QStringLiteral("user"), m_Messages)
               + m_us->getprop(QStringLiteral("user_name"), QString()).toString() + QStringLiteral(")"));
    chkShowReserved.setCaption(GetMessage(QStringLiteral("show_reserved"), m_Messages));
    lblDato.setCaption(GetMessage(QStringLiteral("telledato"), m_Messages));

    m_ListLayout.SetText(LoadLayout(LayoutSet, QStringLiteral("latList"), 1, 0, m_us));
    ApplyListLayout(lcReg(), m_ListLayout);

    m_Lines.setLayout(m_ListLayout);

    cmbTid.Clear();
    // Each time choice shows its message text and carries the id looked up under the same key.
    for (const QString& key : {QStringLiteral("cmb1"), QStringLiteral("cmb2")})
        cmbTid.AddItem(GetMessage(key, m_Messages),
                       ToLong(LookupValue(QStringLiteral("name"), key, QStringLiteral("id"), m_Messages)));
    cmbTid.setListIndex(0);

    p_ShowLineCount();
}

void frmCount::p_RefreshSheet()
{
    const BusyPointerScope busy(ui());
    lcReg().Refresh();
    p_ShowLineCount();
}

void frmCount::p_ShowLineCount()
{
    // Before p_InitSheet has created the menu, there is no panel to write to.
    if (m_Menu)
        m_Menu->SetPanelText(2, QString::number(m_Lines.RowCount()) + QLatin1Char(' ')
                                    + GetMessage(QStringLiteral("lines"), m_Messages));
}

void frmCount::p_CompleteUndefinedNames()
{
    // Names are only completed for lines loaded in bulk.
    if (m_Lines.isEmpty() || !m_IsBulkLoading)
        return;
    m_Lines.completeUndefinedNames(GetMessage(QStringLiteral("undefined"), m_Messages));
}


} // namespace component
