// The sound output, heard through real sound servers: the test starts its own PulseAudio with a
// null sink in a throw-away folder and records the sink's monitor, and runs the cases where the
// servers differ once more on a private PipeWire through pipewire-pulse. A played sound arrives at
// its level and length and is followed by silence, a new sound cuts the old one, a broken image
// plays nothing and leaves the playing sound alone, forty card clicks never pop, a server that
// goes away and comes back costs no box and no lasting silence, and without any audio server
// every sound is skipped without complaint. Every case waits for what it must hear, never for a
// fixed time, and no case times the output: how soon it sounds is bench/sound-latency's, how soon
// it is back after an outage bench/sound-outage's.
//
// The client library takes the server's address from the environment, so each server, and the
// case without one, runs this same program again as a child with that server's address. The
// build runs it once over each sound output it builds (PAIRLINGS_SOUND_OUTPUT names this one's).
#include "ui/platform/soundeffects.h"

#include "assets/catalogue.h"
#include "tests/support/soundserver.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLibraryInfo>
#include <QMessageBox>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QVersionNumber>
#include <QtEndian>

#include <algorithm>
#include <cmath>
#include <csignal>
#include <memory>
#include <numbers>
#include <unistd.h>

using testing::serverScript;

namespace {

constexpr char NoServerMode[] = "--no-audio-server";
constexpr char ServerMode[] = "--sound-server=";
constexpr int CaptureRate = 44100;

// The cases that run on every server; the others need only one.
const QStringList EveryServerCases = {
    QStringLiteral("playsAtItsLevelAndLength"), QStringLiteral("silenceFollowsTheSound"),
    QStringLiteral("clicksNeverPop"), QStringLiteral("outageCostsNoBoxAndNoLastingSilence")};

void put16(QByteArray &out, quint16 v)
{
    out += char(v & 0xff);
    out += char(v >> 8);
}
void put32(QByteArray &out, quint32 v)
{
    put16(out, quint16(v & 0xffff));
    put16(out, quint16(v >> 16));
}

QByteArray chunk(const char *id, const QByteArray &body)
{
    QByteArray out(id, 4);
    put32(out, quint32(body.size()));
    out += body;
    if (body.size() % 2)
        out += '\0';
    return out;
}

QByteArray fmtBody(quint16 tag, quint16 channels, quint32 rate, quint16 bits, int blockAlign = -1)
{
    const auto align = quint16(blockAlign >= 0 ? blockAlign : channels * bits / 8);
    QByteArray out;
    put16(out, tag);
    put16(out, channels);
    put32(out, rate);
    put32(out, rate * align);
    put16(out, align);
    put16(out, bits);
    return out;
}

QByteArray riff(const QList<QByteArray> &chunks)
{
    QByteArray body = "WAVE";
    for (const QByteArray &c : chunks)
        body += c;
    return chunk("RIFF", body);
}

// A sine tone at a known level, faded in and out over 5 ms so its ends do not click.
QByteArray toneWave(int rate, int channels, int bits, double seconds, double level,
                    double freq = 440)
{
    const int frames = int(seconds * rate);
    const int fade = rate / 200;
    QByteArray pcm;
    for (int i = 0; i < frames; ++i) {
        const double ramp = std::min({1.0, double(i) / fade, double(frames - 1 - i) / fade});
        const double v = level * ramp * std::sin(2 * std::numbers::pi * freq * i / rate);
        for (int c = 0; c < channels; ++c) {
            if (bits == 8)
                pcm += char(quint8(128 + std::lround(v * 127)));
            else
                put16(pcm, quint16(qint16(std::lround(v * 32767))));
        }
    }
    return riff({chunk("fmt ", fmtBody(1, quint16(channels), quint32(rate), quint16(bits))),
                 chunk("data", pcm)});
}

assets::Sound soundOf(const QByteArray &image)
{
    return image.isNull() ? assets::Sound{} : assets::Sound{image.constData(), image.size()};
}

// What reached the speakers: the null sink's monitor, recorded as 16-bit stereo at 44.1 kHz and
// read as it arrives, so a test waits for what it needs to have been heard.
class Capture {
public:
    explicit Capture(const QProcessEnvironment &env)
    {
        m_parec.setProcessEnvironment(env);
        // A short latency, or the end of a sound is lost; the null sink is loaded without
        // rewinds, or the start is.
        m_parec.start(QStringLiteral("parec"),
                      {QStringLiteral("-d"), QStringLiteral("ci.monitor"),
                       QStringLiteral("--latency-msec=10"), QStringLiteral("--format=s16le"),
                       QStringLiteral("--rate=%1").arg(CaptureRate), QStringLiteral("--channels=2"),
                       QStringLiteral("--raw")});
    }
    ~Capture()
    {
        if (m_parec.state() != QProcess::NotRunning) {
            m_parec.kill();
            m_parec.waitForFinished(2000);
        }
    }

    // The monitor delivers silence all the time, so the first bytes mean the recording runs.
    bool waitUntilRecording()
    {
        if (!m_parec.waitForStarted(WaitMs))
            return false;
        return QTest::qWaitFor(
            [&] {
                pull();
                return m_level.size() >= CaptureRate / 20;
            },
            WaitMs);
    }

    // Until a sound above the threshold has been recorded for `seconds` since its start.
    bool waitForSound(double seconds = 0, double threshold = 0.05)
    {
        return QTest::qWaitFor(
            [&] {
                pull();
                const qsizetype onset = first(threshold);
                return onset >= 0 && m_level.size() - onset >= qsizetype(seconds * CaptureRate);
            },
            WaitMs);
    }

    // Until something above the threshold was heard after frame `from` and it has been quiet
    // for `seconds` since.
    bool waitForQuiet(double seconds, qsizetype from = 0, double threshold = 0.02)
    {
        return QTest::qWaitFor(
            [&] {
                pull();
                const qsizetype end = lastWithin(from, m_level.size(), threshold);
                return end >= 0 && m_level.size() - end > qsizetype(seconds * CaptureRate);
            },
            WaitMs);
    }

    // Until the recording holds `count` frames.
    bool waitForFrames(qsizetype count)
    {
        return QTest::qWaitFor(
            [&] {
                pull();
                return m_level.size() >= count;
            },
            WaitMs);
    }

    void stop()
    {
        pull();
        ::kill(pid_t(m_parec.processId()), SIGINT);
        m_parec.waitForFinished(WaitMs);
    }

    double peak(qsizetype from = 0, qsizetype to = -1) const
    {
        if (to < 0 || to > m_level.size())
            to = m_level.size();
        double p = 0;
        for (qsizetype i = std::max<qsizetype>(from, 0); i < to; ++i)
            p = std::max(p, m_level.at(i));
        return p;
    }
    double mean(qsizetype from, qsizetype to) const
    {
        to = std::min(to, m_level.size());
        double sum = 0;
        for (qsizetype i = from; i < to; ++i)
            sum += m_level.at(i);
        return to > from ? sum / double(to - from) : 0.0;
    }
    qsizetype frames() const { return m_level.size(); }
    // The level that all but the loudest 0.5 % of the frames in [from, to) stay under: a steady
    // tone's peak, which a glitch of a few frames in a busy server does not move.
    double steadyPeak(qsizetype from, qsizetype to) const
    {
        from = std::max<qsizetype>(from, 0);
        to = std::min(to, m_level.size());
        if (to <= from)
            return 0.0;
        QList<double> levels = m_level.mid(from, to - from);
        const auto at = levels.begin() + qsizetype(double(levels.size() - 1) * 0.995);
        std::nth_element(levels.begin(), at, levels.end());
        return *at;
    }
    // The longest run of consecutive frames above the threshold.
    qsizetype longestRun(double threshold) const
    {
        qsizetype longest = 0, run = 0;
        for (double v : m_level) {
            run = v > threshold ? run + 1 : 0;
            longest = std::max(longest, run);
        }
        return longest;
    }
    // The last frame in [from, to) louder than the threshold, or -1.
    qsizetype lastWithin(qsizetype from, qsizetype to, double threshold) const
    {
        for (qsizetype i = std::min(to, m_level.size()) - 1; i >= std::max<qsizetype>(from, 0); --i)
            if (m_level.at(i) > threshold)
                return i;
        return -1;
    }
    // The first frame from `from` on, and the last, louder than the threshold, or -1.
    qsizetype first(double threshold, qsizetype from = 0) const
    {
        const auto it = std::find_if(m_level.cbegin() + std::clamp(from, qsizetype(0), frames()),
                                     m_level.cend(), [&](double v) { return v > threshold; });
        return it == m_level.cend() ? -1 : it - m_level.cbegin();
    }
    qsizetype last(double threshold) const { return lastWithin(0, m_level.size(), threshold); }
    // How long the sound above the threshold lasted, in seconds.
    double heard(double threshold) const
    {
        const qsizetype a = first(threshold);
        return a < 0 ? 0.0 : double(last(threshold) - a + 1) / CaptureRate;
    }

private:
    // Keeps, for each frame that has arrived, the louder of its two channels.
    void pull()
    {
        m_raw += m_parec.readAllStandardOutput();
        qsizetype i = 0;
        for (; i + 3 < m_raw.size(); i += 4) {
            const double l = qFromLittleEndian<qint16>(m_raw.constData() + i) / 32768.0;
            const double r = qFromLittleEndian<qint16>(m_raw.constData() + i + 2) / 32768.0;
            m_level.append(std::max(std::abs(l), std::abs(r)));
        }
        m_raw.remove(0, i);
    }

    // Only for what never comes: a test that sees its condition goes on at once.
    static constexpr int WaitMs = 30000;

    QProcess m_parec;
    QByteArray m_raw;
    QList<double> m_level;
};

} // namespace

class TestSoundEffects : public QObject {
    Q_OBJECT
public:
    TestSoundEffects(const QString &dir, const QString &kind) : m_dir(dir), m_kind(kind) {}

private slots:
    void initTestCase();
    void cleanupTestCase();

    void parseWave_data();
    void parseWave();

    void playsAtItsLevelAndLength_data();
    void playsAtItsLevelAndLength();
    void newSoundCutsTheOldOne();
    void destroyingStopsTheSound();
    void brokenSoundPlaysNothing_data();
    void brokenSoundPlaysNothing();
    void brokenSoundLeavesThePlayingOneAlone();
    void refusedStartIsReportedOnceAndNeverWaitedFor();
    void silenceFollowsTheSound_data();
    void silenceFollowsTheSound();
    void clicksNeverPop();
    void deviceCountFollowsTheServer();
    void outageCostsNoBoxAndNoLastingSilence_data();
    void outageCostsNoBoxAndNoLastingSilence();

    void onPipeWire();
    void withoutAudioServerEverySoundIsSkipped();

private:
    QString m_dir;
    QString m_kind;
    QProcessEnvironment m_env;
    bool m_serverUp = false;
    QString m_serverProblem;
};

#define REQUIRE_SERVER()                                                                           \
    if (!m_serverUp)                                                                               \
    QSKIP(qPrintable(m_serverProblem))

// Where a server must run: as root with its packages installed, as scripts/test sets the machine
// up. Anywhere else a server that will not start skips the cases that need it.
bool serverMustRun()
{
    return ::geteuid() == 0;
}

void TestSoundEffects::initTestCase()
{
    m_env = QProcessEnvironment::systemEnvironment();
    QString log;
    const int rc = serverScript({QStringLiteral("start"), m_kind, m_dir}, &log);
    m_serverUp = rc == 0;
    if (!m_serverUp) {
        m_serverProblem = QStringLiteral("%1 could not be started here: %2").arg(m_kind, log);
        // Missing programs (2) skip; a server installed but failing is a fault where it must run.
        if (rc != 2 && serverMustRun())
            QFAIL(qPrintable(m_serverProblem));
        qWarning("%s", qPrintable(m_serverProblem));
        return;
    }
    QVERIFY(ui::SoundEffects({}).outputDeviceCount() > 0);
}

void TestSoundEffects::cleanupTestCase()
{
    serverScript({QStringLiteral("stop"), m_dir});
}

void TestSoundEffects::parseWave_data()
{
    QTest::addColumn<QByteArray>("image");
    QTest::addColumn<int>("rate"); // 0: not playable
    QTest::addColumn<int>("channels");
    QTest::addColumn<int>("bits");
    QTest::addColumn<int>("offset"); // of the first sample
    QTest::addColumn<int>("size");

    const QByteArray mono8 = chunk("fmt ", fmtBody(1, 1, 11025, 8));
    const QByteArray stereo16 = chunk("fmt ", fmtBody(1, 2, 44100, 16));
    const QByteArray data400 = chunk("data", QByteArray(400, '\x10'));

    QTest::newRow("8-bit mono") << riff({mono8, data400}) << 11025 << 1 << 8 << 44 << 400;
    QTest::newRow("16-bit stereo") << riff({stereo16, data400}) << 44100 << 2 << 16 << 44 << 400;
    QTest::newRow("odd-sized chunk before fmt is padded")
        << riff({chunk("LIST", "abcde"), stereo16, data400}) << 44100 << 2 << 16 << 58 << 400;
    QTest::newRow("fmt with an extension size")
        << riff({chunk("fmt ", fmtBody(1, 1, 22050, 16) + QByteArray(2, '\0')), data400}) << 22050
        << 1 << 16 << 46 << 400;
    QTest::newRow("data before fmt") << riff({data400, stereo16}) << 44100 << 2 << 16 << 20 << 400;
    QByteArray longClaim = riff({stereo16, data400});
    qToLittleEndian<quint32>(1000, longClaim.data() + 40);
    QTest::newRow("data claims more than is there: plays what is there")
        << longClaim << 44100 << 2 << 16 << 44 << 400;
    QTest::newRow("partial last frame dropped")
        << riff({stereo16, chunk("data", QByteArray(402, '\x10'))}) << 44100 << 2 << 16 << 44
        << 400;

    const auto broken = [](const char *name, const QByteArray &image) {
        QTest::newRow(name) << image << 0 << 0 << 0 << 0 << 0;
    };
    broken("empty", QByteArray());
    broken("not RIFF", "RIFX" + riff({mono8, data400}).mid(4));
    broken("not WAVE", riff({mono8, data400}).replace(8, 4, "AVI "));
    broken("no fmt chunk", riff({data400}));
    broken("no data chunk", riff({mono8}));
    broken("fmt too short", riff({chunk("fmt ", fmtBody(1, 1, 11025, 8).left(14)), data400}));
    broken("float samples", riff({chunk("fmt ", fmtBody(3, 1, 44100, 16)), data400}));
    broken("24-bit samples", riff({chunk("fmt ", fmtBody(1, 2, 44100, 24)), data400}));
    broken("block size wrong", riff({chunk("fmt ", fmtBody(1, 2, 44100, 16, 2)), data400}));
    broken("no channels", riff({chunk("fmt ", fmtBody(1, 0, 44100, 16)), data400}));
    broken("rate 0", riff({chunk("fmt ", fmtBody(1, 1, 0, 16)), data400}));
    broken("empty data", riff({stereo16, chunk("data", {})}));
    broken("less than one frame", riff({stereo16, chunk("data", "abc")}));
    broken("cut off inside fmt", riff({stereo16, data400}).left(30));
}

void TestSoundEffects::parseWave()
{
    QFETCH(QByteArray, image);
    QFETCH(int, rate);
    QFETCH(int, channels);
    QFETCH(int, bits);
    QFETCH(int, offset);
    QFETCH(int, size);

    const auto pcm = ui::parseWave(image.constData(), image.size());
    if (rate == 0) {
        QVERIFY(!pcm);
        return;
    }
    QVERIFY(pcm);
    QCOMPARE(pcm->rate, rate);
    QCOMPARE(pcm->channels, channels);
    QCOMPARE(pcm->bits, bits);
    QCOMPARE(pcm->data - image.constData(), offset);
    QCOMPARE(pcm->size, size);
}

void TestSoundEffects::playsAtItsLevelAndLength_data()
{
    QTest::addColumn<int>("rate");
    QTest::addColumn<int>("channels");
    QTest::addColumn<int>("bits");

    QTest::newRow("8-bit mono 11025 Hz") << 11025 << 1 << 8;
    QTest::newRow("16-bit mono 22050 Hz") << 22050 << 1 << 16;
    QTest::newRow("16-bit stereo 44100 Hz") << 44100 << 2 << 16;
}

void TestSoundEffects::playsAtItsLevelAndLength()
{
    REQUIRE_SERVER();
    QFETCH(int, rate);
    QFETCH(int, channels);
    QFETCH(int, bits);

    const QByteArray tone = toneWave(rate, channels, bits, 0.4, 0.5);
    ui::SoundEffects effects({soundOf(tone)});
    Capture capture(m_env);
    QVERIFY(capture.waitUntilRecording());
    effects.PlayWave(0);
    QVERIFY(capture.waitForQuiet(0.3));
    capture.stop();

    // A sample format read wrongly shows as a wrong level, a wrong rate as a wrong length.
    const qsizetype start = capture.first(0.02);
    const qsizetype end = capture.last(0.05);
    const double level = capture.steadyPeak(start, end + 1);
    QVERIFY2(std::abs(level - 0.5) < 0.05, qPrintable(QString::number(level)));
    const double heard = double(end - start + 1) / CaptureRate;
    QVERIFY2(std::abs(heard - 0.4) < 0.08, qPrintable(QString::number(heard)));
}

void TestSoundEffects::newSoundCutsTheOldOne()
{
    REQUIRE_SERVER();
    const QByteArray loud = toneWave(44100, 2, 16, 3.0, 0.5);
    const QByteArray soft = toneWave(22050, 1, 16, 0.3, 0.2, 660);
    ui::SoundEffects effects({soundOf(loud), soundOf(soft)});
    Capture capture(m_env);
    QVERIFY(capture.waitUntilRecording());

    effects.PlayWave(0);
    // Back while the sound plays: that is what lets the game go on.
    QVERIFY(effects.isOutputOpen());
    QVERIFY(capture.waitForSound(0.1, 0.3));
    effects.PlayWave(1);
    QVERIFY(capture.waitForQuiet(0.3));
    capture.stop();

    // A part of the loud tone, then the soft one on its own and in full, and then silence.
    const qsizetype start = capture.first(0.05);
    const qsizetype loudEnd = capture.last(0.3);
    QVERIFY(start >= 0 && loudEnd > start);
    const double loudPart = double(loudEnd - start) / CaptureRate;
    QVERIFY2(loudPart > 0.05 && loudPart < 2.5, qPrintable(QString::number(loudPart)));
    const double softPeak = capture.peak(loudEnd + CaptureRate / 50);
    QVERIFY2(std::abs(softPeak - 0.2) < 0.03, qPrintable(QString::number(softPeak)));
    const double softPart = double(capture.last(0.05) - loudEnd) / CaptureRate;
    QVERIFY2(std::abs(softPart - 0.3) < 0.08, qPrintable(QString::number(softPart)));
}

void TestSoundEffects::destroyingStopsTheSound()
{
    REQUIRE_SERVER();
    const QByteArray tone = toneWave(44100, 2, 16, 3.0, 0.5);
    auto effects = std::make_unique<ui::SoundEffects>(QList<assets::Sound>{soundOf(tone)});
    Capture capture(m_env);
    QVERIFY(capture.waitUntilRecording());
    effects->PlayWave(0);
    QVERIFY(capture.waitForSound(0.1));
    effects.reset();
    QVERIFY(capture.waitForQuiet(0.3));
    capture.stop();

    const double heard = capture.heard(0.05);
    QVERIFY2(heard > 0.1 && heard < 2.5, qPrintable(QString::number(heard)));
}

void TestSoundEffects::brokenSoundPlaysNothing_data()
{
    QTest::addColumn<QByteArray>("image"); // a null array gives a sound without data
    QTest::addColumn<int>("length");       // -1: the whole image

    const QByteArray tone = toneWave(44100, 2, 16, 0.3, 0.5);
    QTest::newRow("no data") << QByteArray() << -1;
    QTest::newRow("length 0") << tone << 0;
    QTest::newRow("not a WAVE image") << QByteArray(4000, '\x7f') << -1;
    QTest::newRow("header cut off") << tone << 30;
}

// Whatever the broken sound did would begin before a marker tone played after it by an output
// of its own; the recording holds the marker alone.
void TestSoundEffects::brokenSoundPlaysNothing()
{
    REQUIRE_SERVER();
    QFETCH(QByteArray, image);
    QFETCH(int, length);

    assets::Sound sound = soundOf(image);
    if (length >= 0)
        sound.size = length;
    ui::SoundEffects effects({sound});
    const QByteArray tone = toneWave(44100, 2, 16, 0.2, 0.3);
    ui::SoundEffects marker({soundOf(tone)});
    QVERIFY(marker.outputDeviceCount() > 0);
    Capture capture(m_env);
    QVERIFY(capture.waitUntilRecording());
    effects.PlayWave(0);
    QVERIFY(!effects.isOutputOpen());
    marker.PlayWave(0);
    QVERIFY(capture.waitForQuiet(0.3));
    capture.stop();

    QVERIFY2(capture.peak() < 0.32, qPrintable(QString::number(capture.peak())));
    QVERIFY2(std::abs(capture.heard(0.005) - 0.2) < 0.05,
             qPrintable(QString::number(capture.heard(0.005))));
}

void TestSoundEffects::brokenSoundLeavesThePlayingOneAlone()
{
    REQUIRE_SERVER();
    const QByteArray tone = toneWave(44100, 2, 16, 0.6, 0.5);
    const QByteArray broken = tone.left(30);
    ui::SoundEffects effects({soundOf(tone), soundOf(broken), assets::Sound{}});
    Capture capture(m_env);
    QVERIFY(capture.waitUntilRecording());
    effects.PlayWave(0);
    QVERIFY(capture.waitForSound());
    effects.PlayWave(1);
    effects.PlayWave(2);
    QVERIFY(capture.waitForQuiet(0.3));
    capture.stop();

    const double heard = capture.heard(0.05);
    QVERIFY2(std::abs(heard - 0.6) < 0.08, qPrintable(QString::number(heard)));
}

// The box that says so is the one the player sees, and nothing waits for it: the turn that asked
// for the sound goes on underneath.
void TestSoundEffects::refusedStartIsReportedOnceAndNeverWaitedFor()
{
    REQUIRE_SERVER();
    // A well-formed image at a rate no audio server takes: the output cannot be opened for it.
    const QByteArray image =
        riff({chunk("fmt ", fmtBody(1, 2, 4000000, 16)), chunk("data", QByteArray(4000, '\0'))});
    const QByteArray tone = toneWave(44100, 2, 16, 0.3, 0.5);
    auto effects =
        std::make_unique<ui::SoundEffects>(QList<assets::Sound>{soundOf(image), soundOf(tone)});
    const auto boxes = [] {
        QList<QMessageBox *> shown;
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *box = qobject_cast<QMessageBox *>(w); box && box->isVisible())
                shown.append(box);
        return shown;
    };
    // A box that waited for its OK would run an event loop inside PlayWave; the watchdog gives it
    // one there, and the box is gone when looked for.
    bool inside = false;
    QTimer watchdog;
    connect(&watchdog, &QTimer::timeout, [&] {
        for (QMessageBox *box : boxes())
            if (inside)
                box->accept();
    });
    watchdog.start(200);
    Capture capture(m_env);
    QVERIFY(capture.waitUntilRecording());
    for (int i = 0; i < 3; ++i) {
        inside = true;
        effects->PlayWave(0); // returns, never throws
        inside = false;
        QVERIFY(QTest::qWaitFor([&] { return !boxes().isEmpty(); }, 30000));
    }
    // A refusal changes nothing for the sounds the output does take.
    inside = true;
    effects->PlayWave(1);
    inside = false;
    QVERIFY(capture.waitForQuiet(0.3));
    capture.stop();

    const QList<QMessageBox *> shown = boxes();
    QCOMPARE(shown.size(), 1);
    QCOMPARE(shown.first()->windowTitle(), QStringLiteral("Pairlings"));
    QVERIFY2(shown.first()->text().startsWith(QStringLiteral("Cannot play the sound (error ")),
             qPrintable(shown.first()->text()));
    QVERIFY2(std::abs(capture.heard(0.05) - 0.3) < 0.08,
             qPrintable(QString::number(capture.heard(0.05))));
    effects.reset();
    QVERIFY(boxes().isEmpty());
}

// The card click is the 8-bit sound: on the server that fills a dry 8-bit stream with zero bytes
// it was followed by a full-scale buzz until the next sound.
void TestSoundEffects::silenceFollowsTheSound_data()
{
    QTest::addColumn<int>("sound");
    QTest::addColumn<double>("level"); // peak against full scale

    QTest::newRow("the click, 8-bit mono") << 0 << 0.17;
    QTest::newRow("the high-score sound, 16-bit mono") << 3 << 0.22;
}

void TestSoundEffects::silenceFollowsTheSound()
{
    REQUIRE_SERVER();
    QFETCH(int, sound);
    QFETCH(double, level);

    const assets::Catalogue catalogue;
    const QList<assets::Sound> &sounds = catalogue.hangok();
    const auto pcm = ui::parseWave(sounds.at(sound).data, sounds.at(sound).size);
    QVERIFY(pcm);
    const double length = double(pcm->size / (pcm->channels * pcm->bits / 8)) / pcm->rate;
    ui::SoundEffects effects(sounds);
    QStringList reports;
    effects.setReporter([&](const QString &message) { reports.append(message); });
    Capture capture(m_env);
    QVERIFY(capture.waitUntilRecording());
    effects.PlayWave(sound);
    QVERIFY(capture.waitForSound());
    // Closed once heard: an open stream is what the server fills.
    QVERIFY(QTest::qWaitFor([&] { return !effects.isOutputOpen(); }, 30000));
    const qsizetype start = capture.first(0.02);
    // From its end, two seconds of silence.
    const qsizetype after = start + qsizetype((length + 0.01) * CaptureRate);
    QVERIFY(capture.waitForFrames(after + 2 * CaptureRate));
    capture.stop();

    QVERIFY2(std::abs(capture.peak(start) - level) < 0.1,
             qPrintable(QString::number(capture.peak(start))));
    const double mean = capture.mean(after, after + 2 * CaptureRate);
    const double peak = capture.peak(after, after + 2 * CaptureRate);
    QVERIFY2(mean < 0.001 && peak < 0.01,
             qPrintable(QStringLiteral("mean %1, peak %2").arg(mean).arg(peak)));
    QVERIFY(reports.isEmpty());
}

// A server that fills the start of a new 8-bit stream with zero bytes played full negative scale
// before some card clicks, a pop 15 dB above the click. Forty clicks, each heard out, and not one
// frame near full scale.
void TestSoundEffects::clicksNeverPop()
{
    REQUIRE_SERVER();
    const assets::Catalogue catalogue;
    ui::SoundEffects effects(catalogue.hangok());
    Capture capture(m_env);
    QVERIFY(capture.waitUntilRecording());
    for (int i = 0; i < 40; ++i) {
        const qsizetype from = capture.frames();
        effects.PlayWave(0);
        // A stream that buzzes on never falls quiet.
        QVERIFY2(capture.waitForQuiet(0.05, from),
                 qPrintable(QStringLiteral("click %1 not heard out, peak %2")
                                .arg(i + 1)
                                .arg(capture.peak(from))));
    }
    capture.stop();

    const qsizetype run = capture.longestRun(0.5);
    QVERIFY2(run == 0, qPrintable(QStringLiteral("%1 frames in a row above half scale, peak %2")
                                      .arg(run)
                                      .arg(capture.peak())));
    QVERIFY2(capture.peak() < 0.3, qPrintable(QString::number(capture.peak())));
}

// The count is the server's own, kept up to date: a sink added while the game runs counts, and
// so does its going.
void TestSoundEffects::deviceCountFollowsTheServer()
{
    REQUIRE_SERVER();
    ui::SoundEffects effects({});
    const int before = effects.outputDeviceCount();
    QVERIFY(before > 0);
    const auto pactl = [](const QStringList &args) {
        QProcess p;
        p.start(QStringLiteral("pactl"), args);
        return p.waitForFinished(30000) && p.exitCode() == 0
                   ? QString::fromLocal8Bit(p.readAllStandardOutput()).trimmed()
                   : QString();
    };
    const QString module = pactl({QStringLiteral("load-module"), QStringLiteral("module-null-sink"),
                                  QStringLiteral("sink_name=extra")});
    QVERIFY(!module.isEmpty());
    QVERIFY(QTest::qWaitFor([&] { return effects.outputDeviceCount() == before + 1; }, 30000));
    pactl({QStringLiteral("unload-module"), module});
    // Qt 6.8's PulseAudio client (seen with 6.8.2, Debian 13) never drops a sink that has gone
    // from QMediaDevices::audioOutputs(), which is all Qt Multimedia's output can count.
    if (QLatin1String(PAIRLINGS_SOUND_OUTPUT) == QLatin1String("qt") &&
        QLibraryInfo::version() >= QVersionNumber(6, 8))
        QSKIP("Qt Multimedia 6.8 on PulseAudio keeps a sink that has gone among its outputs");
    QVERIFY(QTest::qWaitFor([&] { return effects.outputDeviceCount() == before; }, 30000));
}

void TestSoundEffects::outageCostsNoBoxAndNoLastingSilence_data()
{
    QTest::addColumn<int>("outageMs");

    QTest::newRow("back within a second") << 800;
    QTest::newRow("gone for five seconds") << 5000;
}

void TestSoundEffects::outageCostsNoBoxAndNoLastingSilence()
{
    REQUIRE_SERVER();
    QFETCH(int, outageMs);
    // Qt Multimedia's own PulseAudio client looks for a lost server once only, 3 s after losing
    // it; a server away for longer is never found again by that process.
    if (QLatin1String(PAIRLINGS_SOUND_OUTPUT) == QLatin1String("qt") && outageMs > 3000)
        QSKIP("Qt Multimedia on PulseAudio does not find a server that was away for over 3 s");

    const QByteArray tone = toneWave(44100, 2, 16, 0.3, 0.5);
    ui::SoundEffects effects({soundOf(tone)});
    QStringList reports;
    effects.setReporter([&](const QString &message) { reports.append(message); });
    {
        Capture capture(m_env);
        QVERIFY(capture.waitUntilRecording());
        effects.PlayWave(0);
        QVERIFY2(capture.waitForQuiet(0.1), "not heard before the outage");
        capture.stop();
    }

    QVERIFY(serverScript({QStringLiteral("down"), m_dir}) == 0);
    QElapsedTimer gone;
    gone.start();
    // While the server is away the game clicks on, and hears nothing of it.
    while (gone.elapsed() < outageMs) {
        effects.PlayWave(0);
        QTest::qWait(150);
    }
    QString log;
    QVERIFY2(serverScript({QStringLiteral("up"), m_dir}, &log) == 0, qPrintable(log));

    // Heard again once the output has found the server (how soon is bench/sound-outage's).
    QVERIFY(QTest::qWaitFor([&] { return effects.outputDeviceCount() > 0; }, 30000));
    Capture capture(m_env);
    QVERIFY(capture.waitUntilRecording());
    effects.PlayWave(0);
    QVERIFY(capture.waitForQuiet(0.3));
    capture.stop();
    QVERIFY2(std::abs(capture.heard(0.05) - 0.3) < 0.08,
             qPrintable(QString::number(capture.heard(0.05))));
    QVERIFY2(reports.isEmpty(), qPrintable(reports.join(QLatin1Char('\n'))));
}

// The same cases once more on PipeWire, in a child process with that server's address.
void TestSoundEffects::onPipeWire()
{
    if (m_kind != QLatin1String("pulse"))
        QSKIP("runs from the PulseAudio run only");
    QProcess child;
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(QCoreApplication::applicationFilePath(),
                QStringList{QString::fromLatin1(ServerMode) + QStringLiteral("pipewire")} +
                    EveryServerCases);
    QVERIFY(child.waitForFinished(240000));
    const QByteArray output = child.readAll();
    qInfo("%s", output.constData());
    QVERIFY2(child.exitStatus() == QProcess::NormalExit && child.exitCode() == 0,
             "the PipeWire run failed (its output is above)");
}

void TestSoundEffects::withoutAudioServerEverySoundIsSkipped()
{
    QProcess child;
    QProcessEnvironment env = m_env;
    if (m_kind != QLatin1String("pulse"))
        QSKIP("runs from the PulseAudio run only");
    env.insert(QStringLiteral("PULSE_SERVER"), QStringLiteral("unix:%1/nowhere/native").arg(m_dir));
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), m_dir + QStringLiteral("/nowhere"));
    child.setProcessEnvironment(env);
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(QCoreApplication::applicationFilePath(), {QString::fromLatin1(NoServerMode)});
    QVERIFY(child.waitForFinished(60000));
    const QByteArray output = child.readAll();
    QVERIFY2(child.exitStatus() == QProcess::NormalExit && child.exitCode() == 0,
             output.constData());
}

// Runs in the child process, where no audio server can be reached.
class TestNoAudioServer : public QObject {
    Q_OBJECT
private slots:
    void everySoundIsSkipped()
    {
        const QByteArray tone = toneWave(44100, 2, 16, 0.3, 0.5);
        // The sounds are read when first played: the cut one must live as long as the list.
        const QByteArray cut = tone.left(30);
        ui::SoundEffects effects({soundOf(tone), soundOf(cut), assets::Sound{}});
        QCOMPARE(effects.outputDeviceCount(), 0);
        for (int i = 0; i < 3; ++i) {
            try {
                effects.PlayWave(i);
            } catch (const game::PlatformError &e) {
                QFAIL(qPrintable(e.message()));
            }
        }
    }
};

int main(int argc, char **argv)
{
    if (argc > 1 && qstrcmp(argv[1], NoServerMode) == 0) {
        // Qt Test must not see the mode switch.
        argv[1] = argv[0];
        int childArgc = argc - 1;
        char **childArgv = argv + 1;
        QGuiApplication app(childArgc, childArgv);
        TestNoAudioServer test;
        return QTest::qExec(&test, childArgc, childArgv);
    }

    // The server to run against: PulseAudio unless a parent run asks for another.
    QString kind = QStringLiteral("pulse");
    if (argc > 1 && qstrncmp(argv[1], ServerMode, qstrlen(ServerMode)) == 0) {
        kind = QString::fromLatin1(argv[1] + qstrlen(ServerMode));
        argv[1] = argv[0];
        --argc;
        ++argv;
    }

    // The audio client library reads these when Qt first asks for devices, so they are set
    // before anything can: the server lives in a throw-away folder, and nothing of it, nor of
    // the client, touches the real home.
    QTemporaryDir dir;
    if (!dir.isValid())
        return 1;
    const QString run = dir.filePath(QStringLiteral("run"));
    const QString home = dir.filePath(QStringLiteral("home"));
    QDir().mkpath(run);
    QDir().mkpath(home);
    QFile::setPermissions(run, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    qputenv("XDG_RUNTIME_DIR", run.toLocal8Bit());
    qputenv("PULSE_SERVER", ("unix:" + run + "/pulse/native").toLocal8Bit());
    qputenv("PULSE_CLIENTCONFIG", dir.filePath(QStringLiteral("client.conf")).toLocal8Bit());
    qputenv("HOME", home.toLocal8Bit());
    qputenv("XDG_CONFIG_HOME", (home + "/.config").toLocal8Bit());

    QApplication app(argc, argv);
    TestSoundEffects test(dir.path(), kind);
    return QTest::qExec(&test, argc, argv);
}

#include "tst_soundeffects.moc"
