#pragma once
#include <QPoint>
#include <QRect>
#include <QString>
#include <memory>
#include <optional>

namespace component {

class Form;
class Grid;
class GridEvents;
class InputPanel;
class InputPanelEvents;

enum class MsgIcon { None, Information, Question, Exclamation, Critical };
enum class MsgButtons { OK, OKCancel, YesNo, YesNoCancel };
enum class MsgAnswer { OK, Cancel, Yes, No };

// The screen as the windows measure it: size in twips and twips per pixel.
struct ScreenInfo {
    int width = 0;
    int height = 0;
    int twipsPerPixelX = 15;
    int twipsPerPixelY = 15;
};

// Error codes of ShellExecute, as the shell reports them.
enum ShellError { ShellOk = 0, ShellFileNotFound = 2, ShellNoAssociation = 31 };

// Everything a window shows the user or asks of the window system. The
// component never draws itself: the Qt program implements this with widgets,
// the tests with a scripted user that records what the forms did.
class Ui {
public:
    virtual ~Ui() = default;

    virtual MsgAnswer MsgBox(const QString& text, MsgButtons buttons, MsgIcon icon, const QString& title) = 0;
    // The typed text; empty when cancelled.
    virtual QString InputBox(const QString& prompt, const QString& title, const QString& defaultText) = 0;
    // The chosen file; empty when cancelled. The filter reads "Tekst (*.txt *.csv)".
    virtual QString FileOpen(const QString& title, const QString& filter, const QString& folder) = 0;

    // Shows a window through the view registered for its kind. A modal show
    // returns when the window closed itself; owner may be null.
    virtual void showModal(Form& form, Form* owner) = 0;
    virtual void showModeless(Form& form, Form* owner) = 0;

    // Lets the window system handle what is pending (repaints, clicks).
    virtual void processEvents() = 0;
    // The hourglass pointer on or off.
    virtual void setBusy(bool busy) = 0;
    // A tip that closes by itself after the given time, at a window or at a
    // point of the screen (pixels).
    virtual void balloonTip(const Form& anchor, const QString& text, MsgIcon icon, int milliseconds) = 0;
    virtual void balloonTip(QPoint screenPos, const QString& text, MsgIcon icon, int milliseconds) = 0;
    // Runs the shell's verb ("open") on a file: ShellOk or the shell's error code.
    virtual int shellExecute(const QString& verb, const QString& path) = 0;
    // Shows a text file (UTF-8) in the program's own text window, titled.
    virtual void showText(const QString& path, const QString& title) = 0;

    virtual ScreenInfo screen() const = 0;
    // The window's client area on the screen, in pixels; none for a window
    // that is not shown.
    virtual std::optional<QRect> clientRect(const Form& form) const = 0;

    // The grid control for a form; its view shows it when the form is shown.
    virtual std::unique_ptr<Grid> createGrid(GridEvents& events) = 0;
    // The input panel control for a form; its view shows it likewise.
    virtual std::unique_ptr<InputPanel> createInputPanel(InputPanelEvents& events) = 0;
};

} // namespace component
