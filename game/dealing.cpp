// Dealing: gives every card its pair at random.
#include "game/dealing.h"

#include <QList>

#include <algorithm>

namespace game {

static_assert(places::kepek::Count == Dealing::AnimalPairs + 1,
              "a face for the unicorn and for each animal of the deck");
static_assert(Board::CardCount == 2 * Dealing::AnimalPairs,
              "the largest board deals every animal of the deck");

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
// moment rather than on one seed sequence. A board of fewer pairs than the deck has animals first
// draws which animals it deals, without repeats; the board of every animal draws none, so its
// deal is the same draws it has always been. Then the unicorn pair takes the place of the u-th
// of them, and two passes place one card of every pair each, in pair order.
void Dealing::DealCards(Board &board)
{
    const int slotCount = board.cardCount();
    const qint32 pairs = board.size().pairs;
    for (int i = 1; i <= slotCount; ++i)
        board.card(i).setTag(-1);
    QList<qint32> animals;
    for (qint32 n = 1; n <= AnimalPairs; ++n)
        animals.append(n);
    if (pairs < AnimalPairs) {
        for (qint32 k = 0; k < pairs; ++k) {
            SeedFromClock();
            animals.swapItemsAt(k, k + DrawBelow(AnimalPairs - k));
        }
        animals.resize(pairs);
        std::sort(animals.begin(), animals.end());
    }
    SeedFromClock();
    const qint32 u = DrawBelow(pairs) + 1;
    for (int pass = 0; pass < 2; ++pass) {
        for (qint32 i = 1; i <= pairs; ++i) {
            SeedFromClock();
            int s = DrawBelow(slotCount) + 1;
            // At most slotCount - 1 slots are taken when this runs, so the search always ends.
            while (board.card(s).Tag() != -1)
                s = s == slotCount ? 1 : s + 1;
            SetCardFace(board.card(s), i == u ? UnicornPair : animals.at(i - 1));
        }
    }
}

void Dealing::LayoutBoard(Board &board)
{
    DealCards(board);
    const BoardSize &size = board.size();
    for (int r = 0; r < size.rows; ++r)
        for (int c = 0; c < size.columns; ++c)
            board.PlaceCard(r, c, board.indexAt(r, c));
    for (int i = board.cardCount() + 1; i <= Board::CardCount; ++i)
        board.card(i).leaveBoard();
}

} // namespace game
