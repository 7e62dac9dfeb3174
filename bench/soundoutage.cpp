// How soon the game's sound output finds a sound server again after it went away: the server is
// stopped, left away for a while, started again on the same socket, and the time from its return
// to the output's having an output device again is taken. Runs against the server that
// tests/soundserver.sh started in DIR, whose address is in the environment (bench/sound-outage
// starts each kind in turn); prints one line per trial: "away_ms A back_ms B".
// Usage: bench_soundoutage TRIALS SOUNDSERVER_SCRIPT DIR
#include "ui/platform/soundeffects.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QGuiApplication>
#include <QProcess>
#include <QTimer>

#include <algorithm>
#include <cstdio>

namespace {

void wait(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, Qt::PreciseTimer, &loop, &QEventLoop::quit);
    loop.exec();
}

bool runScript(const QString &script, const QStringList &args)
{
    QProcess p;
    p.start(script, args);
    return p.waitForFinished(30000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

} // namespace

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    if (argc != 4) {
        std::fprintf(stderr, "usage: bench_soundoutage TRIALS SOUNDSERVER_SCRIPT DIR\n");
        return 2;
    }
    const int trials = std::max(1, atoi(argv[1]));
    const QString script = QString::fromLocal8Bit(argv[2]);
    const QString dir = QString::fromLocal8Bit(argv[3]);

    ui::SoundEffects effects({});
    if (effects.outputDeviceCount() == 0) {
        std::fprintf(stderr, "no sound server to start from\n");
        return 1;
    }
    // Short outages and long ones: the output looks again soon at first, then once a second.
    const int away[] = {300, 800, 2000, 5000};
    for (int i = 0; i < trials; ++i) {
        const int awayMs = away[i % 4];
        if (!runScript(script, {QStringLiteral("down"), dir}))
            return 1;
        wait(awayMs);
        if (!runScript(script, {QStringLiteral("up"), dir}))
            return 1;
        QElapsedTimer back;
        back.start();
        while (effects.outputDeviceCount() == 0 && back.elapsed() < 30000)
            wait(5);
        std::printf("away_ms %d back_ms %lld\n", awayMs, qlonglong(back.elapsed()));
        std::fflush(stdout);
        wait(500);
    }
    return 0;
}
