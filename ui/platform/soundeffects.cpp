// The sound output: plays one WAVE image of the sound list at a time, without ever making the
// game wait.
#include "ui/platform/soundeffects.h"

#include <QApplication>
#include <QCoreApplication>
#include <QMessageBox>
#include <QWidget>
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

// The fields of a "fmt " chunk, or nothing for a format that is not played.
std::optional<WavePcm> readFormat(const char *fields)
{
    const quint16 tag = le16(fields);
    const quint16 channels = le16(fields + 2);
    const quint32 rate = le32(fields + 4);
    const quint16 blockAlign = le16(fields + 12);
    const quint16 bits = le16(fields + 14);
    if (tag != 1 || channels == 0 || rate == 0 || rate > quint32(INT_MAX) ||
        (bits != 8 && bits != 16) || blockAlign != channels * bits / 8)
        return std::nullopt;
    WavePcm format;
    format.rate = int(rate);
    format.channels = channels;
    format.bits = bits;
    return format;
}

// Some sound servers fill the start and any underrun of a stream with zero bytes, which for
// unsigned 8-bit samples is full negative scale: a pop, or a buzz. Given 16-bit signed samples
// they fill silence, so that is all an output is ever given.
QByteArray widened(const WavePcm &pcm)
{
    QByteArray out(pcm.size * 2, Qt::Uninitialized);
    for (qsizetype i = 0; i < pcm.size; ++i)
        qToLittleEndian<qint16>(qint16((int(quint8(pcm.data[i])) - 128) * 256), out.data() + 2 * i);
    return out;
}

} // namespace

std::optional<WavePcm> parseWave(const char *data, qsizetype size)
{
    if (!data || size < 12 || std::memcmp(data, "RIFF", 4) != 0 ||
        std::memcmp(data + 8, "WAVE", 4) != 0)
        return std::nullopt;

    std::optional<WavePcm> format;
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
            format = readFormat(data + body);
            if (!format)
                return std::nullopt;
        } else if (std::memcmp(chunk, "data", 4) == 0) {
            // A data chunk that claims more than is there plays what is there.
            pcm = data + body;
            pcmSize = std::min(chunkSize, qint64(size) - body);
        }
        pos = body + chunkSize + (chunkSize & 1); // chunks are padded to an even length
    }
    if (!format || !pcm)
        return std::nullopt;
    const qint64 frameBytes = qint64(format->channels) * format->bits / 8;
    pcmSize -= pcmSize % frameBytes;
    if (pcmSize <= 0)
        return std::nullopt;
    format->data = pcm;
    format->size = qsizetype(pcmSize);
    return format;
}

SoundEffects::SoundEffects(QList<assets::Sound> sounds, QObject *parent)
    : SoundEffects(std::move(sounds), makePcmOutput(), parent)
{
}

SoundEffects::SoundEffects(QList<assets::Sound> sounds, std::unique_ptr<PcmOutput> output,
                           QObject *parent)
    : SoundEffects(
          int(sounds.size()), [sounds](int index) { return sounds.at(index); }, std::move(output),
          parent)
{
    // Read now, as the list is handed over: only the samples of a playable sound must outlive
    // this object.
    for (int i = 0; i < int(sounds.size()); ++i)
        decoded(i);
}

SoundEffects::SoundEffects(int count, Source source, QObject *parent)
    : SoundEffects(count, std::move(source), makePcmOutput(), parent)
{
}

SoundEffects::SoundEffects(int count, Source source, std::unique_ptr<PcmOutput> output,
                           QObject *parent)
    : QObject(parent), m_output(std::move(output)), m_source(std::move(source)),
      m_decoded(size_t(count)), m_asked(size_t(count)), m_converted(size_t(count))
{
    m_report = [this](const QString &message) { showRefusal(message); };
    m_output->setRefusalHandler([this](const QString &message) { reportRefusal(message); });
}

const std::optional<Pcm16> &SoundEffects::decoded(int sound)
{
    const size_t i = size_t(sound);
    if (m_asked[i])
        return m_decoded[i];
    m_asked[i] = true;
    const assets::Sound wave = m_source(sound);
    const std::optional<WavePcm> pcm =
        wave.data && wave.size > 0 ? parseWave(wave.data, wave.size) : std::nullopt;
    if (!pcm)
        return m_decoded[i];
    Pcm16 out{pcm->rate, pcm->channels, pcm->data, pcm->size};
    if (pcm->bits == 8) {
        m_converted[i] = widened(*pcm);
        out.data = m_converted[i].constData();
        out.size = m_converted[i].size();
    }
    m_decoded[i] = out;
    return m_decoded[i];
}

// The samples outlive this object, but the output must not read on from a list nobody plays any
// more: the sound ends with the object that started it.
SoundEffects::~SoundEffects()
{
    m_output.reset();
    delete m_errorBox;
}

void SoundEffects::setReporter(Reporter report)
{
    m_report = std::move(report);
}

bool SoundEffects::isOutputOpen() const
{
    return m_output->isOpen();
}

int SoundEffects::outputDeviceCount() const
{
    return m_output->deviceCount();
}

void SoundEffects::PlayWave(int sound)
{
    Q_ASSERT_X(sound >= 0 && size_t(sound) < m_decoded.size(), "PlayWave", "no such sound");
    if (sound < 0 || size_t(sound) >= m_decoded.size())
        return;
    if (const std::optional<Pcm16> &pcm = decoded(sound))
        m_output->play(*pcm);
}

void SoundEffects::reportRefusal(const QString &message)
{
    if (!std::exchange(m_refusalReported, true) && m_report)
        m_report(message);
}

// Nothing waits for the box: the turn that asked for the sound goes on underneath it.
void SoundEffects::showRefusal(const QString &message)
{
    if (!qobject_cast<QApplication *>(QCoreApplication::instance()))
        return;
    QWidget *over = QApplication::activeWindow();
    for (QWidget *w : QApplication::topLevelWidgets())
        if (!over && w->isVisible() && !w->isMinimized())
            over = w;
    delete m_errorBox;
    m_errorBox = new QMessageBox(QMessageBox::Critical, QStringLiteral("Pairlings"), message,
                                 QMessageBox::Ok, over);
    m_errorBox->setAttribute(Qt::WA_DeleteOnClose);
    m_errorBox->setWindowModality(Qt::ApplicationModal);
    m_errorBox->show();
}

} // namespace ui
