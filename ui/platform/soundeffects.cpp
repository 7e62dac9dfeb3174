// The sound output: plays one WAVE image of the sound list at a time, straight from the
// embedded bytes, without ever making the game wait.
#include "ui/platform/soundeffects.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QAudioDevice>
#include <QAudioSink>
#include <QByteArray>
#include <QCoreApplication>
#include <QEvent>
#include <QIODevice>
#include <QMediaDevices>
#include <QMessageBox>
#include <QMetaObject>
#include <QWidget>
#include <QtEndian>

#include <algorithm>
#include <climits>
#include <cstring>
#include <utility>

#ifdef Q_OS_UNIX
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#endif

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

enum class Reachable { No, Yes, Unknown };

#ifdef Q_OS_UNIX
bool acceptsConnections(const QByteArray &path)
{
    sockaddr_un address{};
    if (path.isEmpty() || size_t(path.size()) >= sizeof(address.sun_path))
        return false;
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return false;
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, path.constData(), size_t(path.size()));
    const bool ok =
        ::connect(fd, reinterpret_cast<const sockaddr *>(&address), sizeof address) == 0;
    ::close(fd);
    return ok;
}
#endif

// Whether the sound server's socket takes connections again, found where the client library looks
// first: the servers named in PULSE_SERVER, else the user's runtime folder. A server reached
// another way (over the network, named in a configuration file) is Unknown.
Reachable soundServerReachable()
{
#ifdef Q_OS_UNIX
    QList<QByteArray> paths;
    const QByteArray servers = qgetenv("PULSE_SERVER");
    if (!servers.isEmpty()) {
        for (QByteArray server : servers.simplified().split(' ')) {
            if (server.startsWith('{')) // a server meant for one machine only
                server = server.mid(server.indexOf('}') + 1);
            if (server.startsWith("unix:"))
                paths.append(server.mid(5));
            else if (server.startsWith('/'))
                paths.append(server);
            else
                return Reachable::Unknown;
        }
    } else {
        QByteArray runtime = qgetenv("PULSE_RUNTIME_PATH");
        if (runtime.isEmpty() && qEnvironmentVariableIsSet("XDG_RUNTIME_DIR"))
            runtime = qgetenv("XDG_RUNTIME_DIR") + "/pulse";
        if (runtime.isEmpty())
            return Reachable::Unknown;
        paths = {runtime + "/native", "/run/pulse/native"};
    }
    for (const QByteArray &path : std::as_const(paths))
        if (acceptsConnections(path))
            return Reachable::Yes;
    return Reachable::No;
#else
    return Reachable::Unknown;
#endif
}

} // namespace

// Qt 6.4's PulseAudio backend connects to the server once per process and, when that connection
// breaks, tries again once, three seconds later; a server that comes back after that is never
// heard again, and the device list goes on naming the dead device. Its connection objects are
// not public, but a broken connection tells its object so through a queued call, which this
// watcher sees go by: it lets the object tear the connection down at once, cancels the single
// retry, and connects the object again itself as soon as the server's socket answers, however
// long that takes. Until then the output counts as absent.
class ServerLink : public QObject {
public:
    ServerLink()
    {
#if QT_VERSION < QT_VERSION_CHECK(6, 5, 0)
        if (QCoreApplication *app = QCoreApplication::instance())
            app->installEventFilter(this);
#endif
        m_retry.setInterval(250);
        connect(&m_retry, &QTimer::timeout, this, &ServerLink::reconnect);
    }

    // False from the moment the connection broke until it is made again.
    bool isConnected() const
    {
        return m_lost.isEmpty();
    }

    // The output said its connection is not ready although no break went by (it broke while a
    // connection was being made): every connection object known may need making again.
    void connectionRefused()
    {
        for (const QPointer<QObject> &link : std::as_const(m_known))
            if (link && !m_lost.contains(link))
                m_lost.append(link);
        if (!m_lost.isEmpty())
            m_retry.start();
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::MetaCall || !isConnectionObject(watched))
            return false;
        // The queued call is the connection's "I failed": run it now, without its retry.
        if (!m_known.contains(watched))
            m_known.append(watched);
        withoutRetry(
            [&] { QMetaObject::invokeMethod(watched, "onContextFailed", Qt::DirectConnection); });
        if (!m_lost.contains(watched))
            m_lost.append(watched);
        m_retry.start();
        return true;
    }

private:
    static bool isConnectionObject(const QObject *object)
    {
        const QMetaObject *meta = object->metaObject();
        return std::strcmp(meta->className(), "QPulseAudioEngine") == 0 &&
               meta->indexOfSlot("prepare()") >= 0 && meta->indexOfSlot("onContextFailed()") >= 0;
    }

    // Runs what may schedule the backend's own retry, and cancels that retry: its timers are
    // children of the event dispatcher. Returns whether one was scheduled, which is how a failed
    // attempt to connect shows.
    static bool withoutRetry(const std::function<void()> &call)
    {
        QObject *dispatcher = QAbstractEventDispatcher::instance();
        const QObjectList before = dispatcher ? dispatcher->children() : QObjectList();
        call();
        if (!dispatcher)
            return false;
        bool scheduled = false;
        for (QObject *child : dispatcher->children()) {
            if (!before.contains(child) &&
                std::strcmp(child->metaObject()->className(), "QSingleShotTimer") == 0) {
                delete child;
                scheduled = true;
            }
        }
        return scheduled;
    }

    void reconnect()
    {
        // A server reached some other way gets a try every two seconds instead.
        const Reachable reachable = soundServerReachable();
        if (reachable == Reachable::No ||
            (reachable == Reachable::Unknown && ++m_blindTicks % 8 != 0))
            return;
        for (qsizetype i = m_lost.size() - 1; i >= 0; --i) {
            QObject *link = m_lost.at(i);
            if (!link || !withoutRetry([&] {
                    QMetaObject::invokeMethod(link, "prepare", Qt::DirectConnection);
                }))
                m_lost.removeAt(i);
        }
        if (m_lost.isEmpty())
            m_retry.stop();
    }

    QList<QPointer<QObject>> m_known;
    QList<QPointer<QObject>> m_lost;
    QTimer m_retry;
    int m_blindTicks = 0;
};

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
    : QObject(parent), m_sounds(std::move(sounds)), m_server(std::make_unique<ServerLink>())
{
    // Well within the shortest buffer a server grants, so the stream never runs dry.
    m_feedTimer.setInterval(10);
    m_feedTimer.setTimerType(Qt::PreciseTimer);
    connect(&m_feedTimer, &QTimer::timeout, this, &SoundEffects::feed);
    m_report = [this](const QString &message) { showRefusal(message); };
}

// The data outlives this object, but the output must not read on from a list nobody plays any
// more: the sound ends with the object that started it.
SoundEffects::~SoundEffects()
{
    stop();
    delete m_box;
}

void SoundEffects::setReporter(Reporter report)
{
    m_report = std::move(report);
}

bool SoundEffects::isOutputOpen() const
{
    return m_sink != nullptr;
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
    // The device list still names a server that has gone away: while it is gone, it has none.
    if (!m_server->isConnected())
        return;
    const std::optional<WavePcm> pcm = parseWave(wave.data, wave.size);
    if (!pcm)
        return;

    stop();
    QAudioDevice device = QMediaDevices::defaultAudioOutput();
    if (device.isNull())
        device = outputs.first();
    // A fresh sink for every sound: a reused one was seen to cut or drop later sounds.
    m_sink = std::make_unique<QAudioSink>(device, pcm->format);
    // Room for 300 ms, written at once and kept full: a busy moment of the user-interface thread
    // cannot let the stream run dry. The sound starts just as soon.
    m_sink->setBufferSize(pcm->format.bytesForDuration(300000));
    m_output = m_sink->start();
    m_started.start();
    const QAudio::Error error = m_sink->error();
    if (error != QAudio::NoError || !m_output) {
        stop();
        // The backend's way of saying it has no connection to a server.
        if (error == QAudio::FatalError) {
            m_server->connectionRefused();
            return;
        }
        if (!std::exchange(m_refusalReported, true) && m_report)
            m_report(QCoreApplication::translate("ui::SoundEffects",
                                                 "Cannot play the sound (error %1: %2)")
                         .arg(int(error))
                         .arg(errorText(error)));
        return;
    }
    m_frameBytes = pcm->format.bytesPerFrame();
    m_pcm = pcm->data;
    m_pcmLeft = pcm->size;
    m_soundUs = pcm->format.durationForBytes(qint32(std::min<qsizetype>(pcm->size, INT_MAX)));
    m_silence.fill(pcm->format.sampleFormat() == QAudioFormat::UInt8 ? char(0x80) : '\0',
                   qsizetype(m_frameBytes) * SilenceFrames);
    // Written at once: a stream that starts before its first data is filled by the server, and
    // one server fills an 8-bit stream with zero bytes, full negative scale for unsigned samples.
    feed();
    m_feedTimer.start();
}

// Tops the stream up with the sound's samples, straight from the catalogue's bytes, then with
// silence of the sound's own format for as long as the stream stays open: a stream that runs dry
// is filled by the server too, and with the same zero bytes, a loud buzz until it closes. The
// output plays on after the last sample is written, so the stream closes only once the server
// says it has played past the end; then nothing more can be heard of it.
void SoundEffects::feed()
{
    if (!m_sink)
        return;
    constexpr qint64 MarginUs = 40000;
    // A server that stopped playing cannot keep the stream open for ever.
    constexpr qint64 LongestWaitUs = 3000000;
    if (m_sink->processedUSecs() >= m_soundUs + MarginUs ||
        m_started.nsecsElapsed() / 1000 > m_soundUs + LongestWaitUs) {
        stop();
        return;
    }
    // Whole frames only: a server takes nothing else.
    qint64 room = m_sink->bytesFree();
    room -= room % m_frameBytes;
    while (room > 0) {
        const bool samples = m_pcmLeft > 0;
        const qint64 n = std::min<qint64>(room, samples ? m_pcmLeft : m_silence.size());
        const qint64 written = m_output->write(samples ? m_pcm : m_silence.constData(), n);
        if (written <= 0)
            break;
        if (samples) {
            m_pcm += written;
            m_pcmLeft -= written;
        }
        room -= written;
    }
}

void SoundEffects::stop()
{
    m_feedTimer.stop();
    m_output = nullptr;
    if (m_sink) {
        m_sink->stop();
        m_sink.reset();
    }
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
    delete m_box;
    m_box = new QMessageBox(QMessageBox::Critical, QStringLiteral("Pairlings"), message,
                            QMessageBox::Ok, over);
    m_box->setAttribute(Qt::WA_DeleteOnClose);
    m_box->setWindowModality(Qt::ApplicationModal);
    m_box->show();
}

} // namespace ui
