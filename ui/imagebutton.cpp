// An image button: faces, hover face, and pointer handling by the face's opaque pixels.
#include "ui/imagebutton.h"

#include <QMouseEvent>
#include <QPainter>

namespace ui {

// Draws a face picked by index from a list it refers to but does not own, so the list must outlive
// the button. Pointer events keep the hovered, pressed and inside flags, and paintEvent draws from
// those flags. A click needs a left press that hits the face and then a release inside the
// rectangle.
ImageButton::ImageButton(QWidget *parent, const QString &name, QRect geometry,
                         const QList<QPixmap> &list)
    : QWidget(parent), m_list(list)
{
    setObjectName(name);
    setGeometry(geometry);
    // Without tracking, Qt sends moves only while a mouse button is held, and the hover face would
    // not appear.
    setMouseTracking(true);
}

void ImageButton::setListIndex(int index)
{
    if (index < 0 || index == m_listIndex)
        return;
    m_listIndex = index;
    update();
}

void ImageButton::setBackgroundIndex(int index)
{
    m_backgroundIndex = index;
    update();
}

void ImageButton::setHoverIndex(int index)
{
    m_hoverIndex = index;
    update();
}

int ImageButton::shownIndex() const
{
    return m_hovered && m_hoverIndex >= 0 ? m_hoverIndex : m_listIndex;
}

bool ImageButton::hits(QPoint pos) const
{
    if (!rect().contains(pos))
        return false;
    if (m_wholeRect)
        return true;
    const int index = shownIndex();
    if (index < 0)
        return false;
    // The converted image is kept until another face is shown. The initial -2 matches no index, so
    // the first test converts.
    if (m_hitIndex != index) {
        auto *self = const_cast<ImageButton *>(this);
        self->m_hitImage = m_list.at(index).toImage();
        self->m_hitIndex = index;
    }
    // A face may be smaller than the button: with a face 20 pixels wide, x = 25 misses instead of
    // reading outside the image.
    return pos.x() < m_hitImage.width() && pos.y() < m_hitImage.height() &&
           qAlpha(m_hitImage.pixel(pos)) != 0;
}

void ImageButton::setHovered(bool hovered)
{
    if (m_hovered == hovered)
        return;
    m_hovered = hovered;
    update();
}

void ImageButton::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    if (m_backgroundIndex >= 0)
        p.drawPixmap(0, 0, m_list.at(m_backgroundIndex));
    const int index = shownIndex();
    if (index < 0)
        return;
    const int shift = m_pressedOffset && m_pressed && m_pointerInside ? 1 : 0;
    p.drawPixmap(shift, shift, m_list.at(index));
}

void ImageButton::mousePressEvent(QMouseEvent *event)
{
    const QPoint pos = event->position().toPoint();
    // A press on a transparent pixel neither presses the button nor reaches the skin behind.
    if (event->button() != Qt::LeftButton || !hits(pos))
        return;
    m_pressed = true;
    m_pointerInside = true;
    update();
}

void ImageButton::mouseMoveEvent(QMouseEvent *event)
{
    const QPoint pos = event->position().toPoint();
    // While held, the whole rectangle counts as inside, and hover and its signals wait for the
    // release.
    if (m_pressed) {
        const bool inside = rect().contains(pos);
        if (inside != m_pointerInside) {
            m_pointerInside = inside;
            update();
        }
        return;
    }
    const bool over = hits(pos);
    setHovered(over);
    if (over)
        emit mouseEnter();
    else if (m_pointerInside || rect().contains(pos))
        emit mouseExit();
    m_pointerInside = over;
}

void ImageButton::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton || !m_pressed)
        return;
    // Cleared before clicked() is emitted, so that a leave event arriving while a handler runs a
    // dialog is not ignored by leaveEvent.
    m_pressed = false;
    const QPoint pos = event->position().toPoint();
    // Once pressed, a release on a transparent corner still clicks, though the hover face stays
    // off there.
    const bool click = rect().contains(pos);
    // The hover face shows before the click handler runs, so a dialog it opens sits over a
    // button that looks right.
    setHovered(click && hits(pos));
    m_pointerInside = click;
    update();
    if (click)
        emit clicked();
}

void ImageButton::leaveEvent(QEvent *)
{
    if (m_pressed)
        return;
    setHovered(false);
    if (m_pointerInside)
        emit mouseExit();
    m_pointerInside = false;
}

} // namespace ui
