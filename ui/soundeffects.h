// The sound output: plays one WAVE image of the sound list at a time, straight from the
// embedded bytes, without ever making the game wait.
#pragma once

#include "assets/catalogue.h"
#include "game/platform.h"

#include <QAudioFormat>
#include <QList>
#include <QObject>

#include <memory>
#include <optional>

class QAudioSink;
class QBuffer;

namespace ui {

// Where the samples of a WAVE image lie and how to play them.
struct WavePcm {
    QAudioFormat format;
    const char *data = nullptr;
    qsizetype size = 0; // whole sample frames only
};

// Reads the RIFF header of an uncompressed PCM image (8-bit unsigned or 16-bit signed). Anything
// else, a truncated or malformed header included, gives nothing: such a sound is not played.
std::optional<WavePcm> parseWave(const char *data, qsizetype size);

class SoundEffects : public QObject, public game::WaveOutput {
    Q_OBJECT
public:
    // The list's entries point at the catalogue's embedded bytes; they are played from there and
    // never copied, so they must outlive this object.
    explicit SoundEffects(QList<assets::Sound> sounds, QObject *parent = nullptr);
    ~SoundEffects() override;

    // Returns at once. Skips, silently, a sound that holds no playable data and any sound while
    // the machine has no audio output. Throws store::PlatformError when the output refuses to
    // start the sound.
    void PlayWave(int sound) override;

    // How many audio outputs the machine offers; 0 means every sound is skipped.
    static int outputDeviceCount();

private:
    void stop();

    QList<assets::Sound> m_sounds;
    // The sound still playing; the sink goes before the buffer it reads.
    std::unique_ptr<QBuffer> m_buffer;
    std::unique_ptr<QAudioSink> m_sink;
};

} // namespace ui
