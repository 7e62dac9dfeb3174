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
    // The bonus a game starts with on a board of that many pairs. The rule of every board: the
    // countdown starts at 12.5 points a pair (300 for 24 pairs, 125 for 10, 75 for 6, 37 for 3)
    // and falls by one a second; each animal pair is worth 10 and each miss costs 1, and a
    // board's default table is the 24-pair table's scaled by the same share. So the shares of
    // pairs, speed and table are the same on every board, and a good game on a small board
    // reaches its table just as a good game on the large one does: the unicorn found in the
    // first half of the countdown with few misses enters near the top.
    static constexpr qint32 startBonus(int pairs) { return StartBonus * pairs / 24; }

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
