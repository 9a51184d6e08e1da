/*
 * Keeps a Qt dialog in step with its logic form: the caption, hide and close requests, and the
 * geometry in twips converted through the primary screen's DPI. Moves and resizes by the user go
 * back to the form in twips, except those made by place(). A close from the user becomes the
 * form's QueryClose. Only a close the form itself requests (formClosed) really closes the dialog.
 */
#include "gui/FormView.h"

#include "component/common/Form.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QScreen>
#include <cmath>

namespace gui {

using component::Form;

namespace {
// An inch is 1440 twips: at 96 DPI that is 15 per pixel, at 144 DPI 10. The result is never below
// 1, and it is 15 when the DPI is unknown.
int twipsPerPixel(qreal dpi) { return dpi > 0 ? std::max(1, int(std::lround(1440.0 / dpi))) : 15; }
} // namespace

int FormView::twipsPerPixelX()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? twipsPerPixel(screen->logicalDotsPerInchX()) : 15;
}

int FormView::twipsPerPixelY()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? twipsPerPixel(screen->logicalDotsPerInchY()) : 15;
}

FormView::FormView(Form& form, QWidget* parent, Qt::WindowFlags flags) : QDialog(parent, flags), m_form(&form)
{
    setWindowTitle(form.Caption());
    connect(&form, &Form::captionChanged, this, &QWidget::setWindowTitle);
    connect(&form, &Form::geometryChanged, this, [this] {
        if (isVisible())
            place();
    });
    connect(&form, &Form::hideRequested, this, &QWidget::hide);
    connect(&form, &Form::closeRequested, this, &FormView::formClosed);
    // A released form takes its window with it.
    connect(&form, &QObject::destroyed, this, &QObject::deleteLater);
    resize(form.Width() / twipsPerPixelX(), form.Height() / twipsPerPixelY());
}

void FormView::place()
{
    if (!m_form)
        return;
    // This flag makes reportPlace ignore the resize and move below, so they are not sent back to
    // the form as the user's.
    m_placing = true;
    const int tx = twipsPerPixelX();
    const int ty = twipsPerPixelY();
    resize(m_form->Width() / tx, m_form->Height() / ty);
    QRect area;
    switch (m_form->startUpPosition()) {
    case Form::StartUp::Manual:
        move(m_form->Left() / tx, m_form->Top() / ty);
        break;
    case Form::StartUp::CenterOwner:
        // Centres on the owner's top-level frame. With no owner the area stays empty and the
        // screen's free area is used instead.
        area = parentWidget() ? parentWidget()->window()->frameGeometry() : QRect();
        [[fallthrough]];
    case Form::StartUp::CenterScreen:
        if (area.isEmpty() && screen())
            area = screen()->availableGeometry();
        // Example: an area of (0,0,1920,1080) has centre (959,539), so a 400x300 dialog goes to
        // (759,389).
        move(area.center() - QPoint(width() / 2, height() / 2));
        break;
    }
    m_placing = false;
}

void FormView::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Spontaneous shows come from the window system, so shown() runs only for the application's
    // own show.
    if (m_form && !event->spontaneous())
        m_form->shown();
}

void FormView::formClosed()
{
    // While this flag is set, closeEvent and reject pass through to QDialog instead of asking the
    // form again.
    m_closingForForm = true;
    if (isModal())
        done(QDialog::Accepted);
    else
        close();
    m_closingForForm = false;
}

void FormView::closeEvent(QCloseEvent* event)
{
    if (m_closingForForm || !m_form) {
        QDialog::closeEvent(event);
        return;
    }
    // The close box: the form decides, and closes itself when it agrees.
    event->ignore();
    m_form->QueryClose();
}

void FormView::reject()
{
    if (m_closingForForm || !m_form)
        QDialog::reject();
    else
        m_form->QueryClose();
}

void FormView::reportPlace()
{
    if (!m_form || m_placing || !isVisible())
        return;
    const int tx = twipsPerPixelX();
    const int ty = twipsPerPixelY();
    // Pixels go back to twips: x = 100 at 15 twips per pixel reports 1500.
    m_form->placedByUser(x() * tx, y() * ty, width() * tx, height() * ty);
}

void FormView::moveEvent(QMoveEvent* event)
{
    QDialog::moveEvent(event);
    reportPlace();
}

void FormView::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    reportPlace();
}

void FormView::changeEvent(QEvent* event)
{
    QDialog::changeEvent(event);
    if (event->type() == QEvent::WindowStateChange && m_form) {
        const Qt::WindowStates state = windowState();
        // Minimized is tested first, so a state that is both minimized and maximized reports
        // Minimized.
        m_form->setWindowState(state & Qt::WindowMinimized   ? Form::WindowState::Minimized
                               : state & Qt::WindowMaximized ? Form::WindowState::Maximized
                                                             : Form::WindowState::Normal);
    }
}

} // namespace gui
