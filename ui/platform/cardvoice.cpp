// The voice: a card's name, or its pair's letter and name, decoded when it is said.
#include "ui/platform/cardvoice.h"

#include <QResource>
#include <QTimer>
#include <QtEndian>

#include <opusfile.h>

#ifdef Q_OS_WIN
#include <windows.h>
#else
#include <dlfcn.h>
#endif

#include <algorithm>
#include <vector>

namespace ui {

namespace {

// Opus decodes at 48 kHz, whatever rate it was made from.
constexpr int DecodedRate = 48000;
// The clips begin and end on silence already; the decoder's last few samples may not, and a
// step there is a click.
constexpr int FadeSamples = DecodedRate / 500;

// The decoder library is loaded with the first name said, not with the program: the first
// frame does not wait for it, and a machine without it stays silent rather than failing.
struct OpusFileLibrary {
    decltype(&::op_open_memory) open = nullptr;
    decltype(&::op_read) read = nullptr;
    decltype(&::op_free) free = nullptr;
    bool loaded = false;
};

const OpusFileLibrary &opusFile()
{
    static const OpusFileLibrary library = [] {
        OpusFileLibrary l;
#ifdef Q_OS_WIN
        HMODULE handle = LoadLibraryA("libopusfile-0.dll");
        auto symbol = [&](const char *name) {
            return reinterpret_cast<void *>(GetProcAddress(handle, name));
        };
#else
        void *handle = dlopen("libopusfile.so.0", RTLD_NOW | RTLD_LOCAL);
        auto symbol = [&](const char *name) { return dlsym(handle, name); };
#endif
        if (!handle)
            return l;
        l.open = reinterpret_cast<decltype(l.open)>(symbol("op_open_memory"));
        l.read = reinterpret_cast<decltype(l.read)>(symbol("op_read"));
        l.free = reinterpret_cast<decltype(l.free)>(symbol("op_free"));
        l.loaded = l.open && l.read && l.free;
        return l;
    }();
    return library;
}

QString clipPath(const QString &language, int pair, bool withLetter)
{
    return QStringLiteral(":/voice/%1/%2%3.opus")
        .arg(language, withLetter ? QStringLiteral("p") : QStringLiteral("n"))
        .arg(pair, 2, 10, QLatin1Char('0'));
}

} // namespace

CardVoice::CardVoice(const QString &language, QObject *parent)
    : CardVoice(language, makePcmOutput(), parent)
{
}

CardVoice::CardVoice(const QString &language, std::unique_ptr<PcmOutput> output, QObject *parent)
    : QObject(parent), m_language(language), m_output(std::move(output))
{
}

// The output must not read on from samples that go with this object.
CardVoice::~CardVoice()
{
    m_output.reset();
}

void CardVoice::say(int pair, bool withLetter)
{
    if (!m_wanted)
        QTimer::singleShot(0, this, &CardVoice::sayNow);
    m_wanted = Request{pair, withLetter};
}

void CardVoice::sayNow()
{
    if (!m_wanted)
        return;
    const Request wanted = *std::exchange(m_wanted, std::nullopt);
    QByteArray clip = decodedClip(m_language, wanted.pair, wanted.withLetter);
    if (clip.isEmpty())
        return;
    // The output lets go of the old samples when it starts the new ones.
    m_output->play(Pcm16{DecodedRate, 1, clip.constData(), clip.size()});
    m_playing = std::move(clip);
}

QByteArray CardVoice::decodedClip(const QString &language, int pair, bool withLetter)
{
    const QResource resource(clipPath(language, pair, withLetter));
    if (!resource.isValid() || !opusFile().loaded)
        return {};
    const QByteArray bytes = resource.compressionAlgorithm() == QResource::NoCompression
                                 ? QByteArray::fromRawData(
                                       reinterpret_cast<const char *>(resource.data()),
                                       qsizetype(resource.size()))
                                 : resource.uncompressedData();
    int error = 0;
    OggOpusFile *file = opusFile().open(reinterpret_cast<const unsigned char *>(bytes.constData()),
                                        size_t(bytes.size()), &error);
    if (!file)
        return {};
    std::vector<opus_int16> samples;
    opus_int16 buffer[5760];
    for (;;) {
        const int n = opusFile().read(file, buffer, int(std::size(buffer)), nullptr);
        if (n <= 0)
            break;
        samples.insert(samples.end(), buffer, buffer + n);
    }
    opusFile().free(file);
    const std::size_t fade = std::min<std::size_t>(FadeSamples, samples.size() / 2);
    for (std::size_t i = 0; i < fade; ++i) {
        const double gain = double(i) / double(fade);
        samples[i] = opus_int16(samples[i] * gain);
        samples[samples.size() - 1 - i] = opus_int16(samples[samples.size() - 1 - i] * gain);
    }
    QByteArray out(qsizetype(samples.size() * 2), Qt::Uninitialized);
    for (std::size_t i = 0; i < samples.size(); ++i)
        qToLittleEndian<qint16>(samples[i], out.data() + 2 * i);
    return out;
}

} // namespace ui
