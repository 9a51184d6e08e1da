#pragma once
#include <QFrame>
#include <QStyle>

namespace gui {

// A tip with an icon that points at a place on the screen and closes by
// itself; a new tip replaces the one still showing.
class BalloonTip : public QFrame {
    Q_OBJECT
public:
    static BalloonTip* show(QPoint screenPos, const QString& text, QStyle::StandardPixmap icon, int milliseconds);
    static BalloonTip* current();

private:
    BalloonTip(const QString& text, QStyle::StandardPixmap icon);
};

} // namespace gui
