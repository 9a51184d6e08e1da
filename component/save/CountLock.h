#pragma once
#include <QString>
#include <functional>

namespace host::qelSyncLib {
class qelSync;
}

namespace component {

class Ui;
class frmBuzy;

// The count sheet's side of the host's system lock. A save or an import
// holds the stock-count lock from its first line to its last, and steps
// aside whenever order, invoice or purchase posting holds the posting lock,
// so that the posting can finish before the run goes on. Failed calls are
// raised as error 800 with the texts the user and the operator know.
class CountLock {
public:
    static constexpr qint32 PostingLock = 10001;
    static constexpr qint32 StockCountLock = 10002;
    // Held by a run that let go of the stock-count lock for a pause: it
    // gets the lock back before any run waiting its turn takes it.
    static constexpr qint32 ResumeClaim = 10003;
    // Milliseconds a pause waits for the posting to finish.
    static constexpr qint64 WaitLimit = 300000;
    static const QString PauseCaption;

    CountLock(host::qelSyncLib::qelSync& sync, const QString& owner) : m_sync(sync), m_owner(owner) {}

    bool IsPostingActive();
    void Activate(const QString& description);
    // Takes the stock-count lock, waiting its turn while another run holds
    // it or a paused run is to have it back: the progress window says whose
    // run it waits for and offers Cancel. Cancel, Ctrl-C or a wait beyond
    // limitMs ends the run (error 800); the caption goes back once it is taken.
    void ActivateInTurn(Ui& ui, frmBuzy& progress, const QString& description, const QString& caption, qint64 limitMs);
    void DeActivate();
    void AwaitRelease(qint32 kind, qint64 limitMs);
    // The pause step: when posting holds its lock, the progress window says
    // so, the stock-count lock is let go until the posting is done (or the
    // limit runs out, error 800) and taken again, and the caption goes back.
    void Pause(Ui& ui, frmBuzy& progress, const QString& description, const QString& caption, qint64 limitMs);

    // A run checks for posting at its first line and at every 30th; line 0
    // or less asks for a check whatever the line (after a double count).
    static bool IsCheckLine(int line, int firstLine);
    // The last line before the check after this line.
    static int LastLineBeforeNextCheck(int line) { return (line / 30 + 1) * 30 - 1; }

    static const QString CancelledText;

private:
    bool p_ClaimedByAnother();
    bool p_TryActivate(const QString& description);
    // "Venter på lagringen til BRUKER på MASKIN": who holds the lock or the claim.
    QString p_WaitCaption();
    // Takes the lock back after a pause; a run waiting its turn that took
    // it meanwhile lets it go as soon as it sees the claim.
    void p_Resume(const QString& description);

    host::qelSyncLib::qelSync& m_sync;
    QString m_owner;
};

// Holds the stock-count lock from construction until release() or the end
// of the scope, so that no failure of a run leaves the lock behind. A
// release at the end of the scope cannot raise: its failure goes to onError.
class CountLockHold {
public:
    using ErrorSink = std::function<void(const std::exception&)>;
    CountLockHold(CountLock lock, const QString& description, ErrorSink onError);
    // Taken by take (ActivateInTurn, for instance) instead of at once.
    CountLockHold(CountLock lock, const std::function<void(CountLock&)>& take, ErrorSink onError);
    ~CountLockHold();
    CountLockHold(const CountLockHold&) = delete;
    CountLockHold& operator=(const CountLockHold&) = delete;

    CountLock& lock() { return m_lock; }
    // Lets the lock go now; raises when it cannot.
    void release();

private:
    CountLock m_lock;
    ErrorSink m_onError;
    bool m_held = false;
};

} // namespace component
