// The machine's sound output beneath the sound effects: plays one sound of 16-bit signed samples
// at a time and says how many outputs there are. One for each kind of system: PulseAudio's own
// client library where PulseAudio or PipeWire serve sound (Linux), Qt Multimedia elsewhere.
#pragma once

#include <QString>
#include <QtGlobal>

#include <functional>
#include <memory>

namespace ui {

// Interleaved 16-bit signed little-endian samples, whole frames only; not owned.
struct Pcm16 {
    int rate = 0;
    int channels = 0;
    const char *data = nullptr;
    qsizetype size = 0;

    qsizetype frameBytes() const { return qsizetype(channels) * 2; }
    qint64 durationUs() const { return qint64(size / frameBytes()) * 1000000 / rate; }
};

class PcmOutput {
public:
    using Refusal = std::function<void(const QString &message)>;

    virtual ~PcmOutput() = default;

    // Opens the way to the machine's sound ahead of the first sound; the first sound or count
    // asked for opens it too, where it has not been.
    virtual void open() {}

    // How many outputs the machine offers now; 0 while no sound server can be reached.
    virtual int deviceCount() = 0;
    // Starts a sound and returns at once, replacing the sound still playing. Skips it silently
    // while there is no output, a sound server that has gone away included. A start the output
    // refuses goes to the refusal handler, on this thread, possibly a moment later. The samples
    // must stay where they are while the sound may be playing.
    virtual void play(const Pcm16 &pcm) = 0;
    virtual void stop() = 0;
    // From the start of a sound until it has been heard.
    virtual bool isOpen() const = 0;

    void setRefusalHandler(Refusal handler) { m_refused = std::move(handler); }

protected:
    void refuse(const QString &message)
    {
        if (m_refused)
            m_refused(message);
    }

private:
    Refusal m_refused;
};

// The output of this system.
std::unique_ptr<PcmOutput> makePcmOutput();

} // namespace ui
