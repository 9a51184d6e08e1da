#pragma once
#include "component/common/InputPanel.h"

#include <QPointer>
#include <QWidget>
#include <vector>

class QLabel;

namespace gui {

class InputPanelView;

// The input panel control of the Qt program. It lives as long as its form;
// the window that shows it makes a view of it (createView), which may come
// and go.
class QtInputPanel : public component::InputPanel {
public:
    QtInputPanel(component::InputPanelEvents& events, const component::Ui& ui);
    ~QtInputPanel() override;

    static QtInputPanel& of(component::InputPanel& panel);

    // The widget of this panel inside the given parent; replaces an earlier one.
    InputPanelView* createView(QWidget* parent);
    InputPanelView* view() const { return m_view.data(); }

protected:
    void layoutLoaded() override;
    void fieldChanged(int field) override;
    QPoint screenPos(int field) const override;

private:
    QPointer<InputPanelView> m_view;
};

// The fields of the panel as widgets at the layout's places: a caption to
// the left of each field, line edits, combo boxes, check boxes, push
// buttons, and a small button beside a pick or date field (F4 in the field
// does the same). Tab follows the layout's tabindex; Enter clicks the
// focused push button or the default one; Escape the cancel button.
class InputPanelView : public QWidget {
    Q_OBJECT
public:
    InputPanelView(QtInputPanel& panel, QWidget* parent);

    // The widget the user works in for the field (the edit of a pick field).
    QWidget* fieldWidget(int field) const;
    // The pick button of a pick or date field.
    QWidget* pickButton(int field) const;
    QLabel* caption(int field) const;

    // Builds every widget anew / shows one field's state again.
    void rebuild();
    void update(int field);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* object, QEvent* event) override;

private:
    struct Widgets {
        QPointer<QWidget> field;
        QPointer<QWidget> pick;
        QPointer<QLabel> caption;
    };
    void p_Build(int field);
    int p_FocusField() const;

    QtInputPanel& m_panel;
    std::vector<Widgets> m_widgets;
    bool m_updating = false;
};

} // namespace gui
