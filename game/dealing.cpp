// Dealing: gives every card its pair at random.
#include "game/dealing.h"

namespace game {

static_assert(places::kepek::Count == Board::CardCount / 2 + 1,
              "a face for the unicorn and for each of the 24 animal pairs");

qint32 Dealing::DrawBelow(qint32 n)
{
    ShuffleSeed = ShuffleSeed * 134775813u + 1u;
    return qint32((quint64(ShuffleSeed) * quint64(quint32(n))) >> 32);
}

void Dealing::SeedFromClock()
{
    if (const auto counter = m_clock.performanceCounter())
        ShuffleSeed = quint32(*counter);
    else
        ShuffleSeed = m_clock.tickCount();
}

void Dealing::SetCardFace(TKartya &card, qint32 pair)
{
    card.setTag(pair);
    card.FaceImage = kepek(pair);
}

// Every draw is preceded by a reseed from the clock, so each draw depends on the counter at that
// moment rather than on one seed sequence. Two passes place one card of every pair each, in pair
// order; the unicorn pair takes the place of pair u.
void Dealing::DealCards(Board &board)
{
    for (int i = 1; i <= Board::CardCount; ++i)
        board.card(i).setTag(-1);
    SeedFromClock();
    const qint32 u = DrawBelow(24) + 1;
    for (int pass = 0; pass < 2; ++pass) {
        for (qint32 i = 1; i <= 24; ++i) {
            SeedFromClock();
            int s = DrawBelow(Board::CardCount) + 1;
            // At most 47 slots are taken when this runs, so the search always ends.
            while (board.card(s).Tag() != -1)
                s = s == Board::CardCount ? 1 : s + 1;
            SetCardFace(board.card(s), i == u ? UnicornPair : i);
        }
    }
}

void Dealing::LayoutBoard(Board &board)
{
    DealCards(board);
    int index = 1;
    for (int r = 0; r < Board::Rows; ++r)
        for (int c = 0; c < Board::Columns; ++c)
            board.PlaceCard(Board::cardTop(r), Board::cardLeft(c), index++);
}

} // namespace game
