// `storagecount griddemo`: the count sheet's grid over made-up lines, to see
// and feel the grid (colours, cell buttons, editing, the pop-up list) and to
// time scrolling through a full sheet.
#include "app/Commands.h"
#include "bench/Bench.h"
#include "component/common/Form.h"
#include "component/common/Grid.h"
#include "component/common/Layouts.h"
#include "component/common/ListLayout.h"
#include "component/common/SubMini.h"
#include "component/common/frmSelect.h"
#include "gui/FormView.h"
#include "gui/GridView.h"
#include "gui/QtGrid.h"
#include "gui/QtUi.h"
#include "gui/Views.h"
#include "host/text/TextTable.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QHash>
#include <QScrollBar>
#include <QTextStream>
#include <QVBoxLayout>

namespace {

using component::CellLook;
using component::Grid;
using host::Amount;
using host::text::TextTable;

// text() picks a name by row % 10, so the names repeat every ten rows.
const char* const ItemNames[] = {"Skrue M6x40 forsinket", "Mutter M6", "Skive 6 mm", "Boremaskin 18V",
                                 "Malingsrull 25 cm", "Maskeringstape 50 m", "Vinkelsliper 125 mm",
                                 "Hammer 600 g", "Tommestokk 2 m", "Arbeidshansker str. 9"};
// text() picks a storage by (row / 500) % 3, so rows 0–499 get the first storage, 500–999 the
// second, and row 1500 the first again.
const char* const Storages[] = {"Hovedlager", "Butikk", "Verksted"};

// A count sheet of generated lines, shown through the built-in column layout.
class GridDemo : public component::Form, public component::GridEvents {
public:
    GridDemo(component::Ui& ui, int lines)
        : Form(QStringLiteral("GridDemo"), ui), m_lines(lines), m_grid(ui.createGrid(*this)),
          m_layout(component::LoadLayout(QStringLiteral("StorageCount"), QStringLiteral("latList"), 1, 0, nullptr))
    {
        setCaption(QStringLiteral("Lagertelling – rutenettdemo (%1 linjer)").arg(lines));
        resize(17340, 7440);
        // The loaded layout sets up the grid's columns. The grid's Tag, read afterwards, then
        // gives the layout column that FetchLayout reads each column's style from.
        component::ApplyListLayout(*m_grid, m_layout);
        m_grid->setRows(lines);
        m_styleCol = m_grid->Tag().toInt();
        // The layout column whose amount decides in StartEdit whether a column can be edited.
        m_editCol = m_layout.FindColumn(QStringLiteral("edit"), 1, 1);
    }

    Grid& grid() { return *m_grid; }

    // The amount, count and difference columns come from number() and show empty when there is no
    // value; every other column comes from text().
    QString Fetch(Grid& grid, int col, int row) override
    {
        const QString k = key(grid, col);
        if (k == QLatin1String("amount") || k == QLatin1String("count") || k == QLatin1String("differ")) {
            const std::optional<Amount> value = number(k, row);
            return value ? value->toString() : QString();
        }
        return text(grid.ColData(col), row);
    }

    void FetchLayout(Grid& grid, int col, int row, CellLook& look) override
    {
        const int dataCol = grid.ColData(col);
        const QString style = m_layout.TextArray(m_styleCol, dataCol);
        // Only styles "1" and "3" are copied to the cell; any other text leaves the look's style
        // unchanged.
        if (style == QLatin1String("1") || style == QLatin1String("3"))
            look.style = style.toInt();
        const QString k = key(grid, col);
        if (k == QLatin1String("amount") || k == QLatin1String("count") || k == QLatin1String("differ")) {
            const std::optional<Amount> value = number(k, row);
            // A negative amount, count or difference gets its own fore colour.
            if (value && *value < Amount())
                look.foreColor = 255;
        }
        // The current row gets its own back colour.
        if (row == grid.Row())
            look.backColor = 14540253;
    }

    void StartEdit(Grid& grid, int col, int, bool& cancel) override
    {
        // Editing is refused when the layout's edit amount for this data column is zero or less,
        // so such columns are read-only.
        cancel = component::ToAmount(m_layout.TextArray(m_editCol, grid.ColData(col))) <= Amount();
    }

    void CheckEdit(Grid& grid, int col, int row, QString& text, bool& cancel) override
    {
        // The count column takes a blank entry or a number Amount::parse accepts; anything else
        // gives a message and the edit is undone.
        if (key(grid, col) == QLatin1String("count") && !text.trimmed().isEmpty() && !Amount::parse(text)) {
            ui().MsgBox(QStringLiteral("Telling må være et tall."), component::MsgButtons::OK,
                        component::MsgIcon::Information, Caption());
            cancel = true;
            return;
        }
        // An accepted edit is stored trimmed for any column and from then on overrides the
        // generated text.
        m_edits.insert(cellKey(grid.ColData(col), row), text.trimmed());
    }

    void JumpKey(Grid& grid, int col, int row, int keyCode, bool& handled) override
    {
        // Counting down a list: Enter in the count column goes to the next line.
        if (keyCode == component::KeyEnter && key(grid, col) == QLatin1String("count") && row < grid.Rows()) {
            // handled is only set when the cursor moved, so Enter on the row numbered Rows() keeps
            // the grid's own handling.
            grid.setCurrentCell(col, row + 1);
            handled = true;
        }
    }

    void ButtonClick(Grid& grid, int col, int row, const QString&) override
    {
        const QString k = key(grid, col);
        // Only the storage and location columns have a pick list here; the item column's button
        // just says so.
        if (k != QLatin1String("storage") && k != QLatin1String("location")) {
            ui().MsgBox(QStringLiteral("Varesøket er ikke med i demoen."), component::MsgButtons::OK,
                        component::MsgIcon::Information, Caption());
            return;
        }
        component::frmSelect select(ui());
        TextTable first;
        TextTable second;
        // Builds six entries: the first two go into the first block and the other four into the
        // second. For storage, i = 4 gives Storages[1] + "2"; for location it gives "B-05".
        for (int i = 0; i < 6; ++i) {
            TextTable& block = i < 2 ? first : second;
            const int r = block.RowCount() + 1;
            block.SetTextArray(1, r, QString::number(i + 1));
            block.SetTextArray(2, r, k == QLatin1String("storage") ? QString::fromUtf8(Storages[i % 3]) + QString::number(i / 3 + 1)
                                                                 : QStringLiteral("B-%1").arg(i + 1, 2, 10, QLatin1Char('0')));
        }
        select.setData(first);
        select.setData2(second);
        // A new value may only be typed for a location, not for a storage.
        select.AllowNew(k == QLatin1String("location"));
        const QRect cell = grid.CellRect(col, row);
        const component::ScreenInfo screen = ui().screen();
        // The pixel position of the cell is scaled by the screen's twips per pixel to place the
        // pop-up over the cell.
        select.move(cell.left() * screen.twipsPerPixelX, cell.top() * screen.twipsPerPixelY);
        ui().showModal(select, this);
        // A picked entry or a typed non-blank text is stored as an edit; cancelling leaves the
        // cell as it was.
        if (select.Result() > -1 || !select.StringResult().trimmed().isEmpty())
            m_edits.insert(cellKey(grid.ColData(col), row), select.StringResult());
        grid.RedrawRow(row);
    }

private:
    // Unique while data columns stay below 64; row 3, column 5 gives 3 × 64 + 5 = 197.
    static qint64 cellKey(int dataCol, int row) { return qint64(row) * 64 + dataCol; }

    // Row 1 of the layout holds the key of each data column.
    QString key(Grid& grid, int col) const { return m_layout.TextArray(1, grid.ColData(col)); }

    QString text(int dataCol, int row) const
    {
        // An edit always wins over the generated text.
        if (const auto it = m_edits.constFind(cellKey(dataCol, row)); it != m_edits.constEnd())
            return *it;
        const QString k = m_layout.TextArray(1, dataCol);
        if (k == QLatin1String("ident"))
            return QString::number(100000 + row);
        if (k == QLatin1String("itemname"))
            return QString::fromUtf8(ItemNames[row % 10]);
        if (k == QLatin1String("storage"))
            return QString::fromUtf8(Storages[(row / 500) % 3]);
        if (k == QLatin1String("location"))
            return QStringLiteral("A-%1-%2").arg(row / 40 % 100, 2, 10, QLatin1Char('0')).arg(row % 40, 2, 10, QLatin1Char('0'));
        return QString();
    }

    // Book stock, count and difference of a line; the difference follows the count.
    std::optional<Amount> number(const QString& k, int row) const
    {
        // Stock runs from −12 to 217 units; row 1 gives 37 − 12 = 25.
        const Amount stock = Amount::fromUnits((row * 37) % 230 - 12);
        if (k == QLatin1String("amount"))
            return stock;
        // The count's data column, found so that the edit key matches the one CheckEdit stored.
        const int countCol = m_layout.FindRow(QStringLiteral("count"), 2, 1);
        std::optional<Amount> count;
        if (const auto it = m_edits.constFind(cellKey(countCol, row)); it != m_edits.constEnd())
            count = Amount::parse(*it);
        else if (row % 4 != 0)
            count = stock + Amount::fromUnits((row * 13) % 7 - 3);
        // With no count the difference is empty too.
        if (k == QLatin1String("count") || !count)
            return count;
        return *count - stock;
    }

    int m_lines;
    std::unique_ptr<Grid> m_grid;
    TextTable m_layout;
    int m_styleCol = 0;
    int m_editCol = 0;
    QHash<qint64, QString> m_edits;
};

// A window around the grid's Qt view. The focus proxy passes the window's focus on to the grid.
class GridDemoView : public gui::FormView {
public:
    GridDemoView(GridDemo& demo, QWidget* parent) : FormView(demo, parent, Qt::Window)
    {
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(6, 6, 6, 6);
        m_view = gui::QtGrid::of(demo.grid()).createView(this);
        layout->addWidget(m_view);
        setFocusProxy(m_view);
    }
    gui::GridView* gridView() const { return m_view; }

private:
    gui::GridView* m_view;
};

// Pages through every line, drawing each page, as a user holding Page Down.
void scrollTest(gui::GridView& view, int lines)
{
    QScrollBar* bar = view.verticalScrollBar();
    // At least 1, so that a zero page step cannot stall the loop.
    const int step = std::max(bar->pageStep(), 1);
    QElapsedTimer timer;
    timer.start();
    int pages = 0;
    // For example, with a maximum of 31980 and a step of 20 the values run 0, 20, … 31980, which
    // makes 1600 pages.
    for (int value = 0; value <= bar->maximum(); value += step) {
        bar->setValue(value);
        // repaint draws at once, so each page's drawing is part of the time measured.
        view.viewport()->repaint();
        ++pages;
    }
    bench::report(QStringLiteral("gridscroll_pages_%1_lines").arg(lines), pages, timer.nsecsElapsed() / 1e9);
}

int runGridDemo(const app::Arguments& args)
{
    const int lines = int(args.number(QStringLiteral("rows"), 1, 32000));
    gui::QtUi ui;
    // Registered before showModeless, so that the ui can build the view for a form named
    // "GridDemo", the name the GridDemo constructor gives its form.
    gui::registerView(QStringLiteral("GridDemo"), [](component::Form& form, QWidget* parent) -> gui::FormView* {
        return new GridDemoView(static_cast<GridDemo&>(form), parent);
    });
    GridDemo demo(ui, lines);
    ui.showModeless(demo, nullptr);
    // The cast holds because the view for this form comes from the factory registered above.
    auto* view = static_cast<GridDemoView*>(ui.viewOf(demo));
    // Pending events are run so that the window is laid out before the cursor is set, the scroll
    // test runs or the screenshot is grabbed.
    QApplication::processEvents();
    demo.grid().setCurrentCell(6, 3);

    if (args.isSet(QStringLiteral("scroll-test"))) {
        scrollTest(*view->gridView(), lines);
        return 0;
    }
    const QString screenshot = args.value(QStringLiteral("screenshot"));
    if (!screenshot.isEmpty()) {
        // A screenshot that cannot be saved is reported and makes the command return 1.
        if (!view->grab().save(screenshot)) {
            app::printError(QStringLiteral("kunne ikke skrive ") + screenshot);
            return 1;
        }
        QTextStream(stdout) << "Skjermbilde: " << screenshot << "\n";
        return 0;
    }
    // Closing the window ends the event loop and with it the command.
    QObject::connect(&demo, &component::Form::closeRequested, qApp, &QCoreApplication::quit);
    return QApplication::exec();
}

const app::CommandRegistrar griddemo({
    QStringLiteral("griddemo"),
    QStringLiteral("Tellearkets rutenett over oppdiktede linjer (tegning og rulling)"),
    {QCommandLineOption(QStringLiteral("rows"), QStringLiteral("antall linjer, 1 til 32000"), QStringLiteral("N"),
                        QStringLiteral("32000")),
     QCommandLineOption(QStringLiteral("screenshot"), QStringLiteral("lagrer vinduet som bilde og avslutter"),
                        QStringLiteral("FIL.png")),
     QCommandLineOption(QStringLiteral("scroll-test"), QStringLiteral("blar gjennom alle linjene og skriver tiden"))},
    {},
    {},
    runGridDemo,
    app::CommandKind::Widgets,
});

} // namespace
