/*
 * Builds the read-parameters dialog for a frmRead form: the form's grid above a row with a "?"
 * button, OK and Cancel, each wired to its form handler. The OK and Cancel captions come from the
 * form and are refreshed on every controlsChanged. The window starts at the form's size in twips,
 * and focusing it passes the focus on to the grid. The view is registered under "frmRead".
 */
#include "gui/frmReadView.h"

#include "component/import/frmRead.h"
#include "gui/GridView.h"
#include "gui/QtGrid.h"
#include "gui/Views.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace gui {

using component::frmRead;

frmReadView::frmReadView(frmRead& form, QWidget* parent)
    : FormView(form, parent,
               Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    GridView* list = QtGrid::of(form.list()).createView(this);
    list->setObjectName(QStringLiteral("list"));

    // Enter belongs to the grid (it moves between the values), so no button is the default.
    auto* cmdOK = new QPushButton(this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdOK->setAutoDefault(false);
    connect(cmdOK, &QPushButton::clicked, &form, &frmRead::cmdOK_Click);
    auto* cmdCancel = new QPushButton(this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    cmdCancel->setAutoDefault(false);
    connect(cmdCancel, &QPushButton::clicked, &form, &frmRead::cmdCancel_Click);
    // The "?" button is wired to the form's Command1_Click.
    auto* command1 = new QPushButton(QStringLiteral("?"), this);
    command1->setObjectName(QStringLiteral("Command1"));
    command1->setAutoDefault(false);
    connect(command1, &QPushButton::clicked, &form, &frmRead::Command1_Click);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(list);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(command1);
    buttons->addStretch();
    buttons->addWidget(cmdOK);
    buttons->addWidget(cmdCancel);
    layout->addLayout(buttons);

    // OK and Cancel are created without text. Their captions come only from the form, here and
    // whenever the form signals a change.
    auto follow = [&form, cmdOK, cmdCancel] {
        cmdOK->setText(form.cmdOKCaption());
        cmdCancel->setText(form.cmdCancelCaption());
    };
    follow();
    connect(&form, &frmRead::controlsChanged, this, follow);
    // The size in twips is converted to pixels with integer division, and resize leaves the window
    // resizable.
    resize(form.Width() / twipsPerPixelX(), form.Height() / twipsPerPixelY());
    // Focusing the dialog passes the focus on to the grid, which uses Enter to move between
    // values.
    setFocusProxy(list);
}

void registerFrmReadView()
{
    registerView(QStringLiteral("frmRead"), [](component::Form& form, QWidget* parent) -> FormView* {
        return new frmReadView(static_cast<frmRead&>(form), parent);
    });
}

} // namespace gui
