// The sound output: plays one WAVE image of the sound list at a time, straight from the
// embedded bytes, without ever making the game wait.
#include "ui/soundeffects.h"

#include <QAudioDevice>
#include <QAudioSink>
#include <QBuffer>
#include <QByteArray>
#include <QMediaDevices>
#include <QtEndian>

#include <algorithm>
#include <climits>
#include <cstring>
#include <utility>

namespace ui {

namespace {

quint16 le16(const char *p)
{
    return qFromLittleEndian<quint16>(p);
}
quint32 le32(const char *p)
{
    return qFromLittleEndian<quint32>(p);
}

QString errorText(QAudio::Error error)
{
    switch (error) {
    case QAudio::OpenError:
        return QStringLiteral("the audio output could not be opened");
    case QAudio::IOError:
        return QStringLiteral("the audio output could not be written to");
    case QAudio::UnderrunError:
        return QStringLiteral("the audio output ran out of data");
    case QAudio::FatalError:
        return QStringLiteral("the audio output failed");
    case QAudio::NoError:
        break;
    }
    return QStringLiteral("unknown error");
}

} // namespace

std::optional<WavePcm> parseWave(const char *data, qsizetype size)
{
    if (!data || size < 12 || std::memcmp(data, "RIFF", 4) != 0 ||
        std::memcmp(data + 8, "WAVE", 4) != 0)
        return std::nullopt;

    std::optional<QAudioFormat> format;
    const char *pcm = nullptr;
    qint64 pcmSize = 0;
    // The RIFF size field is often wrong in files cut short or written while streaming, so the
    // chunks are walked within the bytes actually there.
    qint64 pos = 12;
    while (pos + 8 <= size && !(format && pcm)) {
        const char *chunk = data + pos;
        const qint64 chunkSize = le32(chunk + 4);
        const qint64 body = pos + 8;
        if (std::memcmp(chunk, "fmt ", 4) == 0) {
            if (chunkSize < 16 || body + 16 > size)
                return std::nullopt;
            const char *fields = data + body;
            const quint16 tag = le16(fields);
            const quint16 channels = le16(fields + 2);
            const quint32 rate = le32(fields + 4);
            const quint16 blockAlign = le16(fields + 12);
            const quint16 bits = le16(fields + 14);
            if (tag != 1 || channels == 0 || rate == 0 || rate > quint32(INT_MAX) ||
                (bits != 8 && bits != 16) || blockAlign != channels * bits / 8)
                return std::nullopt;
            format.emplace();
            format->setSampleRate(int(rate));
            format->setChannelCount(channels);
            format->setSampleFormat(bits == 8 ? QAudioFormat::UInt8 : QAudioFormat::Int16);
        } else if (std::memcmp(chunk, "data", 4) == 0) {
            // A data chunk that claims more than is there plays what is there.
            pcm = data + body;
            pcmSize = std::min(chunkSize, qint64(size) - body);
        }
        pos = body + chunkSize + (chunkSize & 1); // chunks are padded to an even length
    }
    if (!format || !pcm)
        return std::nullopt;
    pcmSize -= pcmSize % format->bytesPerFrame();
    if (pcmSize <= 0)
        return std::nullopt;
    return WavePcm{*format, pcm, qsizetype(pcmSize)};
}

SoundEffects::SoundEffects(QList<assets::Sound> sounds, QObject *parent)
    : QObject(parent), m_sounds(std::move(sounds))
{
}

// The data outlives this object, but the output must not read on from a list nobody plays any
// more: the sound ends with the object that started it.
SoundEffects::~SoundEffects()
{
    stop();
}

int SoundEffects::outputDeviceCount()
{
    return int(QMediaDevices::audioOutputs().size());
}

void SoundEffects::PlayWave(int sound)
{
    Q_ASSERT_X(sound >= 0 && sound < m_sounds.size(), "PlayWave", "no such sound");
    if (sound < 0 || sound >= m_sounds.size())
        return;
    const assets::Sound &wave = m_sounds.at(sound);
    if (!wave.data || wave.size <= 0)
        return;
    const QList<QAudioDevice> outputs = QMediaDevices::audioOutputs();
    if (outputs.isEmpty())
        return;
    const std::optional<WavePcm> pcm = parseWave(wave.data, wave.size);
    if (!pcm)
        return;

    stop();
    QAudioDevice device = QMediaDevices::defaultAudioOutput();
    if (device.isNull())
        device = outputs.first();
    // fromRawData: the sink reads the catalogue's own bytes, nothing is copied.
    m_buffer = std::make_unique<QBuffer>();
    m_buffer->setData(QByteArray::fromRawData(pcm->data, pcm->size));
    m_buffer->open(QIODevice::ReadOnly);
    // A fresh sink for every sound: a reused one was seen to cut or drop later sounds.
    m_sink = std::make_unique<QAudioSink>(device, pcm->format);
    m_sink->start(m_buffer.get());
    // Once started, the sink is left alone until the next sound: going Idle only means the data
    // has been handed over, not that it has been heard.
    const QAudio::Error error = m_sink->error();
    if (error != QAudio::NoError) {
        stop();
        throw store::PlatformError(QStringLiteral("Cannot play the sound (error %1: %2)")
                                       .arg(int(error))
                                       .arg(errorText(error)));
    }
}

void SoundEffects::stop()
{
    if (m_sink) {
        m_sink->stop();
        m_sink.reset();
    }
    m_buffer.reset();
}

} // namespace ui
