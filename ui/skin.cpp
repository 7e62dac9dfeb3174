// The skin of a window: picture, shape and dragging.
#include "ui/skin.h"

#include <QMouseEvent>
#include <QPainter>
#include <QWindow>

namespace ui {

Skin::Skin(QWidget *window, const assets::Picture &picture, const QRegion &region)
    : QWidget(window), m_picture(picture)
{
    setObjectName(QStringLiteral("CoolForm1"));
    window->setWindowFlag(Qt::FramelessWindowHint, true);
    window->setFixedSize(picture.size());
    setGeometry(0, 0, picture.width(), picture.height());
    if (!region.isEmpty())
        window->setMask(region);
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void Skin::paintEvent(QPaintEvent *)
{
    // The painter is clipped to what needs painting; the rendition is the one for the screen the
    // window is on now.
    QPainter p(this);
    m_picture.draw(p, QPoint(0, 0));
}

void Skin::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    QWidget *top = window();
    QWindow *handle = top->windowHandle();
    if (handle && handle->startSystemMove())
        return;
    m_dragging = true;
    m_grabOffset = event->globalPosition().toPoint() - top->frameGeometry().topLeft();
}

void Skin::mouseMoveEvent(QMouseEvent *event)
{
    if (m_dragging && (event->buttons() & Qt::LeftButton))
        window()->move(event->globalPosition().toPoint() - m_grabOffset);
}

void Skin::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        m_dragging = false;
}

} // namespace ui
