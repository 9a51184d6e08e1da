#pragma once
#include "host/ui/MenuService.h"

#include <QHash>
#include <QObject>
#include <QPointer>

class QAction;
class QLabel;
class QMenuBar;
class QStatusBar;
class QToolBar;
class QWidget;

namespace gui {

// The menu service of the Qt program: the host's model drawn as a menu bar
// (one menu per band, with the usual keys of its commands), a tool bar (the
// commands with a picture, icons from the system's theme) and a status bar
// with its panels.
class QtMenuService : public QObject, public host::ui::qribbonhandler {
    Q_OBJECT
public:
    // The Qt service behind a window's menu service, or null.
    static QtMenuService* of(host::ui::qribbonhandler* service);

    // The bars of a window, owned by parent; made once per view.
    QMenuBar* createMenuBar(QWidget* parent);
    QToolBar* createToolBar(QWidget* parent);
    QStatusBar* createStatusBar(QWidget* parent);

    void SetPanelText(int panel, const QString& text) override;
    void ChkUnChkTool(const QString& key, bool checked) override;

    // The icon of a picture name of the command layouts ("QEL_SAVE").
    static QIcon iconOf(const QString& picture);

signals:
    // A command is about to run: the window lets go of an edit first.
    void aboutToExecute();
    // A command has run (with every question it asked).
    void executed();

private:
    QAction* actionFor(const host::ui::MenuEntry& entry, QObject* parent, bool withShortcut);

    QList<QPointer<QAction>> m_actions;
    QList<QPointer<QLabel>> m_panels;
};

} // namespace gui
