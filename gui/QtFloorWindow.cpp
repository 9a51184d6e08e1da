/*
 * Builds the mobile counting dialog for a floor server. It shows the server's address as text and
 * as a QR code, the certificate fingerprint, the current pairing code and a table of paired
 * devices. A one-second timer calls refresh, which ticks the live intake when one was given and
 * rebuilds the code label and the device table from the server's API. The renew button and the
 * revoke action change the server's pairing or device list, then refresh at once instead of
 * waiting for the timer.
 */
#include "gui/QtFloorWindow.h"

#include "component/floor/FloorServer.h"
#include "component/floor/LiveIntake.h"
#include "host/barcode/Barcodes.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace gui {

namespace {

// Each QR module is drawn as a 5×5 pixel square, with a white margin of 4 modules on every side.
constexpr int ModulePixels = 5;
constexpr int QuietModules = 4;

QPixmap qrPixmap(const QString& text)
{
    const std::vector<std::vector<bool>> modules = host::barcode::qrModules(text);
    const int size = int(modules.size());
    // A 21-module code gives (21 + 8) × 5 = 145 pixels per side.
    QPixmap pixmap((size + 2 * QuietModules) * ModulePixels, (size + 2 * QuietModules) * ModulePixels);
    pixmap.fill(Qt::white);
    QPainter painter(&pixmap);
    // Only set modules are painted black; the rest stay white from the fill above.
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x)
            if (modules[size_t(y)][size_t(x)])
                painter.fillRect((x + QuietModules) * ModulePixels, (y + QuietModules) * ModulePixels, ModulePixels,
                                 ModulePixels, Qt::black);
    return pixmap;
}

} // namespace

FloorDialog::FloorDialog(component::floor::FloorServer& server, component::floor::LiveIntake* intake, QWidget* parent)
    : QDialog(parent), m_server(server), m_intake(intake), m_code(new QLabel(this)), m_devices(new QTableWidget(0, 5, this))
{
    setWindowTitle(QStringLiteral("Mobiltelling"));
    auto* layout = new QVBoxLayout(this);
    auto* address = new QLabel(QStringLiteral("Åpne <b>%1</b> på mobilen eller skanneren (eller skann QR-koden).")
                                   .arg(server.url().toHtmlEscaped()),
                               this);
    address->setTextInteractionFlags(Qt::TextSelectableByMouse);
    layout->addWidget(address);
    auto* qr = new QLabel(this);
    qr->setPixmap(qrPixmap(server.url()));
    qr->setAlignment(Qt::AlignCenter);
    layout->addWidget(qr);
    auto* fingerprint = new QLabel(
        QStringLiteral("Sertifikatets fingeravtrykk (SHA-256), som nettleseren skal vise:\n%1").arg(server.fingerprint()), this);
    fingerprint->setTextInteractionFlags(Qt::TextSelectableByMouse);
    fingerprint->setWordWrap(true);
    layout->addWidget(fingerprint);
    QFont big = m_code->font();
    big.setPointSizeF(big.pointSizeF() * 1.8);
    m_code->setFont(big);
    layout->addWidget(m_code);
    auto* renew = new QPushButton(QStringLiteral("&Ny kode"), this);
    // A new pairing code is requested and shown immediately, without waiting for the next tick.
    connect(renew, &QPushButton::clicked, this, [this] {
        m_server.api().pairing().renew();
        refresh();
    });
    layout->addWidget(renew);
    m_devices->setHorizontalHeaderLabels({QStringLiteral("Enhet"), QStringLiteral("Bruker"), QStringLiteral("Paret"),
                                          QStringLiteral("Tellinger mottatt"), QStringLiteral("Sist mottatt")});
    m_devices->horizontalHeader()->setStretchLastSection(true);
    m_devices->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_devices->setEditTriggers(QAbstractItemView::NoEditTriggers);
    layout->addWidget(m_devices);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    auto* revoke = buttons->addButton(QStringLiteral("&Tilbakekall enheten"), QDialogButtonBox::ActionRole);
    connect(revoke, &QPushButton::clicked, this, &FloorDialog::revokeSelected);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
    auto* timer = new QTimer(this);
    connect(timer, &QTimer::timeout, this, &FloorDialog::refresh);
    timer->start(1000);
    refresh();
}

void FloorDialog::refresh()
{
    if (m_intake)
        m_intake->tick(QDateTime::currentDateTime());
    component::floor::Pairing& pairing = m_server.api().pairing();
    m_code->setText(QStringLiteral("Kode for paring: <b>%1</b> (gyldig til %2)")
                        .arg(pairing.code(), pairing.validUntil().toString(QStringLiteral("HH:mm"))));
    const QList<component::floor::PairedDevice> devices = m_server.api().devices().list();
    // The row count follows the device list, so revoked devices disappear. Each cell gets a fresh
    // item on every refresh, replacing the one before it.
    m_devices->setRowCount(int(devices.size()));
    for (int row = 0; row < devices.size(); ++row) {
        const component::floor::PairedDevice& d = devices[row];
        // Arrivals are looked up by the device's name; an invalid last-arrival time leaves the
        // last column empty.
        const component::floor::Arrivals arrived = m_server.api().arrivals().value(d.name);
        const QStringList cells{d.name, d.user, d.paired.toString(QStringLiteral("dd.MM.yyyy HH:mm")),
                                QString::number(arrived.counts),
                                arrived.last.isValid() ? arrived.last.toString(QStringLiteral("HH:mm:ss")) : QString()};
        for (int col = 0; col < cells.size(); ++col)
            m_devices->setItem(row, col, new QTableWidgetItem(cells[col]));
    }
}

void FloorDialog::revokeSelected()
{
    const int row = m_devices->currentRow();
    // With no current row, or a row without a name item, nothing is revoked.
    if (row < 0 || !m_devices->item(row, 0))
        return;
    // The device is revoked by the name shown in the first column.
    m_server.api().devices().revoke(m_devices->item(row, 0)->text());
    refresh();
}

void QtFloorWindow::Show(component::floor::FloorServer& server, component::floor::LiveIntake& intake)
{
    // The dialog is modal over the active window and always gets the intake, so the intake is
    // ticked every second while the dialog is open.
    FloorDialog dialog(server, &intake, QApplication::activeWindow());
    dialog.resize(560, 720);
    dialog.exec();
}

} // namespace gui
