// Where the cards of a board stand on the main window. The rules know a card's row and column;
// the pixels are the window's: every board fills the same area of the skin, its grid centred in
// it, with gaps in proportion to its cards.
#pragma once

#include "game/board.h"

#include <QRect>

#include <algorithm>

namespace ui::boardlayout {

// The skin's board: the grid of 6 by 8 cards of 74 x 86 pixels, 4 pixels apart, covers it
// exactly, from x 14 to 633 and y 14 to 549 (scripts/screenshot reads these lines).
inline constexpr int GridLeft = 14;
inline constexpr int GridTop = 14;
inline constexpr int AreaWidth = 620;
inline constexpr int AreaHeight = 536;
// The gap between two cards of 74 pixels; larger cards have larger gaps, in proportion.
inline constexpr int Gap = 4;
inline constexpr int CardWidth = 74;
inline constexpr int CardHeight = 86;
// The steps of the board of 48 cards, which starts at (GridLeft, GridTop).
inline constexpr int ColumnStep = 78;
inline constexpr int RowStep = 90;
static_assert(ColumnStep == CardWidth + Gap && RowStep == CardHeight + Gap);
static_assert(ColumnStep * game::Board::Columns - Gap == AreaWidth &&
              RowStep * game::Board::Rows - Gap == AreaHeight);

struct Grid {
    int left = GridLeft;
    int top = GridTop;
    QSize card{CardWidth, CardHeight};
    int columnStep = ColumnStep;
    int rowStep = RowStep;

    QRect cardRect(int row, int column) const
    {
        return {QPoint(left + columnStep * column, top + rowStep * row), card};
    }
};

// The grid of a board whose cards are `card` pixels, centred in the area. The gaps grow with the
// cards; where the board leaves room (few cards), up to a quarter of a card, so that a small
// board spreads over the wood rather than huddling in its middle.
constexpr Grid gridFor(const game::BoardSize &size, QSize card)
{
    const int least = (Gap * card.width() + CardWidth / 2) / CardWidth;
    const int across = size.columns > 1
                           ? (AreaWidth - size.columns * card.width()) / (size.columns - 1)
                           : least;
    const int down =
        size.rows > 1 ? (AreaHeight - size.rows * card.height()) / (size.rows - 1) : least;
    const int gap = std::max(least, std::min({card.width() / 4, across, down}));
    const int width = size.columns * card.width() + (size.columns - 1) * gap;
    const int height = size.rows * card.height() + (size.rows - 1) * gap;
    return {GridLeft + (AreaWidth - width) / 2, GridTop + (AreaHeight - height) / 2, card,
            card.width() + gap, card.height() + gap};
}

// The board of 48 cards, as it has always stood.
inline constexpr int cardLeft(int column)
{
    return GridLeft + ColumnStep * column;
}
inline constexpr int cardTop(int row)
{
    return GridTop + RowStep * row;
}

} // namespace ui::boardlayout
