/*
 * Turns the host's menu model into a Qt menu bar, tool bar and status bar, and maps picture names
 * of command layouts to icons. actionFor builds a QAction for each command, and the service keeps
 * every action in m_actions, so later check changes reach all copies of a command. Only the menu
 * copy carries the keyboard shortcut. Triggering an action emits aboutToExecute, runs the host
 * command, then emits executed and sets the check mark the host reports. Status panels are labels
 * kept in m_panels, addressed from 1, and their text follows SetPanelText.
 */
#include "gui/QtMenuService.h"

#include "gui/ProgramIcon.h"

#include <QAction>
#include <QApplication>
#include <QIcon>
#include <QKeySequence>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QStandardPaths>
#include <QStatusBar>
#include <QStyle>
#include <QToolBar>
#include <QToolButton>

namespace gui {

namespace {
// One picture name, the theme icon looked up for it, and the style's standard icon used when the
// theme has neither form.
struct Picture {
    const char* name;
    const char* theme;
    QStyle::StandardPixmap fallback;
};
// The pictures of the command layouts: a freedesktop icon of the user's
// theme (Adwaita, installed with the program, stands behind it), else the
// style's own. "QEL", the host's own picture, is the program's icon.
const Picture Pictures[] = {
    {"QEL_NEW", "document-new", QStyle::SP_FileIcon},
    {"QEL_SAVE", "document-save", QStyle::SP_DialogSaveButton},
    {"QEL_EXIT", "application-exit", QStyle::SP_DialogCloseButton},
    {"QEL_FILTER", "edit-find", QStyle::SP_FileDialogContentsView},
    {"QEL_PEK", "document-open", QStyle::SP_DialogOpenButton},
    {"QEL_DOWN", "input-dialpad", QStyle::SP_ArrowDown},
    {"QEL_PRINT", "document-print", QStyle::SP_FileDialogListView},
    {"QEL_PRINTGRID", "document-print-preview", QStyle::SP_FileDialogContentsView},
    {"QEL_EXCEL", "x-office-spreadsheet", QStyle::SP_FileIcon},
    {"QEL_ADD", "list-add", QStyle::SP_FileDialogNewFolder},
    {"QEL_INSERT", "insert-object", QStyle::SP_ArrowRight},
    {"QEL_REMOVE", "list-remove", QStyle::SP_DialogDiscardButton},
    {"QEL_DELETE", "edit-delete", QStyle::SP_TrashIcon},
    {"QEL_SORT", "view-sort-ascending", QStyle::SP_ArrowUp},
    {"QEL_ZERO", "edit-clear", QStyle::SP_DialogResetButton},
    {"QEL_HELP", "help-browser", QStyle::SP_TitleBarContextHelpButton},
};

// The usual keys of the commands, shown in the menus and the tool tips.
QKeySequence shortcutOf(const QString& command)
{
    // Command keys are compared exactly. Any other command gets an empty sequence, which means no
    // shortcut and no key in the tool tip.
    if (command == QLatin1String("save"))
        return QKeySequence::Save;
    if (command == QLatin1String("print"))
        return QKeySequence::Print;
    if (command == QLatin1String("help"))
        return QKeySequence::HelpContents;
    if (command == QLatin1String("insert"))
        return QKeySequence(Qt::Key_Insert);
    if (command == QLatin1String("remove"))
        return QKeySequence(Qt::CTRL | Qt::Key_Delete);
    return QKeySequence();
}

QIcon themeIcon(const QString& name, const QIcon& fallback)
{
    // A bare desktop has no icon theme of its own.
    static const bool themed = [] {
        // Runs once per process. It adds every icons folder of the system data locations to the
        // theme search paths, picks Adwaita when no theme is set, and makes Adwaita the fallback
        // theme.
        QStringList paths = QIcon::themeSearchPaths();
        for (const QString& dir : QStandardPaths::locateAll(QStandardPaths::GenericDataLocation,
                                                            QStringLiteral("icons"), QStandardPaths::LocateDirectory))
            if (!paths.contains(dir))
                paths << dir;
        QIcon::setThemeSearchPaths(paths);
        if (QIcon::themeName().isEmpty())
            QIcon::setThemeName(QStringLiteral("Adwaita"));
        QIcon::setFallbackThemeName(QStringLiteral("Adwaita"));
        return true;
    }();
    Q_UNUSED(themed);
    // Adwaita draws its action icons only in the "-symbolic" form.
    if (QIcon::hasThemeIcon(name))
        return QIcon::fromTheme(name);
    // When the plain name is missing, the symbolic variant is tried; the style's icon is used when
    // neither exists.
    return QIcon::fromTheme(name + QStringLiteral("-symbolic"), fallback);
}
} // namespace

// dynamic_cast gives null for a menu service of any other kind.
QtMenuService* QtMenuService::of(host::ui::qribbonhandler* service) { return dynamic_cast<QtMenuService*>(service); }

QIcon QtMenuService::iconOf(const QString& picture)
{
    // Picture names match regardless of case. An unknown or empty name gives a null icon, so the
    // action shows none.
    if (picture.compare(QLatin1String("QEL"), Qt::CaseInsensitive) == 0)
        return programIcon();
    for (const Picture& p : Pictures)
        if (picture.compare(QLatin1String(p.name), Qt::CaseInsensitive) == 0)
            return themeIcon(QString::fromLatin1(p.theme), QApplication::style()->standardIcon(p.fallback));
    return QIcon();
}

QAction* QtMenuService::actionFor(const host::ui::MenuEntry& entry, QObject* parent, bool withShortcut)
{
    auto* action = new QAction(entry.caption, parent);
    action->setObjectName(entry.key);
    action->setIcon(iconOf(entry.picture));
    // Without a button text, the caption is used with its & markers removed, so "&Lagre" becomes
    // "Lagre".
    action->setIconText(entry.buttonText.isEmpty() ? QString(entry.caption).remove(QLatin1Char('&'))
                                                   : entry.buttonText);
    // The key belongs to the menu's action alone: two actions on one key would both go deaf.
    const QKeySequence key = shortcutOf(entry.key);
    // Menus pass true and the tool bar passes false, so only the menu copy of a command holds the
    // shortcut.
    if (withShortcut)
        action->setShortcut(key);
    // The tool tip is the caption without & plus the key in the platform's text, as in "Lagre
    // (Ctrl+S)".
    if (!key.isEmpty())
        action->setToolTip(QStringLiteral("%1 (%2)").arg(QString(entry.caption).remove(QLatin1Char('&')),
                                                         key.toString(QKeySequence::NativeText)));
    // An action starts checkable only if the host already reports it checked; ChkUnChkTool can
    // make it checkable later.
    if (IsChecked(entry.key)) {
        action->setCheckable(true);
        action->setChecked(true);
    }
    const host::ui::CommandControl control{entry.keyText, entry.id};
    // The command and key are captured by value and the action through a guarded pointer, because
    // running the command may delete the action, the window or this service.
    connect(action, &QAction::triggered, this, [this, control, key = entry.key, guard = QPointer<QAction>(action)] {
        const QPointer<QtMenuService> self(this);
        emit aboutToExecute();
        execute(control);
        // "exit" may have taken the window and this service with it.
        if (!self)
            return;
        emit executed();
        // Check marks are the window's to set: a click alone changes none.
        if (guard && guard->isCheckable())
            guard->setChecked(IsChecked(key));
    });
    // Kept so that ChkUnChkTool can find every action of a key, across menus and tool bars alike.
    m_actions << action;
    return action;
}

QMenuBar* QtMenuService::createMenuBar(QWidget* parent)
{
    auto* bar = new QMenuBar(parent);
    // A band without commands gets no menu at all.
    for (const host::ui::MenuEntry& band : bands()) {
        const std::vector<host::ui::MenuEntry> commands = commandsOf(band.key);
        if (commands.empty())
            continue;
        QMenu* menu = bar->addMenu(band.caption);
        menu->setObjectName(band.key);
        bool first = true;
        for (const host::ui::MenuEntry& command : commands) {
            // A command with a nonzero group starts a new section behind a separator, unless it is
            // the menu's first entry.
            if (command.group != 0 && !first)
                menu->addSeparator();
            menu->addAction(actionFor(command, menu, true));
            first = false;
        }
    }
    return bar;
}

QToolBar* QtMenuService::createToolBar(QWidget* parent)
{
    auto* bar = new QToolBar(parent);
    bar->setIconSize(QSize(20, 20));
    bool firstBand = true;
    for (const host::ui::MenuEntry& band : bands()) {
        bool any = false;
        for (const host::ui::MenuEntry& command : commandsOf(band.key)) {
            // Only commands with a picture get a tool bar button.
            if (command.picture.isEmpty())
                continue;
            // A separator goes before the first pictured command of each band, once an earlier
            // band has put a button on the bar.
            if (!any && !firstBand)
                bar->addSeparator();
            QAction* action = actionFor(command, bar, false);
            bar->addAction(action);
            // A button text of the layout stands beside the icon; the others show the icon alone.
            if (auto* button = qobject_cast<QToolButton*>(bar->widgetForAction(action)))
                button->setToolButtonStyle(command.buttonText.isEmpty() ? Qt::ToolButtonIconOnly
                                                                        : Qt::ToolButtonTextBesideIcon);
            any = true;
        }
        // firstBand stays true until some band adds a button, so bands without pictures never
        // cause a leading separator.
        firstBand = firstBand && !any;
    }
    return bar;
}

QStatusBar* QtMenuService::createStatusBar(QWidget* parent)
{
    auto* bar = new QStatusBar(parent);
    bar->setSizeGripEnabled(false);
    // Each new status bar replaces the tracked panels, and labels of an earlier bar are no longer
    // updated.
    m_panels.clear();
    const QList<int> widths = statusWidths();
    for (int i = 0; i < statusPanels(); ++i) {
        auto* panel = new QLabel(PanelText(i + 1), bar);
        panel->setObjectName(QStringLiteral("panel%1").arg(i + 1));
        // A width of 0 takes what the others leave.
        if (widths.value(i) > 0) {
            panel->setFixedWidth(widths.value(i));
            bar->addPermanentWidget(panel);
        } else {
            bar->addWidget(panel, 1);
        }
        m_panels << panel;
    }
    return bar;
}

void QtMenuService::SetPanelText(int panel, const QString& text)
{
    // The base class keeps the text. A panel number of 0 or one past the bar gives a null label
    // here, so only the host side changes.
    qribbonhandler::SetPanelText(panel, text);
    if (QLabel* label = m_panels.value(panel - 1))
        label->setText(text);
}

void QtMenuService::ChkUnChkTool(const QString& key, bool checked)
{
    // Every live action whose name matches the key, regardless of case, is made checkable and set;
    // deleted actions are skipped.
    qribbonhandler::ChkUnChkTool(key, checked);
    for (const QPointer<QAction>& action : m_actions) {
        if (!action || action->objectName().compare(key, Qt::CaseInsensitive) != 0)
            continue;
        action->setCheckable(true);
        action->setChecked(checked);
    }
}

} // namespace gui
