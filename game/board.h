// The board: its cards in grid order and what the rules remember about them between clicks.
#pragma once

#include "game/tkartya.h"

#include <array>

namespace game {

// A board the game deals: its pairs, laid out in rows and columns, row by row from the top left.
// Where a card of a row and column stands on the screen is the user interface's business.
struct BoardSize {
    int pairs = 24;
    int rows = 6;
    int columns = 8;

    constexpr int cards() const { return 2 * pairs; }
    friend constexpr bool operator==(const BoardSize &, const BoardSize &) = default;
};

// Every board the game has, smallest first. The last is the board of 48 cards, the default.
inline constexpr BoardSize BoardSizes[] = {{3, 2, 3}, {6, 3, 4}, {10, 4, 5}, {24, 6, 8}};
inline constexpr BoardSize DefaultBoard = BoardSizes[std::size(BoardSizes) - 1];

// The board of that many pairs, or none.
constexpr const BoardSize *boardWithPairs(int pairs)
{
    for (const BoardSize &size : BoardSizes)
        if (size.pairs == pairs)
            return &size;
    return nullptr;
}

class Board {
public:
    // The cards the game makes at start-up and keeps for its whole life: as many as the largest
    // board has. A smaller board uses the first of them and leaves the others off the screen.
    static constexpr int CardCount = DefaultBoard.cards();
    // The rows and columns of the default board.
    static constexpr int Rows = DefaultBoard.rows;
    static constexpr int Columns = DefaultBoard.columns;

    // Card i, 1 to CardCount; the board's own are 1 to cardCount(), row by row from the top left.
    TKartya &card(int index) const { return *m_cards.at(std::size_t(index - 1)); }
    void setCard(int index, TKartya *card) { m_cards.at(std::size_t(index - 1)) = card; }
    bool isCreated() const { return m_cards.front() != nullptr; }

    const BoardSize &size() const { return m_size; }
    void setSize(const BoardSize &size) { m_size = size; }
    int cardCount() const { return m_size.cards(); }
    // The index of the card at a row and column, both counted from 0.
    int indexAt(int row, int column) const { return m_size.columns * row + column + 1; }

    void TurnUp(TKartya &card);
    void TurnDown(TKartya &card);
    void Remove(TKartya &card);
    void LockCards();
    void UnlockCards();
    // Puts card `index` at a row and column of the board, and so on the screen.
    void PlaceCard(int row, int column, int index);

    // Cards face up on the board: 0, 1, or 2 while a pair is judged.
    quint8 OpenCount = 0;
    TKartya *PrevCard = nullptr;
    TKartya *LastCard = nullptr;
    qint32 CardsLeft = 0;

private:
    std::array<TKartya *, CardCount> m_cards{};
    BoardSize m_size = DefaultBoard;
};

} // namespace game
