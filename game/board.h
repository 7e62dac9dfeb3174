// The board: the 48 cards in grid order and what the rules remember about them between clicks.
#pragma once

#include "game/tkartya.h"

#include <array>

namespace game {

class Board {
public:
    static constexpr int CardCount = 48;
    static constexpr int Rows = 6;
    static constexpr int Columns = 8;

    // Card i of the board, 1 to 48, row by row from the top left.
    TKartya &card(int index) const { return *m_cards.at(std::size_t(index - 1)); }
    void setCard(int index, TKartya *card) { m_cards.at(std::size_t(index - 1)) = card; }
    bool isCreated() const { return m_cards.front() != nullptr; }

    // Where the card of row r and column c stands on the main window: the grid starts at
    // (GridLeft, GridTop), its columns ColumnStep apart and its rows RowStep. Everything that
    // looks for a card on the screen takes it from here (scripts/screenshot reads these lines).
    static constexpr int GridLeft = 14;
    static constexpr int GridTop = 14;
    static constexpr int ColumnStep = 78;
    static constexpr int RowStep = 90;
    static constexpr int cardLeft(int column) { return GridLeft + ColumnStep * column; }
    static constexpr int cardTop(int row) { return GridTop + RowStep * row; }

    void TurnUp(TKartya &card);
    void TurnDown(TKartya &card);
    void Remove(TKartya &card);
    void LockCards();
    void UnlockCards();
    void PlaceCard(int top, int left, int index);

    // Cards face up on the board: 0, 1, or 2 while a pair is judged.
    quint8 OpenCount = 0;
    TKartya *PrevCard = nullptr;
    TKartya *LastCard = nullptr;
    qint32 CardsLeft = 0;

private:
    std::array<TKartya *, CardCount> m_cards{};
};

} // namespace game
