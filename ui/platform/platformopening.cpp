// The application object's opening of its platform.
#include "ui/platform/platformopening.h"

#include <QGuiApplication>
#include <QList>
#include <QtGlobal>

#include <cstdio>
#include <cstdlib>
#include <mutex>

#ifdef Q_OS_UNIX
#include <csignal>
#endif

namespace ui {

namespace {

struct HeldMessage {
    QtMsgType type;
    const char *file;
    int line;
    const char *function;
    const char *category;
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
    // The context's strings are the program's own literals, which stay valid.
    held.append({type, context.file, context.line, context.function, context.category, text});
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
        const QMessageLogContext context(m.file, m.line, m.function, m.category);
        qt_message_output(m.type, context, m.text);
    }
    return true;
}

} // namespace ui
