#pragma once
#include "host/ui/SmartSearch.h"

#include <QFrame>
#include <QPointer>
#include <QTimer>

class QLineEdit;
class QTableWidget;

namespace gui {

class QtUi;
class QtSmartSearch;

// The type-ahead list: a filter box over the rows of the search's
// definition, under the cell that asked. Enter or a double click takes the
// current row; Escape or a click elsewhere closes it.
class SmartSearchPopup : public QFrame {
    Q_OBJECT
public:
    SmartSearchPopup(QtSmartSearch& search, QWidget* parent);

    // Lists the rows for the box's text again (after the definition changed).
    void refill();

protected:
    void hideEvent(QHideEvent* event) override;
    bool eventFilter(QObject* object, QEvent* event) override;

private:
    void take();

    QtSmartSearch& m_search;
    QLineEdit* m_filter;
    QTableWidget* m_list;
    QTimer m_typing;
};

// The smart search of the program (qTypeSearchLib.qTemplate).
class QtSmartSearch : public host::ui::qTemplate {
public:
    explicit QtSmartSearch(QtUi& ui) : m_ui(ui) {}
    ~QtSmartSearch() override;

protected:
    void showList() override;
    void hideList() override;

private:
    friend class SmartSearchPopup;
    // Where the list goes: under the current cell of the grid that has the focus.
    QPoint anchor() const;

    QtUi& m_ui;
    QPointer<SmartSearchPopup> m_popup;
};

} // namespace gui
