// Alarms on a virtual clock, for tests of what the user-interface times (hints and the like).
#pragma once

#include "ui/platform/alarm.h"

#include <QtGlobal>

#include <functional>
#include <memory>
#include <vector>

namespace testing {

// Alarms on a virtual clock: they ring only when the test moves the clock on, in the order
// they fall due.
class VirtualAlarms : public ui::Alarms {
public:
    std::unique_ptr<ui::Alarm> make(std::function<void()> ring) override
    {
        return std::make_unique<Virtual>(*this, std::move(ring));
    }
    // Moves the clock on by ms, ringing every alarm that falls due on the way.
    void advance(qint64 ms);

private:
    class Virtual : public ui::Alarm {
    public:
        Virtual(VirtualAlarms &clock, std::function<void()> ring)
            : m_clock(clock), m_ring(std::move(ring))
        {
            m_clock.m_alarms.push_back(this);
        }
        ~Virtual() override { std::erase(m_clock.m_alarms, this); }
        void start(int ms) override { m_due = m_clock.m_now + ms; }
        void stop() override { m_due = -1; }
        bool isActive() const override { return m_due >= 0; }
        qint64 dueAt(qint64 never) const { return m_due >= 0 ? m_due : never; }
        void ring()
        {
            m_due = -1;
            m_ring();
        }

    private:
        VirtualAlarms &m_clock;
        std::function<void()> m_ring;
        qint64 m_due = -1;
    };

    std::vector<Virtual *> m_alarms;
    qint64 m_now = 0;
};

} // namespace testing
