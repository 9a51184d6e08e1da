/*
 * Records the active window and the focused widget when constructed. When destroyed, it activates
 * that window again and focuses the widget, or the window itself if the widget has gone or is
 * hidden.
 */
#include "gui/FocusReturn.h"

#include <QApplication>

namespace gui {

FocusReturn::FocusReturn() : m_window(QApplication::activeWindow()), m_focus(QApplication::focusWidget()) {}

FocusReturn::~FocusReturn()
{
    if (!m_window || !m_window->isVisible())
        return;
    m_window->activateWindow();
    if (m_focus && m_focus->isVisible() && m_focus->window() == m_window)
        m_focus->setFocus();
    else
        m_window->setFocus();
}

} // namespace gui
