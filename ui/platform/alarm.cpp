// One-shot waits on Qt's timers.
#include "ui/platform/alarm.h"

#include <QTimer>

namespace ui {

namespace {

class TimerAlarm : public Alarm {
public:
    explicit TimerAlarm(std::function<void()> ring)
    {
        m_timer.setSingleShot(true);
        // Qt's default coarse timer may be off by 5%, so a 1000 ms wait could end at 950.
        m_timer.setTimerType(Qt::PreciseTimer);
        // The connection has no context object: it ends with m_timer, so destroying the alarm
        // drops a pending ring.
        QObject::connect(&m_timer, &QTimer::timeout, std::move(ring));
    }
    void start(int ms) override { m_timer.start(ms); }
    void stop() override { m_timer.stop(); }
    bool isActive() const override { return m_timer.isActive(); }

private:
    QTimer m_timer;
};

} // namespace

std::unique_ptr<Alarm> TimerAlarms::make(std::function<void()> ring)
{
    return std::make_unique<TimerAlarm>(std::move(ring));
}

} // namespace ui
