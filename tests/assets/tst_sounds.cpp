// The five sound effects as the program carries them: complete PCM WAVE images in the formats,
// lengths and levels the game was mixed for, silent at both ends and centred on zero, and all at
// about one loudness, so that none startles after another.
#include "assets/catalogue.h"

#include <QTest>
#include <QtEndian>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

// Just enough of a WAVE reader to check the images; independent of the program's own.
struct Wave {
    QString problem; // empty when the image is sound
    quint32 riffSize = 0;
    quint16 tag = 0, channels = 0, bits = 0, blockAlign = 0;
    quint32 rate = 0, byteRate = 0;
    QByteArray pcm;
};

Wave readWave(const assets::Sound &sound)
{
    Wave w;
    if (!sound.data || sound.size < 12) {
        w.problem = QStringLiteral("no data");
        return w;
    }
    const char *d = sound.data;
    if (std::memcmp(d, "RIFF", 4) != 0 || std::memcmp(d + 8, "WAVE", 4) != 0) {
        w.problem = QStringLiteral("not a RIFF/WAVE image");
        return w;
    }
    w.riffSize = qFromLittleEndian<quint32>(d + 4);
    bool haveFmt = false, haveData = false;
    qsizetype pos = 12;
    while (pos + 8 <= sound.size) {
        const qsizetype size = qFromLittleEndian<quint32>(d + pos + 4);
        const char *body = d + pos + 8;
        if (pos + 8 + size > sound.size) {
            w.problem = QStringLiteral("a chunk runs past the end of the image");
            return w;
        }
        if (std::memcmp(d + pos, "fmt ", 4) == 0 && size >= 16) {
            w.tag = qFromLittleEndian<quint16>(body);
            w.channels = qFromLittleEndian<quint16>(body + 2);
            w.rate = qFromLittleEndian<quint32>(body + 4);
            w.byteRate = qFromLittleEndian<quint32>(body + 8);
            w.blockAlign = qFromLittleEndian<quint16>(body + 12);
            w.bits = qFromLittleEndian<quint16>(body + 14);
            haveFmt = true;
        } else if (std::memcmp(d + pos, "data", 4) == 0) {
            w.pcm = QByteArray(body, size);
            haveData = true;
        }
        pos += 8 + size + (size & 1);
    }
    if (!haveFmt || !haveData)
        w.problem = QStringLiteral("the fmt or the data chunk is missing");
    return w;
}

// Every sample as a fraction of full scale; 8-bit samples are unsigned around 128.
QList<double> samples(const Wave &w)
{
    QList<double> out;
    if (w.bits == 8) {
        for (char c : w.pcm)
            out.append((static_cast<unsigned char>(c) - 128) / 128.0);
    } else {
        for (qsizetype i = 0; i + 1 < w.pcm.size(); i += 2)
            out.append(qFromLittleEndian<qint16>(w.pcm.constData() + i) / 32768.0);
    }
    return out;
}

} // namespace

class TestSounds : public QObject {
    Q_OBJECT
private slots:
    void listHoldsFiveSounds();
    void sound_data();
    void sound();
    void fiveSitAtOneLoudness();
};

void TestSounds::listHoldsFiveSounds()
{
    QCOMPARE(assets::Catalogue().hangok().size(), 5);
}

void TestSounds::sound_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<int>("channels");
    QTest::addColumn<int>("rate");
    QTest::addColumn<int>("bits");
    QTest::addColumn<int>("frames");
    QTest::addColumn<double>("seconds");
    QTest::addColumn<double>("peak"); // percent of full scale

    QTest::newRow("0 card click") << 0 << 1 << 11025 << 8 << 544 << 0.05 << 17.0;
    QTest::newRow("1 pair jingle") << 1 << 2 << 44100 << 16 << 66207 << 1.50 << 12.0;
    QTest::newRow("2 unicorn tune") << 2 << 2 << 44100 << 16 << 110274 << 2.50 << 13.0;
    QTest::newRow("3 applause") << 3 << 1 << 22050 << 16 << 62486 << 2.83 << 22.0;
    QTest::newRow("4 pluck") << 4 << 2 << 22050 << 16 << 24231 << 1.10 << -1.0; // any level
}

void TestSounds::sound()
{
    QFETCH(int, index);
    QFETCH(int, channels);
    QFETCH(int, rate);
    QFETCH(int, bits);
    QFETCH(int, frames);
    QFETCH(double, seconds);
    QFETCH(double, peak);

    const assets::Sound sound = assets::Catalogue().hangok().at(index);
    const Wave w = readWave(sound);
    QVERIFY2(w.problem.isEmpty(), qPrintable(w.problem));
    // The image is the whole file, from its first byte: the output is handed exactly this.
    QCOMPARE(qsizetype(w.riffSize) + 8, sound.size);
    QCOMPARE(w.tag, quint16(1));
    QCOMPARE(int(w.channels), channels);
    QCOMPARE(int(w.rate), rate);
    QCOMPARE(int(w.bits), bits);
    QCOMPARE(int(w.blockAlign), channels * bits / 8);
    QCOMPARE(w.byteRate, w.rate * w.blockAlign);
    QCOMPARE(w.pcm.size(), qsizetype(frames) * w.blockAlign);
    QVERIFY(std::abs(double(frames) / rate - seconds) < 0.01);

    const QList<double> s = samples(w);
    double largest = 0, sum = 0;
    for (double v : s) {
        largest = std::max(largest, std::abs(v));
        sum += v;
    }
    if (peak >= 0)
        QVERIFY2(std::abs(largest * 100 - peak) <= 1.5,
                 qPrintable(QStringLiteral("peak %1 %").arg(largest * 100)));
    else
        QVERIFY2(largest > 0.05 && largest < 0.99, "a sound, and not clipped");
    // A DC offset would thump at the start and end of every play.
    QVERIFY2(std::abs(sum / double(s.size())) < 0.002, "centred on zero");
    // Start and end on silence, or the speaker clicks.
    for (int c = 0; c < channels; ++c) {
        QVERIFY(std::abs(s.at(c)) < 0.01);
        QVERIFY(std::abs(s.at(s.size() - channels + c)) < 0.01);
    }
}

// Loudness as RMS over the whole sound, in decibels against full scale: what a player hears of
// one sound after another. Dense noise at a high peak was once 12 dB above the jingles.
void TestSounds::fiveSitAtOneLoudness()
{
    QStringList levels;
    double quietest = 0, loudest = -1000;
    const assets::Catalogue catalogue;
    for (const assets::Sound &sound : catalogue.hangok()) {
        const Wave w = readWave(sound);
        QVERIFY2(w.problem.isEmpty(), qPrintable(w.problem));
        const QList<double> s = samples(w);
        double energy = 0;
        for (double v : s)
            energy += v * v;
        const double db = 10 * std::log10(energy / double(s.size()));
        quietest = std::min(quietest, db);
        loudest = std::max(loudest, db);
        levels.append(QString::number(db, 'f', 1));
    }
    QVERIFY2(loudest - quietest <= 6.0,
             qPrintable(QStringLiteral("RMS dBFS: %1").arg(levels.join(QStringLiteral(", ")))));
}

QTEST_MAIN(TestSounds)

#include "tst_sounds.moc"
