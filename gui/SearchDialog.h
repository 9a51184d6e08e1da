#pragma once
#include "host/search/QSoek.h"

#include <QDialog>
#include <QTimer>

class QLineEdit;
class QTableWidget;

namespace gui {

class QtUi;

// The window of a search: a filter box over a list of the search's rows,
// asked again of the database as the user types. OK, Enter or a double
// click takes the current row.
class SearchDialog : public QDialog {
    Q_OBJECT
public:
    SearchDialog(host::search::SearchQuery& query, const QString& dateOrder, QWidget* parent);

    // The row taken, in the definition's column order.
    QVariantList picked() const;

private:
    void refill();

    host::search::SearchQuery& m_query;
    QString m_dateOrder;
    QLineEdit* m_filter;
    QTableWidget* m_list;
    QTimer m_typing;
    host::db::Rows m_rows;
};

// The search service of the program: shows SearchDialog over the window
// that asked (by its handle).
class QtSearch : public host::QSoekLib::QSoek {
public:
    explicit QtSearch(QtUi& ui) : m_ui(ui) {}

protected:
    std::optional<QVariantList> pick(host::search::SearchQuery& query, bool modal, int ownerHwnd) override;

private:
    QtUi& m_ui;
};

} // namespace gui
