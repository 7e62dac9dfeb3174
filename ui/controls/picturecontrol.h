// A picture control: shows one picture at its natural size from its top-left corner. Pictures
// carry their own transparency, so the window behind shows through their key-coloured pixels.
#pragma once

#include "assets/catalogue.h"

#include <QWidget>

namespace ui {

class PictureControl : public QWidget {
    Q_OBJECT
public:
    PictureControl(QWidget *parent, const QString &name, QPoint at, QSize size);

    // Takes a shared picture; no pixel is copied.
    void setPicture(const assets::Picture &picture);
    const assets::Picture &picture() const { return m_picture; }

    // A control that switches something on and off says so to a screen reader; the picture
    // shows the state, this only tells it.
    bool isCheckable() const { return m_checkable; }
    void setCheckable(bool on) { m_checkable = on; }
    bool isChecked() const { return m_checked; }
    void setChecked(bool on);

    // The click of the keyboard (Space or Enter with the focus) and of a screen reader.
    Q_INVOKABLE void press() { emit clicked(); }

signals:
    // A press and release of the left button inside the control. The second press of a
    // double-click is not a click of its own.
    void clicked();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    assets::Picture m_picture;
    bool m_pressed = false;
    bool m_checkable = false;
    bool m_checked = false;
};

} // namespace ui
