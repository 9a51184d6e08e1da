/*
 * Shows a search popup under the focused grid cell or at the mouse, lets the user filter the rows
 * and pick one, and passes the pick back to the search. Each change in the filter edit restarts a
 * 150 ms timer, and only the timeout refills the two-column list from rows. Enter takes the
 * current row, and Up and Down in the filter move through the list. Hiding the popup in any way
 * deactivates the search. The popup is made once per search and reused afterwards.
 */
#include "gui/QtSmartSearch.h"

#include "component/common/Form.h"
#include "gui/FormView.h"
#include "gui/GridView.h"
#include "gui/QtGrid.h"
#include "gui/QtUi.h"

#include <QApplication>
#include <QCursor>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTableWidget>
#include <QVBoxLayout>

namespace gui {

SmartSearchPopup::SmartSearchPopup(QtSmartSearch& search, QWidget* parent)
    : QFrame(parent, Qt::Popup), m_search(search)
{
    setFrameShape(QFrame::Box);
    m_filter = new QLineEdit(this);
    m_filter->setObjectName(QStringLiteral("filter"));
    m_list = new QTableWidget(this);
    m_list->setObjectName(QStringLiteral("list"));
    // Two columns, value and then text, selected a whole row at a time and never edited.
    m_list->setColumnCount(2);
    m_list->horizontalHeader()->hide();
    m_list->verticalHeader()->hide();
    m_list->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    connect(m_list, &QTableWidget::cellDoubleClicked, this, [this] { take(); });

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->addWidget(m_filter);
    layout->addWidget(m_list);

    // Ask the database once the user pauses, not at every key.
    m_typing.setSingleShot(true);
    m_typing.setInterval(150);
    connect(&m_typing, &QTimer::timeout, this, &SmartSearchPopup::refill);
    connect(m_filter, &QLineEdit::textChanged, &m_typing, qOverload<>(&QTimer::start));
    m_filter->installEventFilter(this);
    m_list->installEventFilter(this);
}

void SmartSearchPopup::refill()
{
    const std::vector<host::ui::qTemplate::Row> rows = m_search.rows(m_filter->text());
    m_list->setRowCount(int(rows.size()));
    for (int r = 0; r < int(rows.size()); ++r) {
        m_list->setItem(r, 0, new QTableWidgetItem(rows[size_t(r)].value));
        m_list->setItem(r, 1, new QTableWidgetItem(rows[size_t(r)].text));
    }
    // ColWidths is a comma-separated list: "60,200" sets the columns to 60 and 200 pixels. A
    // missing, empty or non-positive entry keeps the column's current width.
    const QStringList widths = m_search.ColWidths().split(QLatin1Char(','));
    int total = 0;
    for (int c = 0; c < 2; ++c) {
        const int width = c < widths.size() ? widths.at(c).trimmed().toInt() : 0;
        if (width > 0)
            m_list->setColumnWidth(c, width);
        total += m_list->columnWidth(c);
    }
    if (!rows.empty())
        m_list->setCurrentCell(0, 0);
    // Wide enough for both columns plus 8 pixels for the 2-pixel margins and the frame, and a
    // fixed 260 high.
    resize(total + 8, 260);
}

void SmartSearchPopup::take()
{
    const int row = m_list->currentRow();
    // Without a current row, nothing is picked.
    if (row < 0 || !m_list->item(row, 0))
        return;
    m_search.pick(m_list->item(row, 0)->text(), row);
}

bool SmartSearchPopup::eventFilter(QObject* object, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            take();
            return true;
        }
        // Up and down in the box move in the list.
        if (object == m_filter && (key->key() == Qt::Key_Down || key->key() == Qt::Key_Up)) {
            const int row = m_list->currentRow() + (key->key() == Qt::Key_Down ? 1 : -1);
            if (row >= 0 && row < m_list->rowCount())
                m_list->setCurrentCell(row, 0);
            // Up and Down are consumed even at the list's ends, so they never move the cursor
            // within the filter text.
            return true;
        }
    }
    return QFrame::eventFilter(object, event);
}

void SmartSearchPopup::hideEvent(QHideEvent* event)
{
    QFrame::hideEvent(event);
    // Escape or a click elsewhere closes the list without a pick.
    m_search.Deactivate();
}

QtSmartSearch::~QtSmartSearch()
{
    // deleteLater defers the deletion to the event loop instead of deleting the popup inside a
    // call that may come from its own handling.
    if (m_popup)
        m_popup->deleteLater();
}

QPoint QtSmartSearch::anchor() const
{
    // Walks up from the focused widget to the nearest grid view and anchors at the bottom-left of
    // its current cell on screen; with no grid in focus, the mouse position is used.
    for (QWidget* w = QApplication::focusWidget(); w; w = w->parentWidget()) {
        if (auto* view = qobject_cast<GridView*>(w)) {
            const component::Grid& grid = view->grid();
            return view->cellRectOnScreen(grid.Col(), grid.Row()).bottomLeft();
        }
    }
    return QCursor::pos();
}

void QtSmartSearch::showList()
{
    // Nothing is shown without a tag.
    if (Tag().isEmpty())
        return;
    if (!m_popup) {
        const component::Form* owner = component::Form::fromHandle(ownerHwnd());
        // Parented to the owner form's view when one exists; it is created only on the first call
        // and reused after that.
        m_popup = new SmartSearchPopup(*this, owner ? m_ui.viewOf(*owner) : nullptr);
    }
    m_popup->refill();
    m_popup->move(anchor());
    m_popup->show();
    // Focus goes to the filter, so typing starts filtering at once.
    m_popup->findChild<QLineEdit*>(QStringLiteral("filter"))->setFocus();
}

void QtSmartSearch::hideList()
{
    if (m_popup && m_popup->isVisible())
        m_popup->hide();
}

} // namespace gui
