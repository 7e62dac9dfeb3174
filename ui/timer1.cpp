// The one-second timer behind the bonus countdown.
#include "ui/timer1.h"

namespace ui {

Timer1::Timer1(QObject *parent) : QObject(parent)
{
    setObjectName(QStringLiteral("Timer1"));
    m_timer.setInterval(1000);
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
