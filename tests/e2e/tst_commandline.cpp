// The program's command line, run as a user runs it: answers that need no display, and a clear
// one-line refusal, with exit status 1 and never a signal, when no platform can be opened.
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <memory>
#include <thread>

namespace {

// An X display over TCP on this machine at a port the system hands out, so that no other test or
// program can stand there: one that nobody answers on (the port is held, but nothing listens),
// or one that hangs up on every client at once, as a server that is resetting (a bare X server
// whose last client just left) looks to a client.
class TcpDisplay {
public:
    enum Kind { Silent, HangingUp };
    explicit TcpDisplay(Kind kind)
    {
        m_fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        if (m_fd < 0 || ::bind(m_fd, reinterpret_cast<const sockaddr *>(&address), length) != 0 ||
            ::getsockname(m_fd, reinterpret_cast<sockaddr *>(&address), &length) != 0)
            return;
        // Display N is port 6000 + N; the ports the system hands out lie far above 6000.
        const int port = ntohs(address.sin_port);
        if (port <= 6000 || (kind == HangingUp && ::listen(m_fd, 8) != 0))
            return;
        m_display = QStringLiteral("127.0.0.1:%1").arg(port - 6000);
        if (kind == HangingUp)
            m_thread = std::thread([this] {
                for (int client; (client = ::accept(m_fd, nullptr, nullptr)) >= 0;)
                    ::close(client);
            });
    }
    ~TcpDisplay()
    {
        if (m_fd >= 0)
            ::shutdown(m_fd, SHUT_RDWR);
        if (m_thread.joinable())
            m_thread.join();
        if (m_fd >= 0)
            ::close(m_fd);
    }
    // Empty when the socket could not be set up.
    QString display() const { return m_display; }

private:
    int m_fd = -1;
    QString m_display;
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
    for (const char *empty : {"-platform=", "--platform="}) {
        QTest::addRow("%s with an empty name", empty)
            << QStringList{QString::fromLatin1(empty)} << noDisplay << 1 << QString()
            << QStringLiteral("pairlings: Empty platform name after '-platform'\\.\n") << false;
    }
    QTest::newRow("-platform '' before a display that works")
        << QStringList{QStringLiteral("-platform"), QString()}
        << QStringList{QStringLiteral("DISPLAY"), QStringLiteral("QT_QPA_PLATFORM=offscreen")} << 1
        << QString() << QStringLiteral("pairlings: Empty platform name after '-platform'\\.\n")
        << false;
}

// Scales Qt takes from QT_SCALE_FACTOR but no screen can hold the window at: refused before any
// window, on a platform that needs no display, where they would crash the game while it draws.
void scaleRows(const QStringList &noDisplay)
{
    const std::pair<const char *, const char *> scales[] = {{"100", "100"}, {"50", "50"},
                                                            {"0", "0"},     {"-1", "-1"},
                                                            {"nan", "nan"}, {"1e30", "1e\\+30"}};
    for (const auto &[factor, shown] : scales) {
        QTest::addRow("QT_SCALE_FACTOR=%s", factor)
            << QStringList{}
            << (noDisplay +
                QStringList{QStringLiteral("QT_QPA_PLATFORM=offscreen"),
                            QStringLiteral("QT_SCALE_FACTOR=") + QString::fromLatin1(factor)})
            << 1 << QString()
            << QStringLiteral("pairlings: the screen cannot hold the window at a scale of %1 "
                              "\\(QT_SCALE_FACTOR=%2\\)\n")
                   .arg(QString::fromLatin1(shown), QString::fromLatin1(factor))
            << false;
    }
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
    // Where a row names {x}, the test puts a display of its own: one nobody answers on, or one
    // that hangs up.
    const QString x = QStringLiteral("{x}");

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
    scaleRows(noDisplay);
}

void TestCommandLine::answers()
{
    QFETCH(QStringList, args);
    QFETCH(QStringList, env);
    QFETCH(int, status);
    QFETCH(QString, out);
    QFETCH(QString, err);
    QFETCH(bool, hangingUp);

    std::unique_ptr<TcpDisplay> display;
    if ((args + env).join(QString()).contains(QStringLiteral("{x}"))) {
        display =
            std::make_unique<TcpDisplay>(hangingUp ? TcpDisplay::HangingUp : TcpDisplay::Silent);
        QVERIFY(!display->display().isEmpty());
        args.replaceInStrings(QStringLiteral("{x}"), display->display());
        env.replaceInStrings(QStringLiteral("{x}"), display->display());
        err.replace(QStringLiteral("{x}"), QRegularExpression::escape(display->display()));
    }
    QTemporaryDir home;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // The lines in English, in a UTF-8 locale as a desktop's: in the C locale (a build daemon's)
    // Qt would first say on the error output that it has switched to C.UTF-8.
    environment.remove(QStringLiteral("LANGUAGE"));
    environment.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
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
