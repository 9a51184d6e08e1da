/*
 * Builds the count sheet's window from the form's controls. Bind helpers create each widget from
 * its control and route its events to the form's handlers. The menu service, when the form has
 * one, provides the menu bar, tool bar and status bar and signals around each command, and this
 * view hooks those signals to move the focus. On every resize and show the view reports each
 * placed widget's rectangle back to its control in twips. The first show also puts the keyboard on
 * the grid's empty line for the scanner.
 */
#include "gui/frmCountView.h"

#include "component/sheet/frmCount.h"
#include "gui/ControlBindings.h"
#include "gui/GridView.h"
#include "gui/QtGrid.h"
#include "gui/QtMenuService.h"
#include "gui/Views.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>
#include <QStatusBar>
#include <QToolBar>
#include <QVBoxLayout>
#include <functional>

namespace gui {

using component::frmCount;

frmCountView::frmCountView(frmCount& form, QWidget* parent)
    : FormView(form, parent, Qt::Window | Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint), m_sheet(form)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    // The menu service may be absent. In that case there is no menu bar, tool bar or status bar,
    // and the two focus hooks below are not connected.
    QtMenuService* menu = QtMenuService::of(form.menuService());
    if (menu) {
        layout->setMenuBar(menu->createMenuBar(this));
        QToolBar* tools = menu->createToolBar(this);
        tools->setObjectName(QStringLiteral("CB"));
        layout->addWidget(tools);
    }

    auto* header = new QWidget(this);
    header->setObjectName(QStringLiteral("elasticHeader"));
    auto* strip = new QHBoxLayout(header);
    strip->setContentsMargins(6, 4, 6, 4);
    QLabel* lblDato = bindLabel(form.lblDato, header, QStringLiteral("lblDato"));
    QLineEdit* txtDate = bindTextBox(
        form.txtDate, header, QStringLiteral("txtDate"), {}, [&form] { form.txtDate_LostFocus(); });
    txtDate->setMaximumWidth(100);
    auto* cmdTellDate = new QPushButton(form.cmdTellDate.Caption(), header);
    cmdTellDate->setObjectName(QStringLiteral("cmdTellDate"));
    cmdTellDate->setMaximumWidth(28);
    // The sheet has no default button: an Enter that reaches the window (a
    // scanner's, with the keyboard nowhere else) must not open the calendar.
    cmdTellDate->setAutoDefault(false);
    connect(cmdTellDate, &QPushButton::clicked, this, [&form] { form.cmdTellDate_Click(); });
    QLabel* lblTidspunkt = bindLabel(form.lblTidspunkt, header, QStringLiteral("lblTidspunkt"));
    QComboBox* cmbTid = bindComboBox(form.cmbTid, header, QStringLiteral("cmbTid"), [&form] { form.cmbTid_Click(); });
    cmbTid->setMinimumWidth(160);
    QLabel* lblAdvarsel = bindLabel(form.lblAdvarsel, header, QStringLiteral("lblAdvarsel"));
    QLineEdit* txtdager = bindTextBox(
        form.txtdager, header, QStringLiteral("txtdager"), [&form] { form.txtdager_Change(); },
        [&form] { form.txtdager_LostFocus(); });
    txtdager->setAlignment(Qt::AlignRight);
    txtdager->setMaximumWidth(40);
    QLabel* lbldager = bindLabel(form.lbldager, header, QStringLiteral("lbldager"));
    QCheckBox* chkShowBaseAmount = bindCheckBox(form.chkShowBaseAmount, header, QStringLiteral("chkShowBaseAmount"),
                                                [&form] { form.chkShowBaseAmount_Click(); });
    QCheckBox* chkShowReserved = bindCheckBox(form.chkShowReserved, header, QStringLiteral("chkShowReserved"),
                                              [&form] { form.chkShowReserved_Click(); });
    strip->addWidget(lblDato);
    strip->addWidget(txtDate);
    strip->addWidget(cmdTellDate);
    strip->addSpacing(12);
    strip->addWidget(lblTidspunkt);
    strip->addWidget(cmbTid);
    strip->addSpacing(12);
    strip->addWidget(lblAdvarsel);
    strip->addWidget(txtdager);
    strip->addWidget(lbldager);
    strip->addStretch(1);
    strip->addWidget(chkShowBaseAmount);
    strip->addWidget(chkShowReserved);
    layout->addWidget(header);

    // The grid view comes from the form's own grid. Its stretch factor of 1 gives it all the spare
    // height.
    GridView* grid = QtGrid::of(form.lcReg()).createView(this);
    grid->setObjectName(QStringLiteral("lcReg"));
    layout->addWidget(grid, 1);

    if (menu) {
        layout->addWidget(menu->createStatusBar(this));
        // A command runs after the date being typed was taken, as when the focus leaves it.
        connect(menu, &QtMenuService::aboutToExecute, this, [txtDate, cmdTellDate] {
            if (txtDate->hasFocus())
                cmdTellDate->setFocus();
        });
        // After a command (and whatever it asked) the next scan goes to the grid.
        connect(menu, &QtMenuService::executed, this, [grid = QPointer<GridView>(grid)] {
            if (grid)
                grid->setFocus();
        });
    }

    // Only these widgets are reported back to their controls. The header strip, the grid and the
    // bars are not.
    m_placed = {{txtDate, &form.txtDate},         {cmdTellDate, &form.cmdTellDate},
                {cmbTid, &form.cmbTid},           {txtdager, &form.txtdager},
                {lblDato, &form.lblDato},         {lblTidspunkt, &form.lblTidspunkt},
                {lblAdvarsel, &form.lblAdvarsel}, {lbldager, &form.lbldager},
                {chkShowBaseAmount, &form.chkShowBaseAmount}, {chkShowReserved, &form.chkShowReserved}};
    // Focusing the window passes the focus on to the grid.
    setFocusProxy(grid);

    auto* refresh = new QAction(this);
    // QKeySequence::Refresh is the platform's refresh key, which reloads the sheet from the form.
    refresh->setShortcut(QKeySequence::Refresh);
    connect(refresh, &QAction::triggered, this, [&form] { form.p_RefreshSheet(); });
    addAction(refresh);
}

void frmCountView::reportGeometry()
{
    // Multiplying pixels by twips per pixel gives twips. At 15 twips per pixel, a widget at 10,20
    // of 100×24 pixels is reported as 150,300 and 1500×360.
    const int tx = twipsPerPixelX();
    const int ty = twipsPerPixelY();
    for (const auto& [widget, control] : m_placed) {
        // Mapping to this window gives a position relative to the window and not to the header
        // strip that holds most of these widgets.
        const QPoint at = widget->mapTo(this, QPoint(0, 0));
        control->setGeometry(QRect(at.x() * tx, at.y() * ty, widget->width() * tx, widget->height() * ty));
    }
}

void frmCountView::resizeEvent(QResizeEvent* event)
{
    FormView::resizeEvent(event);
    reportGeometry();
}

void frmCountView::showEvent(QShowEvent* event)
{
    FormView::showEvent(event);
    reportGeometry();
    // The flag limits this to the first show, so showing the window again later leaves the user's
    // focus where it was.
    if (!m_focusPlaced) {
        m_focusPlaced = true;
        focusEmptyLine();
    }
}

void frmCountView::focusEmptyLine()
{
    // The sheet's last line is the empty one; its first column takes the item number.
    component::Grid& grid = m_sheet.lcReg();
    // This sets the current cell in the form's grid. The view gets the keyboard only if one has
    // been created; otherwise only the current cell moves.
    grid.setCurrentCell(1, grid.Rows());
    if (GridView* view = QtGrid::of(grid).view())
        view->setFocus();
}

void registerFrmCountView()
{
    registerView(QStringLiteral("frmCount"), [](component::Form& form, QWidget* parent) -> FormView* {
        return new frmCountView(static_cast<frmCount&>(form), parent);
    });
}

} // namespace gui
