// Dealing: gives every card its pair at random, with the game's own generator so that a deal is
// the same on every toolchain for the same clock readings.
#pragma once

#include "game/board.h"
#include "game/catalogueplaces.h"
#include "game/platform.h"

namespace game {

class Dealing {
public:
    explicit Dealing(const Clock &clock) : m_clock(clock) {}

    // A pair number is the index of its face in kepek.
    static constexpr qint32 UnicornPair = places::kepek::Unicorn;
    // The deck's animals, pair numbers 1 to AnimalPairs.
    static constexpr qint32 AnimalPairs = 24;

    // Advances the generator and returns a number from 0 to n - 1: the high half of the 64-bit
    // product of the new state and n.
    qint32 DrawBelow(qint32 n);
    // Takes the generator's state from the clock: the high-resolution counter where there is
    // one, the millisecond count otherwise.
    void SeedFromClock();

    static void SetCardFace(TKartya &card, qint32 pair);
    // Deals the board's cards: the unicorn pair and pairs - 1 animals of the deck.
    void DealCards(Board &board);
    // Deals, then puts the board's cards at their rows and columns and takes any other card off
    // the board.
    void LayoutBoard(Board &board);

    quint32 ShuffleSeed = 0;

private:
    const Clock &m_clock;
};

} // namespace game
