// The card: what one card of the board is and shows.
#include "game/tkartya.h"

#include "game/catalogueplaces.h"
#include "game/game.h"

namespace game {

TKartya::TKartya(Game *owner) : QObject(owner), m_owner(owner)
{
    Clickable = true;
    FaceUp = false;
    BackImage = hatlapok(places::hatlapok::ShadedTree);
    // Set directly, since nothing can be connected to changed() during construction.
    m_picture = BackImage;
}

void TKartya::Click()
{
    // Passed on whatever Clickable and FaceUp hold; neither is checked here.
    m_owner->cardClicked(*this);
}

void TKartya::setPicture(PictureRef picture)
{
    if (m_picture == picture)
        return;
    m_picture = picture;
    emit changed();
}

void TKartya::setVisible(bool visible)
{
    if (m_visible == visible)
        return;
    m_visible = visible;
    emit changed();
}

// Unlike the setters, this emits changed() even when the card already stands at that row and
// column.
void TKartya::place(int row, int column)
{
    m_row = row;
    m_column = column;
    m_parent = true;
    emit changed();
}

void TKartya::leaveBoard()
{
    if (!m_parent)
        return;
    // Row() and Column() keep their last values, so check hasParent() before relying on them.
    m_parent = false;
    emit changed();
}

} // namespace game
