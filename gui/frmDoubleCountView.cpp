/*
 * Builds the fixed double-count dialog for a frmDoubleCount form. It holds two labels, three
 * one-row grids, a group of four radio buttons, a "for all" check box and OK. User input goes to
 * the form's handlers. A single follow lambda copies the form's state back into the widgets: once
 * at construction and again on every controlsChanged. The dialog's size comes from the form's size
 * in twips. The view is registered under "frmDoubleCount".
 */
#include "gui/frmDoubleCountView.h"

#include "component/doublecount/frmDoubleCount.h"
#include "gui/GridView.h"
#include "gui/QtGrid.h"
#include "gui/Views.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace gui {

using component::frmDoubleCount;

namespace {
// A one-row grid: its header and its row, no more.
GridView* oneRowGrid(component::Grid& grid, QWidget* parent, const QString& name)
{
    GridView* view = QtGrid::of(grid).createView(parent);
    view->setObjectName(name);
    view->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    view->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // The height fits exactly the header, one row, both frame edges and 2 spare pixels. For
    // example, a 24-pixel header, 22-pixel rows and a 1-pixel frame give 24 + 22 + 2 + 2 = 50.
    // With that height the vertical scroll bar would never be needed, so it is turned off.
    view->setFixedHeight(view->horizontalHeader()->sizeHint().height() + view->verticalHeader()->defaultSectionSize() +
                         2 * view->frameWidth() + 2);
    return view;
}
} // namespace

frmDoubleCountView::frmDoubleCountView(frmDoubleCount& form, QWidget* parent)
    : FormView(form, parent,
               Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint)
{
    auto* lblOld = new QLabel(this);
    lblOld->setObjectName(QStringLiteral("lblOld"));
    auto* lblNew = new QLabel(this);
    lblNew->setObjectName(QStringLiteral("lblNew"));

    auto* options = new QButtonGroup(this);
    auto* optionRow = new QHBoxLayout;
    // Each choice has its Alt letter: the dialog is answered deliberately.
    const std::pair<frmDoubleCount::Option, const char*> buttons[] = {
        {frmDoubleCount::optFlett, "&Flett Tellingene"},
        {frmDoubleCount::optNy, "Behold &Ny"},
        {frmDoubleCount::optOld, "Behold &gammel"},
        {frmDoubleCount::optManuell, "&Manuell"},
    };
    const char* names[] = {"optFlett", "optNy", "optOld", "optManuell"};
    for (const auto& [option, caption] : buttons) {
        auto* button = new QRadioButton(QString::fromUtf8(caption), this);
        // names is indexed by option - 1. This relies on the four Option values being 1 to 4 in
        // the same order as the buttons.
        button->setObjectName(QString::fromLatin1(names[option - 1]));
        // The option value is the button's id. That way idClicked hands the option back and
        // options->button(form.option()) finds its button.
        options->addButton(button, option);
        optionRow->addWidget(button);
    }
    optionRow->addStretch();
    connect(options, &QButtonGroup::idClicked, &form,
            [&form](int id) { form.optClick(static_cast<frmDoubleCount::Option>(id)); });

    auto* chkDoForAll = new QCheckBox(QStringLiteral("&Bruk dette valget for andre dobbeltellinger "), this);
    chkDoForAll->setObjectName(QStringLiteral("chkDoForAll"));
    connect(chkDoForAll, &QCheckBox::toggled, &form, &frmDoubleCount::setChkDoForAll);
    auto* btnOk = new QPushButton(QStringLiteral("&OK"), this);
    btnOk->setObjectName(QStringLiteral("btn_OK"));
    // Enter is no answer here: it may be the end of the next scan.
    btnOk->setAutoDefault(false);
    connect(btnOk, &QPushButton::clicked, &form, &frmDoubleCount::btn_OK_Click);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lblOld);
    layout->addWidget(oneRowGrid(form.gridOld(), this, QStringLiteral("gridOld")));
    layout->addWidget(lblNew);
    layout->addWidget(oneRowGrid(form.gridNew(), this, QStringLiteral("gridNew")));
    layout->addLayout(optionRow);
    layout->addWidget(oneRowGrid(form.gridReturn(), this, QStringLiteral("gridReturn")));
    layout->addStretch();
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(chkDoForAll);
    bottom->addStretch();
    bottom->addWidget(btnOk);
    layout->addLayout(bottom);

    auto follow = [&form, lblOld, lblNew, options, chkDoForAll, btnOk] {
        lblOld->setText(form.lblOld());
        lblNew->setText(form.lblNew());
        // button() returns null when the form's option matches no id; then no button is checked
        // from here.
        if (QAbstractButton* selected = options->button(form.option()))
            selected->setChecked(true);
        // The blocker stops toggled from firing while the form's own value is copied in. Without
        // it, the copy would call setChkDoForAll and echo the value back into the form.
        const QSignalBlocker quiet(chkDoForAll);
        chkDoForAll->setChecked(form.chkDoForAll());
        btnOk->setEnabled(form.okEnabled());
    };
    // Calling follow once here makes the dialog open showing the form's current state.
    follow();
    connect(&form, &frmDoubleCount::controlsChanged, this, follow);
    // The keyboard starts on the choices, not in a grid whose cell it would edit.
    if (QAbstractButton* selected = options->checkedButton())
        selected->setFocus();
    // The twips are divided by twips per pixel with integer division. For example, 6000×3000 twips
    // at 15 twips per pixel give 400×200 pixels.
    setFixedSize(form.Width() / twipsPerPixelX(), form.Height() / twipsPerPixelY());
}

void registerFrmDoubleCountView()
{
    registerView(QStringLiteral("frmDoubleCount"), [](component::Form& form, QWidget* parent) -> FormView* {
        return new frmDoubleCountView(static_cast<frmDoubleCount&>(form), parent);
    });
}

} // namespace gui
