// The card control: shows the state of one card and turns clicks into calls on it.
#include "ui/controls/cardview.h"

#include "assets/catalogue.h"
#include "ui/controls/focusring.h"
#include "ui/platform/eventloop.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

namespace ui {

namespace {

// The rounding of a card's frame at 74 pixels wide, which the ring follows.
constexpr int CornerRadius = 6;

} // namespace

// The index goes to the chosen list's `at` unchecked, so it must fit the board of `pairs`; list
// `None` gives an empty picture.
assets::Picture pictureOf(const assets::Catalogue &catalogue, game::PictureRef picture, int pairs)
{
    switch (picture.list) {
    case game::PictureRef::List::Kepek:
        return catalogue.kepek(pairs).at(picture.index);
    case game::PictureRef::List::Hatlapok:
        return catalogue.hatlapok(pairs).at(picture.index);
    case game::PictureRef::List::None:
        break;
    }
    return {};
}

CardView::CardView(QWidget *window, game::TKartya &card, EventLoop &eventLoop,
                   const assets::Catalogue &catalogue)
    : QWidget(window), m_card(card), m_eventLoop(eventLoop), m_catalogue(catalogue)
{
    setObjectName(QStringLiteral("card"));
    hide();
    sync();
}

// Both values are stored before `sync`, which places the card by the new grid at once, while the
// next paint reads the pairs.
void CardView::setBoard(const boardlayout::Grid &grid, int pairs)
{
    m_grid = grid;
    m_pairs = pairs;
    sync();
}

void CardView::sync()
{
    setGeometry(m_grid.cardRect(m_card.Row(), m_card.Column()));
    setVisible(m_card.hasParent() && m_card.Visible());
    // Needed when only the picture changed: the same geometry and visibility cause no repaint.
    update();
}

void CardView::paintEvent(QPaintEvent *)
{
    // No background of its own: the key-coloured corners let the board show through.
    QPainter p(this);
    pictureOf(m_catalogue, m_card.Picture(), m_pairs).draw(p, QPoint(0, 0));
    // The radius grows with the card: 111 pixels wide gives 6 * 111 / 74 = 9. Multiplying first
    // keeps the integer division from cutting it to 0.
    if (focusring::shown(this))
        focusring::paintRect(p, this, focusring::Ground::Light,
                             CornerRadius * width() / boardlayout::CardWidth,
                             focusring::Weight::Bold);
}

void CardView::mousePressEvent(QMouseEvent *event)
{
    // Pressing another button while the left one is held clears the flag, which cancels the click.
    m_pressed = event->button() == Qt::LeftButton;
}

void CardView::mouseReleaseEvent(QMouseEvent *event)
{
    const bool click = m_pressed && event->button() == Qt::LeftButton &&
                       rect().contains(event->position().toPoint());
    // Cleared before the click runs, so events handled during it find no stale press.
    m_pressed = false;
    if (click) {
        emit clickedByMouse();
        // `this->` is needed because the local `click` hides the method.
        this->click();
    }
}

void CardView::press()
{
    emit pressedByKey();
    click();
}

void CardView::click()
{
    m_eventLoop.guarded([this] { m_card.Click(); });
}

void CardView::keyPressEvent(QKeyEvent *event)
{
    // A held key's repeats are taken too, without pressing again; other keys get `QWidget`'s
    // default handling.
    if (!focusring::pressOnKey(event, [this] { press(); }))
        QWidget::keyPressEvent(event);
}

void CardView::focusInEvent(QFocusEvent *)
{
    update();
}

void CardView::focusOutEvent(QFocusEvent *)
{
    // The ring is part of the card's painting, so only a repaint removes it.
    update();
}

} // namespace ui
