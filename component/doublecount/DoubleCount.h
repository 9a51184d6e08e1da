#pragma once
#include "component/doublecount/CountUnit.h"

#include <QString>
#include <QVariant>
#include <memory>

namespace host {
class Session;
}

namespace component {

class Form;
class Ui;
class frmDoubleCount;

// Resolves a double count: a position counted again while an earlier count
// line of it is recent. A standing option other than "" and "manual"
// resolves it without asking ("merge": earlier + new, "new", "old");
// otherwise the user chooses in frmDoubleCount. The caller then reads
// SelectedOption and the resolved values.
class DoubleCount {
public:
    explicit DoubleCount(Ui& ui);
    ~DoubleCount();
    DoubleCount(const DoubleCount&) = delete;
    DoubleCount& operator=(const DoubleCount&) = delete;

    // Kept for the host; not used here.
    QString m_data;
    // The last failure ("No connection").
    QString m_error;

    // The option, trimmed, is neither empty nor "manual".
    bool IsInSilentMode() const;
    QString SelectedOption() const { return m_SelectedOption; }
    void setSelectedOption(const QString& option) { m_SelectedOption = option; }

    // The resolution of the last Activate: stored by a silent one, else the
    // dialog's answer.
    QString rvarenr() const;
    QString RLagerID() const;
    QString RLager() const;
    QString RLokasjon() const;
    QString RLokasjonID() const;
    QString RAntall() const;

    void setUs(host::Session* us) { m_us = us; }
    host::Session* us() const { return m_us; }

    // Resolves one double count. OlddataID: the earlier count line (-1: an
    // earlier count of this session only); strAntall: the new count;
    // Prevcount: the earlier count when the caller knows it. Without
    // mdi_parent the dialog is modal and its "for all" choice becomes the
    // standing option (else the option becomes "", asking); with one it is
    // shown modeless over it and the option stays. The counts are in base
    // units; the dialog shows them in the line's unit. True when handled; an
    // empty variant without a session. Refuses (host::Error 800) a silent
    // option it does not know.
    QVariant Activate(qint32 OlddataID, const QString& strVareNr, const QString& strAntall, const QString& strLagerID,
                      const QString& strlager, const QString& strLokasjon, const QString& strLokasjonID,
                      const QString& Prevcount = QString(), Form* mdi_parent = nullptr, const CountUnit& unit = {});

    // The dialog of the last non-silent Activate, while it is kept.
    frmDoubleCount* dialog() const { return m_dialog.get(); }

private:
    QString p_EarlierCount(qint32 olddataId, const QString& prevcount) const;

    Ui& m_ui;
    host::Session* m_us = nullptr;
    QString m_SelectedOption;
    bool m_silent = false;
    QString m_rvarenr;
    QString m_RLagerID;
    QString m_RLager;
    QString m_RLokasjon;
    QString m_RLokasjonID;
    QString m_RAntall;
    std::unique_ptr<frmDoubleCount> m_dialog;
};

} // namespace component
