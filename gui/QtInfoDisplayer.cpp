#include "gui/QtInfoDisplayer.h"

#include "gui/FormView.h"

#include <QApplication>
#include <QLabel>
#include <QStatusBar>

namespace gui {

namespace {
struct Notice {
    QString shown;  // in the status bar
    QString detail; // its tip
};

// What the display knows to tell, by subject.
Notice noticeOf(const QString& key)
{
    if (key == QLatin1String("StorageCount_Packages"))
        return {QStringLiteral("Firmaet bruker varepakninger"),
                QStringLiteral("Tell varene i enheten som står på linjen; antallet lagres i varens grunnenhet.\n"
                               "Huk av for «Vis antall i grunnenhet» for å skrive og se antallet i grunnenheten.")};
    return {};
}

FormView* viewShowing(const QObject* form)
{
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        auto* view = qobject_cast<FormView*>(widget);
        if (view && form && view->form() == form)
            return view;
    }
    return nullptr;
}
} // namespace

void QtInfoDisplayer::DisplayInfo(host::Session*, const QString& key, bool, QObject*& window, bool)
{
    // A notice in the window's status bar, never a box: a box over the sheet
    // would take the first scan (its Enter closing it) and ask again at every start.
    const Notice notice = noticeOf(key);
    FormView* view = viewShowing(window);
    auto* bar = view ? view->findChild<QStatusBar*>() : nullptr;
    if (notice.shown.isEmpty() || !bar)
        return;
    const QString name = QStringLiteral("info_") + key;
    auto* label = bar->findChild<QLabel*>(name);
    if (!label) {
        label = new QLabel(bar);
        label->setObjectName(name);
        bar->addWidget(label);
    }
    label->setText(notice.shown);
    label->setToolTip(notice.detail);
}

} // namespace gui
