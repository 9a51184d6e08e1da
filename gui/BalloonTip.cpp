/*
 * Shows a small tool-tip window with a standard icon and text at a screen point, which closes
 * itself after a timeout. A guarded pointer inside a function remembers the tip on screen, so each
 * new show() closes the previous one first.
 */
#include "gui/BalloonTip.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QTimer>
#include <QToolTip>

namespace gui {

namespace {
QPointer<BalloonTip>& shownTip()
{
    static QPointer<BalloonTip> tip;
    return tip;
}
} // namespace

BalloonTip::BalloonTip(const QString& text, QStyle::StandardPixmap icon) : QFrame(nullptr, Qt::ToolTip)
{
    // Closing deletes the tip, and the guarded pointer then turns null, so current() returns null
    // once the timer or a newer tip has closed it.
    setAttribute(Qt::WA_DeleteOnClose);
    setAttribute(Qt::WA_ShowWithoutActivating);
    setFrameShape(QFrame::Box);
    setAutoFillBackground(true);
    setPalette(QToolTip::palette());
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(8, 6, 8, 6);
    auto* picture = new QLabel(this);
    const int size = style()->pixelMetric(QStyle::PM_SmallIconSize);
    picture->setPixmap(style()->standardIcon(icon).pixmap(size, size));
    layout->addWidget(picture, 0, Qt::AlignTop);
    // Carriage returns become line breaks, so text split by CR shows on separate lines.
    auto* label = new QLabel(QString(text).replace(QLatin1Char('\r'), QLatin1Char('\n')), this);
    label->setObjectName(QStringLiteral("text"));
    layout->addWidget(label);
}

BalloonTip* BalloonTip::show(QPoint screenPos, const QString& text, QStyle::StandardPixmap icon, int milliseconds)
{
    if (shownTip())
        shownTip()->close();
    auto* tip = new BalloonTip(text, icon);
    shownTip() = tip;
    tip->adjustSize();
    tip->move(screenPos);
    tip->QWidget::show();
    QTimer::singleShot(milliseconds, tip, &QWidget::close);
    return tip;
}

BalloonTip* BalloonTip::current() { return shownTip(); }

} // namespace gui
