// The skin of a window: picture, shape and dragging.
#include "ui/controls/skin.h"

#include "ui/platform/windowshape.h"

#include <QGuiApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QTransform>
#include <QWindow>

namespace ui {

Skin::Skin(QWidget *window, const assets::Picture &picture, const QRegion &region)
    : QWidget(window), m_picture(picture), m_region(region)
{
    setObjectName(QStringLiteral("CoolForm1"));
    window->setWindowFlag(Qt::FramelessWindowHint, true);
    window->setFixedSize(picture.size());
    setGeometry(0, 0, picture.width(), picture.height());
    // The mask cuts the window on X11 and everywhere decides where the mouse is caught. A
    // compositor (any Wayland desktop, X11 with a compositing manager) draws every pixel of the
    // window, so there the window must be transparent outside the region, never the key colour;
    // a plain X server shows only what the shape lets through, and the skin can be painted
    // opaque, which costs a fraction of blending a translucent window.
    m_composited = !region.isEmpty() && windowsAreComposited();
    if (!region.isEmpty())
        window->setMask(region);
    if (m_composited)
        window->setAttribute(Qt::WA_TranslucentBackground);
    else
        setAttribute(Qt::WA_OpaquePaintEvent);
    if (!region.isEmpty())
        window->installEventFilter(this);
}

bool Skin::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == window() &&
        (event->type() == QEvent::Show || event->type() == QEvent::ScreenChangeInternal))
        shapeForScreen();
    return QWidget::eventFilter(watched, event);
}

void Skin::shapeForScreen()
{
    // A mask is kept in logical pixels; on a screen scaled by a fraction its outline falls
    // between device pixels and is rounded, where the picture's is not. Where the window system
    // allows, the shape is cut from the resized picture itself, device pixel for device pixel.
    const qreal ratio = window()->devicePixelRatioF();
    const bool fraction = !qFuzzyCompare(ratio, qreal(qRound(ratio)));
    if (fraction)
        m_deviceShaped = setDeviceShape(window(), m_picture.deviceShape(ratio));
    else if (m_deviceShaped)
        m_deviceShaped =
            !setDeviceShape(window(), QTransform::fromScale(ratio, ratio).map(m_region));
}

void Skin::paintEvent(QPaintEvent *event)
{
    // The rendition drawn is the one for the screen the window is on now.
    QPainter p(this);
    // A composited window's backing store starts out transparent; clipped to the region, the
    // key colour around the shape is never painted. Resized by a fraction, the skin carries its
    // shape in its own transparent pixels, and a clip in logical pixels would only round it.
    const qreal ratio = devicePixelRatioF();
    const bool fraction = !qFuzzyCompare(ratio, qreal(qRound(ratio)));
    p.setClipRegion(m_composited && !fraction ? m_region & event->rect() : QRegion(event->rect()));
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
