// The skin of a window: picture, shape and dragging.
#include "ui/controls/skin.h"

#include <QGuiApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QWindow>

namespace ui {

Skin::Skin(QWidget *window, const assets::Picture &picture, const QRegion &region)
    : QWidget(window), m_picture(picture), m_region(region)
{
    setObjectName(QStringLiteral("CoolForm1"));
    window->setWindowFlag(Qt::FramelessWindowHint, true);
    window->setFixedSize(picture.size());
    setGeometry(0, 0, picture.width(), picture.height());
    // The shape is given twice, because platforms honour it differently. The mask cuts the
    // window on X11 without a compositor and everywhere decides where the mouse is caught; a
    // compositor (any Wayland desktop, X11 with a compositing manager) draws every pixel of the
    // window, so outside the region the window must be transparent, never the key colour.
    if (region.isEmpty()) {
        setAttribute(Qt::WA_OpaquePaintEvent);
    } else {
        window->setMask(region);
        window->setAttribute(Qt::WA_TranslucentBackground);
    }
}

void Skin::paintEvent(QPaintEvent *event)
{
    // The rendition drawn is the one for the screen the window is on now.
    QPainter p(this);
    // The window's backing store starts out transparent; clipped to the region, the key colour
    // around the shape is never painted.
    p.setClipRegion(m_region.isEmpty() ? QRegion(event->rect()) : m_region & event->rect());
    m_picture.draw(p, QPoint(0, 0));
}

void Skin::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    QWidget *top = window();
    QWindow *handle = top->windowHandle();
    if (handle && handle->startSystemMove()) {
        m_systemMove = true;
        return;
    }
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
        m_dragging = m_systemMove = false;
}

bool Skin::isDragging()
{
    // The window manager runs the system's move and keeps the release to itself; Qt learns that
    // the button is up from the next pointer event the window gets.
    if (m_systemMove && !(QGuiApplication::mouseButtons() & Qt::LeftButton))
        m_systemMove = false;
    return m_dragging || m_systemMove;
}

} // namespace ui
