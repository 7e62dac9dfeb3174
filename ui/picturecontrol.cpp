// A picture control: shows one picture at its natural size.
#include "ui/picturecontrol.h"

#include <QMouseEvent>
#include <QPainter>

namespace ui {

// Draws one pixmap at its top left corner and emits clicked() when a left press is followed by a
// left release inside the rectangle.
PictureControl::PictureControl(QWidget *parent, const QString &name, QPoint at, QSize size)
    : QWidget(parent)
{
    setObjectName(name);
    setGeometry(QRect(at, size));
}

void PictureControl::setPicture(const QPixmap &picture)
{
    // Equal cache keys mean the same pixmap contents, so setting the same picture again costs no
    // repaint.
    if (m_picture.cacheKey() == picture.cacheKey())
        return;
    m_picture = picture;
    update();
}

void PictureControl::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.drawPixmap(0, 0, m_picture);
}

void PictureControl::mousePressEvent(QMouseEvent *event)
{
    m_pressed = event->button() == Qt::LeftButton;
}

// Qt delivers the second press of a double click here, so its release finds no press and a double
// click gives one clicked().
void PictureControl::mouseDoubleClickEvent(QMouseEvent *)
{
    m_pressed = false;
}

void PictureControl::mouseReleaseEvent(QMouseEvent *event)
{
    const bool click = m_pressed && event->button() == Qt::LeftButton &&
                       rect().contains(event->position().toPoint());
    m_pressed = false;
    if (click)
        emit clicked();
}

} // namespace ui
