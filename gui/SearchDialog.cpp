/*
 * Shows a search definition's rows in a filterable table and returns the row the user picks.
 * QtSearch::pick finds a parent window, runs SearchDialog modally and hands back the current row,
 * or nothing. The dialog asks the SearchQuery for rows each time the filter text settles, keeps
 * them in m_rows, and picked() reads the current table row from that same copy.
 */
#include "gui/SearchDialog.h"

#include "component/common/Form.h"
#include "gui/FocusReturn.h"
#include "gui/FormView.h"
#include "gui/QtUi.h"
#include "host/db/ValueText.h"
#include "host/session/Session.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QTableWidget>
#include <QVBoxLayout>

namespace gui {

SearchDialog::SearchDialog(host::search::SearchQuery& query, const QString& dateOrder, QWidget* parent)
    : QDialog(parent), m_query(query), m_dateOrder(dateOrder)
{
    const host::search::SearchDefinition& definition = query.definition();
    setWindowTitle(definition.title);
    resize(560, 420);

    // The box starts with the query's start text, which the first refill below uses.
    m_filter = new QLineEdit(query.startText(), this);
    m_filter->setObjectName(QStringLiteral("filter"));
    m_filter->setClearButtonEnabled(true);

    m_list = new QTableWidget(this);
    m_list->setObjectName(QStringLiteral("list"));
    m_list->setColumnCount(int(definition.columns.size()));
    QStringList labels;
    for (const auto& column : definition.columns)
        labels << column.label;
    m_list->setHorizontalHeaderLabels(labels);
    m_list->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_list->verticalHeader()->hide();
    m_list->horizontalHeader()->setStretchLastSection(true);
    connect(m_list, &QTableWidget::cellDoubleClicked, this, &QDialog::accept);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    // OK accepts only with a current row; a double click on a cell accepts directly.
    connect(buttons, &QDialogButtonBox::accepted, this, [this] {
        if (m_list->currentRow() >= 0)
            accept();
    });
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_filter);
    layout->addWidget(m_list);
    layout->addWidget(buttons);

    // Ask the database once the user pauses, not at every key.
    m_typing.setSingleShot(true);
    // Each change restarts the single-shot timer, so refill runs once, 200 ms after the last
    // keystroke.
    m_typing.setInterval(200);
    connect(&m_typing, &QTimer::timeout, this, &SearchDialog::refill);
    connect(m_filter, &QLineEdit::textChanged, &m_typing, qOverload<>(&QTimer::start));
    refill();
    m_filter->setFocus();
}

void SearchDialog::refill()
{
    // The result is kept so picked() indexes the same rows the table shows.
    m_rows = m_query.rows(m_filter->text());
    m_list->setRowCount(int(m_rows.rows.size()));
    for (int r = 0; r < int(m_rows.rows.size()); ++r) {
        const QVariantList& row = m_rows.rows[size_t(r)];
        // Values beyond the header's column count are left out; setItem replaces any item left in
        // the cell by an earlier fill.
        for (int c = 0; c < int(row.size()) && c < m_list->columnCount(); ++c)
            m_list->setItem(r, c, new QTableWidgetItem(host::db::valueText(row.at(c), m_dateOrder)));
    }
    if (!m_rows.rows.empty())
        m_list->setCurrentCell(0, 0);
    m_list->resizeColumnsToContents();
}

QVariantList SearchDialog::picked() const
{
    const int row = m_list->currentRow();
    // No current row, or one outside the stored rows, gives an empty list, which pick treats as no
    // choice.
    return row >= 0 && row < int(m_rows.rows.size()) ? m_rows.rows[size_t(row)] : QVariantList();
}

std::optional<QVariantList> QtSearch::pick(host::search::SearchQuery& query, bool, int ownerHwnd)
{
    QWidget* owner = nullptr;
    // The owner is the view of the form behind the handle, else the active modal widget, else the
    // active window.
    if (const component::Form* form = component::Form::fromHandle(ownerHwnd))
        owner = m_ui.viewOf(*form);
    if (!owner)
        owner = QApplication::activeModalWidget() ? QApplication::activeModalWidget() : QApplication::activeWindow();
    // The search always waits for the user's answer: its callers read it at once.
    // Answered or cancelled, the keyboard goes back to the cell that searched.
    const FocusReturn focusReturn;
    SearchDialog dialog(query, m_us->Textdateformat(), owner);
    // Cancelled, or accepted without a row, the result is nullopt.
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    const QVariantList row = dialog.picked();
    if (row.isEmpty())
        return std::nullopt;
    return row;
}

} // namespace gui
