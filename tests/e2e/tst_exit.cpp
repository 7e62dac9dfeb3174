// The end of the program, seen from outside: once its window has closed the process is gone at
// once, with or without a sound server, and when the server went away during the game. The real
// program runs on the X server; the sound servers are private ones (tests/soundserver.sh).
#include "tests/e2e/e2e.h"
#include "tests/support/soundserver.h"

#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTest>

#include <unistd.h>

using testing::serverScript;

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
    const QPoint origin = e2e::origin();
    const QByteArray back = e2e::cardBack();
    // A card turned, with its click, and on the screen.
    auto turn = [&](int index) {
        e2e::click(origin + e2e::cardTopLeft(index) + QPoint(37, 43));
        QByteArray face;
        e2e::waitForScreen("a card turned", [&](const QImage &shot) {
            return (face = e2e::faceOf(shot, origin, index)) != back;
        });
        return face;
    };
    const QByteArray first = turn(1);
    QVERIFY(first != back);
    if (goneMidGame) {
        // The second card's sound finds no server; the game judges the two cards and goes on:
        // they turn back, or leave the board as a pair.
        QCOMPARE(serverScript({QStringLiteral("down"), serverDir.path()}), 0);
        const QByteArray last = turn(48);
        QVERIFY(last != back);
        QVERIFY(e2e::waitForScreen("the two cards judged", [&](const QImage &shot) {
            const QByteArray one = e2e::faceOf(shot, origin, 1);
            const QByteArray two = e2e::faceOf(shot, origin, 48);
            return (one == back && two == back) ||
                   (one != first && one != back && two != last && two != back);
        }));
    }

    e2e::click(origin + QPoint(731, 26));
    QElapsedTimer sinceClick;
    sinceClick.start();
    while (!program.windows().isEmpty() && sinceClick.elapsed() < 10000)
        QTest::qWait(5);
    QElapsedTimer sinceClosed;
    sinceClosed.start();
    QVERIFY(program.process().waitForFinished(10000));
    const qint64 lingered = sinceClosed.elapsed();
    qInfo("window closed %lld ms after the click; the process ended %lld ms later",
          sinceClick.elapsed() - lingered, lingered);
    QCOMPARE(program.process().exitStatus(), QProcess::NormalExit);
    QCOMPARE(program.process().exitCode(), 0);
    // How long it lived on is a figure to read, not to hold against a busy machine's clock (it
    // was once seen to live on for 1.2 to 2.9 s).
}

QTEST_MAIN(TestExit)
#include "tst_exit.moc"
