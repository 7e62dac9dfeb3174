// The event loop's waits and its clean end: a wait keeps its time while the interface goes on, a
// drag of the window begun in a wait holds it, and an end asked for in the middle of a judgement
// lets the judgement finish first. And the one-second timer's seconds are whole.
#include "assets/catalogue.h"
#include "ui/controls/skin.h"
#include "ui/platform/eventloop.h"
#include "ui/platform/timer1.h"

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QMessageBox>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

class TestEventLoop : public QObject {
    Q_OBJECT
private slots:
    void delayLastsItsTimeAndServesEvents_data();
    void delayLastsItsTimeAndServesEvents();
    void dialogDuringAWaitHoldsItUntilClosed();
    void dragBegunInAWaitRunsToItsEndInside_data();
    void dragBegunInAWaitRunsToItsEndInside();
    void timer1TicksAFullSecondAfterSwitchingOn();
    void errorsInAHandlerAreShownAndTheProgramGoesOn();
    // Last: once the application has been told to exit, no later event loop of this process runs.
    void quitDuringAWaitLetsTheJudgementFinish();
};

void TestEventLoop::delayLastsItsTimeAndServesEvents_data()
{
    QTest::addColumn<int>("ms");
    QTest::newRow("zero still serves events once") << 0;
    QTest::newRow("negative") << -5;
    QTest::newRow("half a second") << 500;
}

void TestEventLoop::delayLastsItsTimeAndServesEvents()
{
    QFETCH(int, ms);
    ui::EventLoop loop;
    bool served = false;
    QTimer::singleShot(0, [&] { served = true; });
    QElapsedTimer clock;
    clock.start();
    loop.Delay(ms);
    QVERIFY(clock.elapsed() >= ms);
    QVERIFY(served);
    QCOMPARE(loop.nestingDepth(), 0);
}

// The dialog stays open past the wait's time, on a clock of the test's own: the wait returns
// once the dialog has closed and, its time being over by then, waits no longer. (A wait that ran
// on after the dialog would stand still here, with the clock stopped, until the watchdog.)
void TestEventLoop::dialogDuringAWaitHoldsItUntilClosed()
{
    struct : game::Clock {
        quint32 now = 1000;
        quint32 tickCount() const override { return now; }
        std::optional<quint64> performanceCounter() const override { return std::nullopt; }
    } clock;
    ui::EventLoop loop(clock);
    QDialog dialog;
    quint32 closedAt = 0;
    bool stuck = false;
    QTimer::singleShot(20, [&] {
        QTimer::singleShot(50, &dialog, [&] {
            clock.now += 600;
            closedAt = clock.now;
            dialog.accept();
        });
        QCOMPARE(loop.execModal(dialog), game::DialogResult::Ok);
    });
    QTimer watchdog;
    watchdog.setSingleShot(true);
    QObject::connect(&watchdog, &QTimer::timeout, [&] {
        stuck = true;
        clock.now += 100000;
    });
    watchdog.start(20000);
    loop.Delay(200);
    QVERIFY(closedAt > 0);
    QVERIFY2(!stuck, "the wait went on after the dialog, though its time had passed");
    QCOMPARE(clock.now, closedAt);
}

void TestEventLoop::dragBegunInAWaitRunsToItsEndInside_data()
{
    QTest::addColumn<int>("ms");
    QTest::addColumn<int>("releaseAt");
    QTest::newRow("let go after the wait's time") << 300 << 900;
    QTest::newRow("let go within it") << 600 << 250;
}

// The window moves with the pointer while the wait goes on; the wait returns only once the skin
// is let go and its own time has passed.
void TestEventLoop::dragBegunInAWaitRunsToItsEndInside()
{
    QFETCH(int, ms);
    QFETCH(int, releaseAt);
    ui::EventLoop loop;
    const assets::Catalogue catalogue;
    QWidget window(nullptr, Qt::FramelessWindowHint);
    auto *skin = new ui::Skin(&window, catalogue.skin(QStringLiteral("form2")),
                              catalogue.region(QStringLiteral("form2")));
    loop.holdWaitsWhileDragged(*skin);
    window.move(100, 100);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QWindow *handle = window.windowHandle();

    // Read on the wait's own millisecond clock: another clock's rounding could put the wait's
    // end a millisecond before its time.
    const game::Clock &clock = loop.clock();
    qint64 released = -1;
    QTimer::singleShot(100, [&] { QTest::mousePress(handle, Qt::LeftButton, {}, {150, 100}); });
    QTimer::singleShot(150, [&] { QTest::mouseMove(handle, {170, 110}); });
    const quint32 start = clock.tickCount();
    QTimer::singleShot(releaseAt, [&] {
        QTest::mouseRelease(handle, Qt::LeftButton, {}, {150, 100});
        released = quint32(clock.tickCount() - start);
    });
    loop.Delay(ms);
    const qint64 returned = quint32(clock.tickCount() - start);
    QVERIFY2(released >= 0, "the wait returned in the middle of the drag");
    QVERIFY(returned >= std::max<qint64>(ms, released));
    QCOMPARE(window.pos(), QPoint(120, 110));
    QCOMPARE(loop.nestingDepth(), 0);
}

// Qt's coarse timers may tick up to 5 % early: the bonus's first second would be short. Switched
// on at different moments, the first tick never comes before a full second.
void TestEventLoop::timer1TicksAFullSecondAfterSwitchingOn()
{
    ui::Timer1 timer;
    for (int phase = 0; phase < 4; ++phase) {
        timer.switchOff();
        QTest::qWait(37 * phase);
        QSignalSpy ticks(&timer, &ui::Timer1::tick);
        QElapsedTimer since;
        since.start();
        timer.switchOn();
        QVERIFY(ticks.wait(5000));
        QVERIFY2(since.elapsed() >= 1000, qPrintable(QString::number(since.elapsed())));
    }
}

void TestEventLoop::quitDuringAWaitLetsTheJudgementFinish()
{
    ui::EventLoop loop;
    QDialog later;
    QEventLoop mainLoop;
    qint64 waited = -1;
    bool laterShown = false;
    game::DialogResult laterResult = game::DialogResult::Ok;
    QElapsedTimer clock;
    QTimer::singleShot(0, [&] {
        // A judgement: its wait, then the dialog it shows.
        clock.start();
        loop.Delay(300);
        waited = clock.elapsed();
        QTimer::singleShot(0, &later, [&] { laterShown = later.isVisible(); });
        laterResult = loop.execModal(later);
    });
    QTimer::singleShot(50, [&] { loop.requestQuit(); });
    QTimer::singleShot(10000, &mainLoop, [&] { mainLoop.exit(7); }); // watchdog
    QCOMPARE(mainLoop.exec(), 0); // the end comes back to the main loop, not before
    QVERIFY(waited >= 300);
    QCOMPARE(laterResult, game::DialogResult::Cancel);
    QVERIFY(!laterShown);
    QVERIFY(!later.isVisible());
}

void TestEventLoop::errorsInAHandlerAreShownAndTheProgramGoesOn()
{
    ui::EventLoop loop;
    QString shown;
    QTimer::singleShot(0, [&] {
        if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
            shown = box->windowTitle() + QLatin1Char('|') + box->text();
            box->close();
        }
    });
    bool after = false;
    loop.guarded(
        [] { throw game::PlatformError(QStringLiteral("Failed to set data for 'pont1'")); });
    after = true;
    QCOMPARE(shown, QStringLiteral("Pairlings|Failed to set data for 'pont1'"));
    QVERIFY(after);

    // Held while there is no window to stand over, shown when asked, each with its own icon: a
    // notice (where a damaged file was kept) is no error.
    QStringList held;
    loop.holdMessages();
    loop.reportError(QStringLiteral("Invalid data type for 'pont1'"));
    loop.reportNotice(QStringLiteral("the file as it was is kept"));
    std::function<void()> answer = [&] {
        if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
            held << QStringLiteral("%1 %2").arg(int(box->icon())).arg(box->text());
            box->close();
        }
        if (held.size() < 2)
            QTimer::singleShot(0, answer);
    };
    QTimer::singleShot(0, answer);
    QVERIFY(held.isEmpty());
    loop.showHeldMessages();
    QCOMPARE(
        held,
        (QStringList{
            QStringLiteral("%1 Invalid data type for 'pont1'").arg(int(QMessageBox::Critical)),
            QStringLiteral("%1 the file as it was is kept").arg(int(QMessageBox::Information))}));
}

QTEST_MAIN(TestEventLoop)
#include "tst_eventloop.moc"
