#include "app/ConsoleUi.h"
#include "app/Commands.h"

#include "component/common/Form.h"
#include "component/common/Grid.h"
#include "component/common/InputPanel.h"
#include "host/core/Interruption.h"

#include <QCoreApplication>
#include <QHash>
#include <QRegularExpression>

namespace app {

namespace {
// A grid nobody sees: its shape is kept by Grid, nothing is drawn.
class ConsoleGrid : public component::Grid {
public:
    using Grid::Grid;
    void Refresh() override {}
    void RedrawRow(int) override {}
    void EndEdit() override {}
    void EditCell(int col, int row) override { userStartEdit(col, row); }
    QRect CellRect(int, int) const override { return {}; }
    void Print(const QString&, const QString&) override {}

protected:
    void rowsChanged(int, int) override {}
    void colsChanged() override {}
    void headerChanged() override {}
    void currentChanged(int, int) override {}
};

// An input panel nobody sees: its fields are kept by InputPanel.
class ConsolePanel : public component::InputPanel {
public:
    using InputPanel::InputPanel;

protected:
    void layoutLoaded() override {}
    void fieldChanged(int) override {}
    QPoint screenPos(int) const override { return {}; }
};
QString oneLine(const QString& text)
{
    static const QRegularExpression breaks(QStringLiteral("\\s*[\\r\\n]+\\s*"));
    return QString(text).replace(breaks, QStringLiteral(" ")).trimmed();
}

// A window's failure box names the routine that failed ("Save error : …");
// a command's user is told in words what failed.
QString inWords(const QString& failure)
{
    static const QRegularExpression routineError(QStringLiteral("^(\\w+) error : "));
    const QRegularExpressionMatch match = routineError.match(failure);
    if (!match.hasMatch())
        return failure;
    static const QHash<QString, QString> routines = {
        {QStringLiteral("Save"), QStringLiteral("Lagringen feilet")},
        {QStringLiteral("p_ExecuteCommand"), QStringLiteral("Kommandoen feilet")},
        {QStringLiteral("p_RecalculateForMoment"), QStringLiteral("Beholdningen for tellemomentet kunne ikke regnes ut")},
        {QStringLiteral("p_SelectHTLocation"), QStringLiteral("Lokasjonen kunne ikke slås opp")},
        {QStringLiteral("p_CheckDuplicates"), QStringLiteral("Kontrollen av gjentatte tellinger feilet")},
    };
    const QString routine = match.captured(1);
    return routines.value(routine, QStringLiteral("Feil i ") + routine) + QStringLiteral(": ")
           + failure.mid(match.capturedLength());
}
} // namespace

ConsoleUi::ConsoleUi() : m_out(stdout) {}

component::MsgAnswer ConsoleUi::MsgBox(const QString& text, component::MsgButtons buttons, component::MsgIcon icon,
                                       const QString& title)
{
    const QString shown = QStringLiteral("[%1] %2").arg(title, text);
    m_messages << shown;
    // A run stopped by Ctrl-C reports it too: the program's last line says
    // so, with what was let go of.
    const bool quiet = m_quiet || (host::interruption::stopped() && text == host::Interrupted().description());
    // A failure box is an error line of the command, like its own.
    if (!quiet && icon == component::MsgIcon::Critical)
        printError(oneLine(inWords(text)));
    else if (!quiet)
        m_out << shown << Qt::endl;
    switch (buttons) {
    case component::MsgButtons::OK: return component::MsgAnswer::OK;
    case component::MsgButtons::YesNo: return component::MsgAnswer::No;
    default: return component::MsgAnswer::Cancel;
    }
}

QString ConsoleUi::InputBox(const QString&, const QString&, const QString&) { return QString(); }

QString ConsoleUi::FileOpen(const QString&, const QString&, const QString&) { return QString(); }

void ConsoleUi::showModal(component::Form& form, component::Form*)
{
    form.shown();
    form.QueryClose();
}

void ConsoleUi::showModeless(component::Form& form, component::Form*) { form.shown(); }

// Every long run lets events through at each line: where a Ctrl-C stops it.
void ConsoleUi::processEvents()
{
    if (QCoreApplication::instance())
        QCoreApplication::processEvents();
    host::interruption::check();
}

// A tip is a passing hint on a window; a run without one has nobody to show
// it to, and its output stays what the command prints.
void ConsoleUi::balloonTip(const component::Form&, const QString&, component::MsgIcon, int) {}

void ConsoleUi::balloonTip(QPoint, const QString&, component::MsgIcon, int) {}

int ConsoleUi::shellExecute(const QString&, const QString&) { return component::ShellNoAssociation; }

component::ScreenInfo ConsoleUi::screen() const { return component::ScreenInfo{28800, 16200, 15, 15}; }

std::optional<QRect> ConsoleUi::clientRect(const component::Form&) const { return std::nullopt; }

std::unique_ptr<component::Grid> ConsoleUi::createGrid(component::GridEvents& events)
{
    return std::make_unique<ConsoleGrid>(events);
}

std::unique_ptr<component::InputPanel> ConsoleUi::createInputPanel(component::InputPanelEvents& events)
{
    return std::make_unique<ConsolePanel>(events, *this);
}

} // namespace app
