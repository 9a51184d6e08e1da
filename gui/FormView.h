#pragma once
#include "component/common/Form.h"

#include <QDialog>
#include <QPointer>

namespace gui {

// Base of every window's view: a dialog that follows its logic form
// (caption, place and size in twips, hide, close) and hands the user's
// close request to the form. Every window's view derives from it and is made
// by the factory registered for the form's name (Views.h).
class FormView : public QDialog {
    Q_OBJECT
public:
    FormView(component::Form& form, QWidget* parent, Qt::WindowFlags flags = Qt::Dialog);

    component::Form* form() const { return m_form; }

    // Places the window as the form says (manual, over its owner, centred).
    void place();

    // A question that a scanner's keys must not answer: what is typed into
    // it is held for the window that asked, and Enter never answers it.
    virtual bool isQuestion() const { return false; }

    static int twipsPerPixelX();
    static int twipsPerPixelY();

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    void reject() override;

private:
    void formClosed();
    void reportPlace();

    QPointer<component::Form> m_form;
    bool m_closingForForm = false;
    bool m_placing = false;
};

} // namespace gui
