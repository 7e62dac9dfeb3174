// The end of the program, seen from outside: once its window has closed the process is gone at
// once, with or without a sound server, and when the server went away during the game. The real
// program runs on the X server; the sound servers are private ones (tests/soundserver.sh).
#include "e2e.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>

#include <unistd.h>

namespace {

int serverScript(const QStringList &args)
{
    QProcess script;
    script.setProcessChannelMode(QProcess::ForwardedChannels);
    script.start(QStringLiteral(PAIRLINGS_SOUNDSERVER), args);
    if (!script.waitForFinished(30000)) {
        script.kill();
        script.waitForFinished(2000);
        return -1;
    }
    return script.exitStatus() == QProcess::NormalExit ? script.exitCode() : -1;
}

bool windowShown(qint64 pid)
{
    return !e2e::run(QStringLiteral("xdotool"),
                     {QStringLiteral("search"), QStringLiteral("--onlyvisible"),
                      QStringLiteral("--pid"), QString::number(pid)})
                .isEmpty();
}

} // namespace

class TestExit : public QObject {
    Q_OBJECT
private slots:
    void endsWithItsWindow_data();
    void endsWithItsWindow();
};

void TestExit::endsWithItsWindow_data()
{
    QTest::addColumn<QString>("server"); // empty: none
    QTest::addColumn<bool>("goneMidGame");

    QTest::newRow("no sound server") << QString() << false;
    QTest::newRow("PulseAudio") << QStringLiteral("pulse") << false;
    QTest::newRow("PipeWire") << QStringLiteral("pipewire") << false;
    QTest::newRow("PulseAudio gone during the game") << QStringLiteral("pulse") << true;
}

void TestExit::endsWithItsWindow()
{
    QFETCH(QString, server);
    QFETCH(bool, goneMidGame);

    auto backdrop = e2e::backdrop(Qt::black);
    QTemporaryDir serverDir;
    e2e::Program program;
    if (!server.isEmpty()) {
        const int rc = serverScript({QStringLiteral("start"), server, serverDir.path()});
        // Missing programs skip; installed ones must start where scripts/test runs (as root).
        if (rc == 2 || (rc != 0 && ::geteuid() != 0))
            QSKIP("the sound server could not be started here");
        QCOMPARE(rc, 0);
        const QString run = serverDir.filePath(QStringLiteral("run"));
        program.setEnvironment(QStringLiteral("XDG_RUNTIME_DIR"), run);
        program.setEnvironment(QStringLiteral("PULSE_SERVER"),
                               QStringLiteral("unix:") + run + QStringLiteral("/pulse/native"));
        program.setEnvironment(QStringLiteral("PULSE_CLIENTCONFIG"),
                               serverDir.filePath(QStringLiteral("client.conf")));
    }
    const auto stopServer = qScopeGuard([&] {
        if (!server.isEmpty())
            serverScript({QStringLiteral("stop"), serverDir.path()});
    });

    QVERIFY(program.start());
    const QRect screen = QApplication::primaryScreen()->geometry();
    const QPoint origin((screen.width() - 760) / 2, (screen.height() - 564) / 2);
    // A card turned, with its click, and the turn left to settle.
    e2e::click(origin + QPoint(14 + 37, 14 + 43));
    QTest::qWait(300);
    if (goneMidGame) {
        QCOMPARE(serverScript({QStringLiteral("down"), serverDir.path()}), 0);
        e2e::click(origin + QPoint(14 + 78 * 7 + 37, 14 + 90 * 5 + 43));
        QTest::qWait(1500);
    }

    e2e::click(origin + QPoint(731, 26));
    const qint64 pid = program.process().processId();
    QElapsedTimer sinceClick;
    sinceClick.start();
    while (windowShown(pid) && sinceClick.elapsed() < 10000)
        QTest::qWait(5);
    QElapsedTimer sinceClosed;
    sinceClosed.start();
    QVERIFY(program.process().waitForFinished(10000));
    const qint64 lingered = sinceClosed.elapsed();
    qInfo("window closed %lld ms after the click; the process ended %lld ms later",
          sinceClick.elapsed() - lingered, lingered);
    QCOMPARE(program.process().exitStatus(), QProcess::NormalExit);
    QCOMPARE(program.process().exitCode(), 0);
    // It was once seen to live on for 1.2 to 2.9 s.
    QVERIFY2(lingered < 1000, qPrintable(QString::number(lingered)));
}

QTEST_MAIN(TestExit)
#include "tst_exit.moc"
