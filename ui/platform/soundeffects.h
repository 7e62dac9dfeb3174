// The sound output: plays one WAVE image of the sound list at a time, straight from the
// embedded bytes, without ever making the game wait.
#pragma once

#include "assets/catalogue.h"
#include "game/platform.h"

#include <QAudioFormat>
#include <QByteArray>
#include <QElapsedTimer>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QTimer>

#include <functional>
#include <memory>
#include <optional>

class QAudioSink;
class QIODevice;
class QMessageBox;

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

class ServerLink;

class SoundEffects : public QObject, public game::WaveOutput {
    Q_OBJECT
public:
    using Reporter = std::function<void(const QString &message)>;

    // The list's entries point at the catalogue's embedded bytes; they are played from there and
    // never copied, so they must outlive this object.
    explicit SoundEffects(QList<assets::Sound> sounds, QObject *parent = nullptr);
    ~SoundEffects() override;

    // Returns at once and never throws. Skips, silently, a sound that holds no playable data and
    // any sound while the machine has no audio output, a sound server that has gone away
    // included. A start the output refuses goes to the reporter, the first time only: the game
    // goes on whatever the sound card does, and one box per run is enough to say it is broken.
    void PlayWave(int sound) override;

    // By default a refusal shows an error box that nothing waits for.
    void setReporter(Reporter report);

    // Whether an output stream is open: from the start of a sound until it has been heard.
    bool isOutputOpen() const;

    // How many audio outputs the machine offers; 0 means every sound is skipped.
    static int outputDeviceCount();

private:
    void stop();
    void feed();
    void showRefusal(const QString &message);

    static constexpr qsizetype SilenceFrames = 1024;

    QList<assets::Sound> m_sounds;
    std::unique_ptr<ServerLink> m_server;
    // The sound still playing: its stream, and what of its samples is still to be written.
    std::unique_ptr<QAudioSink> m_sink;
    QIODevice *m_output = nullptr; // owned by m_sink
    int m_frameBytes = 1;
    const char *m_pcm = nullptr;
    qsizetype m_pcmLeft = 0;
    QByteArray m_silence;
    qint64 m_soundUs = 0;
    QElapsedTimer m_started;
    QTimer m_feedTimer;
    bool m_refusalReported = false;
    Reporter m_report;
    QPointer<QMessageBox> m_errorBox;
};

} // namespace ui
