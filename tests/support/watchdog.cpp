// A real-time watchdog for the tests that feed the program generated input.
#include "tests/support/watchdog.h"

#include <cstdio>
#include <cstdlib>

namespace testing {

// A thread of its own wakes every 250 ms and ends the process once the last pet() is older than
// the limit. pet() writes two atomics and takes no lock, so a step never waits for the watcher.
Watchdog::Watchdog(std::chrono::seconds limit, std::string what)
    : m_limit(limit), m_what(std::move(what)), m_thread([this] { watch(); })
{
}

Watchdog::~Watchdog()
{
    {
        // Under the lock, the thread cannot miss the change between testing m_stop and going to
        // sleep.
        const std::lock_guard<std::mutex> lock(m_mutex);
        m_stop = true;
    }
    m_wake.notify_one();
    m_thread.join();
}

void Watchdog::pet(long long step)
{
    m_step.store(step);
    m_lastPet.store(Clock::now().time_since_epoch().count());
}

void Watchdog::watch()
{
    std::unique_lock<std::mutex> lock(m_mutex);
    while (!m_wake.wait_for(lock, std::chrono::milliseconds(250), [this] { return m_stop; })) {
        const auto quiet = Clock::now() - Clock::time_point(Clock::duration(m_lastPet.load()));
        if (quiet < m_limit)
            continue;
        std::fprintf(stderr, "FAIL! hung: no step finished for %lld s after step %lld, %s\n",
                     static_cast<long long>(m_limit.count()), m_step.load(), m_what.c_str());
        std::fflush(stderr);
        std::_Exit(EXIT_FAILURE);
    }
}

} // namespace testing
