// An image button: draws a face from a picture list, optionally a hover face, and reacts to the
// pointer only where its face is not transparent, so a round face behaves as a circle.
#pragma once

#include <QImage>
#include <QList>
#include <QPixmap>
#include <QWidget>

namespace ui {

class ImageButton : public QWidget {
    Q_OBJECT
public:
    // list: the picture list the faces come from, shared, never copied.
    ImageButton(QWidget *parent, const QString &name, QRect geometry, const QList<QPixmap> &list);

    // The face shown normally; setting the index it already has, or a negative one, changes
    // nothing.
    int ListIndex() const { return m_listIndex; }
    void setListIndex(int index);

    // A face drawn under the ListIndex picture in every state (the small window buttons).
    void setBackgroundIndex(int index);
    // The face shown while the pointer is over the button (AllowMouseOver); -1 for none.
    void setHoverIndex(int index);
    // Draws the face one pixel right and down while the button is held (the small window
    // buttons); the round buttons keep their face when pressed.
    void setPressedOffset(bool on) { m_pressedOffset = on; }
    // Whether the whole rectangle reacts, or only the face's opaque pixels.
    void setWholeRectReacts(bool on) { m_wholeRect = on; }

    bool isHovered() const { return m_hovered; }
    // The face now drawn in front: the hover face while hovered, the ListIndex face otherwise.
    int shownIndex() const;
    // Whether a point of the button hits its face.
    bool hits(QPoint pos) const;

signals:
    void clicked();
    // Raised on every pointer movement over the button, and when it leaves.
    void mouseEnter();
    void mouseExit();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    void setHovered(bool hovered);

    const QList<QPixmap> &m_list;
    int m_listIndex = -1;
    int m_backgroundIndex = -1;
    int m_hoverIndex = -1;
    bool m_pressedOffset = false;
    bool m_wholeRect = false;
    bool m_hovered = false;
    bool m_pressed = false;
    bool m_pointerInside = false;
    // The shown face's pixels, for hit tests without converting a pixmap on every move.
    QImage m_hitImage;
    int m_hitIndex = -2;
};

} // namespace ui
