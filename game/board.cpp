// The board: its cards in grid order and what the rules remember about them between clicks.
#include "game/board.h"

namespace game {

// The three changes of a card keep the order in which the board sees them: the bookkeeping
// first, then the picture, so a repaint during a later wait shows a consistent board.
void Board::TurnUp(TKartya &card)
{
    PrevCard = LastCard;
    LastCard = &card;
    ++OpenCount;
    card.setPicture(card.FaceImage);
    card.FaceUp = true;
}

void Board::TurnDown(TKartya &card)
{
    card.setPicture(card.BackImage);
    card.FaceUp = false;
    --OpenCount;
}

// A removed card keeps its face and FaceUp; the next board reset turns it down again.
void Board::Remove(TKartya &card)
{
    card.setVisible(false);
    --OpenCount;
    --CardsLeft;
}

void Board::LockCards()
{
    for (int i = 1; i <= cardCount(); ++i)
        card(i).Clickable = false;
}

void Board::UnlockCards()
{
    for (int i = 1; i <= cardCount(); ++i)
        card(i).Clickable = true;
}

void Board::PlaceCard(int row, int column, int index)
{
    card(index).place(row, column);
}

} // namespace game
