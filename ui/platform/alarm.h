// One-shot waits of the user interface, such as the hints' delays. The program's run on Qt's
// timers (TimerAlarms, which the program owns and hands to the windows); a test passes its own
// and runs them in virtual time.
#pragma once

#include <functional>
#include <memory>

namespace ui {

class Alarm {
public:
    virtual ~Alarm() = default;
    // Rings once, ms from now; starting an alarm that runs starts its wait anew.
    virtual void start(int ms) = 0;
    virtual void stop() = 0;
    virtual bool isActive() const = 0;
};

class Alarms {
public:
    virtual ~Alarms() = default;
    // An alarm that rings by calling ring, on the user-interface thread.
    virtual std::unique_ptr<Alarm> make(std::function<void()> ring) = 0;
};

// Qt's precise timers: a wait never ends early.
class TimerAlarms : public Alarms {
public:
    std::unique_ptr<Alarm> make(std::function<void()> ring) override;
};

} // namespace ui
