/*
 * Implements the component Ui on Qt widgets: message, input and file dialogs, form views, the wait
 * cursor, balloon tips and opening files with the desktop. Each form's view is kept in m_views,
 * keyed by the form; makeView replaces any earlier view, and a destroyed() handler tied to
 * m_viewsGuard drops the entry, so viewOf gives null once a view is gone. Dialogs take as parent
 * the active modal widget, or else the active window. Message boxes and question forms are
 * registered with QuestionKeys while they run. In unattended mode MsgBox writes to the error
 * output and answers without showing anything.
 */
#include "gui/QtUi.h"

#include "component/common/Form.h"
#include "gui/BalloonTip.h"
#include "gui/FocusReturn.h"
#include "gui/FormView.h"
#include "gui/HelpWindow.h"
#include "gui/QtGrid.h"
#include "gui/QtInputPanel.h"
#include "gui/QuestionKeys.h"
#include "gui/Views.h"

#include <QApplication>
#include <QDesktopServices>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QInputDialog>
#include <QMessageBox>
#include <QMimeDatabase>
#include <QProcess>
#include <QScreen>
#include <QStandardPaths>
#include <QTextStream>
#include <QUrl>

namespace gui {

using component::MsgAnswer;
using component::MsgButtons;
using component::MsgIcon;

namespace {
// The host's texts break lines with a lone carriage return.
QString shownText(QString text) { return text.replace(QLatin1String("\r\n"), QLatin1String("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n')); }

// Both MsgIcon::None and Information fall to the default and get the information pixmap.
QStyle::StandardPixmap pixmapOf(MsgIcon icon)
{
    switch (icon) {
    case MsgIcon::Question: return QStyle::SP_MessageBoxQuestion;
    case MsgIcon::Exclamation: return QStyle::SP_MessageBoxWarning;
    case MsgIcon::Critical: return QStyle::SP_MessageBoxCritical;
    default: return QStyle::SP_MessageBoxInformation;
    }
}
// True when the desktop names a program for files of the type. Handing a
// file to xdg-open without one "succeeds" and shows nothing.
bool desktopOpens(const QMimeType& type)
{
    // xdg-mime is asked for the default application of the MIME type; without that tool on the
    // path the answer is no.
    const QString query = QStandardPaths::findExecutable(QStringLiteral("xdg-mime"));
    if (query.isEmpty())
        return false;
    QProcess process;
    process.start(query, {QStringLiteral("query"), QStringLiteral("default"), type.name()});
    // The query gets three seconds; on timeout the process is killed and waited for again so it
    // has ended before QProcess goes out of scope, and the answer is no.
    if (!process.waitForFinished(3000)) {
        process.kill();
        process.waitForFinished();
        return false;
    }
    // Yes only when the query exited with 0 and printed a name that is not empty after trimming.
    return process.exitCode() == 0 && !process.readAllStandardOutput().trimmed().isEmpty();
}

} // namespace

QtUi::QtUi() { registerStandardViews(); }

QWidget* QtUi::dialogParent() const
{
    // A modal dialog comes first so a new dialog stacks on the one already open; with neither, the
    // result is null and the dialog is top-level.
    if (QWidget* modal = QApplication::activeModalWidget())
        return modal;
    return QApplication::activeWindow();
}

MsgAnswer QtUi::MsgBox(const QString& text, MsgButtons buttons, MsgIcon icon, const QString& title)
{
    // Only the button sets in this switch return early: OK gives OK, YesNo gives No, OKCancel and
    // YesNoCancel give Cancel.
    if (m_unattended) {
        QTextStream(stderr) << "[" << title << "] " << text << Qt::endl;
        switch (buttons) {
        case MsgButtons::OK: return MsgAnswer::OK;
        case MsgButtons::YesNo: return MsgAnswer::No;
        case MsgButtons::OKCancel:
        case MsgButtons::YesNoCancel: return MsgAnswer::Cancel;
        }
    }
    QMessageBox::Icon boxIcon = QMessageBox::NoIcon;
    switch (icon) {
    case MsgIcon::None: break;
    case MsgIcon::Information: boxIcon = QMessageBox::Information; break;
    case MsgIcon::Question: boxIcon = QMessageBox::Question; break;
    case MsgIcon::Exclamation: boxIcon = QMessageBox::Warning; break;
    case MsgIcon::Critical: boxIcon = QMessageBox::Critical; break;
    }
    QMessageBox::StandardButtons standard = QMessageBox::Ok;
    switch (buttons) {
    case MsgButtons::OK: standard = QMessageBox::Ok; break;
    case MsgButtons::OKCancel: standard = QMessageBox::Ok | QMessageBox::Cancel; break;
    case MsgButtons::YesNo: standard = QMessageBox::Yes | QMessageBox::No; break;
    case MsgButtons::YesNoCancel: standard = QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel; break;
    }
    const QString caption = title.isEmpty() ? QApplication::applicationDisplayName() : title;
    // Constructed before the box, so it is destroyed after the box, on every return path.
    const FocusReturn focusReturn;
    QMessageBox box(boxIcon, caption, shownText(text), standard, dialogParent());
    // Registered with enterAnswers true: a lone Enter may answer this box, while printable keys
    // typed into it are held by QuestionKeys.
    const QuestionKeys::Asking asking(&box, true);
    // Any result other than Yes, No or Ok is read as Cancel.
    switch (box.exec()) {
    case QMessageBox::Yes: return MsgAnswer::Yes;
    case QMessageBox::No: return MsgAnswer::No;
    case QMessageBox::Ok: return MsgAnswer::OK;
    default: return MsgAnswer::Cancel;
    }
}

QString QtUi::InputBox(const QString& prompt, const QString& title, const QString& defaultText)
{
    const FocusReturn focusReturn;
    bool ok = false;
    const QString text =
        QInputDialog::getText(dialogParent(), title, shownText(prompt), QLineEdit::Normal, defaultText, &ok);
    // A cancelled dialog gives a null QString, even when defaultText was set.
    return ok ? text : QString();
}

QString QtUi::FileOpen(const QString& title, const QString& filter, const QString& folder)
{
    const FocusReturn focusReturn;
    return QFileDialog::getOpenFileName(dialogParent(), title, folder, filter);
}

FormView* QtUi::makeView(component::Form& form, component::Form* owner)
{
    // At most one view per form: an earlier one is deleted first, and its destroyed() handler
    // removes its entry before the new view is inserted.
    if (FormView* existing = viewOf(form))
        delete existing;
    QWidget* parent = owner ? viewOf(*owner) : nullptr;
    if (!parent)
        parent = dialogParent();
    FormView* view = createView(form, parent);
    m_views.insert(&form, view);
    // m_viewsGuard as context disconnects the handler when this Ui goes. The entry is removed only
    // if empty or still this view, so a newer view stored for the same form survives an older one
    // dying later; the view is captured as QObject because during ~QWidget it is no longer a
    // FormView.
    QObject::connect(view, &QObject::destroyed, &m_viewsGuard, [this, key = &form, object = static_cast<QObject*>(view)] {
        const QPointer<QObject> current = m_views.value(key);
        if (current.isNull() || current == object)
            m_views.remove(key);
    });
    view->place();
    return view;
}

void QtUi::showModal(component::Form& form, component::Form* owner)
{
    const FocusReturn focusReturn;
    // QPointer: if the view is deleted while exec runs, view.data() is null afterwards and the
    // delete below does nothing.
    QPointer<FormView> view = makeView(form, owner);
    view->setWindowModality(Qt::ApplicationModal);
    std::optional<QuestionKeys::Asking> asking;
    // Only question forms take part in QuestionKeys, and Enter alone never answers them.
    if (view->isQuestion())
        asking.emplace(view.data(), false);
    view->exec();
    delete view.data();
}

void QtUi::showModeless(component::Form& form, component::Form* owner)
{
    FormView* view = makeView(form, owner);
    // The view goes when the form closes it or the form goes.
    QObject::connect(&form, &component::Form::closeRequested, view, &QObject::deleteLater);
    view->show();
}

void QtUi::processEvents() { QCoreApplication::processEvents(); }

void QtUi::setBusy(bool busy)
{
    // The check keeps set and restore in pairs: Qt stacks override cursors, so a second busy=true
    // would need two restores.
    if (busy == m_busy)
        return;
    m_busy = busy;
    if (busy)
        QApplication::setOverrideCursor(Qt::WaitCursor);
    else
        QApplication::restoreOverrideCursor();
}

void QtUi::balloonTip(const component::Form& anchor, const QString& text, MsgIcon icon, int milliseconds)
{
    QPoint at;
    if (const FormView* view = viewOf(anchor); view && view->isVisible())
        at = view->mapToGlobal(QPoint(view->width() / 4, view->height() / 2));
    else if (const QScreen* screen = QGuiApplication::primaryScreen())
        at = screen->availableGeometry().center();
    balloonTip(at, text, icon, milliseconds);
}

void QtUi::balloonTip(QPoint screenPos, const QString& text, MsgIcon icon, int milliseconds)
{
    BalloonTip::show(screenPos, text, pixmapOf(icon), milliseconds);
}

int QtUi::shellExecute(const QString&, const QString& path)
{
    if (path.trimmed().isEmpty() || !QFileInfo::exists(path))
        return component::ShellFileNotFound;
    const QString file = QFileInfo(path).absoluteFilePath();
    const QMimeType type = QMimeDatabase().mimeTypeForFile(file);
    // openUrl is tried only when the desktop has an application for the type, since otherwise it
    // reports success and shows nothing.
    if (desktopOpens(type) && QDesktopServices::openUrl(QUrl::fromLocalFile(file)))
        return component::ShellOk;
    // Help pages need no browser: the program shows them itself.
    const QString suffix = QFileInfo(file).suffix().toLower();
    // Only .html and .htm, in any letter case, fall back to the help window; other files not
    // opened give ShellNoAssociation.
    if (suffix == QLatin1String("html") || suffix == QLatin1String("htm")) {
        showHelpWindow(file);
        return component::ShellOk;
    }
    return component::ShellNoAssociation;
}

void QtUi::showText(const QString& path, const QString& title) { showTextWindow(path, title); }

component::ScreenInfo QtUi::screen() const
{
    component::ScreenInfo info;
    info.twipsPerPixelX = FormView::twipsPerPixelX();
    info.twipsPerPixelY = FormView::twipsPerPixelY();
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        // Sizes are in twips, pixels times twips per pixel: 1920 pixels at 15 twips per pixel give
        // 28800. Without a primary screen, width and height keep the ScreenInfo defaults.
        info.width = screen->geometry().width() * info.twipsPerPixelX;
        info.height = screen->geometry().height() * info.twipsPerPixelY;
    }
    return info;
}

std::optional<QRect> QtUi::clientRect(const component::Form& form) const
{
    const FormView* view = viewOf(form);
    if (!view || !view->isVisible())
        return std::nullopt;
    // The rectangle's top-left is the view's origin in global coordinates, its size the view's own
    // size.
    return QRect(view->mapToGlobal(QPoint(0, 0)), view->size());
}

std::unique_ptr<component::Grid> QtUi::createGrid(component::GridEvents& events)
{
    return std::make_unique<QtGrid>(events);
}

std::unique_ptr<component::InputPanel> QtUi::createInputPanel(component::InputPanelEvents& events)
{
    return std::make_unique<QtInputPanel>(events, *this);
}

FormView* QtUi::viewOf(const component::Form& form) const
{
    // qobject_cast: a view being destroyed is no longer a FormView.
    return qobject_cast<FormView*>(m_views.value(&form).data());
}

} // namespace gui
