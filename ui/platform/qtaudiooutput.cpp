// The sound output on Qt Multimedia, for systems without PulseAudio's client library.
#include "ui/platform/pcmoutput.h"

#include <QAudioDevice>
#include <QAudioFormat>
#include <QAudioSink>
#include <QByteArray>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QIODevice>
#include <QMediaDevices>
#include <QObject>
#include <QTimer>

#include <algorithm>
#include <climits>

namespace ui {

namespace {

QString errorText(QAudio::Error error)
{
    switch (error) {
    case QAudio::OpenError:
        return QCoreApplication::translate("ui::SoundEffects",
                                           "the audio output could not be opened");
    case QAudio::IOError:
        return QCoreApplication::translate("ui::SoundEffects",
                                           "the audio output could not be written to");
    case QAudio::UnderrunError:
        return QCoreApplication::translate("ui::SoundEffects", "the audio output ran out of data");
    case QAudio::FatalError:
        return QCoreApplication::translate("ui::SoundEffects", "the audio output failed");
    case QAudio::NoError:
        break;
    }
    return QCoreApplication::translate("ui::SoundEffects", "unknown error");
}

// The output the desktop chose, or else the first there is.
QAudioDevice defaultOutput()
{
    QAudioDevice device = QMediaDevices::defaultAudioOutput();
    if (device.isNull() && !QMediaDevices::audioOutputs().isEmpty())
        device = QMediaDevices::audioOutputs().first();
    return device;
}

// A sound server that has gone away is looked for again soon at first, then once a second.
constexpr qint64 FirstRetryMs = 250;
constexpr qint64 LastRetryMs = 1000;

// A fresh QAudioSink for every sound (a reused one was seen to cut or drop later sounds), fed from
// the samples themselves on a short timer.
//
// Qt goes on listing the outputs of a sound server that has gone away, and every sink then fails
// to start with a fatal error until Qt has found the server again: such a failure means the
// server is lost, not that the sound was refused. The output counts none while it is lost, skips
// the sounds silently, and looks for it again now and then by starting a sink that plays nothing.
class QtAudioOutput final : public QObject, public PcmOutput {
public:
    QtAudioOutput()
    {
        // Well within the shortest buffer a server grants, so the stream never runs dry.
        m_feedTimer.setInterval(10);
        m_feedTimer.setTimerType(Qt::PreciseTimer);
        connect(&m_feedTimer, &QTimer::timeout, this, &QtAudioOutput::feed);
    }
    ~QtAudioOutput() override { stop(); }

    int deviceCount() override;
    void play(const Pcm16 &pcm) override;
    void stop() override;
    bool isOpen() const override { return m_sink != nullptr; }

private:
    void feed();
    // Whether the server may be back: not lost, or lost and found again by a sink started now.
    bool found();
    void lost();

    static constexpr qsizetype SilenceFrames = 1024;

    std::unique_ptr<QAudioSink> m_sink;
    QIODevice *m_device = nullptr; // owned by m_sink
    qsizetype m_frameBytes = 2;
    const char *m_pcm = nullptr;
    qsizetype m_pcmLeft = 0;
    QByteArray m_silence;
    qint64 m_soundUs = 0;
    QElapsedTimer m_started;
    QTimer m_feedTimer;
    bool m_lost = false;
    QElapsedTimer m_lostLookedFor;
    qint64 m_retryMs = FirstRetryMs;
};

int QtAudioOutput::deviceCount()
{
    return found() ? int(QMediaDevices::audioOutputs().size()) : 0;
}

bool QtAudioOutput::found()
{
    if (!m_lost)
        return true;
    if (m_lostLookedFor.elapsed() < m_retryMs)
        return false;
    m_lostLookedFor.start();
    m_retryMs = std::min(2 * m_retryMs, LastRetryMs);
    const QAudioDevice device = defaultOutput();
    if (device.isNull())
        return false;
    QAudioFormat format;
    format.setSampleRate(44100);
    format.setChannelCount(2);
    format.setSampleFormat(QAudioFormat::Int16);
    QAudioSink probe(device, format);
    QIODevice *stream = probe.start();
    const bool back = stream && probe.error() == QAudio::NoError;
    probe.stop();
    m_lost = !back;
    return back;
}

void QtAudioOutput::lost()
{
    if (!m_lost)
        m_retryMs = FirstRetryMs;
    m_lost = true;
    m_lostLookedFor.start();
}

void QtAudioOutput::play(const Pcm16 &pcm)
{
    stop();
    const QAudioDevice device = defaultOutput();
    if (device.isNull() || !found())
        return;
    QAudioFormat format;
    format.setSampleRate(pcm.rate);
    format.setChannelCount(pcm.channels);
    format.setSampleFormat(QAudioFormat::Int16);
    m_sink = std::make_unique<QAudioSink>(device, format);
    // Room for 300 ms, written at once and kept full: a busy moment of the user-interface thread
    // cannot let the stream run dry. The sound starts just as soon.
    m_sink->setBufferSize(format.bytesForDuration(300000));
    m_device = m_sink->start();
    m_started.start();
    const QAudio::Error error = m_sink->error();
    if (error == QAudio::FatalError) {
        stop();
        lost();
        return;
    }
    if (error != QAudio::NoError || !m_device) {
        stop();
        refuse(
            QCoreApplication::translate("ui::SoundEffects", "Cannot play the sound (error %1: %2)")
                .arg(int(error))
                .arg(errorText(error)));
        return;
    }
    m_frameBytes = pcm.frameBytes();
    m_pcm = pcm.data;
    m_pcmLeft = pcm.size;
    m_soundUs = pcm.durationUs();
    m_silence.fill('\0', m_frameBytes * SilenceFrames);
    // Written at once: a stream that starts before its first data is filled by the server.
    feed();
    m_feedTimer.start();
}

// Tops the stream up with the sound's samples, then with silence for as long as the stream stays
// open. The output plays on after the last sample is written, so the stream closes only once it
// says it has played past the end; then nothing more can be heard of it.
void QtAudioOutput::feed()
{
    if (!m_sink)
        return;
    if (m_sink->error() == QAudio::FatalError) {
        stop();
        lost();
        return;
    }
    constexpr qint64 MarginUs = 40000;
    // An output that stopped playing cannot keep the stream open for ever.
    constexpr qint64 LongestWaitUs = 3000000;
    if (m_sink->processedUSecs() >= m_soundUs + MarginUs ||
        m_started.nsecsElapsed() / 1000 > m_soundUs + LongestWaitUs) {
        stop();
        return;
    }
    // Whole frames only: an output takes nothing else.
    qint64 room = m_sink->bytesFree();
    room -= room % m_frameBytes;
    while (room > 0) {
        const bool samples = m_pcmLeft > 0;
        const qint64 n = std::min<qint64>(room, samples ? m_pcmLeft : m_silence.size());
        const qint64 written = m_device->write(samples ? m_pcm : m_silence.constData(), n);
        if (written <= 0)
            break;
        if (samples) {
            m_pcm += written;
            m_pcmLeft -= written;
        }
        room -= written;
    }
}

void QtAudioOutput::stop()
{
    m_feedTimer.stop();
    m_device = nullptr;
    if (m_sink) {
        m_sink->stop();
        m_sink.reset();
    }
}

} // namespace

std::unique_ptr<PcmOutput> makePcmOutput()
{
    return std::make_unique<QtAudioOutput>();
}

} // namespace ui
