// An image button: faces, hover face, and pointer handling by the face's opaque pixels.
#include "ui/controls/imagebutton.h"

#include "ui/controls/focusring.h"
#include "ui/controls/switchstate.h"

#include <QCursor>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>

namespace ui {

ImageButton::ImageButton(QWidget *parent, const QString &name, QRect geometry,
                         const QList<assets::Picture> &list)
    : QWidget(parent), m_list(list)
{
    setObjectName(name);
    setGeometry(geometry);
    setMouseTracking(true);
}

void ImageButton::setListIndex(int index)
{
    if (index < 0 || index >= m_list.size() || index == m_listIndex)
        return;
    m_listIndex = index;
    update();
}

void ImageButton::setChecked(bool on)
{
    if (m_checked == on)
        return;
    m_checked = on;
    if (m_checkable)
        tellSwitchFlipped(this);
}

void ImageButton::setBackgroundIndex(int index)
{
    m_backgroundIndex = index < m_list.size() ? index : -1;
    update();
}

void ImageButton::setHoverIndex(int index)
{
    m_hoverIndex = index < m_list.size() ? index : -1;
    update();
}

int ImageButton::shownIndex() const
{
    return m_hovered && m_hoverIndex >= 0 ? m_hoverIndex : m_listIndex;
}

bool ImageButton::opaqueAt(int index, QPoint pos) const
{
    // The faces' key pixels were made fully transparent when the pictures were decoded; the test
    // reads the rendition this screen draws.
    return index >= 0 && m_list.at(index).opaqueAt(pos, devicePixelRatioF());
}

bool ImageButton::hits(QPoint pos) const
{
    if (!rect().contains(pos))
        return false;
    return m_wholeRect || opaqueAt(shownIndex(), pos) || opaqueAt(m_backgroundIndex, pos);
}

void ImageButton::setHovered(bool hovered)
{
    hovered = hovered && m_hoverIndex >= 0;
    if (m_hovered == hovered)
        return;
    m_hovered = hovered;
    update();
}

void ImageButton::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    if (m_backgroundIndex >= 0)
        m_list.at(m_backgroundIndex).draw(p, QPoint(0, 0));
    const int index = shownIndex();
    if (index < 0)
        return;
    const int shift = m_pressedOffset && m_pressed && m_pointerInside ? 1 : 0;
    m_list.at(index).draw(p, QPoint(shift, shift));
    if (!focusring::shown(this))
        return;
    // The round faces (the side panel's, seen from afar) fill their circle, the small square
    // buttons their square.
    if (m_wholeRect)
        focusring::paintRect(p, this, focusring::Ground::DarkAroundLight);
    else
        focusring::paintRound(p, this, focusring::Ground::DarkAroundLight, focusring::Weight::Bold);
}

void ImageButton::mousePressEvent(QMouseEvent *event)
{
    // Accepted either way: a press on a transparent pixel does nothing at all, and in particular
    // does not reach the window, which would start dragging it.
    event->accept();
    if (event->button() != Qt::LeftButton || m_pressed || !hits(event->position().toPoint()))
        return;
    m_pressed = true;
    m_pointerInside = true;
    // A press has no face of its own: the normal face shows while the button is held.
    setHovered(false);
    update();
}

void ImageButton::mouseDoubleClickEvent(QMouseEvent *event)
{
    // The second press of a double-click is a press like the first.
    mousePressEvent(event);
}

void ImageButton::mouseMoveEvent(QMouseEvent *event)
{
    const QPoint pos = event->position().toPoint();
    if (m_pressed) {
        const bool inside = rect().contains(pos);
        if (inside != m_pointerInside) {
            m_pointerInside = inside;
            update();
        }
    }
    const bool over = hits(pos);
    // The hover face follows the pointer only while no mouse button is held.
    if (event->buttons() == Qt::NoButton)
        setHovered(over);
    if (over)
        emit mouseEnter();
    else if (m_pointerOver)
        emit mouseExit();
    m_pointerOver = over;
}

void ImageButton::mouseReleaseEvent(QMouseEvent *event)
{
    const QPoint pos = event->position().toPoint();
    if (event->button() != Qt::LeftButton || !m_pressed) {
        if (event->buttons() == Qt::NoButton)
            setHovered(hits(pos));
        return;
    }
    m_pressed = false;
    const bool click = rect().contains(pos);
    m_pointerInside = click;
    setHovered(click);
    update();
    if (!click)
        return;
    // The hover face is on the screen before the handler runs, which may open a dialog and wait
    // in it.
    if (isVisible())
        repaint();
    emit clicked();
}

void ImageButton::pointerGone()
{
    // Qt holds back the leave of a held button until its release, so a leave during a press
    // means the press was cut short (a dialog opened, the window went away): no click follows.
    m_pressed = false;
    m_pointerInside = false;
    setHovered(false);
    if (m_pointerOver) {
        m_pointerOver = false;
        emit mouseExit();
    }
    update();
}

void ImageButton::pointerBack()
{
    if (!isVisible() || !isEnabled() || m_pressed ||
        QGuiApplication::mouseButtons() != Qt::NoButton)
        return;
    if (!hits(mapFromGlobal(QCursor::pos())))
        return;
    setHovered(true);
    m_pointerOver = true;
    emit mouseEnter();
}

bool ImageButton::event(QEvent *event)
{
    // A modal dialog takes the pointer from the button; when it closes, Qt would tell the button
    // only at the pointer's next movement, so a pointer resting on it would find the normal face.
    if (event->type() == QEvent::WindowUnblocked)
        pointerBack();
    return QWidget::event(event);
}

void ImageButton::leaveEvent(QEvent *)
{
    pointerGone();
}

void ImageButton::hideEvent(QHideEvent *)
{
    pointerGone();
}

void ImageButton::press()
{
    m_clickedByKey = true;
    // The flag goes down even if this button is gone by the time the handlers return.
    const QPointer<ImageButton> self(this);
    emit clicked();
    if (self)
        m_clickedByKey = false;
}

void ImageButton::keyPressEvent(QKeyEvent *event)
{
    if (!focusring::pressOnKey(event, [this] { press(); }))
        QWidget::keyPressEvent(event);
}

void ImageButton::focusInEvent(QFocusEvent *)
{
    update();
}

void ImageButton::focusOutEvent(QFocusEvent *)
{
    update();
}

} // namespace ui
