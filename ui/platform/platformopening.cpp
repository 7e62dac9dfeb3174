// The application object's opening of its platform.
#include "ui/platform/platformopening.h"

#include <QGuiApplication>
#include <QList>
#include <QScreen>
#include <QWidget>
#include <QtGlobal>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <mutex>

#ifdef Q_OS_UNIX
#include <csignal>
#endif

namespace ui {

namespace {

// Copies of the context's strings: they may live in a plugin that is gone by the time the
// message is handed on.
struct HeldMessage {
    QtMsgType type;
    QByteArray file;
    int line;
    QByteArray function;
    QByteArray category;
    QString text;
};

// One watch at a time: the message handler is a plain function.
std::mutex watchLock;
bool watching = false;
QString failure;
QtMessageHandler previous = nullptr;
QList<HeldMessage> held;
#ifdef Q_OS_UNIX
// A display that hangs up while Qt writes its greeting would end the program by SIGPIPE: while
// the platform opens, a write to a closed connection fails instead, and Qt gives up as above.
struct sigaction pipeBefore;
#endif

void printFailure()
{
    std::fflush(stdout);
    std::fputs(qPrintable(failure + QLatin1Char('\n')), stderr);
    std::fflush(stderr);
}

void holdMessage(QtMsgType type, const QMessageLogContext &context, const QString &text)
{
    std::lock_guard lock(watchLock);
    if (type == QtFatalMsg) {
        printFailure();
        // Nothing else runs: Qt is in the middle of its set-up, and would only abort.
        std::_Exit(1);
    }
    held.append({type, QByteArray(context.file), context.line, QByteArray(context.function),
                 QByteArray(context.category), text});
}

} // namespace

PlatformOpening::PlatformOpening(QString failureLine)
{
    std::lock_guard lock(watchLock);
    failure = std::move(failureLine);
    previous = qInstallMessageHandler(holdMessage);
#ifdef Q_OS_UNIX
    struct sigaction ignore = {};
    ignore.sa_handler = SIG_IGN;
    sigaction(SIGPIPE, &ignore, &pipeBefore);
#endif
    watching = true;
}

PlatformOpening::~PlatformOpening()
{
    opened();
}

bool PlatformOpening::opened()
{
    QList<HeldMessage> messages;
    {
        std::lock_guard lock(watchLock);
        if (!watching)
            return true;
        watching = false;
        qInstallMessageHandler(previous);
#ifdef Q_OS_UNIX
        sigaction(SIGPIPE, &pipeBefore, nullptr);
#endif
        messages = std::exchange(held, {});
        if (!QGuiApplication::primaryScreen()) {
            printFailure();
            return false;
        }
    }
    for (const HeldMessage &m : std::as_const(messages)) {
        auto text = [](const QByteArray &copy) {
            return copy.isNull() ? nullptr : copy.constData();
        };
        const QMessageLogContext context(text(m.file), m.line, text(m.function), text(m.category));
        qt_message_output(m.type, context, m.text);
    }
    return true;
}

QString unfitScaleLine(qreal ratio, QRect geometry, QSize window)
{
    // Measured from its corners: at a scale near 0 Qt's own sums have run over.
    const qint64 width = qint64(geometry.right()) - geometry.left() + 1;
    const qint64 height = qint64(geometry.bottom()) - geometry.top() + 1;
    const bool holds = std::isfinite(ratio) && ratio > 0 && width > 0 && height > 0 &&
                       width <= QWIDGETSIZE_MAX && height <= QWIDGETSIZE_MAX &&
                       window.width() <= 2 * width && window.height() <= 2 * height;
    if (holds)
        return {};
    QString line =
        QStringLiteral("pairlings: the screen cannot hold the window at a scale of %1").arg(ratio);
    if (const QByteArray factor = qgetenv("QT_SCALE_FACTOR"); !factor.isEmpty())
        line += QStringLiteral(" (QT_SCALE_FACTOR=%1)").arg(QString::fromLocal8Bit(factor));
    return line;
}

QString unfitScaleLine(QSize window)
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    return screen ? unfitScaleLine(screen->devicePixelRatio(), screen->geometry(), window)
                  : QString();
}

} // namespace ui
