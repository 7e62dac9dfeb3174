// How long after its event a sound is heard: the card click played through the game's sound
// output, a card's name said by the game's voice (the name alone, so that its first sound is not
// the click's), and for comparison a short tone played by paplay, all recorded from the sink's
// monitor in the same recording. The recording's clock is tied to the wall clock by the time its data
// arrives (a frame is never received before it was played), so each sound's delay from its event
// is read off the recording. Runs against the sound server named in the environment (bench/run
// starts each kind in turn); prints one line per trial: "game_ms G paplay_ms P voice_ms V".
// Usage: bench_soundlatency TRIALS SINK
#include "assets/catalogue.h"
#include "ui/platform/cardvoice.h"
#include "ui/platform/soundeffects.h"

#include <QByteArray>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QGuiApplication>
#include <QList>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>
#include <QtEndian>

#include <algorithm>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <limits>
#include <numbers>

namespace {

constexpr int Rate = 44100;

// Lets the sound output and the recording run for a while.
void wait(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, Qt::PreciseTimer, &loop, &QEventLoop::quit);
    loop.exec();
}

// A 50 ms tone of 1 kHz at 0.3 of full scale, as a WAVE file for paplay.
QByteArray markerWave()
{
    QByteArray pcm;
    const int frames = Rate / 20;
    for (int i = 0; i < frames; ++i) {
        const auto v =
            qint16(std::lround(0.3 * 32767 * std::sin(2 * std::numbers::pi * 1000 * i / Rate)));
        char le[2];
        qToLittleEndian(v, le);
        pcm.append(le, 2);
    }
    QByteArray out = "RIFF";
    char word[4];
    const auto put32 = [&](quint32 v) {
        qToLittleEndian(v, word);
        out.append(word, 4);
    };
    const auto put16 = [&](quint16 v) {
        qToLittleEndian(v, word);
        out.append(word, 2);
    };
    put32(quint32(36 + pcm.size()));
    out += "WAVEfmt ";
    put32(16);
    put16(1);
    put16(1);
    put32(Rate);
    put32(Rate * 2);
    put16(2);
    put16(16);
    out += "data";
    put32(quint32(pcm.size()));
    return out + pcm;
}

} // namespace

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    const int trials = argc > 1 ? std::max(1, atoi(argv[1])) : 10;
    const QString sink = argc > 2 ? QString::fromLocal8Bit(argv[2]) : QStringLiteral("ci");

    QTemporaryDir dir;
    const QString marker = dir.filePath(QStringLiteral("marker.wav"));
    QFile file(marker);
    if (!file.open(QIODevice::WriteOnly) || file.write(markerWave()) < 0)
        return 1;
    file.close();

    const assets::Catalogue catalogue;
    ui::SoundEffects effects(catalogue.hangok());
    ui::CardVoice voice(QStringLiteral("en"));
    effects.setReporter(
        [](const QString &message) { std::fprintf(stderr, "%s\n", qPrintable(message)); });

    QElapsedTimer clock;
    clock.start();
    QProcess parec;
    QByteArray recording;
    // When each piece of the recording arrived, and how many frames had arrived by then.
    struct Arrival {
        double ms;
        qsizetype frames;
    };
    QList<Arrival> arrivals;
    QObject::connect(&parec, &QProcess::readyReadStandardOutput, [&] {
        recording += parec.readAllStandardOutput();
        arrivals.append({double(clock.nsecsElapsed()) / 1e6, recording.size() / 2});
    });
    parec.start(QStringLiteral("parec"),
                {QStringLiteral("-d"), sink + QStringLiteral(".monitor"),
                 QStringLiteral("--latency-msec=10"), QStringLiteral("--format=s16le"),
                 QStringLiteral("--rate=%1").arg(Rate), QStringLiteral("--channels=1"),
                 QStringLiteral("--raw")});
    if (!parec.waitForStarted(5000))
        return 1;
    // The first second or two of a monitor's recording is unreliable.
    wait(2000);

    struct Trial {
        double paplayAt;
        double gameAt;
        double voiceAt;
    };
    QList<Trial> done;
    for (int i = 0; i < trials; ++i) {
        Trial t{};
        t.paplayAt = double(clock.nsecsElapsed()) / 1e6;
        QProcess::startDetached(QStringLiteral("paplay"), {QStringLiteral("-d"), sink, marker});
        wait(500);
        t.gameAt = double(clock.nsecsElapsed()) / 1e6;
        effects.PlayWave(0);
        wait(700);
        // A different animal each time, as a game's turns are; the first name decodes with the
        // decoder's loading, as the first turn of a game does.
        t.voiceAt = double(clock.nsecsElapsed()) / 1e6;
        voice.say(1 + i % 24, false);
        wait(1500);
        done.append(t);
    }
    ::kill(pid_t(parec.processId()), SIGINT);
    parec.waitForFinished(3000);
    recording += parec.readAllStandardOutput();

    const qsizetype frames = recording.size() / 2;
    const auto level = [&](qsizetype k) {
        return std::abs(qFromLittleEndian<qint16>(recording.constData() + 2 * k)) / 32768.0;
    };
    // The wall-clock time of frame 0 as seen around an event: a frame never arrives before it was
    // played, so the earliest (arrival - frames received / rate) nearby is the best estimate. Only
    // nearby pieces count, since the recording may drop frames, at its start most of all.
    const auto frameZeroNear = [&](double ms) {
        double zero = std::numeric_limits<double>::max();
        for (const Arrival &a : std::as_const(arrivals))
            if (std::abs(a.ms - ms) < 1000)
                zero = std::min(zero, a.ms - double(a.frames) * 1000.0 / Rate);
        return zero;
    };
    // The first loud frame within 400 ms after an event, as milliseconds after it.
    const auto heardAfter = [&](double eventMs) {
        const double zero = frameZeroNear(eventMs);
        const auto from =
            std::max<qsizetype>(0, qsizetype((eventMs - zero) * Rate / 1000.0) - Rate / 100);
        const qsizetype to = std::min(frames, from + Rate * 2 / 5);
        for (qsizetype k = from; k < to; ++k)
            if (level(k) > 0.02)
                return zero + double(k) * 1000.0 / Rate - eventMs;
        return std::nan("");
    };
    for (const Trial &t : std::as_const(done))
        std::printf("game_ms %.1f paplay_ms %.1f voice_ms %.1f\n", heardAfter(t.gameAt),
                    heardAfter(t.paplayAt), heardAfter(t.voiceAt));
    return 0;
}
