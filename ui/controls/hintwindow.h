// The hint window: a rounded note in the tooltip colours with a dotted shadow that shows a
// control's hint when the pointer rests on it. It floats over every window, takes no focus and lets
// the mouse through, so it never gets in the way of the click the player is about to make.
#pragma once

#include "ui/platform/alarm.h"

#include <QBitmap>
#include <QHash>
#include <QImage>
#include <QPointer>
#include <QWidget>

namespace ui {

class HintWindow : public QWidget {
    Q_OBJECT
public:
    // Each corner of the shape is a quarter of an ellipse of this width and height.
    static constexpr int CornerEllipse = 16;
    // How far the shadow reaches to the right of and below the shape.
    static constexpr int ShadowDepth = 4;

    // owner: the window whose controls have hints; the hint window goes with it.
    // alarms: where the waits of the hint's timing come from; a test runs them in virtual time.
    HintWindow(QWidget *owner, Alarms &alarms);

    // The kind of window that stands next to the pointer on the named Qt platform.
    static Qt::WindowType windowTypeFor(const QString &platform);

    // Gives a control its hint; the hint shows when the pointer rests on the control.
    void setHint(QWidget *control, const QString &text);

    // Shows text next to a pointer position given in global coordinates, wholly on its screen.
    void showHint(const QString &text, QPoint pointer);
    void hideHint();
    QString text() const { return m_text; }

    // The shape without its shadow, in the window's coordinates.
    QRect bodyRect() const;

    // How long the pointer must rest before a hint shows, and how long the hint then stays.
    int wakeUpDelay() const { return m_wakeUpDelay; }
    int hideDelay() const { return m_hideDelay; }
    void setDelays(int wakeUpMs, int hideMs);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    // Draws the hint for a screen of this device pixel ratio.
    void build(qreal ratio);
    void place(QPoint pointer);
    void pointerOn(QWidget *control, QPoint global);
    void pointerOff(QWidget *control);
    void wakeUp();

    QHash<const QObject *, QString> m_hints;
    // The control the pointer is on, and where it last rested.
    QPointer<QWidget> m_control;
    QPoint m_pointer;
    // Set once the hint of the control under the pointer has been shown and hidden again, or a
    // button was pressed on it: it shows again only after the pointer has left the control.
    bool m_doneUntilPointerLeaves = false;
    int m_wakeUpDelay;
    int m_hideDelay;
    int m_fallAsleepDelay;
    std::unique_ptr<Alarm> m_wakeUpTimer;
    std::unique_ptr<Alarm> m_hideTimer;
    // Runs for a moment after a hint was taken away by leaving its control; a hint asked for
    // meanwhile shows almost at once, so the hints follow the pointer down the panel.
    std::unique_ptr<Alarm> m_fallAsleepTimer;
    QString m_text;
    QImage m_picture;
    qreal m_ratio = 1;
    // On a scaled screen, the picture's drawn pixels in device pixels: the window's shape.
    QRegion m_deviceShape;
};

} // namespace ui
