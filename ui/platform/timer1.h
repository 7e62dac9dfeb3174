// The one-second timer behind the bonus countdown.
#pragma once

#include "game/platform.h"

#include <QTimer>

namespace ui {

class Timer1 : public QObject, public game::Timer {
    Q_OBJECT
public:
    explicit Timer1(QObject *parent = nullptr);

    bool isOn() const override { return m_timer.isActive(); }
    // Restarting a running timer would start its second anew: switching on while on keeps the
    // current second.
    void switchOn() override;
    void switchOff() override { m_timer.stop(); }

signals:
    // Ticks are events of the user-interface thread; a tick due while the thread is busy is
    // merged into the next, so they never pile up.
    void tick();

private:
    QTimer m_timer;
};

} // namespace ui
