// The keyboard's focus ring: a thick frame that a child and a parent see on the control that has
// the focus. It shows after a key press and goes at the next mouse press, so a player who only
// uses the mouse sees every window exactly as it always was. Every control draws its ring here.
#pragma once

#include <QWidget>

#include <functional>

class QKeyEvent;
class QPainter;
class QPainterPath;

namespace ui::focusring {

// What lies around the ring, which decides its colours. A ring of one band stands out at least
// 3:1 against what lies on both its sides; a ring of two bands has colours 14:1 apart, so one
// of them stands out at least 3:1 against any colour next to it, however many colours a face
// has at its rim (the two-colour indicator of the accessibility guidelines' technique C40).
enum class Ground {
    // Light on both sides (a card on the wooden board): one dark band.
    Light,
    // Dark on both sides (the About text on a dialog's brown): one white band.
    Dark,
    // A control on a dark ground (a button on the side panel or a dialog, the name box): a white
    // band outside and a dark one inside.
    DarkAroundLight,
};

// How thick the ring is. The main window is seen from across a room, a sofa's distance from the
// screen: its cards and side-panel buttons wear a ring that still shows when the window is seen
// at a third of its size, of two colours on a card too. The dialogs, read up close, and the small
// window buttons keep the thinner ring.
enum class Weight { Normal, Bold };

// Space, Enter and the keypad's Enter press the control with the focus, once however long the
// key is held: runs press for such a key and takes it; false, leaving it, for any other key.
bool pressOnKey(QKeyEvent *event, const std::function<void()> &press);

// Whether the rings are on: watches the keyboard and the mouse for the whole program, which owns
// one (made after the application object) and gives it to its main window; the main window's
// dialogs find it there. A window without one never shows a ring.
class Keyboard : public QObject {
    Q_OBJECT
public:
    Keyboard();
    void attach(QWidget &window);
    // The keyboard of the widget's window, if it was given one.
    static const Keyboard *of(const QWidget *widget);
    // A key was pressed since the last mouse press.
    bool active() const { return m_active; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool m_active = false;
};

// Whether the widget's ring is to be drawn now: it has the focus, and a key was pressed since the
// last mouse press.
bool shown(const QWidget *widget);
// Whether the rings of the widget's window are on at all (a key pressed since the last mouse
// press).
bool keyboardActive(const QWidget *widget);

// Paints the ring along the inside of an outline in the widget's coordinates, in whole pixels.
void paint(QPainter &painter, const QPainterPath &outline, Ground ground,
           Weight weight = Weight::Normal);
// The ring of a rectangular or round control, along the inside of its rectangle.
void paintRect(QPainter &painter, const QWidget *widget, Ground ground, int cornerRadius = 0,
               Weight weight = Weight::Normal);
void paintRound(QPainter &painter, const QWidget *widget, Ground ground,
                Weight weight = Weight::Normal);

// For a control whose children cover its edge (a text box's viewport and scroll bar): a child
// laid over the whole control, drawn last, that paints the control's ring and nothing else, and
// lets the mouse through.
class Overlay : public QWidget {
public:
    Overlay(QWidget *control, Ground ground);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    Ground m_ground;
};

} // namespace ui::focusring
