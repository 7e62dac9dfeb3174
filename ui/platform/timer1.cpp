// The one-second timer behind the bonus countdown.
#include "ui/platform/timer1.h"

namespace ui {

Timer1::Timer1(QObject *parent) : QObject(parent)
{
    setObjectName(QStringLiteral("Timer1"));
    m_timer.setInterval(1000);
    // Qt's coarse timers may fire up to 5 % early, which would make the countdown's first second
    // short; a precise timer never ticks before its full second.
    m_timer.setTimerType(Qt::PreciseTimer);
    connect(&m_timer, &QTimer::timeout, this, &Timer1::tick);
    // On from the moment the main window is created.
    m_timer.start();
}

void Timer1::switchOn()
{
    if (!m_timer.isActive())
        m_timer.start();
}

} // namespace ui
