// Alarms on a virtual clock: they ring only when the test moves the clock on.
#include "tests/support/virtualalarms.h"

#include <algorithm>
#include <cstdint>

namespace testing {

void VirtualAlarms::advance(qint64 ms)
{
    const qint64 end = m_now + ms;
    for (;;) {
        auto due = std::min_element(m_alarms.begin(), m_alarms.end(),
                                    [](const Virtual *a, const Virtual *b) {
                                        return a->dueAt(INT64_MAX) < b->dueAt(INT64_MAX);
                                    });
        if (due == m_alarms.end() || (*due)->dueAt(INT64_MAX) > end)
            break;
        m_now = (*due)->dueAt(INT64_MAX);
        (*due)->ring();
    }
    m_now = end;
}

} // namespace testing
