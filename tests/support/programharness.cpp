// The whole program for tests.
#include "tests/support/programharness.h"

namespace testing {

// Builds the program around test doubles: the public constructors delegate to the private one,
// where a null pointer leaves that service to the program, and options() gathers the replacements
// while ui is being initialised.
ProgramHarness::ProgramHarness() : ProgramHarness(nullptr, nullptr, nullptr) {}

ProgramHarness::ProgramHarness(VirtualClock &clock, game::Waiter &waiter)
    : ProgramHarness(&clock, &waiter, nullptr)
{
}

ProgramHarness::ProgramHarness(ui::Alarms &alarms) : ProgramHarness(nullptr, nullptr, &alarms) {}

ProgramHarness::ProgramHarness(VirtualClock *clock, game::Waiter *waiter, ui::Alarms *alarms)
    : ui(options(clock, waiter, alarms)), form1(ui.Form1)
{
    eventLoop().setEnding([this] { ended = true; });
    // The dialogs at once: a test may look at them before the first frame.
    ui.createDialogs();
    ui.showAtStart();
}

ui::Program::Options ProgramHarness::options(VirtualClock *clock, game::Waiter *waiter,
                                             ui::Alarms *alarms)
{
    ui::Program::Options o;
    o.sound = &sound;
    o.alarms = alarms;
    o.openUrl = [this](const QUrl &url) {
        opened.append(url);
        return openUrlAnswer;
    };
    // A clock needs a waiter with it, since both are dereferenced here.
    if (clock) {
        // Stored before ui exists, so m_virtualTimer must stay declared ahead of ui, or its own
        // initialisation would come after this assignment.
        m_virtualTimer = std::make_unique<VirtualTimer>(*clock);
        o.time.emplace(ui::Program::Time{*clock, *waiter, *m_virtualTimer});
    }
    return o;
}

} // namespace testing
