// The score and the bonus: two counters of 0 to 999, each shown as three digit pictures.
#include "game/counters.h"

#include <algorithm>

namespace game {

void Counters::SetScore(qint32 v)
{
    m_score = std::clamp(v, 0, Max);
    emit scoreDigits(m_score / 100, (m_score % 100) / 10, m_score % 10);
}

void Counters::SetBonus(qint32 v)
{
    m_bonus = std::clamp(v, 0, Max);
    emit bonusDigits(m_bonus / 100, (m_bonus % 100) / 10, m_bonus % 10);
}

} // namespace game
