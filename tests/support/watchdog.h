// A real-time watchdog for the tests that feed the program generated input. Each finished step
// pets it; when none has finished for too long, the input has hung the program, and the watchdog
// ends the process with a line that says how to replay it (the event loop itself may be stuck, so
// this runs on a thread of its own and cannot rely on Qt Test to report).
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

namespace testing {

class Watchdog {
public:
    // what: printed with the last step reached, e.g. "seed 1234"; it names what replays the run.
    Watchdog(std::chrono::seconds limit, std::string what);
    ~Watchdog();
    Watchdog(const Watchdog &) = delete;
    Watchdog &operator=(const Watchdog &) = delete;

    void pet(long long step);

private:
    using Clock = std::chrono::steady_clock;

    void watch();

    const std::chrono::seconds m_limit;
    const std::string m_what;
    std::atomic<long long> m_step{0};
    std::atomic<Clock::rep> m_lastPet{Clock::now().time_since_epoch().count()};
    std::mutex m_mutex;
    std::condition_variable m_wake;
    bool m_stop = false;
    std::thread m_thread;
};

} // namespace testing
