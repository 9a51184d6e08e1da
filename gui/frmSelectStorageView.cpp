/*
 * Builds the fixed select-storage dialog for a frmSelectStorage form: a storage combo box, a
 * "don't show" check box, OK and Cancel. The combo box and check box come from the shared bind
 * helpers. The buttons come from a local helper that keeps each button's text in step with its
 * control and sends clicks to a member function of the form. The view is registered under
 * "frmSelectStorage".
 */
#include "gui/frmSelectStorageView.h"

#include "component/import/frmSelectStorage.h"
#include "gui/ControlBindings.h"
#include "gui/Views.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace gui {

using component::frmSelectStorage;

namespace {
// Makes a push button that mirrors a button control. On every changed signal of the control, the
// caption is copied again. Clicks call the given member function on the form. Because the widget
// is the context object, the caption connection ends when the widget is destroyed.
QPushButton* bindButton(component::Button& button, QWidget* parent, const QString& name, void (frmSelectStorage::*click)(),
                        frmSelectStorage& form)
{
    auto* widget = new QPushButton(button.Caption(), parent);
    widget->setObjectName(name);
    QObject::connect(&button, &component::Control::changed, widget, [widget, &button] { widget->setText(button.Caption()); });
    QObject::connect(widget, &QPushButton::clicked, &form, click);
    return widget;
}
} // namespace

frmSelectStorageView::frmSelectStorageView(frmSelectStorage& form, QWidget* parent)
    : FormView(form, parent,
               Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint)
{
    // The empty lambdas give these two controls no click handler in this view.
    QComboBox* storages = bindComboBox(form.cmbStorage, this, QStringLiteral("cmbStorage"), [] {});
    QCheckBox* dontShow = bindCheckBox(form.chkDontShow, this, QStringLiteral("chkDontShow"), [] {});
    QPushButton* ok = bindButton(form.btnOK, this, QStringLiteral("btnOK"), &frmSelectStorage::btnOK_Click, form);
    // OK is the default button, so Enter in the combo box or the check box presses it.
    ok->setDefault(true);
    QPushButton* cancel =
        bindButton(form.btnCancel, this, QStringLiteral("btnCancel"), &frmSelectStorage::btnCancel_Click, form);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(storages);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(dontShow);
    bottom->addStretch();
    bottom->addWidget(ok);
    bottom->addWidget(cancel);
    layout->addLayout(bottom);
    // The form's twips are converted to pixels with integer division. setFixedSize keeps the
    // dialog at that size, matching the fixed-size window hint.
    setFixedSize(form.Width() / twipsPerPixelX(), form.Height() / twipsPerPixelY());
}

void registerFrmSelectStorageView()
{
    registerView(QStringLiteral("frmSelectStorage"), [](component::Form& form, QWidget* parent) -> FormView* {
        return new frmSelectStorageView(static_cast<frmSelectStorage&>(form), parent);
    });
}

} // namespace gui
