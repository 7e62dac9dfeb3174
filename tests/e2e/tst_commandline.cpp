// The program's command line, run as a user runs it: answers that need no display, and a clear
// one-line refusal, with exit status 1 and never a signal, when no platform can be opened.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <atomic>
#include <cstring>
#include <memory>
#include <thread>

namespace {

// A display number no X server answers on, in this moment.
QString freeXDisplay()
{
    for (int n = 400;; ++n) {
        if (!QFile::exists(QStringLiteral("/tmp/.X11-unix/X%1").arg(n)) &&
            !QFile::exists(QStringLiteral("/tmp/.X%1-lock").arg(n)))
            return QStringLiteral(":%1").arg(n);
    }
}

// Something that listens where an X server would, and hangs up on every client at once: a server
// that is resetting (a bare X server whose last client just left) looks like this to a client.
class HangingUpDisplay {
public:
    explicit HangingUpDisplay(const QString &display)
        : m_path(QStringLiteral("/tmp/.X11-unix/X") + display.mid(1))
    {
        // A machine that never ran an X server (a package build's chroot) has no socket folder;
        // it is made as the X server would make it, open to all.
        const QString folder = QStringLiteral("/tmp/.X11-unix");
        if (!QFileInfo::exists(folder) && QDir().mkpath(folder))
            ::chmod(QFile::encodeName(folder).constData(), 01777);
        m_fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        const QByteArray path = QFile::encodeName(m_path);
        std::memcpy(address.sun_path, path.constData(), size_t(path.size()));
        m_listening =
            m_fd >= 0 &&
            ::bind(m_fd, reinterpret_cast<const sockaddr *>(&address), sizeof address) == 0 &&
            ::listen(m_fd, 8) == 0;
        if (m_listening)
            m_thread = std::thread([this] {
                for (int client; (client = ::accept(m_fd, nullptr, nullptr)) >= 0;)
                    ::close(client);
            });
    }
    ~HangingUpDisplay()
    {
        if (m_fd >= 0)
            ::shutdown(m_fd, SHUT_RDWR);
        if (m_thread.joinable())
            m_thread.join();
        if (m_fd >= 0)
            ::close(m_fd);
        if (m_listening)
            QFile::remove(m_path);
    }
    bool isListening() const { return m_listening; }

private:
    QString m_path;
    int m_fd = -1;
    bool m_listening = false;
    std::thread m_thread;
};

// Platforms Qt does not have, or cannot open after all: one line and status 1, never an abort.
void platformRows(const QStringList &noDisplay, const QString &x)
{
    QTest::newRow("a platform Qt does not have")
        << QStringList{QStringLiteral("-platform"), QStringLiteral("bogus")} << noDisplay << 1
        << QString() << QStringLiteral("pairlings: cannot open the platform bogus\n") << false;
    QTest::newRow("a platform Qt does not have, from the environment")
        << QStringList{}
        << QStringList{QStringLiteral("DISPLAY"), QStringLiteral("QT_QPA_PLATFORM=bogus")} << 1
        << QString() << QStringLiteral("pairlings: cannot open the platform bogus\n") << false;
    QTest::newRow("a platform Qt does not have, then no X server")
        << QStringList{}
        << QStringList{QStringLiteral("DISPLAY"), QStringLiteral("QT_QPA_PLATFORM=bogus;xcb")} << 1
        << QString()
        << QStringLiteral(
               "pairlings: cannot open the platform bogus nor the X display \\(DISPLAY is "
               "not set\\)\n")
        << false;
    QTest::newRow("an X display that hangs up on Qt's own connection")
        << QStringList{} << (QStringList{QStringLiteral("DISPLAY=") + x} + noDisplay.mid(1)) << 1
        << QString() << QStringLiteral("pairlings: cannot open the X display %1\n").arg(x) << true;
}

} // namespace

class TestCommandLine : public QObject {
    Q_OBJECT
private slots:
    void answers_data();
    void answers();
};

void TestCommandLine::answers_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QStringList>("env"); // NAME=value sets, NAME alone unsets
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("out"); // a regular expression matched against the whole output
    QTest::addColumn<QString>("err");
    QTest::addColumn<bool>("hangingUp"); // a display that hangs up on Qt stands at DISPLAY

    const QStringList noDisplay{QStringLiteral("DISPLAY"), QStringLiteral("WAYLAND_DISPLAY"),
                                QStringLiteral("QT_QPA_PLATFORM")};
    const QString version = QStringLiteral("pairlings " PAIRLINGS_VERSION "\n");
    const QString help = QStringLiteral("Usage: pairlings \\[options\\]\n.*-h, --help.*"
                                        "-v, --version.*");
    const QString x = freeXDisplay();

    QTest::newRow("--version without a display")
        << QStringList{QStringLiteral("--version")} << noDisplay << 0
        << QRegularExpression::escape(version) << QString() << false;
    QTest::newRow("-v") << QStringList{QStringLiteral("-v")} << noDisplay << 0
                        << QRegularExpression::escape(version) << QString() << false;
    QTest::newRow("--help without a display")
        << QStringList{QStringLiteral("--help")} << noDisplay << 0 << help << QString() << false;
    QTest::newRow("-h beside Qt's own options")
        << QStringList{QStringLiteral("-platform"), QStringLiteral("offscreen"),
                       QStringLiteral("-style=fusion"), QStringLiteral("-h")}
        << noDisplay << 0 << help << QString() << false;
    QTest::newRow("an unknown option")
        << QStringList{QStringLiteral("--fullscreen")} << noDisplay << 1 << QString()
        << QStringLiteral("pairlings: Unknown option 'fullscreen'.\n") << false;
    QTest::newRow("an argument") << QStringList{QStringLiteral("game.ini")} << noDisplay << 1
                                 << QString()
                                 << QStringLiteral("pairlings: Unexpected argument 'game.ini'.\n")
                                 << false;
    // The boards: listed by --help; one the game has goes on to the display, any other ends
    // before it with one line naming the boards there are.
    QTest::newRow("--help lists the boards")
        << QStringList{QStringLiteral("--help")} << noDisplay << 0
        << QStringLiteral(".*--pairs <N> .*3, 6, 10 or 24 .*") << QString() << false;
    QTest::newRow("--pairs 3 goes on to the display")
        << QStringList{QStringLiteral("--pairs"), QStringLiteral("3")} << noDisplay << 1
        << QString()
        << QStringLiteral("pairlings: cannot open the X display \\(DISPLAY is not set\\)\n")
        << false;
    for (const char *board : {"5", "48", "0", "-6", "ten", ""}) {
        QTest::addRow("--pairs '%s', a board the game has not", board)
            << QStringList{QStringLiteral("--pairs"), QString::fromLatin1(board)} << noDisplay
            << 2 << QString()
            << QStringLiteral("pairlings: there is no board of %1 pairs; the boards have 3, 6, "
                              "10 or 24 pairs\n")
                   .arg(QRegularExpression::escape(QString::fromLatin1(board)))
            << false;
    }
    QTest::newRow("--pairs without a number")
        << QStringList{QStringLiteral("--pairs")} << noDisplay << 1 << QString()
        << QStringLiteral("pairlings: Missing value after '--pairs'.\n") << false;
    QTest::newRow("no display at all")
        << QStringList{} << noDisplay << 1 << QString()
        << QStringLiteral("pairlings: cannot open the X display \\(DISPLAY is not set\\)\n")
        << false;
    QTest::newRow("an X display nobody answers on")
        << QStringList{} << (QStringList{QStringLiteral("DISPLAY=") + x} + noDisplay.mid(1)) << 1
        << QString() << QStringLiteral("pairlings: cannot open the X display %1\n").arg(x) << false;
    QTest::newRow("-display names one nobody answers on")
        << QStringList{QStringLiteral("-display"), x} << noDisplay << 1 << QString()
        << QStringLiteral("pairlings: cannot open the X display %1\n").arg(x) << false;
    QTest::newRow("a Wayland session whose compositor is gone, and no X server")
        << QStringList{}
        << QStringList{QStringLiteral("DISPLAY=") + x, QStringLiteral("WAYLAND_DISPLAY=wayland-9"),
                       QStringLiteral("QT_QPA_PLATFORM")}
        << 1 << QString()
        << QStringLiteral("pairlings: cannot open the Wayland display wayland-9 nor the X "
                          "display %1\n")
               .arg(x)
        << false;
    QTest::newRow("Wayland asked for by name, no compositor")
        << QStringList{}
        << QStringList{QStringLiteral("QT_QPA_PLATFORM=wayland"),
                       QStringLiteral("WAYLAND_DISPLAY=wayland-9")}
        << 1 << QString()
        << QStringLiteral("pairlings: cannot open the Wayland display wayland-9\n") << false;
    platformRows(noDisplay, x);
}

void TestCommandLine::answers()
{
    QFETCH(QStringList, args);
    QFETCH(QStringList, env);
    QFETCH(int, status);
    QFETCH(QString, out);
    QFETCH(QString, err);
    QFETCH(bool, hangingUp);

    std::unique_ptr<HangingUpDisplay> display;
    if (hangingUp) {
        const QString number = env.constFirst().section(QLatin1Char('='), 1);
        display = std::make_unique<HangingUpDisplay>(number);
        QVERIFY(display->isListening());
    }
    QTemporaryDir home;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("HOME"), home.path());
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), home.filePath(QStringLiteral(".config")));
    // A runtime folder of its own, where no compositor listens.
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), home.path());
    for (const QString &e : env) {
        const qsizetype equals = e.indexOf(QLatin1Char('='));
        if (equals < 0)
            environment.remove(e);
        else
            environment.insert(e.left(equals), e.mid(equals + 1));
    }
    QProcess program;
    program.setProcessEnvironment(environment);
    program.start(QStringLiteral(PAIRLINGS_BINARY), args);
    QVERIFY(program.waitForFinished(20000));
    const QString stdOut = QString::fromLocal8Bit(program.readAllStandardOutput());
    const QString stdErr = QString::fromLocal8Bit(program.readAllStandardError());
    QCOMPARE(program.exitStatus(), QProcess::NormalExit); // an abort would be a crash
    QCOMPARE(program.exitCode(), status);
    auto whole = [](const QString &re) {
        return QRegularExpression(QRegularExpression::anchoredPattern(re),
                                  QRegularExpression::DotMatchesEverythingOption);
    };
    QVERIFY2(whole(out).match(stdOut).hasMatch(), qPrintable(stdOut));
    QVERIFY2(whole(err).match(stdErr).hasMatch(), qPrintable(stdErr));
}

QTEST_GUILESS_MAIN(TestCommandLine)
#include "tst_commandline.moc"
