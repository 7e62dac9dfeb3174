// The rules' services in virtual time.
#include "tests/support/virtualworld.h"

namespace testing {

// Plays a game in virtual time: advance() moves the clock from tick to tick and calls the game's
// timer handler, and Delay() passes the game's waits through it, so ticks also fall inside waits.
VirtualWorld::VirtualWorld()
    : timer(clock), openStore([this] { return store.share(); }),
      game(game::Services{clock, *this, timer, sound, dialogs, desktop, errors,
                          [this] { return openStore(); }, [this] { return screenReader; }})
{
    clock.counter = 12345;
}

void VirtualWorld::advance(qint64 ms)
{
    const quint32 end = clock.now + quint32(ms);
    // Unsigned differences stay right when the 32-bit clock wraps. From 500 with a tick due at
    // 1000, advance(1500) ticks at 1000 and 2000, the end included.
    while (timer.isOn() && qint64(timer.dueAt - clock.now) <= qint64(end - clock.now)) {
        clock.now = timer.dueAt;
        timer.dueAt += 1000;
        game.Timer1Timer();
    }
    clock.now = end;
}

void VirtualWorld::Delay(qint32 ms)
{
    waits.append(ms);
    if (duringWait)
        duringWait(ms);
    advance(ms);
}

QMap<qint32, QList<int>> VirtualWorld::pairs() const
{
    QMap<qint32, QList<int>> byPair;
    for (int i = 1; i <= game.board().cardCount(); ++i)
        byPair[game.board().card(i).Tag()].append(i);
    return byPair;
}

std::pair<int, int> VirtualWorld::mismatch() const
{
    const auto byPair = pairs();
    int first = 0;
    for (auto it = byPair.begin(); it != byPair.end(); ++it) {
        for (int i : it.value()) {
            if (!game.board().card(i).Visible())
                continue;
            // Card indices start at 1, so 0 means none found yet.
            if (!first)
                first = i;
            else if (game.board().card(first).Tag() != game.board().card(i).Tag())
                return {first, i};
        }
    }
    return {0, 0};
}

void VirtualWorld::playPerfectly(int unicornAt)
{
    auto byPair = pairs();
    QList<qint32> order = byPair.keys();
    if (unicornAt >= 0) {
        // With pairs 0 to 3 and unicornAt 2, the order becomes 1, 2, 0, 3.
        order.removeAll(0);
        order.insert(unicornAt, 0);
    }
    for (qint32 pair : order) {
        advance(1500);
        click(byPair[pair][0]);
        click(byPair[pair][1]);
    }
}

} // namespace testing
