// The card: what one card of the board is and shows. The UI's card control draws the
// state held here and forwards clicks to Click(); it never changes the state itself.
#pragma once

#include <QObject>

namespace game {

class Game;

// A picture of the catalogue as the rules see it: which list and which item. The rules never
// look inside a picture; the UI turns the reference into the shared bitmap.
struct PictureRef {
    enum class List { None, Kepek, Hatlapok };
    List list = List::None;
    int index = -1;

    bool isNull() const { return list == List::None; }
    friend bool operator==(const PictureRef &, const PictureRef &) = default;
};

inline PictureRef kepek(int index)
{
    return {PictureRef::List::Kepek, index};
}
inline PictureRef hatlapok(int index)
{
    return {PictureRef::List::Hatlapok, index};
}

class TKartya : public QObject {
    Q_OBJECT
public:
    // Every card belongs to the game (the main window's board) for the program's whole life.
    explicit TKartya(Game *owner);

    // The control's click: called once per press and release over a visible card.
    void Click();

    // Fields of the card.
    bool FaceUp = false;
    bool Clickable = true;
    PictureRef FaceImage;
    PictureRef BackImage;

    // The card's pair number: 0 the unicorn pair, 1 to 24 the animal pairs, -1 a free slot while
    // a deal runs.
    qint32 Tag() const { return m_tag; }
    void setTag(qint32 tag) { m_tag = tag; }

    // What the control shows and where on the board; every change is announced so the control
    // repaints on the next round of event processing.
    PictureRef Picture() const { return m_picture; }
    void setPicture(PictureRef picture);
    bool Visible() const { return m_visible; }
    void setVisible(bool visible);
    // The card's row and column on the board, from 0 at the top left.
    int Row() const { return m_row; }
    int Column() const { return m_column; }
    // Placed on the board, and so on the screen.
    bool hasParent() const { return m_parent; }
    void place(int row, int column);
    // Off the board: a card that a smaller board does not use.
    void leaveBoard();

    Game *owner() const { return m_owner; }

signals:
    void changed();

private:
    Game *m_owner;
    qint32 m_tag = 0;
    PictureRef m_picture;
    bool m_visible = true;
    bool m_parent = false;
    int m_row = 0;
    int m_column = 0;
};

} // namespace game
