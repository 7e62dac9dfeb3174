// The skin of a window: paints the window's picture, gives the window its shape, and lets the
// player drag the window by it.
#pragma once

#include "assets/catalogue.h"

#include <QPoint>
#include <QRegion>
#include <QWidget>

namespace ui {

class Skin : public QWidget {
    Q_OBJECT
public:
    // Put into a window, the skin takes the window's frame away, covers its whole client area
    // with the picture and, when the region is not empty, cuts the window to that shape.
    Skin(QWidget *window, const assets::Picture &picture, const QRegion &region);

    const assets::Picture &picture() const { return m_picture; }
    // The window's shape; empty for a rectangular window.
    const QRegion &region() const { return m_region; }

    // Whether the player is dragging the window by the skin: from the left press until it is let
    // go, whether the system moves the window or the skin does.
    bool isDragging();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    void shapeForScreen();

    assets::Picture m_picture;
    QRegion m_region;
    // Whether a compositor blends the window, which is then translucent outside its shape.
    bool m_composited = false;
    // Whether the window's shape was last cut in device pixels, for a screen scaled by a
    // fraction.
    bool m_deviceShaped = false;
    // Without a window manager there is no system move; the skin then moves the window itself.
    bool m_dragging = false;
    QPoint m_grabOffset;
    // A move handed to the system, which ends when the left button is let go.
    bool m_systemMove = false;
};

} // namespace ui
