// The card control: shows the state of one card of the game and turns clicks into calls on it.
#pragma once

#include "assets/catalogue.h"
#include "game/tkartya.h"
#include "ui/windows/boardlayout.h"

#include <QWidget>

namespace ui {

class EventLoop;

class CardView : public QWidget {
    Q_OBJECT
public:
    // Clicks reach the card through the event loop's guard, as every handler does; the card's
    // pictures come from the catalogue, which outlives the control.
    CardView(QWidget *window, game::TKartya &card, EventLoop &eventLoop,
             const assets::Catalogue &catalogue);

    game::TKartya &card() const { return m_card; }
    // The board the card lies on: its grid on the window and its pairs, whose card pictures it
    // draws.
    void setBoard(const boardlayout::Grid &grid, int pairs);
    // Takes the card's picture, place and visibility; the repaint follows on the next round of
    // event processing, so a change made during a wait shows during that wait.
    void sync();
    // The click of the keyboard and of a screen reader: the same call a mouse click makes.
    Q_INVOKABLE void press();

signals:
    // Before the card hears of a press by the keyboard or a screen reader, or of a mouse click.
    void pressedByKey();
    void clickedByMouse();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    void click();

    game::TKartya &m_card;
    EventLoop &m_eventLoop;
    const assets::Catalogue &m_catalogue;
    boardlayout::Grid m_grid;
    int m_pairs = game::DefaultBoard.pairs;
    bool m_pressed = false;
};

// A picture as the board of that many pairs draws it.
assets::Picture pictureOf(const assets::Catalogue &catalogue, game::PictureRef picture,
                          int pairs = game::DefaultBoard.pairs);

} // namespace ui
