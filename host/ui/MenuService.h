#pragma once
#include "host/session/HostObject.h"

#include <QString>
#include <QStringList>
#include <vector>

namespace host::ui {

// The control of the command bars that was pressed: its key text (the
// layout's "key" column, often empty) and its id (the command's row in the
// command layout).
struct CommandControl {
    QString key;
    int id = 0;
};

// The window that owns the command bars hears their commands here.
class CommandBarEvents {
public:
    virtual ~CommandBarEvents() = default;
    virtual void CB_Execute(const CommandControl& control) {}
};

// One entry of the command layout as the bars show it: a band (a menu and a
// tool bar) or a command under its band.
struct MenuEntry {
    int id = 0;          // row of the command layout
    QString parent;      // foreldre_identifikator: the band's key
    QString key;         // identifikator
    QString caption;     // DefaultViseNavn, "&" marks the access key
    QString picture;     // picture_id, the icon's name
    QString keyText;     // key
    QString buttonText;  // buttontext: a caption beside the tool bar icon
    int group = 0;       // a non-zero group starts a new group (a separator before it)
    int sortOrder = 0;
    bool isBand = false;
};

// The host's menu service (qribbonhandlerlib.qribbonhandler): builds a
// window's command bars from the command layout ("latMenu") of a layout
// set, keeps the check marks of commands and the status bar's panels. This
// is the whole model; a view draws it (the Qt one derives from it).
class qribbonhandler : public HostObject {
public:
    static constexpr const char* ProgId = "qribbonhandlerlib.qribbonhandler";

    // Reads the command layout of the set through the session; the window's
    // commands go to events from then on.
    virtual void setupmenu(CommandBarEvents& events, Session* us, const QString& layoutSet);
    // The command layout text (separators 6 and 7), row 1 the column names.
    QString Layout() const { return m_layout; }
    const std::vector<MenuEntry>& entries() const { return m_entries; }
    // The bands in layout order and the commands of one band, by sort order.
    std::vector<MenuEntry> bands() const;
    std::vector<MenuEntry> commandsOf(const QString& band) const;

    // panels: how many; widths: one per panel, 0 for the panel that takes
    // the free width ("0,200").
    virtual void AddStatusBar(int panels, const QString& widths);
    int statusPanels() const { return int(m_panelTexts.size()); }
    QList<int> statusWidths() const { return m_panelWidths; }
    virtual void SetPanelText(int panel, const QString& text);
    QString PanelText(int panel) const;

    // A check mark on the command of that key, or none.
    virtual void ChkUnChkTool(const QString& key, bool checked);
    bool IsChecked(const QString& key) const { return m_checked.contains(key.toLower()); }

    // The user pressed the command of that key; nothing for an unknown key.
    void execute(const QString& key);
    void execute(const CommandControl& control);

private:
    CommandBarEvents* m_events = nullptr;
    QString m_layout;
    std::vector<MenuEntry> m_entries;
    QStringList m_panelTexts;
    QList<int> m_panelWidths;
    QStringList m_checked;
};

} // namespace host::ui
