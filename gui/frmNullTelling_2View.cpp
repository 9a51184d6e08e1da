/*
 * Builds the zero-count dialog for a frmNullTelling_2 form. The input panel sits at a fixed height
 * on top, with two grids under it that take the spare room, three check boxes and OK/Cancel.
 * Check-box clicks and buttons call the form's handlers. A follow lambda copies the form's check
 * states back on every controlsChanged. The window starts at the form's size in twips but can be
 * resized. The view is registered under "frmNullTelling_2".
 */
#include "gui/frmNullTelling_2View.h"

#include "component/zerocount/frmNullTelling_2.h"
#include "gui/GridView.h"
#include "gui/QtGrid.h"
#include "gui/QtInputPanel.h"
#include "gui/Views.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace gui {

using component::frmNullTelling_2;

namespace {
QCheckBox* checkBox(const QString& caption, const QString& name, QWidget* parent)
{
    auto* box = new QCheckBox(caption, parent);
    box->setObjectName(name);
    return box;
}

// The panel places its fields itself: it needs the room down to its lowest one.
int panelHeight(const component::InputPanel& panel)
{
    // Fields are numbered 1 to FieldCount, and hidden fields are skipped. For example, visible
    // fields at top 4 and 30, each 22 high, end at 52, so the result is 60. A panel with no
    // visible field gets 8.
    int bottom = 0;
    for (int field = 1; field <= panel.FieldCount(); ++field)
        if (panel.Visible(field))
            bottom = std::max(bottom, panel.FieldTop(field) + panel.FieldHeight(field));
    return bottom + 8;
}
} // namespace

frmNullTelling_2View::frmNullTelling_2View(frmNullTelling_2& form, QWidget* parent)
    : FormView(form, parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::WindowMaximizeButtonHint)
{
    InputPanelView* panel = QtInputPanel::of(form.Dx1()).createView(this);
    panel->setObjectName(QStringLiteral("Dx1"));
    // The fixed height keeps the panel from growing, so all spare height goes to the lists.
    panel->setFixedHeight(panelHeight(form.Dx1()));

    GridView* lcStorage = QtGrid::of(form.lcStorage()).createView(this);
    lcStorage->setObjectName(QStringLiteral("lcStorage"));
    GridView* lcLocation = QtGrid::of(form.lcLocation()).createView(this);
    lcLocation->setObjectName(QStringLiteral("lcLocation"));

    QCheckBox* chkAllStorages = checkBox(QStringLiteral("Velg alle lager"), QStringLiteral("chkAllStorages"), this);
    // clicked fires only on user action, not on setChecked. That is why follow can mirror the
    // form's values without a signal blocker and without calling these handlers.
    connect(chkAllStorages, &QCheckBox::clicked, &form, &frmNullTelling_2::chkAllStorages_Click);
    QCheckBox* chkAllLocations = checkBox(QStringLiteral("Velg alle lokasjoner"), QStringLiteral("chkAllLocations"), this);
    connect(chkAllLocations, &QCheckBox::clicked, &form, &frmNullTelling_2::chkAllLocations_Click);
    QCheckBox* chkExcludeZero = checkBox(QStringLiteral("Ekskluder lager/lokasjon om beholdning allerede er 0"),
                                         QStringLiteral("chkExcludeZero"), this);
    connect(chkExcludeZero, &QCheckBox::clicked, &form, &frmNullTelling_2::chkExcludeZero_Click);

    auto* btnOK = new QPushButton(QStringLiteral("&Ok"), this);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    // OK is the default button, so Enter in any other widget presses it. With autoDefault off,
    // Cancel never takes Enter even when it has the focus.
    btnOK->setDefault(true);
    connect(btnOK, &QPushButton::clicked, &form, &frmNullTelling_2::btnOK_Click);
    auto* btnCancel = new QPushButton(QStringLiteral("&Avbryt"), this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    btnCancel->setAutoDefault(false);
    connect(btnCancel, &QPushButton::clicked, &form, &frmNullTelling_2::btnCancel_Click);

    auto* lists = new QGridLayout;
    lists->addWidget(lcStorage, 0, 0);
    lists->addWidget(lcLocation, 0, 1);
    lists->addWidget(chkAllStorages, 1, 0);
    lists->addWidget(chkAllLocations, 1, 1);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(chkExcludeZero);
    bottom->addStretch();
    bottom->addWidget(btnOK);
    bottom->addWidget(btnCancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(panel);
    // The stretch factor of 1 makes the two lists take the height left by the fixed panel and the
    // bottom row.
    layout->addLayout(lists, 1);
    layout->addLayout(bottom);

    auto follow = [&form, chkAllStorages, chkAllLocations, chkExcludeZero] {
        chkAllStorages->setChecked(form.chkAllStorages());
        chkAllLocations->setChecked(form.chkAllLocations());
        chkExcludeZero->setChecked(form.chkExcludeZero());
    };
    follow();
    connect(&form, &frmNullTelling_2::controlsChanged, this, follow);
    // resize, unlike setFixedSize, only sets the starting size, so the user can still enlarge the
    // dialog.
    resize(form.Width() / twipsPerPixelX(), form.Height() / twipsPerPixelY());
    // Focus goes to the first field in the panel's tab order, or to field 0 when the tab order is
    // empty. Nothing is focused if there is no widget for that field.
    if (QWidget* first = panel->fieldWidget(form.Dx1().tabOrder().empty() ? 0 : form.Dx1().tabOrder().front()))
        first->setFocus();
}

void registerFrmNullTelling_2View()
{
    registerView(QStringLiteral("frmNullTelling_2"), [](component::Form& form, QWidget* parent) -> FormView* {
        return new frmNullTelling_2View(static_cast<frmNullTelling_2&>(form), parent);
    });
}

} // namespace gui
