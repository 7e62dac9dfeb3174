// The card control: shows the state of one card of the game and turns clicks into calls on it.
#pragma once

#include "assets/catalogue.h"
#include "game/tkartya.h"

#include <QWidget>

namespace ui {

class CardView : public QWidget {
    Q_OBJECT
public:
    CardView(QWidget *window, game::TKartya &card);

    game::TKartya &card() const { return m_card; }
    // Takes the card's picture, place and visibility; the repaint follows on the next round of
    // event processing, so a change made during a wait shows during that wait.
    void sync();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    game::TKartya &m_card;
    bool m_pressed = false;
};

assets::Picture pictureOf(game::PictureRef picture);

} // namespace ui
