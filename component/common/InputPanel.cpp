/*
 * Holds the fields of an input panel built from a layout table and carries the user's actions on
 * them to the owning form. LoadLayout parses the layout into Field records, then calls the
 * platform's layoutLoaded, then asks the form for list items. Every later change to a field goes
 * through fieldChanged, so the platform redraws it. The user...() routines check that the field
 * exists, is enabled and is visible, update its value and raise the form's events through p_Raise.
 * setValue changes a value without any form event. Date fields open the session's calendar only
 * when setSession gave a session.
 */
#include "component/common/InputPanel.h"

#include "component/common/DateFormat.h"
#include "component/common/Grid.h"
#include "component/common/SubMini.h"
#include "component/common/Ui.h"
#include "host/session/Session.h"
#include "host/text/TextTable.h"
#include "host/ui/Calendar.h"

#include <algorithm>

namespace component {

namespace {
const QString DateType = QStringLiteral("135");

// The tests run in a fixed order and the first match wins. Style "8" is a button even with a
// combo. A combo makes any non-button, non-check field a list. Style "6" with the date datatype is
// a date, not a pick.
InputPanel::Kind kindOf(const QString& style, const QString& datatype, const QString& combo)
{
    const QString s = style.trimmed();
    if (s == QLatin1String("8"))
        return InputPanel::Kind::Button;
    if (s == QLatin1String("1"))
        return InputPanel::Kind::Check;
    if (s == QLatin1String("2") || !combo.trimmed().isEmpty())
        return InputPanel::Kind::List;
    if (datatype.trimmed() == DateType)
        return InputPanel::Kind::Date;
    if (s == QLatin1String("6"))
        return InputPanel::Kind::Pick;
    return InputPanel::Kind::Text;
}

// Any value that Grid::isChecked accepts is stored as "-1"; every other value is stored as "0".
QString checkValue(const QString& value) { return Grid::isChecked(value) ? QStringLiteral("-1") : QStringLiteral("0"); }
} // namespace

InputPanel::InputPanel(InputPanelEvents& events, const Ui& ui) : m_events(events), m_ui(ui) {}

void InputPanel::LoadLayout(const QString& layout)
{
    // Row 1 of the layout holds the column names, and m_columns keeps them in order so that
    // LayoutValue can find a cell by name.
    const TextTable table(layout);
    m_columns.clear();
    for (int c = 1; c <= table.ColCount(); ++c)
        m_columns << table.TextArray(c, 1);
    m_fields.clear();
    m_defaultButton = 0;
    m_cancelButton = 0;
    auto cell = [&](const QString& column, int row) { return GetColumnValue(column, row, table); };
    // Every later row is one field, numbered from 1 in this order.
    for (int row = 2; row <= table.RowCount(); ++row) {
        Field f;
        f.name = cell(QStringLiteral("name"), row);
        f.label = cell(QStringLiteral("label"), row);
        f.kind = kindOf(cell(QStringLiteral("style"), row), cell(QStringLiteral("datatype"), row),
                        cell(QStringLiteral("combo"), row));
        f.geometry = QRect(ToLong(cell(QStringLiteral("left"), row)), ToLong(cell(QStringLiteral("top"), row)),
                           ToLong(cell(QStringLiteral("width"), row)), ToLong(cell(QStringLiteral("height"), row)));
        f.tabIndex = ToLong(cell(QStringLiteral("tabindex"), row));
        const QString visible = cell(QStringLiteral("visible"), row);
        // An empty visible cell counts as visible; only a value that converts to 0 hides the
        // field.
        f.visible = visible.trimmed().isEmpty() || ToLong(visible) != 0;
        const bool disabled = ToLong(cell(QStringLiteral("disabled"), row)) != 0;
        // On pick and date fields, disabled only sets read-only. The field stays enabled, so its
        // pick button still works through userClick.
        if (f.kind == Kind::Pick || f.kind == Kind::Date)
            f.readOnly = disabled;
        else
            f.enabled = !disabled;
        if (f.kind == Kind::Check)
            f.value = QStringLiteral("0");
        // The whole row is kept, indexed like m_columns, so columns the panel does not read stay
        // reachable through LayoutValue.
        for (int c = 1; c <= table.ColCount(); ++c)
            f.layoutRow << table.TextArray(c, row);
        m_fields.push_back(std::move(f));
    }
    // The platform builds its widgets before the form is asked for items, because AddItem calls
    // fieldChanged on those fields.
    layoutLoaded();
    for (int field = 1; field <= FieldCount(); ++field)
        if (kind(field) == Kind::List && !LayoutValue(field, QStringLiteral("combo")).trimmed().isEmpty())
            m_events.ListItemsRequired(*this, field);
}

InputPanel::Field* InputPanel::p_Field(int field)
{
    // Numbers start at 1. Zero, or any number past the last field, gives nullptr, which the
    // callers turn into an empty answer or no action.
    return field >= 1 && field <= FieldCount() ? &m_fields[size_t(field - 1)] : nullptr;
}

const InputPanel::Field* InputPanel::p_Field(int field) const
{
    return field >= 1 && field <= FieldCount() ? &m_fields[size_t(field - 1)] : nullptr;
}

InputPanel::Field* InputPanel::p_UsableField(int field)
{
    Field* f = p_Field(field);
    // Read-only is not checked here; each caller decides whether typing or clicking is allowed.
    return f && f->enabled && f->visible ? f : nullptr;
}

int InputPanel::FieldIndex(const QString& name) const
{
    // When two fields share a name, the first one in layout order wins.
    for (int field = 1; field <= FieldCount(); ++field)
        if (m_fields[size_t(field - 1)].name.compare(name, Qt::CaseInsensitive) == 0)
            return field;
    return 0;
}

QString InputPanel::FieldName(int field) const
{
    const Field* f = p_Field(field);
    return f ? f->name : QString();
}

QString InputPanel::LayoutValue(int field, const QString& column) const
{
    const Field* f = p_Field(field);
    // The column name must match a row 1 name exactly. An unknown column, or a row shorter than
    // the header, gives an empty string.
    const int c = int(m_columns.indexOf(column));
    return f && c >= 0 ? f->layoutRow.value(c) : QString();
}

InputPanel::Kind InputPanel::kind(int field) const
{
    const Field* f = p_Field(field);
    return f ? f->kind : Kind::Text;
}

QString InputPanel::label(int field) const
{
    const Field* f = p_Field(field);
    return f ? f->label : QString();
}

bool InputPanel::Visible(int field) const
{
    const Field* f = p_Field(field);
    return f && f->visible;
}

std::vector<int> InputPanel::tabOrder() const
{
    std::vector<int> order;
    for (int field = 1; field <= FieldCount(); ++field)
        order.push_back(field);
    // stable_sort keeps layout order among equal tabindex values: tabindex 2, 1, 2 gives fields 2,
    // 1, 3. Hidden and disabled fields stay in the list.
    std::stable_sort(order.begin(), order.end(), [this](int a, int b) {
        return m_fields[size_t(a - 1)].tabIndex < m_fields[size_t(b - 1)].tabIndex;
    });
    return order;
}

QString InputPanel::Value(int field) const
{
    const Field* f = p_Field(field);
    return f ? f->value : QString();
}

void InputPanel::setValue(int field, const QString& value)
{
    Field* f = p_Field(field);
    if (!f)
        return;
    f->value = f->kind == Kind::Check ? checkValue(value) : value;
    // Only the platform hears of this change; the form's ValueChanged is not raised.
    fieldChanged(field);
}

void InputPanel::AddItem(int field, const QString& item)
{
    Field* f = p_Field(field);
    if (!f)
        return;
    const qsizetype tab = item.indexOf(QLatin1Char('\t'));
    // Splits at the first tab only: "A\tApple\tred" gives value "A" and text "Apple\tred". Items
    // are appended with no check for duplicates.
    f->items.push_back(tab < 0 ? Item{item, item} : Item{item.left(tab), item.mid(tab + 1)});
    fieldChanged(field);
}

const std::vector<InputPanel::Item>& InputPanel::items(int field) const
{
    // A static empty vector lets a bad field number still return a valid reference.
    static const std::vector<Item> none;
    const Field* f = p_Field(field);
    return f ? f->items : none;
}

QString InputPanel::shownText(int field) const
{
    const Field* f = p_Field(field);
    if (!f)
        return QString();
    // The first item whose value matches wins; with no match the raw value is shown.
    for (const Item& item : f->items)
        if (item.value == f->value)
            return item.text;
    return f->value;
}

bool InputPanel::Enabled(int field) const
{
    const Field* f = p_Field(field);
    return f && f->enabled;
}

bool InputPanel::ReadOnly(int field) const
{
    const Field* f = p_Field(field);
    return f && f->readOnly;
}

void InputPanel::setEnabled(int field, bool enabled)
{
    Field* f = p_Field(field);
    // Returns early on an unchanged state, so the platform is not told of a change that did not
    // happen.
    if (!f || f->enabled == enabled)
        return;
    f->enabled = enabled;
    fieldChanged(field);
}

int InputPanel::FieldLeft(int field) const
{
    const Field* f = p_Field(field);
    return f ? f->geometry.left() : 0;
}

int InputPanel::FieldTop(int field) const
{
    const Field* f = p_Field(field);
    return f ? f->geometry.top() : 0;
}

int InputPanel::FieldWidth(int field) const
{
    const Field* f = p_Field(field);
    return f ? f->geometry.width() : 0;
}

int InputPanel::FieldHeight(int field) const
{
    const Field* f = p_Field(field);
    return f ? f->geometry.height() : 0;
}

void InputPanel::p_Raise(int field, const QString& value)
{
    // The platform redraws the field before the form's handler runs.
    fieldChanged(field);
    m_events.ValueChanged(*this, field, value);
}

void InputPanel::userEdit(int field, const QString& value)
{
    Field* f = p_UsableField(field);
    // Check boxes change only through userClick, and buttons hold no value. An identical value
    // raises nothing, so a repeated report of the same text stays silent.
    if (!f || f->readOnly || f->kind == Kind::Button || f->kind == Kind::Check || f->value == value)
        return;
    f->value = value;
    p_Raise(field, value);
}

void InputPanel::userClick(int field)
{
    Field* f = p_UsableField(field);
    if (!f || f->kind == Kind::Text || f->kind == Kind::List)
        return;
    if (f->kind == Kind::Check) {
        // Any value other than "-1" becomes "-1", so "0" becomes ticked and "-1" becomes "0".
        f->value = f->value == QLatin1String("-1") ? QStringLiteral("0") : QStringLiteral("-1");
        p_Raise(field, f->value);
    } else if (f->kind == Kind::Date && m_us) {
        p_PickDate(field);
    }
    // Buttons, pick fields, date fields and check boxes all raise FieldClicked. For a check box it
    // comes after ValueChanged.
    m_events.FieldClicked(*this, field, screenPos(field));
}

void InputPanel::p_PickDate(int field)
{
    const QDate today = m_us->clock().today();
    // The current text is read in the session's date order. When it does not parse, the calendar
    // opens on today.
    const std::optional<QDateTime> shown = readDate(Value(field), dateOrderOf(m_us->Textdateformat()), today.year());
    const QPoint at = screenPos(field);
    const ScreenInfo screen = m_ui.screen();
    auto calendar = m_us->create<host::ui::qelcal>(QString::fromLatin1(host::ui::qelcal::ProgId));
    // The calendar takes its position in twips, so the pixel position is scaled by the screen's
    // twips per pixel on each axis.
    const QDate chosen = calendar->Show(shown ? shown->date() : today, at.x() * screen.twipsPerPixelX,
                                        at.y() * screen.twipsPerPixelY);
    // An invalid date from the calendar means nothing was chosen, and the value stays as it was.
    if (!chosen.isValid())
        return;
    const QString text = FormatDateText(chosen, 0, 0, QString(), m_us).toString();
    Field* f = p_Field(field);
    // A picked date that formats to the current text raises no event.
    if (text == f->value)
        return;
    f->value = text;
    p_Raise(field, text);
}

bool InputPanel::userKey(int keyCode, int focusField)
{
    if (keyCode == KeyEscape) {
        // Escape is used only when a cancel button is set and usable. Otherwise the function
        // returns false and the platform handles the key.
        if (!p_UsableField(m_cancelButton))
            return false;
        userClick(m_cancelButton);
        return true;
    }
    if (keyCode != KeyEnter)
        return false;
    // A usable push button that has the focus takes Enter itself; otherwise the default button is
    // clicked. With the focus on button 6 and default 7, Enter clicks 6.
    const int button = kind(focusField) == Kind::Button && p_UsableField(focusField) ? focusField : m_defaultButton;
    if (!p_UsableField(button))
        return false;
    userClick(button);
    return true;
}

} // namespace component
