// The sound output on PulseAudio's own client library, which PulseAudio and PipeWire's
// pipewire-pulse both serve. The library runs its own thread; everything of it below is touched
// only with that thread's lock held, and what the user-interface thread must hear of (a refused
// sound, a lost server) is posted to it.
#include "ui/platform/pcmoutput.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QMetaObject>
#include <QObject>
#include <QTimer>

#include <pulse/pulseaudio.h>

#include <dlfcn.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <climits>
#include <optional>
#include <thread>

namespace ui {

namespace {

// PulseAudio's client library, loaded when the output first opens rather than with the program:
// it and the libraries it brings cost a start-up that has not drawn its first frame yet a few
// milliseconds, and a machine without it simply has no output.
#define PAIRLINGS_PULSE_FUNCTIONS(X)                                                               \
    X(pa_channel_map_init_extend)                                                                  \
    X(pa_context_connect)                                                                          \
    X(pa_context_disconnect)                                                                       \
    X(pa_context_errno)                                                                            \
    X(pa_context_get_sink_info_list)                                                               \
    X(pa_context_get_state)                                                                        \
    X(pa_context_new)                                                                              \
    X(pa_context_set_state_callback)                                                               \
    X(pa_context_set_subscribe_callback)                                                           \
    X(pa_context_subscribe)                                                                        \
    X(pa_context_unref)                                                                            \
    X(pa_operation_cancel)                                                                         \
    X(pa_operation_unref)                                                                          \
    X(pa_sample_spec_valid)                                                                        \
    X(pa_stream_connect_playback)                                                                  \
    X(pa_stream_disconnect)                                                                        \
    X(pa_stream_drain)                                                                             \
    X(pa_stream_get_state)                                                                         \
    X(pa_stream_new)                                                                               \
    X(pa_stream_set_state_callback)                                                                \
    X(pa_stream_set_write_callback)                                                                \
    X(pa_stream_unref)                                                                             \
    X(pa_stream_write)                                                                             \
    X(pa_strerror)                                                                                 \
    X(pa_threaded_mainloop_free)                                                                   \
    X(pa_threaded_mainloop_get_api)                                                                \
    X(pa_threaded_mainloop_lock)                                                                   \
    X(pa_threaded_mainloop_new)                                                                    \
    X(pa_threaded_mainloop_start)                                                                  \
    X(pa_threaded_mainloop_stop)                                                                   \
    X(pa_threaded_mainloop_unlock)                                                                 \
    X(pa_usec_to_bytes)

// One pointer for each function in the list above. The pointer types are taken from the library's
// header with decltype, which does not evaluate its operand, so the program needs no link to the
// library itself.
struct PulseLibrary {
#define PAIRLINGS_PULSE_MEMBER(name) decltype(&::name) name = nullptr;
    PAIRLINGS_PULSE_FUNCTIONS(PAIRLINGS_PULSE_MEMBER)
#undef PAIRLINGS_PULSE_MEMBER
    bool loaded = false;
};

// The library is loaded on the first call, and the initialisation of a local static is
// thread-safe, so both threads may call this. Later calls read a table that no longer changes.
const PulseLibrary &lib()
{
    static const PulseLibrary library = [] {
        PulseLibrary l;
        void *handle = dlopen("libpulse.so.0", RTLD_NOW | RTLD_LOCAL);
        if (!handle)
            return l;
        // Starts true and is and-ed with each lookup: a single missing function leaves it false,
        // and open() then treats the machine as having no library at all.
        l.loaded = true;
#define PAIRLINGS_PULSE_RESOLVE(name)                                                              \
    l.name = reinterpret_cast<decltype(l.name)>(dlsym(handle, #name));                             \
    l.loaded = l.loaded && l.name;
        PAIRLINGS_PULSE_FUNCTIONS(PAIRLINGS_PULSE_RESOLVE)
#undef PAIRLINGS_PULSE_RESOLVE
        return l;
    }();
    return library;
}

// Holds the library's lock for a scope, for the user-interface thread. The static callbacks below
// must not use it: the library calls them on its own thread with the lock already held, and does
// not allow that thread to take the lock again.
class Locked {
public:
    explicit Locked(pa_threaded_mainloop *loop) : m_loop(loop)
    {
        lib().pa_threaded_mainloop_lock(loop);
    }
    ~Locked() { lib().pa_threaded_mainloop_unlock(m_loop); }
    Locked(const Locked &) = delete;
    Locked &operator=(const Locked &) = delete;

private:
    pa_threaded_mainloop *m_loop;
};

// A server that goes away is looked for again and again, soon at first and then once a second:
// back within about a second of its return, at the cost of one failed connect a second while
// there is none.
constexpr int FirstRetryMs = 250;
constexpr int LastRetryMs = 1000;
// Low enough that a click is heard with the card; the server asks for more in good time.
constexpr pa_usec_t TargetLatencyUs = 30000;
// A sound asked for while the connection is being made plays if the connection is ready this
// soon; later it would no longer belong to its moment.
constexpr qint64 PendingMs = 200;
// A server that stopped playing cannot keep a stream open for ever.
constexpr qint64 LongestWaitMs = 3000;
// How long a caller of deviceCount() waits for a connection being made.
constexpr std::chrono::milliseconds AnswerWait{2000};

// A sound goes from play() to startStream(), is fed by write() as the server asks, and is closed
// by onDrained(). While the connection is being made it waits in m_pending, and onSinkInfo()
// starts or drops it. A lost connection comes back through lostLater(), retryLater() and
// reconnect(). The timers, m_opened and m_retryMs belong to the user-interface thread; the link,
// stream and sink fields are shared and need the lock.
class PulseOutput final : public QObject, public PcmOutput {
public:
    PulseOutput();
    ~PulseOutput() override;

    void open() override;
    int deviceCount() override;
    void play(const Pcm16 &pcm) override;
    void stop() override;
    bool isOpen() const override { return m_open.load(); }

private:
    // Connecting lasts until the first list of sinks is complete, not just until the server
    // accepts the connection, so that Ready implies m_sinks has been filled in. Down is also the
    // state before open().
    enum class Link { Connecting, Ready, Down };

    // With the lock held.
    void connectContext(pa_context_flags_t flags);
    void dropContext();
    void listSinks();
    void startStream(const Pcm16 &pcm);
    void closeStream();
    void write(size_t bytes);
    void refuseLater(int error);
    void lostLater();

    static void onContextState(pa_context *context, void *self);
    static void onSinkEvent(pa_context *context, pa_subscription_event_type_t type, uint32_t,
                            void *self);
    static void onSinkInfo(pa_context *context, const pa_sink_info *info, int eol, void *self);
    static void onStreamState(pa_stream *stream, void *self);
    static void onStreamWrite(pa_stream *stream, size_t bytes, void *self);
    static void onDrained(pa_stream *stream, int success, void *self);

    // On the user-interface thread.
    void retryLater();
    void reconnect();

    bool m_opened = false;
    pa_threaded_mainloop *m_loop = nullptr;
    pa_context *m_context = nullptr;
    Link m_link = Link::Down;
    int m_sinks = 0;
    // The running count of a list still arriving; m_sinks takes it over at the end, so
    // deviceCount() cannot see half a list.
    int m_counted = 0;
    bool m_listing = false;
    bool m_listAgain = false;
    pa_stream *m_stream = nullptr;
    pa_operation *m_drain = nullptr;
    // The part of the sound not yet given to the server, in the caller's memory. It moves forward
    // with m_pcmLeft in write().
    const char *m_pcm = nullptr;
    qsizetype m_pcmLeft = 0;
    // Copies the description of the sound, not its samples: the pointer inside still refers to the
    // caller's memory.
    std::optional<Pcm16> m_pending;
    QElapsedTimer m_pendingSince;
    // Atomic so that isOpen() can be asked without waiting for the library's lock.
    std::atomic<bool> m_open{false};

    QTimer m_retry;
    int m_retryMs = FirstRetryMs;
    // Ends a sound whose drain is never reported, by calling stop() some time after it should have
    // finished.
    QTimer m_guard;
};

PulseOutput::PulseOutput()
{
    m_retry.setSingleShot(true);
    connect(&m_retry, &QTimer::timeout, this, &PulseOutput::reconnect);
    m_guard.setSingleShot(true);
    connect(&m_guard, &QTimer::timeout, this, &PulseOutput::stop);
}

void PulseOutput::open()
{
    // The flag is set even when the library is missing, so the attempt is made once. From then on
    // a null m_loop is what tells the other methods that there is no output.
    if (std::exchange(m_opened, true) || !lib().loaded)
        return;
    m_loop = lib().pa_threaded_mainloop_new();
    if (m_loop && lib().pa_threaded_mainloop_start(m_loop) < 0) {
        lib().pa_threaded_mainloop_free(m_loop);
        m_loop = nullptr;
    }
    if (!m_loop)
        return; // no output, and never one
    Locked locked(m_loop);
    // The first connection may start a server where the user's configuration says so, as any
    // client's does; later ones only look for it.
    connectContext(PA_CONTEXT_NOFLAGS);
}

PulseOutput::~PulseOutput()
{
    m_retry.stop();
    m_guard.stop();
    if (!m_loop)
        return;
    {
        // The lock must be released before the loop is stopped: stopping waits for the library's
        // thread to finish, and that thread may need the lock to get there. Once it has stopped,
        // no callback can post to this object, and calls already queued are discarded with the
        // QObject.
        Locked locked(m_loop);
        closeStream();
        dropContext();
    }
    lib().pa_threaded_mainloop_stop(m_loop);
    lib().pa_threaded_mainloop_free(m_loop);
}

int PulseOutput::deviceCount()
{
    open();
    if (!m_loop)
        return 0;
    const auto deadline = std::chrono::steady_clock::now() + AnswerWait;
    // Looks every two milliseconds and sleeps with the lock released, since the library's thread
    // needs it to finish connecting. If the deadline passes while still connecting, the answer is
    // 0.
    for (;;) {
        {
            Locked locked(m_loop);
            if (m_link != Link::Connecting || std::chrono::steady_clock::now() > deadline)
                return m_link == Link::Ready ? m_sinks : 0;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
}

void PulseOutput::play(const Pcm16 &pcm)
{
    open();
    if (!m_loop)
        return;
    Locked locked(m_loop);
    m_pending.reset();
    // Nothing is left to close here: each path that sets the link to Down closes the stream as
    // well.
    if (m_link == Link::Down)
        return;
    closeStream();
    if (m_link == Link::Connecting) {
        m_pending = pcm;
        m_pendingSince.start();
        // Set after closeStream(), which clears it. A waiting sound counts as open until
        // onSinkInfo() starts it or finds it too late.
        m_open = true;
    } else if (m_sinks > 0) {
        startStream(pcm);
    } else {
        return;
    }
    // One second of mono sound at 22050 Hz is 44100 bytes, or 22050 frames: 1000 ms, so the guard
    // fires after 4000 ms. The cap keeps a very long sound within the int the timer takes.
    m_guard.start(int(std::min<qint64>(pcm.durationUs() / 1000 + LongestWaitMs, INT_MAX)));
}

void PulseOutput::stop()
{
    m_guard.stop();
    if (!m_loop)
        return;
    Locked locked(m_loop);
    // Without this, a sound stopped while the connection is being made would still start once it
    // is ready.
    m_pending.reset();
    closeStream();
}

void PulseOutput::connectContext(pa_context_flags_t flags)
{
    // The stream belongs to the context, so it goes first. The link stays Down until a new context
    // exists, because reconnect() acts on no other state.
    closeStream();
    dropContext();
    m_link = Link::Down;
    m_context = lib().pa_context_new(lib().pa_threaded_mainloop_get_api(m_loop), "Pairlings");
    if (!m_context) {
        lostLater();
        return;
    }
    lib().pa_context_set_state_callback(m_context, &PulseOutput::onContextState, this);
    lib().pa_context_set_subscribe_callback(m_context, &PulseOutput::onSinkEvent, this);
    // Set before the connect call, so that a state change reported from within the call is not
    // overwritten afterwards.
    m_link = Link::Connecting;
    if (lib().pa_context_connect(m_context, nullptr, flags, nullptr) < 0) {
        m_link = Link::Down;
        lostLater();
    }
}

void PulseOutput::dropContext()
{
    m_pending.reset();
    m_open = false;
    m_sinks = 0;
    m_listing = m_listAgain = false;
    if (!m_context)
        return;
    // The callbacks come off before the disconnect, which itself changes the state to terminated:
    // onContextState() would take that for a lost server and ask for another connection.
    lib().pa_context_set_state_callback(m_context, nullptr, nullptr);
    lib().pa_context_set_subscribe_callback(m_context, nullptr, nullptr);
    lib().pa_context_disconnect(m_context);
    lib().pa_context_unref(m_context);
    m_context = nullptr;
}

void PulseOutput::onContextState(pa_context *context, void *self)
{
    auto *out = static_cast<PulseOutput *>(self);
    if (context != out->m_context)
        return;
    switch (lib().pa_context_get_state(context)) {
    case PA_CONTEXT_READY:
        // Ready to play once the outputs are known, and kept known.
        if (pa_operation *o =
                lib().pa_context_subscribe(context, PA_SUBSCRIPTION_MASK_SINK, nullptr, nullptr))
            lib().pa_operation_unref(o);
        // The link stays Connecting here; the end of this list makes it Ready.
        out->listSinks();
        break;
    case PA_CONTEXT_FAILED:
    case PA_CONTEXT_TERMINATED:
        // Its streams fail with it, and that is no refusal: the sound is skipped.
        out->closeStream();
        out->m_pending.reset();
        out->m_link = Link::Down;
        out->m_sinks = 0;
        // The failed context is kept for now, since this is its own callback; the next
        // connectContext() drops it.
        out->lostLater();
        break;
    default:
        break;
    }
}

void PulseOutput::listSinks()
{
    // One list runs at a time. Three sinks added while a list is arriving lead to one further list
    // after it, not three.
    if (m_listing) {
        m_listAgain = true;
        return;
    }
    pa_operation *o =
        lib().pa_context_get_sink_info_list(m_context, &PulseOutput::onSinkInfo, this);
    if (!o)
        return;
    lib().pa_operation_unref(o);
    // Setting this after the request is in time: the lock is held, so no answer can be handled
    // before this function returns. Dropping the reference to the operation does not cancel it.
    m_listing = true;
    m_counted = 0;
}

void PulseOutput::onSinkEvent(pa_context *, pa_subscription_event_type_t type, uint32_t, void *self)
{
    auto *out = static_cast<PulseOutput *>(self);
    // The event packs what it concerns and what happened into one value, hence the two masks. A
    // change to an existing sink, such as its volume, leaves the count alone and needs no new
    // list.
    const auto kind = type & PA_SUBSCRIPTION_EVENT_TYPE_MASK;
    if ((type & PA_SUBSCRIPTION_EVENT_FACILITY_MASK) == PA_SUBSCRIPTION_EVENT_SINK &&
        kind != PA_SUBSCRIPTION_EVENT_CHANGE)
        out->listSinks();
}

void PulseOutput::onSinkInfo(pa_context *, const pa_sink_info *info, int eol, void *self)
{
    auto *out = static_cast<PulseOutput *>(self);
    // The library calls this once for each sink with eol at 0, then once more with eol positive at
    // the end or negative on an error. Two sinks count 1, then 2, and the last call stores 2; an
    // error stores 0.
    if (!eol) {
        if (info)
            ++out->m_counted;
        return;
    }
    out->m_listing = false;
    out->m_sinks = eol > 0 ? out->m_counted : 0;
    if (std::exchange(out->m_listAgain, false))
        out->listSinks();
    // Lists asked for later, after a sink came or went, end here; what follows belongs to the
    // first list of a connection.
    if (out->m_link != Link::Connecting)
        return;
    out->m_link = Link::Ready;
    // Posted because m_retryMs belongs to the user-interface thread. The next loss then starts
    // again from the short delay.
    QMetaObject::invokeMethod(
        out, [out] { out->m_retryMs = FirstRetryMs; }, Qt::QueuedConnection);
    const std::optional<Pcm16> pending = std::exchange(out->m_pending, std::nullopt);
    // A sound asked for 150 ms ago still plays; one from 250 ms ago is dropped, and isOpen() turns
    // false.
    if (pending && out->m_sinks > 0 && out->m_pendingSince.elapsed() <= PendingMs)
        out->startStream(*pending);
    else if (pending)
        out->m_open = false;
}

void PulseOutput::startStream(const Pcm16 &pcm)
{
    closeStream();
    // The clamps keep bad values from wrapping into good ones: 258 channels narrowed to eight bits
    // would be 2, but become 255 and are refused below. A negative rate becomes 0, which the
    // library calls invalid.
    const pa_sample_spec sampleFormat{PA_SAMPLE_S16LE, uint32_t(std::max(pcm.rate, 0)),
                                      uint8_t(std::clamp(pcm.channels, 0, 255))};
    if (pcm.channels > int(PA_CHANNELS_MAX) || !lib().pa_sample_spec_valid(&sampleFormat)) {
        refuseLater(PA_ERR_NOTSUPPORTED);
        return;
    }
    pa_channel_map map;
    // Extend fills in auxiliary channels where the default layout has none for this channel count,
    // so an unusual count still gets a usable map.
    lib().pa_channel_map_init_extend(&map, sampleFormat.channels, PA_CHANNEL_MAP_DEFAULT);
    m_stream = lib().pa_stream_new(m_context, "Sound effect", &sampleFormat, &map);
    if (!m_stream) {
        refuseLater(lib().pa_context_errno(m_context));
        return;
    }
    lib().pa_stream_set_state_callback(m_stream, &PulseOutput::onStreamState, this);
    lib().pa_stream_set_write_callback(m_stream, &PulseOutput::onStreamWrite, this);
    pa_buffer_attr attr;
    // The value -1 leaves a field to the server. Only the target length is chosen: at 44100 Hz in
    // stereo, 30 ms are 1323 frames of 4 bytes, so 5292 bytes.
    attr.maxlength = uint32_t(-1);
    attr.tlength = uint32_t(lib().pa_usec_to_bytes(TargetLatencyUs, &sampleFormat));
    attr.prebuf = uint32_t(-1);
    attr.minreq = uint32_t(-1);
    attr.fragsize = uint32_t(-1);
    m_pcm = pcm.data;
    m_pcmLeft = pcm.size;
    m_open = true;
    if (lib().pa_stream_connect_playback(m_stream, nullptr, &attr, PA_STREAM_ADJUST_LATENCY,
                                         nullptr, nullptr) < 0) {
        // The error is read before closeStream(), whose own calls into the library could replace
        // it.
        const int error = lib().pa_context_errno(m_context);
        closeStream();
        refuseLater(error);
    }
}

// Can be called with nothing open, and from the stream's own callbacks. Cancelling the drain and
// taking the callbacks off first means that the old stream reports nothing more to this object.
void PulseOutput::closeStream()
{
    if (m_drain) {
        lib().pa_operation_cancel(m_drain);
        lib().pa_operation_unref(m_drain);
        m_drain = nullptr;
    }
    if (m_stream) {
        lib().pa_stream_set_state_callback(m_stream, nullptr, nullptr);
        lib().pa_stream_set_write_callback(m_stream, nullptr, nullptr);
        lib().pa_stream_disconnect(m_stream);
        lib().pa_stream_unref(m_stream);
        m_stream = nullptr;
    }
    m_pcm = nullptr;
    m_pcmLeft = 0;
    m_open = false;
}

void PulseOutput::onStreamState(pa_stream *stream, void *self)
{
    auto *out = static_cast<PulseOutput *>(self);
    if (stream != out->m_stream || lib().pa_stream_get_state(stream) != PA_STREAM_FAILED)
        return;
    // Tells a refused stream from one that fell with its connection; the second is skipped without
    // a message, and onContextState() sees to the reconnecting.
    const bool serverThere = lib().pa_context_get_state(out->m_context) == PA_CONTEXT_READY;
    const int error = lib().pa_context_errno(out->m_context);
    out->closeStream();
    if (serverThere)
        out->refuseLater(error);
}

// Hands the server what it asks for, straight from the samples; once they are all with it, the
// stream is drained and closed when the server says the last of them has been played.
void PulseOutput::onStreamWrite(pa_stream *stream, size_t bytes, void *self)
{
    auto *out = static_cast<PulseOutput *>(self);
    if (stream == out->m_stream)
        out->write(bytes);
}

void PulseOutput::write(size_t bytes)
{
    // If the server asks for 5292 bytes and 2000 are left, 2000 are written and the drain begins.
    // With no free function given, the library copies the bytes, so the pointer can move on at
    // once. A failed write moves nothing.
    const size_t n = std::min(bytes, size_t(m_pcmLeft));
    if (n > 0 && lib().pa_stream_write(m_stream, m_pcm, n, nullptr, 0, PA_SEEK_RELATIVE) == 0) {
        m_pcm += n;
        m_pcmLeft -= qsizetype(n);
    }
    // The m_drain test keeps a further request from the server from starting a second drain.
    if (m_pcmLeft == 0 && !m_drain)
        m_drain = lib().pa_stream_drain(m_stream, &PulseOutput::onDrained, this);
}

void PulseOutput::onDrained(pa_stream *stream, int, void *self)
{
    auto *out = static_cast<PulseOutput *>(self);
    if (stream != out->m_stream)
        return;
    // This operation ends with its callback; only its reference is left to drop.
    lib().pa_operation_unref(std::exchange(out->m_drain, nullptr));
    // m_drain is already null here, so closeStream() does not cancel the operation whose callback
    // is running.
    out->closeStream();
}

void PulseOutput::refuseLater(int error)
{
    const QString message =
        QCoreApplication::translate("ui::SoundEffects", "Cannot play the sound (error %1: %2)")
            .arg(error)
            .arg(QString::fromUtf8(lib().pa_strerror(error)));
    // Queued even when called from play(), so the handler runs after the lock is released and may
    // itself call play() or stop().
    QMetaObject::invokeMethod(
        this, [this, message] { refuse(message); }, Qt::QueuedConnection);
}

void PulseOutput::lostLater()
{
    // Called on either thread, with the lock held; a QTimer may be started only on the thread it
    // lives in.
    QMetaObject::invokeMethod(this, &PulseOutput::retryLater, Qt::QueuedConnection);
}

void PulseOutput::retryLater()
{
    // One loss may be posted more than once; the later posts neither restart the timer nor
    // lengthen the delay. Repeated failures wait 250, 500, 1000 and then 1000 ms each time.
    if (m_retry.isActive())
        return;
    m_retry.start(m_retryMs);
    m_retryMs = std::min(m_retryMs * 2, LastRetryMs);
}

void PulseOutput::reconnect()
{
    Locked locked(m_loop);
    // The link is checked again under the lock, so that a connection being made or already working
    // is not torn down.
    if (m_link == Link::Down)
        connectContext(PA_CONTEXT_NOAUTOSPAWN);
}

} // namespace

std::unique_ptr<PcmOutput> makePcmOutput()
{
    // Nothing is loaded or connected yet; that waits for open(), or for the first sound or count.
    return std::make_unique<PulseOutput>();
}

} // namespace ui
