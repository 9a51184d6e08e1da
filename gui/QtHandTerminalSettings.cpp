/*
 * Dialog for the hand terminal settings: the folder that holds count files, and the field order
 * used for the columns of files without field names. Every change to the folder or to a column box
 * calls showWaiting. showWaiting rebuilds the settings from the widgets and asks the caller's
 * Waiting function how many files and counts wait there, then shows that result or its error.
 * QtHandTerminalSettings::Show runs the dialog modally and writes the settings back only when OK
 * is pressed.
 */
#include "gui/QtHandTerminalSettings.h"

#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace gui {

using host::terminal::TerminalSettings;

HandTerminalSettingsDialog::HandTerminalSettingsDialog(const TerminalSettings& settings,
                                                       host::terminal::qHandTerminalSettings::Waiting waiting,
                                                       QWidget* parent)
    : QDialog(parent), m_waiting(std::move(waiting))
{
    setWindowTitle(QStringLiteral("Innstillinger for håndterminal"));
    auto* form = new QFormLayout;

    m_folder = new QLineEdit(settings.folder, this);
    m_folder->setObjectName(QStringLiteral("folder"));
    auto* browse = new QPushButton(QStringLiteral("..."), this);
    browse->setObjectName(QStringLiteral("browse"));
    auto* folderRow = new QHBoxLayout;
    folderRow->addWidget(m_folder);
    folderRow->addWidget(browse);
    form->addRow(QStringLiteral("Mappe med tellefiler:"), folderRow);
    connect(browse, &QPushButton::clicked, this, [this] {
        // The current folder text is the picker's start directory; cancelling the picker leaves
        // the folder unchanged.
        const QString chosen = QFileDialog::getExistingDirectory(this, QStringLiteral("Velg mappe"), m_folder->text());
        if (chosen.isEmpty())
            return;
        m_folder->setText(QDir::toNativeSeparators(chosen));
        showWaiting();
    });
    connect(m_folder, &QLineEdit::editingFinished, this, &HandTerminalSettingsDialog::showWaiting);

    form->addRow(new QLabel(QStringLiteral("Kolonner i filer uten feltnavn:"), this));
    // One combo box is made for each slot of m_columns, so that array's size fixes how many
    // columns are offered.
    for (int col = 0; col < int(m_columns.size()); ++col) {
        auto* box = new QComboBox(this);
        box->setObjectName(QStringLiteral("column%1").arg(col + 1));
        // Item 0 carries an empty data string, meaning this column maps to no field.
        box->addItem(QStringLiteral("(ingen)"), QString());
        for (const QString& field : host::terminal::fieldNames())
            box->addItem(field, field);
        // A saved field that is not in the list makes findData give -1, which max turns into item
        // 0; a column past the end of the saved order gets an empty string, which also selects
        // item 0.
        box->setCurrentIndex(std::max(0, box->findData(settings.columnOrder.value(col))));
        connect(box, &QComboBox::currentIndexChanged, this, &HandTerminalSettingsDialog::showWaiting);
        form->addRow(QStringLiteral("Kolonne %1:").arg(col + 1), box);
        m_columns[size_t(col)] = box;
    }

    m_waitingLabel = new QLabel(this);
    m_waitingLabel->setObjectName(QStringLiteral("waiting"));
    m_waitingLabel->setWordWrap(true);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("&OK"));
    buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("&Avbryt"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(m_waitingLabel);
    layout->addWidget(buttons);
    showWaiting();
}

TerminalSettings HandTerminalSettingsDialog::settings() const
{
    TerminalSettings s;
    s.folder = m_folder->text().trimmed();
    s.columnOrder.clear();
    // Every box adds one entry in order, empty ones in between included. Only trailing empties are
    // dropped below; for example, [A, '', B, '', ''] becomes [A, '', B].
    for (const QComboBox* box : m_columns)
        s.columnOrder << box->currentData().toString();
    // Columns after the last field are no part of the order.
    while (!s.columnOrder.isEmpty() && s.columnOrder.last().isEmpty())
        s.columnOrder.removeLast();
    return s;
}

void HandTerminalSettingsDialog::showWaiting()
{
    const TerminalSettings s = settings();
    // An empty folder is never passed to the Waiting function.
    if (s.folder.isEmpty()) {
        m_waitingLabel->setText(QStringLiteral("Ingen mappe er valgt."));
        return;
    }
    const host::terminal::WaitingCounts waiting = m_waiting(s);
    // An empty error string means the counts are valid; otherwise the error text replaces them.
    m_waitingLabel->setText(waiting.error.isEmpty()
                                ? QStringLiteral("Venter: %1 fil(er) med %2 telling(er).").arg(waiting.files).arg(waiting.rows)
                                : waiting.error);
}

bool QtHandTerminalSettings::Show(TerminalSettings& settings, const Waiting& waiting)
{
    HandTerminalSettingsDialog dialog(settings, waiting, QApplication::activeWindow());
    // On cancel, the caller's settings stay untouched and false is returned.
    if (dialog.exec() != QDialog::Accepted)
        return false;
    settings = dialog.settings();
    return true;
}

} // namespace gui
