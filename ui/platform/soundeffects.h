// The sound output: plays one WAVE image of the sound list at a time, without ever making the
// game wait.
#pragma once

#include "assets/catalogue.h"
#include "game/platform.h"
#include "ui/platform/pcmoutput.h"

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QPointer>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QMessageBox;

namespace ui {

// Where the samples of a WAVE image lie and what they are.
struct WavePcm {
    int rate = 0;
    int channels = 0;
    int bits = 0; // 8: unsigned around 128; 16: signed little-endian
    const char *data = nullptr;
    qsizetype size = 0; // whole sample frames only
};

// Reads the RIFF header of an uncompressed PCM image (8-bit unsigned or 16-bit signed). Anything
// else, a truncated or malformed header included, gives nothing: such a sound is not played.
std::optional<WavePcm> parseWave(const char *data, qsizetype size);

class SoundEffects : public QObject, public game::WaveOutput {
    Q_OBJECT
public:
    using Reporter = std::function<void(const QString &message)>;

    // The list's entries point at the catalogue's bytes, read here. 16-bit sounds are played from
    // there and never copied, so they must outlive this object; 8-bit ones are turned into 16-bit
    // samples here, once. The output is the system's unless one is given.
    explicit SoundEffects(QList<assets::Sound> sounds, QObject *parent = nullptr);
    SoundEffects(QList<assets::Sound> sounds, std::unique_ptr<PcmOutput> output,
                 QObject *parent = nullptr);
    // Sounds 0 to count - 1, each asked of the source when it is first played, so that a sound
    // never played is never unpacked (the catalogue's sound()); what the source hands out must
    // outlive this object.
    using Source = std::function<assets::Sound(int index)>;
    SoundEffects(int count, Source source, QObject *parent = nullptr);
    ~SoundEffects() override;

    // Returns at once and never throws. Skips, silently, a sound that holds no playable data and
    // any sound while the machine has no audio output, a sound server that has gone away
    // included. A start the output refuses goes to the reporter, the first time only: the game
    // goes on whatever the sound card does, and one box per run is enough to say it is broken.
    void PlayWave(int sound) override;

    // By default a refusal shows an error box that nothing waits for.
    void setReporter(Reporter report);

    // Opens the way to the machine's sound now rather than at the first sound, which would
    // otherwise wait for it.
    void openOutput() { m_output->open(); }

    // Whether an output stream is open: from the start of a sound until it has been heard.
    bool isOutputOpen() const;

    // How many audio outputs the machine offers; 0 means every sound is skipped.
    int outputDeviceCount() const;

private:
    SoundEffects(int count, Source source, std::unique_ptr<PcmOutput> output, QObject *parent);
    // A sound as the output plays it, made from its WAVE image the first time it is asked for.
    const std::optional<Pcm16> &decoded(int sound);
    void reportRefusal(const QString &message);
    void showRefusal(const QString &message);

    std::unique_ptr<PcmOutput> m_output;
    Source m_source;
    // Each sound as the output plays it once asked for; nothing where a sound holds no playable
    // data.
    std::vector<std::optional<Pcm16>> m_decoded;
    std::vector<bool> m_asked;
    std::vector<QByteArray> m_converted; // the samples of the 8-bit sounds, made 16-bit
    bool m_refusalReported = false;
    Reporter m_report;
    QPointer<QMessageBox> m_errorBox;
};

} // namespace ui
