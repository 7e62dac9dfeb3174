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

private:
    assets::Picture m_picture;
    bool m_pressed = false;
};

} // namespace ui
