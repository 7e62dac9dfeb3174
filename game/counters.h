// The score and the bonus: two counters of 0 to 999, each shown as three digit pictures.
#pragma once

#include <QObject>

namespace game {

class Counters : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    static constexpr qint32 Max = 999;
    static constexpr qint32 StartBonus = 300;

    // Out-of-range values are clamped, never reported: no sum of bonus and score can break the
    // three-digit display.
    void SetScore(qint32 v);
    void SetBonus(qint32 v);
    qint32 Score() const { return m_score; }
    qint32 Bonus() const { return m_bonus; }

signals:
    // Every set shows all three digits, also those that did not change.
    void scoreDigits(int hundreds, int tens, int units);
    void bonusDigits(int hundreds, int tens, int units);

private:
    qint32 m_score = 0;
    qint32 m_bonus = 0;
};

} // namespace game
