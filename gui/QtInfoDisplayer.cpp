#include "gui/QtInfoDisplayer.h"

#include "host/settings/SettingsStore.h"

#include <QApplication>
#include <QCheckBox>
#include <QMessageBox>

namespace gui {

namespace {
const QString SettingsApp = QStringLiteral("storagecount");
const QString SettingsSection = QStringLiteral("InfoDisplay");

// What the display knows to tell, by subject.
QString textOf(const QString& key)
{
    if (key == QLatin1String("StorageCount_Packages"))
        return QStringLiteral("Firmaet bruker varepakninger. Tell varene i enheten som står på linjen; "
                              "antallet lagres i varens grunnenhet.\n\nHuk av for «Vis antall i grunnenhet» "
                              "for å skrive og se antallet i grunnenheten.");
    return QString();
}
} // namespace

void QtInfoDisplayer::DisplayInfo(host::Session*, const QString& key, bool always, QObject*& window, bool modal)
{
    const QString text = textOf(key);
    host::settings::SettingsStore store;
    if (text.isEmpty() || (!always && store.read(SettingsApp, SettingsSection, key) == QLatin1String("1")))
        return;
    auto* box = new QMessageBox(QMessageBox::Information, QStringLiteral("Informasjon"), text, QMessageBox::Ok,
                                QApplication::activeWindow());
    box->setAttribute(Qt::WA_DeleteOnClose);
    // A notice beside the window leaves the keyboard where it was: the next
    // scan belongs to the sheet, not to this box's OK button.
    box->setAttribute(Qt::WA_ShowWithoutActivating, !modal);
    auto* dontShow = new QCheckBox(QStringLiteral("Ikke vis igjen"), box);
    box->setCheckBox(dontShow);
    QObject::connect(box, &QMessageBox::finished, box, [dontShow, key] {
        if (dontShow->isChecked())
            host::settings::SettingsStore().write(SettingsApp, SettingsSection, key, QStringLiteral("1"));
    });
    if (modal)
        box->exec();
    else
        box->show();
}

} // namespace gui
