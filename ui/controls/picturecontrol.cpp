// A picture control: shows one picture at its natural size.
#include "ui/controls/picturecontrol.h"

#include "ui/controls/focusring.h"
#include "ui/controls/switchstate.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

namespace ui {

PictureControl::PictureControl(QWidget *parent, const QString &name, QPoint at, QSize size)
    : QWidget(parent)
{
    setObjectName(name);
    setGeometry(QRect(at, size));
}

void PictureControl::setPicture(const assets::Picture &picture)
{
    if (m_picture == picture)
        return;
    m_picture = picture;
    update();
}

void PictureControl::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    m_picture.draw(p, QPoint(0, 0));
    // Only the round sound switch takes the focus.
    if (focusring::shown(this))
        focusring::paintRound(p, this, focusring::Ground::DarkAroundLight, focusring::Weight::Bold);
}

void PictureControl::setChecked(bool on)
{
    if (m_checked == on)
        return;
    m_checked = on;
    if (m_checkable)
        tellSwitchFlipped(this);
}

void PictureControl::mousePressEvent(QMouseEvent *event)
{
    // Accepted, so a press on the control never reaches the window and starts dragging it.
    event->accept();
    if (event->button() == Qt::LeftButton)
        m_pressed = true;
}

void PictureControl::mouseDoubleClickEvent(QMouseEvent *event)
{
    // The second press of a double-click arrives as this event instead of a press: the click
    // already counted with the first press and release, so this one is none.
    event->accept();
    if (event->button() == Qt::LeftButton)
        m_pressed = false;
}

void PictureControl::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    const bool click = m_pressed && rect().contains(event->position().toPoint());
    m_pressed = false;
    if (click)
        emit clicked();
}

void PictureControl::leaveEvent(QEvent *)
{
    // A leave while the button is held means the press was cut short (a dialog opened).
    m_pressed = false;
}

void PictureControl::keyPressEvent(QKeyEvent *event)
{
    if (!focusring::pressOnKey(event, [this] { press(); }))
        QWidget::keyPressEvent(event);
}

void PictureControl::focusInEvent(QFocusEvent *)
{
    update();
}

void PictureControl::focusOutEvent(QFocusEvent *)
{
    update();
}

} // namespace ui
