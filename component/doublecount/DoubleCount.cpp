/*
 * Resolves a double count either silently, from the standing option, or through a frmDoubleCount
 * dialog, and then answers the resolved item, storage, location and count. Activate chooses the
 * path. A silent call stores its inputs and the computed count in members, while a shown one keeps
 * the dialog in m_dialog. The R accessors read from whichever path the last Activate took. The
 * standing option is set by the host or by a modal dialog's "for all" choice.
 */
#include "component/doublecount/DoubleCount.h"

#include "component/common/SubMini.h"
#include "component/common/Ui.h"
#include "component/doublecount/frmDoubleCount.h"
#include "host/core/Error.h"
#include "host/db/SqlQuote.h"
#include "host/db/ValueText.h"
#include "host/session/Session.h"

namespace component {

DoubleCount::DoubleCount(Ui& ui) : m_ui(ui) {}

DoubleCount::~DoubleCount() = default;

bool DoubleCount::IsInSilentMode() const
{
    const QString option = m_SelectedOption.trimmed();
    return !option.isEmpty() && option != QLatin1String("manual");
}

// Silent: the values Activate stored; otherwise the kept dialog's answer; empty when there is
// neither.
QString DoubleCount::rvarenr() const { return m_silent ? m_rvarenr : m_dialog ? m_dialog->rvarenr() : QString(); }
QString DoubleCount::RLagerID() const { return m_silent ? m_RLagerID : m_dialog ? m_dialog->RLagerID() : QString(); }
QString DoubleCount::RLager() const { return m_silent ? m_RLager : m_dialog ? m_dialog->RLager() : QString(); }
QString DoubleCount::RLokasjon() const { return m_silent ? m_RLokasjon : m_dialog ? m_dialog->RLokasjon() : QString(); }
QString DoubleCount::RLokasjonID() const
{
    return m_silent ? m_RLokasjonID : m_dialog ? m_dialog->RLokasjonID() : QString();
}
QString DoubleCount::RAntall() const { return m_silent ? m_RAntall : m_dialog ? m_dialog->RAntall() : QString(); }

QString DoubleCount::p_EarlierCount(qint32 olddataId, const QString& prevcount) const
{
    // A nonzero known earlier count wins; an empty or zero one falls back to the line's Total in
    // the database, with "0" as the query's default.
    if (ToAmount(prevcount) != host::Amount())
        return prevcount;
    const QVariant total = m_us->db().getsql(
        QStringLiteral("SELECT Top 1 Total as it from c..Leveringslinje l where l.ID = ") +
            host::db::numberLiteral(qint64(olddataId)),
        QStringLiteral("it"), QStringLiteral("0"));
    return host::db::valueText(total, m_us->Textdateformat());
}

QVariant DoubleCount::Activate(qint32 OlddataID, const QString& strVareNr, const QString& strAntall,
                               const QString& strLagerID, const QString& strlager, const QString& strLokasjon,
                               const QString& strLokasjonID, const QString& Prevcount, Form* mdi_parent,
                               const CountUnit& unit)
{
    // Dropped first, so neither a silent call nor a failed one leaves an earlier dialog for the
    // accessors to read.
    m_dialog.reset();
    if (!m_us) {
        m_error = QStringLiteral("No connection");
        return QVariant();
    }

    if (IsInSilentMode()) {
        m_silent = true;
        m_rvarenr = strVareNr;
        m_RLagerID = strLagerID;
        m_RLager = strlager;
        m_RLokasjon = strLokasjon;
        m_RLokasjonID = strLokasjonID;
        // "new" takes the new count as given and never queries the earlier one; for "merge" an
        // earlier 3 and a new 4 give 7.
        if (m_SelectedOption == QLatin1String("new")) {
            m_RAntall = strAntall;
        } else {
            const QString earlier = p_EarlierCount(OlddataID, Prevcount);
            if (m_SelectedOption == QLatin1String("old"))
                m_RAntall = earlier;
            else if (m_SelectedOption == QLatin1String("merge"))
                m_RAntall = (ToAmount(earlier) + ToAmount(strAntall)).toString();
            else
                throw host::Error(800, QStringLiteral("Kan ikke hente tidligere valg fra dialogen for dobbeltelling. Valget ") +
                                           m_SelectedOption + QStringLiteral(" er ikke implementert"));
        }
        return true;
    }

    m_silent = false;
    m_dialog = std::make_unique<frmDoubleCount>(m_ui);
    frmDoubleCount& dialog = *m_dialog;
    dialog.setUs(m_us);
    dialog.VareNR = strVareNr;
    dialog.antall = strAntall;
    dialog.lagerid = strLagerID;
    dialog.lager = strlager;
    dialog.lokasjon = strLokasjon;
    dialog.LokasjonID = strLokasjonID;
    dialog.oldCount = OlddataID;
    dialog.Prevcount = Prevcount;
    dialog.unit = unit;

    // Modal: once the dialog closes, a ticked "for all" makes its choice the standing option, so
    // later calls are silent; otherwise the option is emptied and the next call asks again.
    if (!mdi_parent) {
        m_ui.showModal(dialog, nullptr);
        m_SelectedOption = dialog.DoThisForAllLines() ? dialog.SelectedOption() : QString();
    } else {
        // A parent that cannot host the dialog falls back to showing it without one; either way
        // the call returns before the user answers, and the standing option is untouched.
        try {
            m_ui.showModeless(dialog, mdi_parent);
        } catch (const std::exception&) {
            m_ui.showModeless(dialog, nullptr);
        }
    }
    return true;
}

} // namespace component
