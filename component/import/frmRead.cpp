/*
 * Runs the read-parameters grid of five rows (start row, then the item, location, count and
 * storage columns) by four columns (label, value, file preview, constant). The grid pulls every
 * cell from m_cells through Fetch and FetchLayout. Edits come back through StartEdit, CheckEdit
 * and ValueChanged, which store the text and re-read the previews from the file. setLay must come
 * after setUs and setReader, because it loads the defaults, reads their previews from the reader
 * and sets the icon through the session. cmdOK_Click checks the grid, hands the numbers to the
 * reader and clears the cancelled flag.
 */
#include "component/import/frmRead.h"

#include "component/common/Help.h"
#include "component/common/SubMini.h"
#include "component/common/Ui.h"
#include "component/import/FileReader.h"
#include "host/session/Session.h"
#include "host/stock/qf_lagerAdm.h"
#include "host/ui/IconManager.h"

namespace component {

namespace {
// Used as both back and fore colour, so a greyed cell's text is hidden as well.
const int Unavailable = rgb(192, 192, 192);

struct RowText {
    const char* key;
    const char* builtIn;
    const char* defaultValue;
};
// Label key, built-in label and default value of each row.
const RowText Rows[] = {
    {"start_row", "Start på rad:", "1"},
    {"itemnr_col", "Varenummer kolonne:", "1"},
    {"location_col", "Lokasjon kolonne:", "2"},
    {"counted_col", "Tellekolonne:", "3"},
    {"storage_col", "Lagerkolonne:", "4"},
};

bool isBlank(const QString& text) { return text.trimmed().isEmpty(); }

// A whole number that fits a 32-bit column number ("4", "-1"); not blank, not text, no decimals.
bool isWholeNumber(const QString& text)
{
    // The range check uses the truncated value, which equals the amount itself once isWhole holds.
    const auto amount = host::Amount::parse(text.trimmed());
    return amount && amount->isWhole() && amount->truncated() >= INT32_MIN && amount->truncated() <= INT32_MAX;
}
} // namespace

frmRead::frmRead(Ui& ui) : Form(QStringLiteral("frmRead"), ui), m_list(ui.createGrid(*this))
{
    resize(7200, 2900);
    setStartUpPosition(StartUp::CenterOwner);
    m_list->setCols(4);
    m_list->setRows(5);
}

frmRead::~frmRead() = default;

void frmRead::setUs(host::Session* us)
{
    m_us = us;
    if (!m_us)
        return;
    // The storage list backs p_StorageName, with the id in column 1 and the name in column 2; the
    // reader also gets it when OK uses a constant storage.
    auto storageAdm = m_us->create<host::qf_LagerAdmlib::qf_lagerAdm>(QStringLiteral("qf_lageradmlib.qf_lageradm"));
    m_storages.SetContents(storageAdm->getlist());
}

void frmRead::setLay(const host::text::TextTable& lay)
{
    m_lay = lay;
    p_Load();
    p_SetTexts();
}

void frmRead::p_Load()
{
    // The icon manager is the host's nicety: a host without one still shows the dialog.
    const QString iconManager = QString::fromLatin1(host::ui::qIconManager::ProgId);
    if (m_us && m_us->hasObject(iconManager))
        m_us->create<host::ui::qIconManager>(iconManager)->SetIcon(hWnd(), QStringLiteral("QEL"));
    // Each load starts as cancelled; only an OK that passes every check clears it.
    m_DialogCancelled = true;
    for (int row = rowStart; row <= rowStorage; ++row) {
        // Rows is indexed by row - 1 because the Row enum starts at 1; the constant column is not
        // touched.
        cell(colValue, row) = QString::fromUtf8(Rows[row - 1].defaultValue);
        if (row > rowStart)
            cell(colPreview, row) = m_reader ? m_reader->GetColValue(1, ToLong(cell(colValue, row))) : QString();
    }
    m_list->Refresh();
}

void frmRead::p_SetTexts()
{
    // The caption is one comma-separated string with one heading per column.
    m_list->setTitle(GetMessageOr(m_lay, QStringLiteral("frmread_listcaption"),
                                  QStringLiteral("Type,Verdi,Forhåndsvisning,Konstant verdi")));
    for (int row = rowStart; row <= rowStorage; ++row)
        cell(colType, row) = GetMessageOr(m_lay, QString::fromLatin1(Rows[row - 1].key), QString::fromUtf8(Rows[row - 1].builtIn));
    setCaption(GetMessageOr(m_lay, QStringLiteral("frmread_caption"), QStringLiteral("Leseparametre")));
    m_cmdOKCaption = GetMessageOr(m_lay, QStringLiteral("btn_ok"), QStringLiteral("&Ok"));
    m_cmdCancelCaption = GetMessageOr(m_lay, QStringLiteral("btn_cancel"), QStringLiteral("&Cancel"));
    m_list->Refresh();
    emit controlsChanged();
}

QString frmRead::Fetch(Grid&, int col, int row)
{
    if (col < colType || col > colConstant || row < rowStart || row > rowStorage)
        return QString();
    return cell(col, row);
}

void frmRead::FetchLayout(Grid&, int col, int row, CellLook& look)
{
    // Greyed cells are the constant of rows 1-4 (only storage takes a constant), the start row's
    // preview, and whichever of the storage column and the storage constant the other one rules
    // out by being above zero. Example: constant "3" greys the storage value, and value "4" greys
    // the constant.
    const bool unavailable = (col == colConstant && row < rowStorage) || (col == colPreview && row == rowStart)
                             || (row == rowStorage && col == colValue && ToAmount(cell(colConstant, row)) > host::Amount())
                             || (row == rowStorage && col == colConstant && ToAmount(cell(colValue, row)) > host::Amount());
    if (unavailable) {
        look.backColor = Unavailable;
        look.foreColor = Unavailable;
    }
}

void frmRead::StartEdit(Grid&, int col, int row, bool& cancel)
{
    // Only the value cells and the storage constant open for editing. The storage value opens only
    // while the constant is blank or negative, and the constant only while the value is not above
    // zero.
    if (col == colValue && row < rowStorage)
        cancel = false;
    else if (col == colValue && row == rowStorage)
        cancel = !(isBlank(cell(colConstant, row)) || ToAmount(cell(colConstant, row)) < host::Amount());
    else if (col == colConstant && row == rowStorage)
        cancel = ToAmount(cell(colValue, row)) > host::Amount();
    else
        cancel = true;
}

void frmRead::CheckEdit(Grid& grid, int col, int row, QString& text, bool& cancel)
{
    // A blank value is let through here, and cmdOK_Click reports missing values later; anything
    // else must be a whole number above zero, so "0" and "-1" are refused.
    if (col == colValue && row < rowStorage) {
        // A row or column number is whole: "2,5" or "99999999999" is a typo,
        // not column 2 or column 0.
        cancel = !isBlank(text) && !(isWholeNumber(text) && ToAmount(text) > host::Amount());
    } else if (col == colValue && row == rowStorage) {
        // A blank storage column is accepted, and the cursor moves to the preview cell of the same
        // row.
        if (isBlank(text))
            grid.setCurrentCell(colPreview, row);
    } else if (col == colConstant) {
        cancel = ToAmount(text) < host::Amount();
    }
}

void frmRead::ValueChanged(Grid& grid, int col, int row, const QString& text)
{
    // The text is stored first because p_FollowPreviews reads the values back from m_cells.
    cell(col, row) = text;
    p_FollowPreviews(col, row);
    // The storage row is redrawn because its value and constant grey each other out in
    // FetchLayout.
    if (row == rowStorage)
        grid.RedrawRow(rowStorage);
}

void frmRead::p_FollowPreviews(int col, int row)
{
    const host::Amount zero;
    // Previews need a start row above zero, since that is the file row they read.
    const bool startGiven = ToAmount(cell(colValue, rowStart)) > zero;
    if (col == colValue && row == rowStart) {
        // A new start row re-reads the preview of every row below it. Without a valid start row
        // all of them are cleared, including a storage name shown in the storage row, and rows
        // whose column is not above zero keep their old preview.
        for (int r = rowItem; r <= rowStorage; ++r) {
            if (!startGiven)
                cell(colPreview, r).clear();
            else if (ToAmount(cell(colValue, r)) > zero)
                cell(colPreview, r) = p_Preview(ToLong(cell(colValue, r)));
        }
        m_list->Refresh();
    } else if (col == colValue && row < rowStorage) {
        if (startGiven && ToAmount(cell(colValue, row)) > zero)
            cell(colPreview, row) = p_Preview(ToLong(cell(colValue, row)));
    } else if (col == colValue && row == rowStorage) {
        // This preview does not check the start row, and a column that is zero or blank clears it,
        // which also drops a storage name shown there.
        cell(colPreview, row) = ToAmount(cell(colValue, row)) > zero ? p_Preview(ToLong(cell(colValue, row))) : QString();
    } else if (col == colConstant && row == rowStorage) {
        // The constant's preview is the storage name, empty when the id is not in the list;
        // cmdOK_Click rejects the constant on that empty name.
        cell(colPreview, row) = p_StorageName(cell(colConstant, row));
    }
}

QString frmRead::p_Preview(int fileCol) const
{
    return m_reader ? m_reader->GetColValue(ToLong(cell(colValue, rowStart)), fileCol) : QString();
}

QString frmRead::p_StorageName(const QString& id) const
{
    // The id is looked up in column 1 of the storage list, and a row number above zero means it
    // was found.
    const int row = m_storages.FindRow(id, 1, 1);
    return row > 0 ? m_storages.TextArray(2, row) : QString();
}

void frmRead::JumpKey(Grid& grid, int col, int row, int keyCode, bool& handled)
{
    if (keyCode != KeyEnter || col != colValue)
        return;
    // Enter in a value cell moves down one row, and from the storage value it goes to the storage
    // constant; other keys and columns are not handled here.
    handled = true;
    if (row < rowStorage)
        grid.setCurrentCell(colValue, row + 1);
    else
        grid.setCurrentCell(colConstant, rowStorage);
}

void frmRead::cmdOK_Click()
{
    const QString constant = cell(colConstant, rowStorage);
    // A constant counts when it is neither blank nor negative, so "0" counts too and then needs a
    // storage name like any other id.
    const bool constantGiven = !isBlank(constant) && ToAmount(constant) >= host::Amount();
    if (constantGiven && isBlank(cell(colPreview, rowStorage))) {
        p_ShowError(QStringLiteral("msgbox_error_storageerror"), QStringLiteral("Lagerverdi ikke gyldig!"));
        return;
    }
    qint32 storageCol = -1;
    qint32 storage = -1;
    // Storage comes from one source only. Example: constant "3" gives storage 3 and storageCol -1,
    // while a blank constant with column "4" gives storageCol 4 and storage -1.
    if (constantGiven) {
        storage = ToLong(constant);
        if (m_reader)
            m_reader->m_storageData = m_storages;
    } else {
        // A storage column that is not a whole number (blank, text) is not
        // handed to the reader.
        if (!isWholeNumber(cell(colValue, rowStorage))) {
            p_ShowError(QStringLiteral("msgbox_error_missing_values"), QStringLiteral("Manglende verdier!"));
            return;
        }
        storageCol = ToLong(cell(colValue, rowStorage));
    }
    const qint32 locationCol = ToLong(cell(colValue, rowLocation));
    const host::Amount zero;
    // Start, item, location and count must all be non-zero, so a blank cell left by CheckEdit
    // stops OK here.
    const bool complete = ToAmount(cell(colValue, rowStart)) != zero && ToAmount(cell(colValue, rowItem)) != zero
                          && ToAmount(cell(colValue, rowLocation)) != zero
                          && ToAmount(cell(colValue, rowCounted)) != zero;
    if (!complete) {
        p_ShowError(QStringLiteral("msgbox_error_missing_values"), QStringLiteral("Manglende verdier!"));
        return;
    }
    // p_ColumnsDiffer shows its own message, so a clash just returns and the dialog stays open.
    if (!p_ColumnsDiffer(storageCol))
        return;
    m_DialogCancelled = false;
    if (m_reader)
        m_reader->SetReadValues(ToLong(cell(colValue, rowStart)), ToLong(cell(colValue, rowCounted)),
                                ToLong(cell(colValue, rowItem)), storageCol, locationCol, storage, -1);
    Close();
}

bool frmRead::p_ColumnsDiffer(qint32 storageCol)
{
    // One column read as two values would post item numbers as counts.
    QList<int> rows = {rowItem, rowLocation, rowCounted};
    // The storage row joins the check only for a column above zero; with a constant storage,
    // storageCol is -1.
    if (storageCol > 0)
        rows << rowStorage;
    // Labels come from the grid's type column, so the message shows the text the user sees,
    // without its trailing colon.
    const auto label = [this](int row) {
        QString text = cell(colType, row).trimmed();
        if (text.endsWith(QLatin1Char(':')))
            text.chop(1);
        return text;
    };
    // Each pair is compared once, and only the first clash is reported; any further clash shows on
    // the next OK.
    for (int i = 0; i < rows.size(); ++i) {
        for (int j = i + 1; j < rows.size(); ++j) {
            const qint32 col = ToLong(cell(colValue, rows[i]));
            if (col != ToLong(cell(colValue, rows[j])))
                continue;
            ui().MsgBox(QStringLiteral("Kolonne %1 er valgt både som «%2» og «%3». Hver verdi må leses fra sin egen kolonne.")
                            .arg(QString::number(col), label(rows[i]), label(rows[j])),
                        MsgButtons::OK, MsgIcon::Information,
                        GetMessageOr(m_lay, QStringLiteral("msgbox_error_header1"), QStringLiteral("Feil")));
            return false;
        }
    }
    return true;
}

void frmRead::cmdCancel_Click()
{
    m_DialogCancelled = true;
    Close();
}

void frmRead::Command1_Click() { ShowHelp(GetMessage(QStringLiteral("helpfunction"), m_lay), m_us, 0); }

void frmRead::p_ShowError(const QString& key, const QString& builtIn)
{
    // The message and its header both fall back to the built-in text when the message table lacks
    // the key.
    ui().MsgBox(GetMessageOr(m_lay, key, builtIn), MsgButtons::OK, MsgIcon::Information,
                GetMessageOr(m_lay, QStringLiteral("msgbox_error_header1"), QStringLiteral("Feil")));
}

} // namespace component
