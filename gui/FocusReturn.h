#pragma once
#include <QPointer>
#include <QWidget>

namespace gui {

// A question or dialog hands the keyboard back to where it was in the
// window that asked; when that widget went meanwhile (a closed cell editor),
// to the window itself, which passes it on to its focus proxy (the sheet's grid).
class FocusReturn {
public:
    FocusReturn();
    ~FocusReturn();
    FocusReturn(const FocusReturn&) = delete;
    FocusReturn& operator=(const FocusReturn&) = delete;

private:
    QPointer<QWidget> m_window;
    QPointer<QWidget> m_focus;
};

} // namespace gui
