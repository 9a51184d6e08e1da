/*
 * Builds the busy window for a frmBuzy form: a word-wrapped explanation, a progress bar and a
 * cancel button. Each widget starts from the form's current value and then follows the form
 * through its change signals, while the button's clicks go back to the form's Cancel. The view is
 * registered under "frmBuzy".
 */
#include "gui/frmBuzyView.h"

#include "component/common/frmBuzy.h"
#include "gui/Views.h"

#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace gui {

// Qt::CustomizeWindowHint with only a title hint leaves out the close box, so the window cannot be
// closed from its frame.
frmBuzyView::frmBuzyView(component::frmBuzy& form, QWidget* parent)
    : FormView(form, parent, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 8, 8, 8);
    // The title bar cuts a long explanation (a save waiting for the posting
    // lock); the window itself shows it whole.
    auto* text = new QLabel(form.Caption(), this);
    text->setObjectName(QStringLiteral("explanation"));
    text->setWordWrap(true);
    text->setMinimumWidth(320);
    layout->addWidget(text);
    connect(&form, &component::Form::captionChanged, text, &QLabel::setText);
    auto* bar = new QProgressBar(this);
    bar->setObjectName(QStringLiteral("progress"));
    bar->setRange(0, 100);
    // A percent outside 0..100 is shown at the nearer end: 130 shows 100 and -5 shows 0.
    bar->setValue(std::clamp(form.Percent(), 0, 100));
    layout->addWidget(bar);
    connect(&form, &component::frmBuzy::percentChanged, bar,
            [bar](qint16 value) { bar->setValue(std::clamp(int(value), 0, 100)); });
    auto* cancel = new QPushButton(QStringLiteral("Avbryt"), this);
    cancel->setObjectName(QStringLiteral("cancel"));
    // The button is hidden while the form cannot be cancelled, and it shows or hides as that
    // changes.
    cancel->setVisible(form.Cancellable());
    layout->addWidget(cancel, 0, Qt::AlignRight);
    connect(&form, &component::frmBuzy::cancellableChanged, cancel, &QPushButton::setVisible);
    connect(cancel, &QPushButton::clicked, &form, &component::frmBuzy::Cancel);
}

void registerFrmBuzyView()
{
    registerView(QStringLiteral("frmBuzy"), [](component::Form& form, QWidget* parent) -> FormView* {
        // The cast relies on every form named "frmBuzy" being a component::frmBuzy.
        return new frmBuzyView(static_cast<component::frmBuzy&>(form), parent);
    });
}

} // namespace gui
