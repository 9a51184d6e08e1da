/*
 * Keeps the count's date and time in step with the sheet: txtDate holds the typed date, cmbTid a
 * time offered only for past dates, and m_CountMoment the moment the lines' figures were last
 * worked out for. Each change of date or time goes through p_RecalculateForMoment, which compares
 * the old moment with the new one and, when they differ, reworks every line's book stock, count
 * and difference; p_RefreshSheet follows. Dates after today are refused, and any date other than
 * today disables and unchecks chkShowReserved. The warning-days field is also kept here, between 0
 * and MaxWarningDays.
 */
#include "component/sheet/frmCount.h"

#include "component/common/DateFormat.h"
#include "component/common/ScopeGuards.h"
#include "component/common/SubMini.h"
#include "component/common/Ui.h"
#include "component/common/WindowRoutines.h"
#include "component/common/frmBuzy.h"
#include "component/sheet/BookStocks.h"
#include "host/core/Error.h"
#include "host/session/Session.h"
#include "host/stock/storageC.h"
#include "host/ui/Calendar.h"

#include <algorithm>

namespace component {

namespace {
// The date tip stays up for 8000 ms, that is 8 seconds.
constexpr int DateTipMs = 8000;

QString dateText(const QVariant& value, const host::Session* us)
{
    return FormatDateText(value, 0, 0, QString(), us).toString();
}
} // namespace

QString frmCount::p_TimeValue() const
{
    // Maps the label shown in cmbTid to its stored value through the messages table.
    return LookupValue(QStringLiteral("label"), cmbTid.Text(), QStringLiteral("value"), m_Messages);
}

// Date and time value joined by one space; the date is later taken back as the part before the
// first space.
QString frmCount::p_SelectedMoment() const { return txtDate.Text() + QLatin1Char(' ') + p_TimeValue(); }

void frmCount::p_SetCountDateToday()
{
    txtDate.setText(dateText(m_us->clock().today(), m_us));
    // m_CountMoment holds the date alone here, with no time part.
    m_CountMoment = txtDate.Text();
}

bool frmCount::p_IsHistoricCount()
{
    // The date as typed reads in the session's order, as it was written.
    const std::optional<QDateTime> date = readDate(txtDate.Text(), dateOrderOf(m_us->Textdateformat()),
                                                   m_us->clock().today().year());
    // A date that cannot be read also counts as historic, so the reserved display is off whenever
    // the date is in doubt.
    const bool historic = !date || date->date() != m_us->clock().today();
    chkShowReserved.setEnabled(!historic);
    // Unchecked as well as disabled, so a past count never shows reserved stock.
    if (historic)
        chkShowReserved.setValue(false);
    return historic;
}

void frmCount::txtDate_LostFocus()
{
    const QDate today = m_us->clock().today();
    // The date the count is for until the user gives another.
    const QString accepted = m_CountMoment.section(QLatin1Char(' '), 0, 0);
    const QString typed = txtDate.Text();
    // An emptied field gets the accepted date back with no message.
    if (typed.trimmed().isEmpty()) {
        txtDate.setText(accepted);
        return;
    }
    std::optional<QDate> date = ReadCountDate(typed, *m_us);
    if (!date) {
        txtDate.setText(accepted);
        ui().MsgBox(QStringLiteral("«") + typed.trimmed()
                        + QStringLiteral("» er ikke en gyldig telledato. Skriv datoen for eksempel som ")
                        + dateText(today, m_us) + QLatin1Char('.'),
                    MsgButtons::OK, MsgIcon::Exclamation, GetMessage(QStringLiteral("form_caption"), m_Messages));
        return;
    }
    // Stock is not known ahead of its day: a typo must not turn into today.
    if (*date > today) {
        txtDate.setText(accepted);
        ui().MsgBox(QStringLiteral("Telledatoen ") + typed.trimmed() + QStringLiteral(" er etter dagens dato."),
                    MsgButtons::OK, MsgIcon::Exclamation, GetMessage(QStringLiteral("form_caption"), m_Messages));
        return;
    }
    // Rewritten in the session's date form before any recalculation.
    txtDate.setText(dateText(*date, m_us));

    if (*date < today) {
        // A past date offers a time of day; today's date disables cmbTid.
        cmbTid.setEnabled(true);
        // The moment itself moves in p_RecalculateForMoment, which compares it
        // with the new one: setting it here would leave every line unchanged.
        const QPoint at((Left() + txtDate.geometry().left()) / ui().screen().twipsPerPixelX,
                        (Top() + txtDate.geometry().bottom()) / ui().screen().twipsPerPixelY);
        ui().balloonTip(at,
                        GetMessage(QStringLiteral("msg_dato"), m_Messages).trimmed() + QStringLiteral("\r\n")
                            + GetMessage(QStringLiteral("msg_dato2"), m_Messages).trimmed(),
                        MsgIcon::Information, DateTipMs);
    } else {
        cmbTid.setEnabled(false);
    }
    // m_CountMoment still holds the previous moment here, which is what lets the comparison see
    // the change.
    p_RecalculateForMoment();
    p_RefreshSheet();
}

void frmCount::cmdTellDate_Click()
{
    const QDate today = m_us->clock().today();
    auto calendar = m_us->create<host::ui::qelcal>(QString::fromLatin1(host::ui::qelcal::ProgId));
    QDate chosen = calendar->Show(today, Left() + cmdTellDate.geometry().left(), Top() + cmdTellDate.geometry().top());
    // A calendar closed without a choice keeps the date that was there.
    if (!chosen.isValid())
        return;
    // A date after today is silently moved back to today rather than refused.
    if (chosen > today)
        chosen = today;
    cmbTid.setEnabled(chosen != today);
    txtDate.setText(dateText(chosen, m_us));
    p_RecalculateForMoment();
    m_CountMoment = p_SelectedMoment();
    p_RefreshSheet();
}

void frmCount::cmbTid_Click()
{
    // Recalculated before m_CountMoment is set, so the comparison is with the previous moment.
    p_RecalculateForMoment();
    p_RefreshSheet();
    m_CountMoment = p_SelectedMoment();
}

host::Amount frmCount::warningDays() const { return ToAmount(txtdager.Text()); }

void frmCount::txtdager_Change()
{
    // A number is written in the system's form at once; anything else is
    // judged when the field is left.
    if (const std::optional<host::Amount> days = host::Amount::parse(txtdager.Text()))
        txtdager.setText(days->toString());
}

void frmCount::txtdager_LostFocus()
{
    // An emptied field asks for no warning; a typo keeps the days there were.
    const QString typed = txtdager.Text();
    const std::optional<host::Amount> days =
        typed.trimmed().isEmpty() ? std::optional(host::Amount()) : host::Amount::parse(typed);
    // The bound is inclusive at both ends: 0 and MaxWarningDays pass, a negative number or one
    // above it brings the message.
    if (days && *days >= host::Amount() && *days <= host::Amount::fromUnits(MaxWarningDays)) {
        m_WarningDays = days->toString();
        txtdager.setText(m_WarningDays);
        return;
    }
    // The last accepted value goes back into the field.
    txtdager.setText(m_WarningDays);
    ui().MsgBox(QStringLiteral("«") + typed.trimmed() + QStringLiteral("» er ikke et gyldig antall dager. Skriv et tall fra 0 til ")
                    + QString::number(MaxWarningDays) + QStringLiteral("; 0 slår av varselet om dobbelttelling."),
                MsgButtons::OK, MsgIcon::Exclamation, GetMessage(QStringLiteral("form_caption"), m_Messages));
}

void frmCount::chkShowReserved_Click() { p_RefreshSheet(); }

// Only redraws the grid; no figure is recalculated.
void frmCount::chkShowBaseAmount_Click() { lcReg().Refresh(); }

void frmCount::p_RecalculateForMoment()
{
    // Skipped during bulk loading, so m_CountMoment then stays where it was.
    if (m_IsBulkLoading)
        return;
    const QString order = m_us->Textdateformat();
    // Both moments are compared as database literals, so two spellings of the same moment count as
    // unchanged.
    const QString oldMoment = DbDateLiteral(m_CountMoment, txtDate.Text(), &m_us->db(), true, order);
    const QString newMoment = DbDateLiteral(p_SelectedMoment(), txtDate.Text(), &m_us->db(), true, order);
    if (oldMoment == newMoment)
        return;

    // Moved before the loop, so a failure partway leaves the new moment with only the earlier
    // lines reworked.
    m_CountMoment = p_SelectedMoment();
    const int lines = m_Lines.RowCount();
    std::optional<QString> failure;
    try {
        const BusyPointerScope busy(ui());
        std::optional<ProgressScope> progress;
        if (lines > 0)
            progress.emplace(ui(), this);
        // Also enables or disables chkShowReserved for the new moment.
        const bool historic = p_IsHistoricCount();
        BookStocks books(m_Lines, *m_Storage, historic, m_CountMoment);
        for (int i = 1; i <= lines; ++i) {
            if (progress)
                progress->window().setPercent(ToLong(qint64(i) * 100 / lines));
            const host::Amount book = books.at(i);
            // Only a historic count shows the book figure at that moment in the amount column.
            if (historic)
                setCell(i, m_Lines.col().amount, book.toString());
            // A filled-out count is the books' figure, so it moves with them.
            if (m_Lines.isFilledOut(i))
                m_Lines.fillOut(i, book);
            else if (!cell(i, m_Lines.col().count).isEmpty())
                setCell(i, m_Lines.col().differ, (m_Lines.amount(i, m_Lines.col().count) - book).toString());
        }
    } catch (const std::exception& e) {
        // The busy pointer and progress window are gone by the time the error is shown, since
        // their scopes ended when the exception left the try block.
        failure = host::describe(e);
    }
    // The lines done keep their new figures; the user learns why the rest did not.
    if (failure)
        p_ShowError(QStringLiteral("p_RecalculateForMoment"), *failure, false);
}

void frmCount::setCountMoment(const QString& date, int timeIndex)
{
    txtDate.setText(date);
    m_CountMoment = txtDate.Text();
    if (!p_IsHistoricCount()) {
        cmbTid.setEnabled(false);
        return;
    }
    // The index is kept within the list: 5 with three entries becomes 2, and an empty list gives
    // 0.
    cmbTid.setListIndex(std::clamp(timeIndex, 0, std::max(cmbTid.ListCount() - 1, 0)));
    cmbTid.setEnabled(true);
    // Recalculates the lines for the chosen time and then records date and time in m_CountMoment.
    cmbTid_Click();
}

} // namespace component
