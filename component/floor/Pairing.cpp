/*
 * Holds one pairing code with its expiry and a count of wrong tries, all timed by the injected
 * clock; code renews an expired code when asked, and tryCode uses up a right code by renewing it.
 */
#include "component/floor/Pairing.h"

#include <QRandomGenerator>

namespace component::floor {

Pairing::Pairing(Now now) : m_now(std::move(now)) { renew(); }

void Pairing::renew()
{
    // bounded gives 0 to 999999, padded to six digits: 4217 shows as "004217".
    m_code = QStringLiteral("%1").arg(QRandomGenerator::system()->bounded(1000000), 6, 10, QLatin1Char('0'));
    m_validUntil = m_now().addSecs(ValidSeconds);
}

QString Pairing::code()
{
    if (m_now() >= m_validUntil)
        renew();
    return m_code;
}

Pairing::Outcome Pairing::tryCode(const QString& code)
{
    const QDateTime now = m_now();
    if (m_lockedUntil.isValid() && now < m_lockedUntil)
        return Outcome::Locked;
    // Only wrong codes count; the fifth in a row locks for 60 seconds and starts the count again.
    // A right but expired code is not counted.
    if (code.trimmed() != m_code) {
        if (++m_wrong >= WrongBeforeLock) {
            m_wrong = 0;
            m_lockedUntil = now.addSecs(LockSeconds);
        }
        return Outcome::Wrong;
    }
    if (now >= m_validUntil)
        return Outcome::Expired;
    m_wrong = 0;
    renew();
    return Outcome::Paired;
}

QString pairingRefusal(Pairing::Outcome outcome)
{
    switch (outcome) {
    case Pairing::Outcome::Wrong:
        return QStringLiteral("Feil kode.");
    case Pairing::Outcome::Expired:
        return QStringLiteral("Koden er utløpt. Bruk den nye koden som vises ved skrivebordet.");
    case Pairing::Outcome::Locked:
        return QStringLiteral("For mange feil koder. Vent ett minutt og prøv igjen.");
    case Pairing::Outcome::Paired:
        break;
    }
    return {};
}

} // namespace component::floor
