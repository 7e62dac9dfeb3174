// The card: what one of the 48 cards of the board is and shows. The UI's card control draws the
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
    static constexpr int CardWidth = 74;
    static constexpr int CardHeight = 86;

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

    // What the control shows and where; every change is announced so the control repaints on the
    // next round of event processing.
    PictureRef Picture() const { return m_picture; }
    void setPicture(PictureRef picture);
    bool Visible() const { return m_visible; }
    void setVisible(bool visible);
    int Top() const { return m_top; }
    int Left() const { return m_left; }
    void setTop(int top);
    void setLeft(int left);
    int Width() const { return CardWidth; }
    int Height() const { return CardHeight; }
    // Placed on the main window, and so on the screen.
    bool hasParent() const { return m_parent; }
    void setParentWindow();

    Game *owner() const { return m_owner; }

signals:
    void changed();

private:
    Game *m_owner;
    qint32 m_tag = 0;
    PictureRef m_picture;
    bool m_visible = true;
    bool m_parent = false;
    int m_top = 0;
    int m_left = 0;
};

} // namespace game
