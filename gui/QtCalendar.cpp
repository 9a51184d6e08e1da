/*
 * Shows a modal Norwegian, Monday-first month calendar as a popup and returns the picked date, or
 * an invalid QDate when it is dismissed.
 */
#include "gui/QtCalendar.h"

#include "gui/FormView.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QDialog>
#include <QLocale>
#include <QVBoxLayout>

namespace gui {

QDate QtCalendar::Show(const QDate& date, int leftTwips, int topTwips)
{
    QDialog popup(QApplication::activeWindow(), Qt::Popup);
    auto* layout = new QVBoxLayout(&popup);
    layout->setContentsMargins(1, 1, 1, 1);
    auto* calendar = new QCalendarWidget(&popup);
    calendar->setLocale(QLocale(QLocale::NorwegianBokmal, QLocale::Norway));
    calendar->setFirstDayOfWeek(Qt::Monday);
    calendar->setGridVisible(true);
    calendar->setSelectedDate(date);
    layout->addWidget(calendar);
    QObject::connect(calendar, &QCalendarWidget::activated, &popup, &QDialog::accept);
    QObject::connect(calendar, &QCalendarWidget::clicked, &popup, &QDialog::accept);
    // Twips become pixels through the form's per-axis factors using integer division; for example,
    // 1500 twips at 15 twips per pixel places the popup at pixel 100.
    popup.move(leftTwips / FormView::twipsPerPixelX(), topTwips / FormView::twipsPerPixelY());
    return popup.exec() == QDialog::Accepted ? calendar->selectedDate() : QDate();
}

} // namespace gui
