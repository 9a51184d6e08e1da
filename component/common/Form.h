#pragma once
#include <QObject>
#include <QString>

namespace component {

class Ui;

// A window of the component: the logic class holds the window's state and
// handlers; a view (Qt widgets, or nothing in the tests) draws it and reports
// the user's actions back. Place and size are in twips, as the windows keep them.
class Form : public QObject {
    Q_OBJECT
public:
    enum class StartUp { Manual, CenterOwner, CenterScreen };
    enum class WindowState { Normal, Minimized, Maximized };

    // name: the window's kind ("frmSelect"), which picks its view.
    Form(const QString& name, Ui& ui);
    ~Form() override;

    Ui& ui() const { return m_ui; }
    QString name() const { return objectName(); }
    // A non-zero number naming the window while it lives.
    int hWnd() const { return m_hWnd; }
    static Form* fromHandle(int hWnd);

    QString Caption() const { return m_caption; }
    void setCaption(const QString& caption);

    int Left() const { return m_left; }
    int Top() const { return m_top; }
    int Width() const { return m_width; }
    int Height() const { return m_height; }
    void setLeft(int left) { move(left, m_top); }
    void setTop(int top) { move(m_left, top); }
    void move(int left, int top);
    void resize(int width, int height);

    StartUp startUpPosition() const { return m_startUp; }
    void setStartUpPosition(StartUp startUp) { m_startUp = startUp; }
    WindowState windowState() const { return m_state; }
    void setWindowState(WindowState state) { m_state = state; }

    bool Visible() const { return m_visible; }
    // Closed since it was last shown (a window never shown is not closed).
    bool IsClosed() const { return m_closed; }

    // Hides the window; it may be shown again.
    void Hide();
    // Closes the window (ends a modal show); the object stays readable.
    void Close();

    // --- Called by the view ---
    // The window was shown / is shown now.
    void shown();
    // The user asks to close the window (close box, Escape of the dialog).
    virtual void QueryClose() { Close(); }
    // The user moved or resized the window (pixels already turned into twips).
    void placedByUser(int left, int top, int width, int height);

signals:
    void captionChanged(const QString& caption);
    void geometryChanged();
    void hideRequested();
    void closeRequested();

protected:
    // Raised each time the window is shown.
    virtual void Activated() {}

private:
    Ui& m_ui;
    int m_hWnd;
    QString m_caption;
    int m_left = 0;
    int m_top = 0;
    int m_width = 4800;
    int m_height = 3600;
    StartUp m_startUp = StartUp::CenterScreen;
    WindowState m_state = WindowState::Normal;
    bool m_visible = false;
    bool m_closed = false;
};

} // namespace component
