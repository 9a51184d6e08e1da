#pragma once
#include <QDateTime>
#include <QString>
#include <functional>

namespace component::floor {

// The six-digit code that pairs one device: valid ten minutes, used once;
// five wrong codes in a row shut pairing for a minute.
class Pairing {
public:
    using Now = std::function<QDateTime()>;
    explicit Pairing(Now now);

    static constexpr int ValidSeconds = 600;
    static constexpr int WrongBeforeLock = 5;
    static constexpr int LockSeconds = 60;

    enum class Outcome { Paired, Wrong, Expired, Locked };
    // Checks a code a device sends; a right one is used up and a new code made.
    Outcome tryCode(const QString& code);

    // The code to show; a new one once the last has expired.
    QString code();
    QDateTime validUntil() const { return m_validUntil; }
    // Makes a new code (the window's "new code").
    void renew();

private:
    Now m_now;
    QString m_code;
    QDateTime m_validUntil;
    int m_wrong = 0;
    QDateTime m_lockedUntil;
};

// The Norwegian reason a device is told for an outcome other than Paired.
QString pairingRefusal(Pairing::Outcome outcome);

} // namespace component::floor
