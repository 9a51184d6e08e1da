/*
 * Runs the filter dialog's logic over an input panel whose fields come from a host layout. setUs
 * loads the texts, the panel, the storage and show lists, and then the remembered choices. Panel
 * events send storage changes, location and group pick-ups, check boxes and the two buttons to
 * private handlers, which keep the public members up to date. OK settles the location range, the
 * storage and the group. Every way out, OK or cancel, stores the choices once in the settings
 * store and closes the form.
 */
#include "component/filter/frmFilter.h"

#include "component/filter/FilterGroups.h"

#include "component/common/Layouts.h"
#include "component/common/SubMini.h"
#include "component/common/Ui.h"
#include "component/common/frmSelect.h"
#include "host/core/Error.h"
#include "host/db/SqlQuote.h"
#include "host/session/Session.h"
#include "host/settings/SettingsStore.h"
#include "host/stock/qf_lagerAdm.h"
#include "host/stock/qf_vareGrp.h"

namespace component {

using host::text::TextTable;

namespace {
const QString LayoutSet = QStringLiteral("StorageCount");
// The storage is always the panel's first field.
constexpr int StorageField = 1;

// The field and the key under which its value is remembered.
struct StoredChoice {
    const char* field;
    const char* key;
};
const StoredChoice StoredChoices[] = {
    {"from_location", "chosen_location_from"}, {"to_location", "chosen_location_to"},
    {"toshow", "chosen_showoption"},           {"old_article", "chosen_oldarticles"},
    {"fyllut", "chosen_fyllut"},
};

// Reads one remembered choice under this dialog's app and section, handing defaultValue to the
// store's read as the fallback.
QString setting(const char* key, const QString& defaultValue = QString())
{
    return host::settings::SettingsStore().read(QLatin1String(frmFilter::SettingsApp),
                                                QLatin1String(frmFilter::SettingsSection), QLatin1String(key),
                                                defaultValue);
}

// A host list without its row of field names.
TextTable withoutNames(const host::text::Array2D& list)
{
    TextTable table;
    table.SetContents(list);
    table.DeleteRow(1);
    return table;
}
} // namespace

frmFilter::frmFilter(Ui& ui) : Form(QStringLiteral("frmFilter"), ui), m_panel(ui.createInputPanel(*this))
{
    resize(3660, 4245);
    setStartUpPosition(StartUp::CenterOwner);
    // These separators must be set before p_Open parses the "filter_show" message into rows split
    // by '|' and columns split by ';'.
    m_ShowOptions.SetColSeparator(';');
    m_ShowOptions.SetRowSeparator('|');
}

frmFilter::~frmFilter() = default;

// Must be called before the dialog is shown, since p_Open needs the session to load the layouts
// and create both host libraries.
void frmFilter::setUs(host::Session* us)
{
    m_us = us;
    p_Open();
}

void frmFilter::p_Open()
{
    // The messages are loaded first, because the caption and every later message lookup read this
    // table.
    m_Messages.SetText(LoadLayout(LayoutSet, QStringLiteral("latData"), 1, 0, m_us));
    setCaption(GetMessage(QStringLiteral("filter_caption"), m_Messages));
    m_panel->LoadLayout(LoadLayout(LayoutSet, QStringLiteral("latDx"), 1, 0, m_us));
    m_panel->setDefaultButton(p_Field("btnok"));
    m_panel->setCancelButton(p_Field("btncancel"));

    // Both libraries are created through the session and owned by the dialog; p_StorageChange and
    // Group query them later.
    m_LagerAdm = m_us->create<host::qf_LagerAdmlib::qf_lagerAdm>(QStringLiteral("qf_LagerAdmlib.qf_lagerAdm"));
    m_VareGrp = m_us->create<host::qf_vareGrpLib::qf_vareGrp>(QStringLiteral("qf_vareGrpLib.qf_vareGrp"));
    const TextTable storages = withoutNames(m_LagerAdm->getlist());
    // Each storage becomes an item "id<TAB>name", and the field's value is the id in column 1,
    // which ToLong turns back into a number.
    for (int row = 1; row <= storages.RowCount(); ++row)
        m_panel->AddItem(StorageField, storages.TextArray(1, row) + QLatin1Char('\t') + storages.TextArray(2, row));

    m_ShowOptions.SetText(GetMessage(QStringLiteral("filter_show"), m_Messages));
    for (int row = 1; row <= m_ShowOptions.RowCount(); ++row)
        m_panel->AddItem(p_Field("toshow"),
                         m_ShowOptions.TextArray(1, row) + QLatin1Char('\t') + m_ShowOptions.TextArray(2, row));

    // A storage remembered from before that is gone falls back to the first.
    const QString first = storages.TextArray(1, 1);
    const QString stored = setting("chosen_storage", first);
    // FindRow gives 0 when column 1 has no such id, so a stored "7" for a storage that is gone
    // yields the first listed id.
    m_panel->setValue(StorageField, storages.FindRow(stored, 1, 1) > 0 ? stored : first);
    // Storage starts at -1, so this first call loads the locations for any id but -1.
    // p_RestoreChoices must follow it, because this call clears both location fields.
    p_StorageChange(ToLong(m_panel->Value(StorageField)));
    p_RestoreChoices();
}

void frmFilter::p_RestoreChoices()
{
    // A location is restored only when the storage still has it.
    auto restoreLocation = [this](const char* name, const char* key, qint32& chosen) {
        const QString location = setting(key);
        if (location.isEmpty() || m_Locations.FindRow(location, 1, 2) == 0)
            return;
        m_panel->setValue(p_Field(name), location);
        chosen = 1;
    };
    restoreLocation("from_location", "chosen_location_from", FromLocation);
    restoreLocation("to_location", "chosen_location_to", ToLocation);

    m_panel->setValue(p_Field("old_article"), setting("chosen_oldarticles"));
    // The flags are read back from the panel rather than from the stored text, so p_Checked's
    // rule, anything but "0", decides them.
    Old_Articles = p_Checked("old_article");
    m_panel->setValue(p_Field("fyllut"), setting("chosen_fyllut"));
    FyllutAntall = p_Checked("fyllut");
    // A show option that was never stored defaults to "0"; m_ShowOption then follows the panel
    // through ValueChanged.
    m_panel->setValue(p_Field("toshow"), setting("chosen_showoption", QStringLiteral("0")));
    m_ShowOption = m_panel->Value(p_Field("toshow"));
}

bool frmFilter::p_Checked(const QString& name) const
{
    // A field the layout lacks has an index of 0 or below, which the callers test with > 0.
    const int field = m_panel->FieldIndex(name);
    return field > 0 && m_panel->Value(field) != QLatin1String("0");
}

void frmFilter::p_StorageChange(qint32 storageId)
{
    // Choosing the same storage again keeps the loaded locations and the chosen range.
    if (storageId == Storage)
        return;
    Storage = storageId;
    QString condition = QStringLiteral(" lagerid = ") + host::db::numberLiteral(qint64(storageId)) + QLatin1Char(' ');
    // Storage 0 also matches locations without a storage: " lagerid = 0 or lagerid is null ".
    if (storageId == 0)
        condition += QStringLiteral("or lagerid is null ");
    m_Locations = withoutNames(m_LagerAdm->getlist(condition, true));
    // Both ends go back to unchosen, so a range picked in another storage is never used.
    FromLocation = -1;
    ToLocation = -1;
    m_panel->setValue(p_Field("from_location"), QString());
    m_panel->setValue(p_Field("to_location"), QString());
}

void frmFilter::ValueChanged(InputPanel&, int field, const QString& value)
{
    // An exception from a handler is shown and swallowed, so it does not escape into the panel.
    try {
        if (field == StorageField)
            p_StorageChange(ToLong(value));
        else if (field == p_Field("toshow"))
            m_ShowOption = value;
    } catch (const std::exception& e) {
        p_ShowError(QStringLiteral("Dx1_ValueChanged"), e);
    }
}

void frmFilter::FieldClicked(InputPanel&, int field, QPoint)
{
    try {
        // Names are lowered before they are compared with the lower-case names below, so the case
        // used in the layout does not matter.
        const QString name = m_panel->FieldName(field).toLower();
        if (name == QLatin1String("from_location"))
            p_PickLocation(field, FromLocation);
        else if (name == QLatin1String("to_location"))
            p_PickLocation(field, ToLocation);
        else if (name == QLatin1String("vgroup"))
            p_PickGroup(field);
        else if (name == QLatin1String("old_article"))
            Old_Articles = p_Checked(name);
        else if (name == QLatin1String("fyllut"))
            FyllutAntall = p_Checked(name);
        else if (name == QLatin1String("btnok"))
            p_Ok();
        else if (name == QLatin1String("btncancel"))
            p_Close();
    } catch (const std::exception& e) {
        p_ShowError(QStringLiteral("Dx1_FieldClicked"), e);
    }
}

QPoint frmFilter::p_PopupPlace(int field) const
{
    const ScreenInfo screen = ui().screen();
    // The field's offsets are scaled by twips per pixel and added to the form's position, with the
    // top placed 2.25 field heights down. For example, a top of 10 and a height of 20 give (10 +
    // 45) × twipsPerPixelY.
    return QPoint(Left() + m_panel->FieldLeft(field) * screen.twipsPerPixelX,
                  Top() + int((m_panel->FieldTop(field) + 2.25 * m_panel->FieldHeight(field)) * screen.twipsPerPixelY));
}

void frmFilter::p_PickLocation(int field, qint32& chosen)
{
    // With no locations in this storage there is nothing to pick, so chosen stays as it was.
    if (m_Locations.RowCount() == 0) {
        ui().MsgBox(GetMessage(QStringLiteral("no_loc"), m_Messages), MsgButtons::OK, MsgIcon::Information,
                    GetMessage(QStringLiteral("form_caption"), m_Messages));
        return;
    }
    frmSelect select(ui());
    select.setData(m_Locations);
    const QPoint place = p_PopupPlace(field);
    select.move(place.x(), place.y());
    ui().showModal(select, this);
    // chosen takes the list's result whatever it is. The field shows the column-2 name of the row
    // whose column 1 is that id, or is emptied when there is no such row.
    chosen = select.Result();
    const int row = m_Locations.FindRow(QString::number(chosen), 1, 1);
    m_panel->setValue(field, row > 0 ? m_Locations.TextArray(2, row) : QString());
}

void frmFilter::p_PickGroup(int field)
{
    frmSelect select(ui());
    select.setCol2(2);
    select.setDataCol(1);
    select.setData(withoutNames(m_VareGrp->GetGroupList()));
    select.list().setCols(2);
    select.list().setColWidths(QStringLiteral("50,50"));
    const QPoint place = p_PopupPlace(field);
    select.move(place.x(), place.y());
    ui().showModal(select, this);
    // The text returned by the selection becomes the group field's value, which p_Ok reads as the
    // group code.
    m_panel->setValue(field, select.szRet);
}

void frmFilter::p_Ok()
{
    // A range needs both ends chosen. With either end unchosen, both ends are reset and both names
    // cleared, so the sheet fetches the whole storage.
    if (FromLocation == -1 || ToLocation == -1) {
        FromLocation = -1;
        ToLocation = -1;
        FromLocationStr.clear();
        ToLocationStr.clear();
    } else {
        FromLocationStr = m_panel->Value(p_Field("from_location"));
        ToLocationStr = m_panel->Value(p_Field("to_location"));
    }
    // The storage is read again from the panel rather than taken from the value p_StorageChange
    // last saw.
    Storage = ToLong(m_panel->Value(StorageField));
    m_GroupCode = m_panel->Value(p_Field("vgroup"));
    // Subgroups are on only when the code is not blank and the subgroup field reads as the amount
    // fromUnits(-1); any other value leaves them off.
    m_Subgroups = !m_GroupCode.trimmed().isEmpty() && ToAmount(m_panel->Value(p_Field("subgroup"))) == host::Amount::fromUnits(-1);
    // Canceled is cleared only here, so every other way out leaves it true.
    Canceled = false;
    p_Close();
}

// The close box goes through p_Close too, so the choices are stored there as well.
void frmFilter::QueryClose() { p_Close(); }

void frmFilter::p_Close()
{
    // p_Ok, the cancel button and QueryClose all end here; m_closed makes storing and Close happen
    // only once, even if this is called again.
    if (m_closed)
        return;
    m_closed = true;
    // A failure while storing the choices is shown but still lets the form close.
    try {
        p_StoreChoices();
    } catch (const std::exception& e) {
        p_ShowError(QStringLiteral("Form_Unload"), e);
    }
    Close();
}

void frmFilter::p_StoreChoices()
{
    host::settings::SettingsStore store;
    const QString app = QLatin1String(SettingsApp);
    const QString section = QLatin1String(SettingsSection);
    // The storage is always written, because StorageField is fixed at 1 and is not looked up by
    // name.
    store.write(app, section, QStringLiteral("chosen_storage"), m_panel->Value(StorageField));
    // A field the host's layout lacks keeps what an earlier layout stored.
    for (const StoredChoice& choice : StoredChoices)
        if (const int field = p_Field(choice.field); field > 0)
            store.write(app, section, QLatin1String(choice.key), m_panel->Value(field));
}

// Builds the list again on each call from the code and flag fixed by p_Ok, so with subgroups on it
// queries the group library each time.
QString frmFilter::Group() { return FilterGroupList(*m_VareGrp, m_GroupCode, m_Subgroups); }

// The panel's show value read with ToLong and narrowed to qint16.
qint16 frmFilter::ToShow() const { return qint16(ToLong(m_ShowOption)); }

void frmFilter::p_ShowError(const QString& routine, const std::exception& e)
{
    ui().MsgBox(QStringLiteral("Feil oppstod i funksjonen ") + routine + QStringLiteral(": ") + host::describe(e),
                MsgButtons::OK, MsgIcon::Critical, QStringLiteral("Advarsel"));
}

} // namespace component
