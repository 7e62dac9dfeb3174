// Scripted input: commands on standard input turned into the window system's own events.
#include "tests/e2e/scripted/scriptedinput.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QPointer>
#include <QSocketNotifier>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <cstdio>
#include <functional>

#ifdef Q_OS_UNIX
#include <unistd.h>
#endif

// What Qt's own test library feeds its events through: they enter the program exactly as the
// platform's do, and are exported by Qt GUI for that purpose.
QT_BEGIN_NAMESPACE
Q_GUI_EXPORT void qt_handleMouseEvent(QWindow *window, const QPointF &local, const QPointF &global,
                                      Qt::MouseButtons state, Qt::MouseButton button,
                                      QEvent::Type type, Qt::KeyboardModifiers mods, int timestamp);
// Declared by hand like the mouse function above, so the parameter types must match those Qt GUI
// exports or the program will not link.
Q_GUI_EXPORT void qt_handleKeyEvent(QWindow *w, QEvent::Type t, int k, Qt::KeyboardModifiers mods,
                                    const QString &text, bool autorep, ushort count);
QT_END_NAMESPACE

namespace testing {

namespace {

// Splits the path at its first slash: "Form1/ok" looks for a descendant "ok" of the top-level
// widget "Form1", and a bare "Form1" gives the window itself. A window of the right name without
// the control does not end the search, and null means nothing matched. Hidden widgets are found
// too, so callers check visibility.
QWidget *findWidget(const QString &path)
{
    const QString windowName = path.section(QLatin1Char('/'), 0, 0);
    const QString controlName = path.section(QLatin1Char('/'), 1);
    for (QWidget *top : QApplication::topLevelWidgets()) {
        if (top->objectName() != windowName)
            continue;
        if (controlName.isEmpty())
            return top;
        if (auto *control = top->findChild<QWidget *>(controlName))
            return control;
    }
    return nullptr;
}

class Script : public QObject {
public:
    Script() : m_notifier(0, QSocketNotifier::Read)
    {
        m_clock.start();
        connect(&m_notifier, &QSocketNotifier::activated, this, &Script::readInput);
    }

private:
    void readInput()
    {
#ifdef Q_OS_UNIX
        char chunk[512];
        // One read for each activation: a second could block the event loop on an empty pipe, and
        // the notifier fires again while input is left.
        const ssize_t n = ::read(0, chunk, sizeof chunk);
        if (n <= 0) {
            // The test has gone: stop listening rather than spin on a closed pipe.
            m_notifier.setEnabled(false);
            return;
        }
        m_pending.append(chunk, qsizetype(n));
#endif
        qsizetype end;
        // A read may end inside a command or bring several. "key Tab\nvis" runs the first and
        // keeps "vis" until its newline arrives.
        while ((end = m_pending.indexOf('\n')) >= 0) {
            const QString line = QString::fromUtf8(m_pending.left(end)).trimmed();
            m_pending.remove(0, end + 1);
            answer(run(line.split(QLatin1Char(' '), Qt::SkipEmptyParts)));
        }
    }

    // The answer goes out first and the input follows from the event loop: a click that opens a
    // modal dialog does not return until the dialog closes.
    QString later(std::function<void()> input)
    {
        // By the time the input runs, readInput has returned, so a modal dialog's own event loop
        // can go on taking commands. The "ok" therefore means queued, not delivered.
        QTimer::singleShot(0, this, std::move(input));
        return QStringLiteral("ok");
    }

    static void answer(const QString &reply)
    {
        std::fputs(qPrintable(reply + QLatin1Char('\n')), stdout);
        // Standard output to a pipe is buffered in full, so without the flush the test would wait
        // for a reply still held here.
        std::fflush(stdout);
    }

    // Later than every earlier event, and never close enough to the last press to make a
    // double-click out of two commands.
    int timestamp(bool press)
    {
        // With the clock at 500 and m_time at 0, a click's move gets 500, its press 501 + 1000 =
        // 1501 and its release 1502. A second click straight after presses at 2504, over a second
        // later, however fast the commands come.
        m_time = std::max(m_time + 1, int(m_clock.elapsed()));
        if (press)
            m_time += 1000;
        return m_time;
    }

    // Returns the reply to one command. A known verb with the wrong number of words falls through
    // to the last error.
    QString run(const QStringList &words)
    {
        if (words.isEmpty())
            return QStringLiteral("error: empty command");
        const QString &verb = words.at(0);
        if (verb == u"visible" && words.size() == 2) {
            QWidget *w = findWidget(words.at(1));
            return w && w->isVisible() ? QStringLiteral("yes") : QStringLiteral("no");
        }
        if (verb == u"key" && words.size() == 2)
            return key(words.at(1));
        if ((verb == u"move" || verb == u"click") && (words.size() == 2 || words.size() == 4)) {
            QWidget *w = findWidget(words.at(1));
            if (!w || !w->isVisible())
                return QStringLiteral("error: no visible %1").arg(words.at(1));
            QPoint at = w->rect().center();
            if (words.size() == 4)
                at = QPoint(words.at(2).toInt(), words.at(3).toInt());
            // Events go to the top-level window, so the point is mapped from the control to it:
            // (5, 7) in a control at (230, 192) becomes (235, 199).
            QWindow *window = w->window()->windowHandle();
            const QPointF local = w->mapTo(w->window(), at);
            const QPointF global = window->mapToGlobal(local);
            const bool click = verb == u"click";
            // The positions are fixed now, but the window may be destroyed before the event loop
            // gets here, hence the guarded pointer.
            return later([this, window = QPointer<QWindow>(window), local, global, click] {
                if (!window)
                    return;
                qt_handleMouseEvent(window, local, global, Qt::NoButton, Qt::NoButton,
                                    QEvent::MouseMove, {}, timestamp(false));
                if (!click)
                    return;
                qt_handleMouseEvent(window, local, global, Qt::LeftButton, Qt::LeftButton,
                                    QEvent::MouseButtonPress, {}, timestamp(true));
                // Handling the press may have destroyed the window. The button state is the one
                // after the event, so it is empty on release.
                if (window)
                    qt_handleMouseEvent(window, local, global, Qt::NoButton, Qt::LeftButton,
                                        QEvent::MouseButtonRelease, {}, timestamp(false));
            });
        }
        return QStringLiteral("error: cannot do %1").arg(words.join(QLatin1Char(' ')));
    }

    QString key(const QString &name)
    {
        // Names match exactly, case included. Each key carries the text it types, for widgets that
        // read the text and not the key code.
        static const QList<std::pair<QString, std::pair<int, QString>>> keys = {
            {QStringLiteral("Return"), {Qt::Key_Return, QStringLiteral("\r")}},
            {QStringLiteral("Tab"), {Qt::Key_Tab, QStringLiteral("\t")}},
            {QStringLiteral("Space"), {Qt::Key_Space, QStringLiteral(" ")}},
            {QStringLiteral("Escape"), {Qt::Key_Escape, QString(QChar(0x1b))}},
        };
        // The focus window is taken when the command is read, so a key sent before a dialog has
        // become active goes to the window behind it.
        QWindow *window = QGuiApplication::focusWindow();
        if (!window)
            return QStringLiteral("error: no active window");
        for (const auto &[keyName, code] : keys) {
            if (keyName != name)
                continue;
            return later([window = QPointer<QWindow>(window), code] {
                if (window)
                    qt_handleKeyEvent(window, QEvent::KeyPress, code.first, {}, code.second, false,
                                      1);
                // The press alone can close and destroy the window, as Escape may in a dialog.
                if (window)
                    qt_handleKeyEvent(window, QEvent::KeyRelease, code.first, {}, code.second,
                                      false, 1);
            });
        }
        return QStringLiteral("error: no key %1").arg(name);
    }

    QSocketNotifier m_notifier;
    QByteArray m_pending;
    QElapsedTimer m_clock;
    // The last event's time, which presses push ahead of m_clock.
    int m_time = 0;
};

} // namespace

// Call it once the QApplication exists: the notifier needs its event dispatcher, and qApp becomes
// the owner that deletes the script.
void listenForScriptedInput()
{
    // Lives as long as the application; the event loop drives it.
    auto *script = new Script;
    script->setParent(qApp);
}

} // namespace testing
