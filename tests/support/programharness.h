// The whole program for tests, built as ui/app/main.cpp builds it.
#pragma once

#include "tests/support/sound.h"
#include "tests/support/virtualworld.h"
#include "ui/app/program.h"

#include <QList>
#include <QUrl>

#include <memory>

namespace testing {

// The program, silent, with the browser replaced by a recorder that reports failure (as a desktop
// without a browser does), and an end that is only recorded, so that a test can start the program
// again in the same process. Shown at once.
class ProgramHarness {
public:
    // In real time: the event loop's clock and waits, the program's own one-second timer.
    ProgramHarness();
    // In virtual time: the game reads the clock and waits through waiter; the test delivers the
    // timer's ticks (timer()) to the game itself.
    ProgramHarness(VirtualClock &clock, game::Waiter &waiter);
    // In real time, but the waits of the user interface (the hints') on the test's alarms.
    explicit ProgramHarness(ui::Alarms &alarms);

    ui::EventLoop &eventLoop() { return ui.eventLoop(); }
    game::Game &game() { return ui.game(); }
    // Only in virtual time.
    VirtualTimer &virtualTimer() { return *m_virtualTimer; }

    SilentOutput sound;
    // Every address handed to the browser.
    QList<QUrl> opened;
    // What the stand-in browser answers: true, it took the address.
    bool openUrlAnswer = true;
    bool ended = false;

private:
    ProgramHarness(VirtualClock *clock, game::Waiter *waiter, ui::Alarms *alarms);
    ui::Program::Options options(VirtualClock *clock, game::Waiter *waiter, ui::Alarms *alarms);

    std::unique_ptr<VirtualTimer> m_virtualTimer;

public:
    ui::Program ui;
    ui::TForm1 *const form1;
};

} // namespace testing
