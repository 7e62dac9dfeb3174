// An image button: draws a face from a picture list, optionally a hover face, and reacts to the
// pointer only where its face is not transparent, so a round face behaves as a circle.
#pragma once

#include "assets/catalogue.h"

#include <QList>
#include <QWidget>

namespace ui {

class ImageButton : public QWidget {
    Q_OBJECT
public:
    // list: the picture list the faces come from, shared, never copied.
    ImageButton(QWidget *parent, const QString &name, QRect geometry,
                const QList<assets::Picture> &list);

    // The face shown normally; setting the index it already has, a negative one or one past the
    // list changes nothing.
    int ListIndex() const { return m_listIndex; }
    void setListIndex(int index);

    // A face drawn under the ListIndex picture in every state (the small window buttons).
    void setBackgroundIndex(int index);
    // The face shown while the pointer is over the button (AllowMouseOver); -1 for none.
    void setHoverIndex(int index);
    // Draws the face one pixel right and down while the button is held with the pointer over it
    // (the small window buttons); the round buttons keep their face when pressed.
    void setPressedOffset(bool on) { m_pressedOffset = on; }
    // Whether the whole rectangle reacts, or only the face's opaque pixels.
    void setWholeRectReacts(bool on) { m_wholeRect = on; }

    // A switch that is on or off (the voice disc), as a screen reader finds it; the faces are the
    // owner's to change.
    bool isCheckable() const { return m_checkable; }
    void setCheckable(bool on) { m_checkable = on; }
    bool isChecked() const { return m_checked; }
    void setChecked(bool on);

    // The face now drawn in front: the hover face while hovered, the ListIndex face otherwise.
    int shownIndex() const;
    // Whether a point of the button hits its face as now shown.
    bool hits(QPoint pos) const;

    // The click of the keyboard (Space or Enter with the focus) and of a screen reader.
    Q_INVOKABLE void press();
    // Whether the click being handled came from the keyboard or a screen reader, not the mouse:
    // a handler may ask before doing what a key could do by mistake.
    bool clickedByKey() const { return m_clickedByKey; }

signals:
    // A left press that hit the face, released inside the button's rectangle.
    void clicked();
    // Raised on every pointer movement over the face, and once when the pointer leaves it.
    void mouseEnter();
    void mouseExit();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    bool event(QEvent *event) override;

private:
    void setHovered(bool hovered);
    bool opaqueAt(int index, QPoint pos) const;
    void pointerGone();
    void pointerBack();

    const QList<assets::Picture> &m_list;
    int m_listIndex = -1;
    int m_backgroundIndex = -1;
    int m_hoverIndex = -1;
    bool m_pressedOffset = false;
    bool m_clickedByKey = false;
    bool m_wholeRect = false;
    bool m_checkable = false;
    bool m_checked = false;
    bool m_hovered = false;
    // A left press that counted, not yet released.
    bool m_pressed = false;
    // During such a press: whether the pointer is inside the rectangle.
    bool m_pointerInside = false;
    // Whether the pointer was over the face at its last movement (for mouseExit).
    bool m_pointerOver = false;
};

} // namespace ui
