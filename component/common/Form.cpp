/*
 * Keeps a window's state (caption, place and size in twips, visibility, closed flag) and tells the
 * view about changes through signals. Each live Form is entered in a static table under its handle
 * so that fromHandle can find it, and the destructor removes the entry. The view reports back
 * through shown and placedByUser.
 */
#include "component/common/Form.h"

#include <QHash>

namespace component {

namespace {
QHash<int, Form*>& liveForms()
{
    static QHash<int, Form*> forms;
    return forms;
}
int nextHandle()
{
    // Handles start above 0x100 and step by 4, so the first is 0x104 and none is zero.
    static int handle = 0x100;
    return handle += 4;
}
} // namespace

Form::Form(const QString& name, Ui& ui) : m_ui(ui), m_hWnd(nextHandle())
{
    setObjectName(name);
    liveForms().insert(m_hWnd, this);
}

Form::~Form() { liveForms().remove(m_hWnd); }

Form* Form::fromHandle(int hWnd) { return liveForms().value(hWnd, nullptr); }

void Form::setCaption(const QString& caption)
{
    if (caption == m_caption)
        return;
    m_caption = caption;
    emit captionChanged(caption);
}

void Form::move(int left, int top)
{
    m_left = left;
    m_top = top;
    // Placing the window explicitly switches its start-up position to Manual.
    m_startUp = StartUp::Manual;
    emit geometryChanged();
}

void Form::resize(int width, int height)
{
    m_width = width;
    m_height = height;
    emit geometryChanged();
}

void Form::Hide()
{
    m_visible = false;
    emit hideRequested();
}

void Form::Close()
{
    m_visible = false;
    m_closed = true;
    emit closeRequested();
}

void Form::shown()
{
    m_visible = true;
    m_closed = false;
    // Activated runs on each show, after the flags are set.
    Activated();
}

void Form::placedByUser(int left, int top, int width, int height)
{
    m_left = left;
    m_top = top;
    m_width = width;
    // No signal is emitted, so the view is not told back the geometry it reported.
    m_height = height;
}

} // namespace component
