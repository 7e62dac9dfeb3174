// The voice as a child hears it: the real program on the X server, its sound going to a private
// sound server (PulseAudio, or PipeWire with pipewire-pulse) whose sink is recorded from before
// the program starts. A card turned by a click or by a key is followed by its name, in the
// game's language, as loud as the effects and without a pop; the sound switch and the voice
// switch each silence it; nothing is heard before the first frame.
#include "tests/e2e/e2e.h"
#include "tests/support/soundserver.h"

#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>

#include <unistd.h>

#include <cmath>
#include <optional>

namespace {

constexpr int Rate = 48000;
// Loudness and timing are judged in steps of 10 ms.
constexpr int Step = Rate / 100;

using testing::serverScript;

using Samples = QList<double>;

Samples fromS16(const QByteArray &bytes, qsizetype from = 0)
{
    Samples s;
    for (qsizetype i = from; i + 1 < bytes.size(); i += 2)
        s.append(qFromLittleEndian<qint16>(bytes.constData() + i) / 32768.0);
    return s;
}

// The RMS of each 10 ms step.
QList<double> envelope(const Samples &s, qsizetype from = 0, qsizetype to = -1)
{
    if (to < 0 || to > s.size())
        to = s.size();
    QList<double> e;
    for (qsizetype i = from; i + Step <= to; i += Step) {
        double sum = 0;
        for (qsizetype j = i; j < i + Step; ++j)
            sum += s[j] * s[j];
        e.append(std::sqrt(sum / Step));
    }
    return e;
}

double rms(const Samples &s, qsizetype from, qsizetype to)
{
    double sum = 0;
    for (qsizetype i = from; i < to; ++i)
        sum += s[i] * s[i];
    return to > from ? std::sqrt(sum / double(to - from)) : 0;
}

double db(double ratio)
{
    return 20 * std::log10(ratio);
}

// How closely the clip is found in the recording: the correlation of their samples where they
// line up best, 1 for the clip itself (the server passes its samples through unchanged), near 0
// for another word. The envelopes in 1 ms steps find the place; the samples there decide.
double foundAt(const Samples &recording, qsizetype from, qsizetype to, const Samples &clip,
               qsizetype a, qsizetype b, qsizetype *startsAt)
{
    constexpr int Ms = Rate / 1000;
    auto fine = [](const Samples &s, qsizetype first, qsizetype end) {
        QList<double> e;
        for (qsizetype i = first; i + Ms <= end; i += Ms) {
            double sum = 0;
            for (qsizetype j = i; j < i + Ms; ++j)
                sum += std::abs(s[j]);
            e.append(sum);
        }
        return e;
    };
    auto correlation = [](auto x, auto y, qsizetype n) {
        double xy = 0, xx = 0, yy = 0;
        for (qsizetype i = 0; i < n; ++i)
            xy += x(i) * y(i), xx += x(i) * x(i), yy += y(i) * y(i);
        return xx > 0 && yy > 0 ? xy / std::sqrt(xx * yy) : 0.0;
    };
    const QList<double> er = fine(recording, from, to), em = fine(clip, a, b);
    if (em.isEmpty() || em.size() >= er.size())
        return 0;
    qsizetype place = 0;
    double best = -1;
    for (qsizetype lag = 0; lag + em.size() <= er.size(); ++lag) {
        const double c = correlation([&](qsizetype i) { return er[lag + i]; },
                                     [&](qsizetype i) { return em[i]; }, em.size());
        if (c > best)
            best = c, place = lag;
    }
    double found = 0;
    for (qsizetype d = -2 * Ms; d <= 2 * Ms; ++d) {
        const qsizetype at = from + place * Ms + d;
        if (at < 0 || at + (b - a) > recording.size())
            continue;
        const double c = correlation([&](qsizetype i) { return clip[a + i]; },
                                     [&](qsizetype i) { return recording[at + i]; }, b - a);
        if (c > found) {
            found = c;
            if (startsAt)
                *startsAt = at - a;
        }
    }
    return found;
}

// The middle of the word, clear of the click at its start, is looked for.
double foundIn(const Samples &recording, qsizetype from, qsizetype to, const Samples &clip,
               qsizetype *startsAt = nullptr)
{
    qsizetype at = 0;
    const double c =
        foundAt(recording, from, to, clip, clip.size() * 3 / 10, clip.size() * 7 / 10, &at);
    if (startsAt)
        *startsAt = at;
    return c;
}

// On a loaded machine the server may drop or pad a few milliseconds within a word (seen on
// PipeWire), which shifts what follows and spoils the match of the whole middle. Then one of four
// shorter stretches found unchanged, sample for sample, is the proof; short stretches of another
// word come closer by chance (up to 0.97 seen), so only a near-exact one counts.
double foundInParts(const Samples &recording, qsizetype from, qsizetype to, const Samples &clip,
                    qsizetype *startsAt)
{
    double found = 0;
    for (int part = 0; part < 4; ++part) {
        // Stretches of 15 % of the clip, from 20 % to 80 % of it.
        const qsizetype a = clip.size() * (4 + 3 * part) / 20;
        const qsizetype b = clip.size() * (7 + 3 * part) / 20;
        qsizetype at = 0;
        const double c = foundAt(recording, from, to, clip, a, b, &at);
        if (c > found)
            found = c, *startsAt = at;
    }
    return found >= 0.995 ? found : 0.0;
}

// A clip of the build's, as the program decodes it (opusdec decodes Opus the same way).
std::optional<Samples> builtClip(const QString &language, int pair, const QString &dir)
{
    const QString clip = QStringLiteral(PAIRLINGS_VOICE_CLIPS "/%1/n%2.opus")
                             .arg(language)
                             .arg(pair, 2, 10, QLatin1Char('0'));
    const QString out = dir + QStringLiteral("/clip.raw");
    QProcess dec;
    dec.start(QStringLiteral("opusdec"), {QStringLiteral("--quiet"), QStringLiteral("--rate"),
                                          QString::number(Rate), QStringLiteral("--force-wav"),
                                          clip, out});
    if (!dec.waitForFinished(20000) || dec.exitCode() != 0)
        return std::nullopt;
    QFile f(out);
    if (!f.open(QIODevice::ReadOnly))
        return std::nullopt;
    return fromS16(f.readAll(), 44);
}

// The recogniser's word for a stretch of samples, from the English deck's names alone; nothing
// without the recogniser.
std::optional<QString> recognised(const Samples &s, qsizetype from, qsizetype to,
                                  const QStringList &names, const QString &dir)
{
    const QString model = QStringLiteral("/usr/share/pocketsphinx/model/en-us");
    if (QStandardPaths::findExecutable(QStringLiteral("pocketsphinx_continuous")).isEmpty() ||
        !QFileInfo::exists(model))
        return std::nullopt;
    // 16 kHz for the recogniser: every third sample of three averaged, enough below 8 kHz.
    QByteArray pcm;
    for (qsizetype i = from; i + 2 < to; i += 3) {
        const qint16 v = qint16(std::lround((s[i] + s[i + 1] + s[i + 2]) / 3 * 32767));
        pcm.append(reinterpret_cast<const char *>(&v), 2);
    }
    QByteArray wav("RIFF");
    auto put = [&](quint32 v, int n) {
        for (int i = 0; i < n; ++i)
            wav.append(char((v >> (8 * i)) & 0xff));
    };
    put(quint32(36 + pcm.size()), 4);
    wav.append("WAVEfmt ");
    put(16, 4), put(1, 2), put(1, 2), put(16000, 4), put(32000, 4), put(2, 2), put(16, 2);
    wav.append("data");
    put(quint32(pcm.size()), 4);
    wav.append(pcm);
    QFile out(dir + QStringLiteral("/said.wav"));
    out.open(QIODevice::WriteOnly);
    out.write(wav);
    out.close();
    QFile gram(dir + QStringLiteral("/names.gram"));
    gram.open(QIODevice::WriteOnly);
    gram.write("#JSGF V1.0;\ngrammar names;\npublic <name> = " +
               names.join(QStringLiteral(" | ")).toLatin1() + ";\n");
    gram.close();
    QFile dict(model + QStringLiteral("/cmudict-en-us.dict"));
    dict.open(QIODevice::ReadOnly);
    QByteArray words;
    while (!dict.atEnd()) {
        const QByteArray line = dict.readLine();
        const QByteArray word = line.left(line.indexOf(' '));
        const qsizetype variant = word.indexOf('(');
        const QByteArray bare = variant < 0 ? word : word.left(variant);
        if (names.contains(QString::fromLatin1(bare)))
            words += line;
    }
    if (!words.contains("narwhal "))
        words += "narwhal N AA R W AH L\n";
    QFile small(dir + QStringLiteral("/names.dict"));
    small.open(QIODevice::WriteOnly);
    small.write(words);
    small.close();
    QProcess ps;
    ps.start(QStringLiteral("pocketsphinx_continuous"),
             {QStringLiteral("-infile"), out.fileName(), QStringLiteral("-jsgf"), gram.fileName(),
              QStringLiteral("-dict"), small.fileName(), QStringLiteral("-logfn"),
              QStringLiteral("/dev/null")});
    ps.waitForFinished(60000);
    const QStringList lines = QString::fromLatin1(ps.readAllStandardOutput())
                                  .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    return lines.isEmpty() ? QString() : lines.last().trimmed();
}

} // namespace

class TestVoice : public QObject {
    Q_OBJECT
private slots:
    void followsTheTurn_data();
    void followsTheTurn();
};

void TestVoice::followsTheTurn_data()
{
    QTest::addColumn<QString>("server");
    QTest::addColumn<QString>("language");
    QTest::addColumn<bool>("byKey");
    QTest::addColumn<QByteArray>("settings"); // the settings file's lines, if any
    QTest::addColumn<bool>("click");          // the card's click is heard
    QTest::addColumn<bool>("spoken");         // and then its name

    QTest::newRow("PulseAudio, English, a click")
        << QStringLiteral("pulse") << QStringLiteral("en") << false << QByteArray() << true << true;
    QTest::newRow("PipeWire, English, a key")
        << QStringLiteral("pipewire") << QStringLiteral("en") << true << QByteArray() << true
        << true;
    QTest::newRow("PulseAudio, German, a key")
        << QStringLiteral("pulse") << QStringLiteral("de") << true << QByteArray() << true << true;
    QTest::newRow("PipeWire, Hungarian, a click")
        << QStringLiteral("pipewire") << QStringLiteral("hu") << false << QByteArray() << true
        << true;
    QTest::newRow("PulseAudio, the sound off")
        << QStringLiteral("pulse") << QStringLiteral("en") << false
        << QByteArray("[Settings]\nSound=0\n") << false << false;
    QTest::newRow("PipeWire, the voice off")
        << QStringLiteral("pipewire") << QStringLiteral("de") << true
        << QByteArray("[Settings]\nVoice=0\n") << true << false;
}

void TestVoice::followsTheTurn()
{
    QFETCH(QString, server);
    QFETCH(QString, language);
    QFETCH(bool, byKey);
    QFETCH(QByteArray, settings);
    QFETCH(bool, click);
    QFETCH(bool, spoken);

    auto backdrop = e2e::backdrop(Qt::black);
    QTemporaryDir serverDir, work;
    const int rc = serverScript({QStringLiteral("start"), server, serverDir.path()});
    if (rc == 2 || (rc != 0 && ::geteuid() != 0))
        QSKIP("the sound server could not be started here");
    QCOMPARE(rc, 0);
    const auto stopServer =
        qScopeGuard([&] { serverScript({QStringLiteral("stop"), serverDir.path()}); });
    const QString run = serverDir.filePath(QStringLiteral("run"));
    const QString address = QStringLiteral("unix:") + run + QStringLiteral("/pulse/native");
    const QString clientConf = serverDir.filePath(QStringLiteral("client.conf"));

    // The sink's monitor, recorded from before the program starts, as it arrives.
    QProcess recorder;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), run);
    env.insert(QStringLiteral("PULSE_SERVER"), address);
    env.insert(QStringLiteral("PULSE_CLIENTCONFIG"), clientConf);
    env.insert(QStringLiteral("HOME"), serverDir.filePath(QStringLiteral("home")));
    recorder.setProcessEnvironment(env);
    QByteArray recorded;
    connect(&recorder, &QProcess::readyReadStandardOutput, this,
            [&] { recorded += recorder.readAllStandardOutput(); });
    recorder.start(QStringLiteral("parec"),
                   {QStringLiteral("-d"), QStringLiteral("ci.monitor"),
                    QStringLiteral("--latency-msec=10"), QStringLiteral("--rate=48000"),
                    QStringLiteral("--channels=1"), QStringLiteral("--format=s16le")});
    QVERIFY(recorder.waitForStarted(10000));
    const auto stopRecorder = qScopeGuard([&] {
        recorder.kill();
        recorder.waitForFinished(5000);
    });
    QVERIFY(QTest::qWaitFor([&] { return recorded.size() >= Rate * 2 / 2; }, e2e::Patience));

    e2e::Program program;
    program.setEnvironment(QStringLiteral("XDG_RUNTIME_DIR"), run);
    program.setEnvironment(QStringLiteral("PULSE_SERVER"), address);
    program.setEnvironment(QStringLiteral("PULSE_CLIENTCONFIG"), clientConf);
    program.setEnvironment(QStringLiteral("LANGUAGE"), language);
    program.setEnvironment(QStringLiteral("LANG"), QStringLiteral("C.UTF-8"));
    if (!settings.isEmpty()) {
        QDir().mkpath(QFileInfo(program.settingsFile()).path());
        QFile file(program.settingsFile());
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(settings);
    }
    const qsizetype started = recorded.size() / 2;
    QVERIFY(program.start());
    const qsizetype shown = recorded.size() / 2;

    const QPoint origin = e2e::origin();
    const QByteArray back = e2e::cardBack();
    if (byKey)
        e2e::run(QStringLiteral("xdotool"), {QStringLiteral("key"), QStringLiteral("space")});
    else
        e2e::click(origin + e2e::cardTopLeft(1) + QPoint(37, 43));
    const qsizetype turned = recorded.size() / 2;
    QImage shot;
    QVERIFY(e2e::waitForScreen(
        "the card turned",
        [&](const QImage &s) { return e2e::faceOf(s, origin, 1) != back; }, &shot));
    // Long enough for the longest name to end, and some silence after it.
    QVERIFY(QTest::qWaitFor([&] { return recorded.size() / 2 >= turned + Rate * 5 / 2; },
                            e2e::Patience));
    const Samples s = fromS16(recorded);

    // Nothing before the window's first frame, and nothing while it waited for the turn.
    double before = 0;
    for (qsizetype i = started; i < turned; ++i)
        before = std::max(before, std::abs(s[i]));
    qInfo("loudest sample before the turn: %.4f (%lld ms recorded before the program, %lld ms "
          "until its board showed)",
          before, qint64(started * 1000 / Rate), qint64((shown - started) * 1000 / Rate));
    QVERIFY2(before < 0.003, "a sound before the card was turned");

    // What follows the turn, in 10 ms steps: the click first, then the name.
    const QList<double> e = envelope(s, turned);
    const double loud = 0.004;
    qsizetype first = 0;
    while (first < e.size() && e[first] < loud)
        ++first;
    if (!click) {
        QVERIFY2(first == e.size(), "a sound with the sound switch off");
        return;
    }
    QVERIFY2(first < e.size(), "no click");
    // The click lasts 50 ms; speech goes on long after it.
    qsizetype last = first;
    for (qsizetype i = first; i < e.size(); ++i)
        if (e[i] >= loud)
            last = i;
    const qint64 heardMs = (last - first + 1) * 10;
    qInfo("sound from the turn on: %lld ms, starting %lld ms after the input", heardMs,
          qint64(first * 10));
    if (!spoken) {
        QVERIFY2(heardMs <= 90, "more than the click with the voice off");
        return;
    }
    QVERIFY2(heardMs >= 250, "no name after the click");

    const qsizetype speechFrom = turned + (first + 6) * Step; // after the click's 50 ms
    const qsizetype speechTo = turned + (last + 1) * Step;
    // As loud as the effects: their RMS, over each whole sound, as the catalogue holds them.
    double effects = 0;
    int counted = 0;
    const assets::Catalogue catalogue;
    for (const assets::Sound &sound : catalogue.hangok().mid(0, 4)) {
        const QByteArray image = QByteArray::fromRawData(sound.data, sound.size);
        const qsizetype data = image.indexOf("data") + 8;
        const bool eight = image.at(34) == 8;
        double sum = 0;
        qsizetype n = 0;
        for (qsizetype i = data; i + (eight ? 0 : 1) < image.size(); i += eight ? 1 : 2, ++n) {
            const double v = eight ? (quint8(image[i]) - 128) / 128.0
                                   : qFromLittleEndian<qint16>(image.constData() + i) / 32768.0;
            sum += v * v;
        }
        effects += db(std::sqrt(sum / double(n)));
        ++counted;
    }
    effects /= counted;
    const double voice = db(rms(s, speechFrom, speechTo));
    qInfo("loudness: the name %.1f dB, the effects %.1f dB on average", voice, effects);
    QVERIFY2(std::abs(voice - effects) <= 6, "the name is not as loud as the effects");

    // No pop: no step between two samples that a word does not make, up to well after its end,
    // and no more than a breath once it has ended.
    // (A word's last breath may stay below the 10 ms steps' threshold for a while.)
    const qsizetype quietFrom = std::min(s.size(), speechTo + Rate / 8);
    const qsizetype quietTo = std::min(s.size(), speechTo + Rate * 4 / 10);
    double steepest = 0, after = 0;
    for (qsizetype i = speechFrom + 1; i < quietTo; ++i)
        steepest = std::max(steepest, std::abs(s[i] - s[i - 1]));
    for (qsizetype i = quietFrom; i < quietTo; ++i)
        after = std::max(after, std::abs(s[i]));
    qInfo("steepest step within the name and after it %.4f, loudest sample after it %.4f",
          steepest, after);
    QVERIFY2(steepest < 0.2, "a pop within the name or at its end");
    // A stream's end that steps, or a buzz of zero bytes, is far louder than a word's faint last
    // breath (up to 0.005 measured).
    QVERIFY2(after < 0.02, "a click after the name's end");

    // In the game's language: the recording holds one of that deck's names, sample for sample,
    // and none of another deck's.
    double bestOwn = 0, bestOther = 0;
    int bestPair = -1;
    qsizetype clipAt = 0;
    const QString other = language == QLatin1String("en") ? QStringLiteral("de")
                                                          : QStringLiteral("en");
    for (int pair = 0; pair < 25; ++pair) {
        const std::optional<Samples> own = builtClip(language, pair, work.path());
        const std::optional<Samples> theirs = builtClip(other, pair, work.path());
        QVERIFY2(own && theirs, "opusdec could not decode the build's clips");
        qsizetype at = 0;
        double o = foundIn(s, turned, speechTo + Rate / 10, *own, &at);
        if (o <= 0.95)
            o = std::max(o, foundInParts(s, turned, speechTo + Rate / 10, *own, &at));
        if (o > bestOwn)
            bestOwn = o, bestPair = pair, clipAt = at;
        bestOther = std::max(bestOther, foundIn(s, turned, speechTo + Rate / 10, *theirs));
    }
    qInfo("found %s name %d (%.3f); the best %s name %.3f", qPrintable(language), bestPair,
          bestOwn, qPrintable(other), bestOther);
    QVERIFY2(bestOwn > 0.95 && bestOther < 0.9, "the name is not the game's language's");

    if (language != QLatin1String("en"))
        return;
    // Understood: a recogniser picks the card's own name from the deck's.
    QStringList names;
    int face = -1;
    const QByteArray shownFace = e2e::faceOf(shot, origin, 1);
    for (int i = 0; i < 25; ++i) {
        names << catalogue.faceName(i).toLower();
        if (e2e::faceOfPicture(assets::Catalogue::image(QStringLiteral("kepek"), i)) == shownFace)
            face = i;
    }
    QVERIFY(face >= 0);
    QCOMPARE(bestPair, face); // the very clip of the card turned
    // Heard from the end of the click on, where the recording holds the clip alone; the
    // recogniser mishears a few of the build's own clips (the test voice_understood counts them),
    // so it must hear the same word in the clip, cut at the same place.
    const std::optional<Samples> clip = builtClip(QStringLiteral("en"), face, work.path());
    QVERIFY(clip);
    const qsizetype cut = std::clamp<qsizetype>(speechFrom - clipAt, 0, clip->size());
    const std::optional<QString> word =
        recognised(s, clipAt + cut, std::min(s.size(), clipAt + clip->size()), names, work.path());
    if (!word) {
        qInfo("pocketsphinx with its en-us model is not installed: the name was not recognised");
        return;
    }
    const QString inClip = recognised(*clip, cut, clip->size(), names, work.path()).value_or(QString());
    const QString inWholeClip =
        recognised(*clip, 0, clip->size(), names, work.path()).value_or(QString());
    qInfo("the card shows %s; the recogniser heard \"%s\" (in the build's clip: \"%s\", "
          "from its start: \"%s\")",
          qPrintable(names.at(face)), qPrintable(*word), qPrintable(inClip),
          qPrintable(inWholeClip));
    // Where the recogniser mishears the build's own clip (voice_understood counts those names),
    // what it makes of the recording says nothing of the game: the sample-for-sample match
    // above has already shown that the card's own clip was played.
    if (inClip != names.at(face) || inWholeClip != names.at(face)) {
        qInfo("the recogniser mishears this name in the build's clip: not judged by ear");
        return;
    }
    QVERIFY2(*word == names.at(face), "the name was not understood");
}

QTEST_MAIN(TestVoice)
#include "tst_voice.moc"
