// The monkey: the real main window and its seven dialogs under many thousands of random presses,
// clicks, moves and keys, the way a small child works a mouse, in virtual time. After every event
// the board must still add up; nothing may hang; and quitting starts the program again over the
// same settings file, which must still hold the table.
//
// PAIRLINGS_MONKEY_EVENTS sets how many events are sent (50000 by default), PAIRLINGS_MONKEY_SEED
// the seed: a fixed one by default, so that every run sends the same events and a failure is the
// same failure on the next run; another seed tries other input. Every run prints its seed, and
// every failure names the seed and the step; PAIRLINGS_MONKEY_TRACE=1 prints every event sent.
#include "assets/catalogue.h"
#include "store/regini.h"
#include "tests/support/helpers.h"
#include "tests/support/offscreen.h"
#include "tests/support/programharness.h"
#include "tests/support/watchdog.h"
#include "ui/app/program.h"
#include "ui/controls/cardview.h"
#include "ui/controls/imagebutton.h"
#include "ui/controls/picturecontrol.h"
#include "ui/platform/eventloop.h"

#include <QAbstractButton>
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QPointer>
#include <QRandomGenerator>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <algorithm>
#include <iterator>
#include <memory>

namespace {

const QEvent::Type StepEvent = QEvent::Type(QEvent::registerEventType());

class Monkey : public QObject, public game::Waiter {
public:
    Monkey(quint32 seed, qint64 events)
        : m_seed(seed), m_events(events), m_rng(seed),
          m_hang(std::chrono::seconds(30),
                 "replay with PAIRLINGS_MONKEY_SEED=" + std::to_string(seed))
    {
        // Starts just before the millisecond count wraps, so the waits cross the wrap early on.
        m_clock.now = 0xffffffffu - m_rng.bounded(60000u);
        m_clock.counter = m_rng.generate64();
        m_program = std::make_unique<testing::ProgramHarness>(m_clock, *this);
    }

    // Sends the events, then closes what is still open; false on a failure, described in
    // failure().
    bool run()
    {
        QTimer stall;
        stall.setInterval(500);
        connect(&stall, &QTimer::timeout, this, [this] {
            if (m_sinceStep.elapsed() < 10000)
                return;
            fail(QStringLiteral("no step finished for 10 s"));
            for (QWidget *w : QApplication::topLevelWidgets()) {
                if (auto *dialog = qobject_cast<QDialog *>(w); dialog && dialog->isVisible())
                    dialog->reject();
            }
            postStep();
            m_loop.exit();
        });
        stall.start();
        m_sinceStep.start();
        m_wall.start();
        postStep();
        m_loop.exec();
        return m_failure.isEmpty();
    }

    QString failure() const { return m_failure; }
    QString summary() const
    {
        QStringList dialogs;
        for (auto it = m_dialogsSeen.begin(); it != m_dialogsSeen.end(); ++it)
            dialogs << QStringLiteral("%1 %2").arg(it.key()).arg(it.value());
        return QStringLiteral("%1 events in %2 ms: %3 games finished, %4 restarts, %5 virtual "
                              "seconds, steps nested %6 deep; dialogs: %7")
            .arg(m_step)
            .arg(m_wall.elapsed())
            .arg(m_games)
            .arg(m_restarts)
            .arg(m_virtualMs / 1000)
            .arg(m_deepest)
            .arg(dialogs.join(QStringLiteral(", ")));
    }
    int gamesFinished() const { return m_games; }

    // The waits of a pair judgement: the monkey keeps acting through them, as a child keeps
    // clicking, and each pass moves the clock a little, delivering the timer's ticks.
    void Delay(qint32 ms) override
    {
        const ui::EventLoop::NestedLoop nested(m_program->eventLoop());
        ++m_waiting;
        const quint32 start = m_clock.now;
        do {
            QCoreApplication::processEvents();
            advance(m_rng.bounded(20u, 250u));
        } while (m_clock.now - start < quint32(std::max(ms, 0)));
        --m_waiting;
    }

protected:
    void customEvent(QEvent *event) override
    {
        if (event->type() != StepEvent)
            return;
        ++m_stepDepth;
        m_deepest = std::max(m_deepest, m_stepDepth);
        step();
        --m_stepDepth;
    }

private:
    void postStep() { QCoreApplication::postEvent(this, new QEvent(StepEvent)); }

    // Only the outermost event loop runs: no wait, no dialog, no menu below this step.
    bool atTop() const
    {
        return m_stepDepth == 1 && m_waiting == 0 && m_program->eventLoop().nestingDepth() == 0 &&
               !QApplication::activeModalWidget() && !QApplication::activePopupWidget();
    }

    void step()
    {
        if (m_stopping) {
            windDown();
            return;
        }
        // Queued before this step acts, so that a dialog or a wait it opens finds the next step
        // and the monkey goes on acting inside.
        postStep();
        if (m_program->ended) {
            // An ended program takes no more input; it starts again once every loop is closed.
            if (atTop())
                restart();
            return;
        }
        // The dialog this step acts in is the innermost loop; it is still running when the step
        // has closed it, and so is the judgement that opened the unicorn's.
        QWidget *modal = QApplication::activeModalWidget();
        const bool inUnicornDialog = modal == m_program->ui.Form5;
        if (modal && modal != m_modalBefore)
            ++m_dialogsSeen[modal->objectName().isEmpty() ? QStringLiteral("message box")
                                                          : modal->objectName()];
        m_modalBefore = modal;
        QWidget *popup = QApplication::activePopupWidget();
        if (popup && popup != m_popupBefore)
            ++m_dialogsSeen[QStringLiteral("menu")];
        m_popupBefore = popup;
        act();
        check(inUnicornDialog);
        ++m_step;
        m_hang.pet(m_step);
        m_sinceStep.start();
        if (m_step >= m_events)
            m_stopping = true;
    }

    // After the last event: closes dialogs and menus until no nested loop is left.
    void windDown()
    {
        if (auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget())) {
            dialog->reject();
        } else if (QWidget *popup = QApplication::activePopupWidget()) {
            popup->close();
        } else if (atTop()) {
            m_loop.exit();
            return;
        }
        postStep();
    }

    // PAIRLINGS_MONKEY_TRACE=1 prints every event, for following a replayed run.
    void trace(const QString &what) const
    {
        static const bool on = qEnvironmentVariableIntValue("PAIRLINGS_MONKEY_TRACE") != 0;
        if (on)
            qInfo("step %lld (nested %d): %s", m_step, m_stepDepth, qPrintable(what));
    }

    bool chance(int percent) { return m_rng.bounded(100) < percent; }
    int between(int low, int high) { return m_rng.bounded(low, high + 1); }

    QWidget *activeWindow() const
    {
        if (QWidget *popup = QApplication::activePopupWidget())
            return popup;
        if (QWidget *modal = QApplication::activeModalWidget())
            return modal;
        return m_program->form1;
    }

    // One event, as the window system would deliver it.
    void act()
    {
        ui::TForm1 &form1 = *m_program->form1;
        if (form1.isMinimized() && chance(50)) {
            // Back from the taskbar.
            trace(QStringLiteral("restore"));
            form1.showNormal();
            return;
        }
        QWidget *window = activeWindow();
        const bool onBoard = window == &form1;
        const int roll = between(0, 999);
        if (roll < 20) {
            const quint32 ms =
                chance(80) ? quint32(between(1, 2000)) : quint32(between(2000, 120000));
            trace(QStringLiteral("%1 ms pass").arg(ms));
            advance(ms);
        } else if (roll < 21 && onBoard) {
            // The window system's close command.
            trace(QStringLiteral("close"));
            form1.close();
        } else if (roll < 120) {
            typeKey(window);
        } else if (roll < 300) {
            // Now and then the click lands on the board behind an open dialog.
            randomMouse(!onBoard && chance(15) ? &form1 : window);
        } else if (onBoard && roll < 350) {
            sidePanel();
        } else if (onBoard) {
            clickCard();
        } else {
            clickButtonOf(window);
        }
    }

    // gap: the milliseconds since the event before, on the events' own clock.
    void mouse(QWidget *window, QPoint at, QEvent::Type type, Qt::MouseButton button, int gap)
    {
        const QPointer<QWindow> handle = window->windowHandle();
        if (!handle)
            return;
        if (type == QEvent::MouseButtonPress)
            m_buttons |= button;
        else if (type == QEvent::MouseButtonRelease)
            m_buttons &= ~button;
        m_timestamp += gap;
        trace(QStringLiteral("%1 %2 on %3 at %4,%5")
                  .arg(QLatin1String(type == QEvent::MouseMove          ? "move"
                                     : type == QEvent::MouseButtonPress ? "press"
                                                                        : "release"))
                  .arg(int(button))
                  .arg(window->objectName())
                  .arg(at.x())
                  .arg(at.y()));
        qt_handleMouseEvent(handle, at, handle->mapToGlobal(QPointF(at)), m_buttons,
                            type == QEvent::MouseMove ? Qt::NoButton : button, type, {},
                            m_timestamp);
    }
    // Clicks come at a child's pace: now and then two make a double-click.
    void click(QWidget *window, QPoint at, Qt::MouseButton button = Qt::LeftButton, int gap = -1)
    {
        if (m_buttons & button)
            mouse(window, at, QEvent::MouseButtonRelease, button, between(20, 200));
        mouse(window, at, QEvent::MouseMove, Qt::NoButton, between(5, 80));
        mouse(window, at, QEvent::MouseButtonPress, button, gap >= 0 ? gap : between(20, 900));
        mouse(window, at, QEvent::MouseButtonRelease, button, between(30, 150));
    }
    void clickOn(QWidget *control, QPoint at)
    {
        click(control->window(), control->mapTo(control->window(), at));
    }

    void randomMouse(QWidget *window)
    {
        const QPoint at(between(0, window->width() - 1), between(0, window->height() - 1));
        const Qt::MouseButton button = chance(90)   ? Qt::LeftButton
                                       : chance(50) ? Qt::RightButton
                                                    : Qt::MiddleButton;
        switch (between(0, 4)) {
        case 0:
        case 1:
            mouse(window, at, QEvent::MouseMove, Qt::NoButton, between(5, 80));
            break;
        case 2:
            // A press while the button is down would be a release the window system lost.
            mouse(window, at,
                  m_buttons & button ? QEvent::MouseButtonRelease : QEvent::MouseButtonPress,
                  button, between(20, 900));
            break;
        case 3:
            click(window, at, button);
            break;
        case 4: {
            // A double-click, unless the first click took the window away.
            const QPointer<QWidget> still(window);
            click(window, at, button);
            if (still && still->isVisible())
                click(window, at, button, between(10, 100));
            break;
        }
        }
    }

    void typeKey(QWidget *window)
    {
        static const int keys[] = {Qt::Key_Tab,       Qt::Key_Backtab, Qt::Key_Return,
                                   Qt::Key_Enter,     Qt::Key_Space,   Qt::Key_Escape,
                                   Qt::Key_Backspace, Qt::Key_Delete,  Qt::Key_Left,
                                   Qt::Key_Right,     Qt::Key_Home,    Qt::Key_End};
        int key = 0;
        QString text;
        if (chance(50)) {
            const int letter = between(0, 25);
            key = Qt::Key_A + letter;
            text = QChar(char16_t((chance(20) ? u'A' : u'a') + letter));
        } else {
            key = keys[between(0, int(std::size(keys)) - 1)];
            if (key == Qt::Key_Space)
                text = QStringLiteral(" ");
            else if (key == Qt::Key_Return || key == Qt::Key_Enter)
                text = QStringLiteral("\r");
        }
        Qt::KeyboardModifiers modifiers;
        if (chance(10))
            modifiers = chance(50) ? Qt::ShiftModifier : Qt::ControlModifier;
        const QPointer<QWindow> handle = window->windowHandle();
        if (!handle)
            return;
        trace(QStringLiteral("key %1 %2 on %3").arg(key, 0, 16).arg(text, window->objectName()));
        qt_handleKeyEvent(handle, QEvent::KeyPress, key, modifiers, text);
        if (handle)
            qt_handleKeyEvent(handle, QEvent::KeyRelease, key, modifiers, text);
    }

    void sidePanel()
    {
        ui::TForm1 &f = *m_program->form1;
        // Weighted so that games still get finished: the exit and New game come seldom.
        const struct {
            QWidget *control;
            int weight;
        } controls[] = {{f.new_, 2},           {f.LMDMMButton4, 6}, {f.Image3, 6},
                        {f.LMDMMButton3, 6},   {f.LMDMMButton1, 6}, {f.LMDMMButton2, 4},
                        {f.gomb_tabla, 2},     {f.gomb_kicsinyit, 3}, {f.gomb_kilep, 1}};
        int total = 0;
        for (const auto &c : controls)
            total += c.weight;
        int pick = between(0, total - 1);
        for (const auto &c : controls) {
            if ((pick -= c.weight) >= 0)
                continue;
            // Somewhere on the round face, or anywhere on the small square buttons.
            const QPoint centre = c.control->rect().center();
            const int reach = c.control->width() / 3;
            clickOn(c.control, centre + QPoint(between(-reach, reach), between(-reach, reach)));
            return;
        }
    }

    // Half the time the partner of the card that is open: the child remembers.
    void clickCard()
    {
        const game::Board &board = m_program->form1->game().board();
        QList<int> shown;
        int open = 0;
        for (int i = 1; i <= board.cardCount(); ++i) {
            const game::TKartya &card = board.card(i);
            if (!card.Visible())
                continue;
            shown.append(i);
            if (card.FaceUp)
                open = open ? -1 : i;
        }
        if (shown.isEmpty())
            return;
        int pick = shown.at(between(0, int(shown.size()) - 1));
        if (open > 0 && chance(60)) {
            for (int i : shown) {
                if (i != open && board.card(i).Tag() == board.card(open).Tag())
                    pick = i;
            }
        }
        ui::CardView *view = m_program->form1->cardView(pick);
        clickOn(view, QPoint(between(0, view->width() - 1), between(0, view->height() - 1)));
    }

    void clickButtonOf(QWidget *window)
    {
        QList<QAbstractButton *> buttons;
        for (QAbstractButton *b : window->findChildren<QAbstractButton *>()) {
            if (b->isVisible() && b->isEnabled())
                buttons.append(b);
        }
        if (buttons.isEmpty()) {
            randomMouse(window);
            return;
        }
        QAbstractButton *b = buttons.at(between(0, int(buttons.size()) - 1));
        clickOn(b, QPoint(between(0, b->width() - 1), between(0, b->height() - 1)));
    }

    // Lets virtual time pass, delivering the one-second ticks that fall due.
    void advance(quint32 ms)
    {
        testing::VirtualTimer &timer = m_program->virtualTimer();
        const quint32 end = m_clock.now + ms;
        while (timer.isOn() && qint32(timer.dueAt - m_clock.now) <= qint32(end - m_clock.now)) {
            m_clock.now = timer.dueAt;
            timer.dueAt += 1000;
            m_program->eventLoop().guarded([this] { m_program->form1->game().Timer1Timer(); });
        }
        m_clock.now = end;
        m_virtualMs += ms;
    }

    void restart()
    {
        const game::Game &before = m_program->form1->game();
        const QList<game::TRekord> table = testing::asSet(before.HighScoreList().records());
        const bool soundOn = before.SoundOn();
        const int pairs = before.board().size().pairs;
        m_program.reset();
        m_program = std::make_unique<testing::ProgramHarness>(m_clock, *this);
        ++m_restarts;

        const game::Game &after = m_program->form1->game();
        expect(testing::asSet(after.HighScoreList().records()) == table,
               QStringLiteral("the table read at start-up is not the table the game ended with"));
        expect(after.SoundOn() == soundOn,
               QStringLiteral("the sound switch was not kept over a restart"));
        // The board chosen last, fresh.
        expect(after.board().size().pairs == pairs,
               QStringLiteral("the board was not kept over a restart"));
        expect(after.board().CardsLeft == 2 * pairs && after.counters().Score() == 0 &&
                   after.counters().Bonus() == game::Counters::startBonus(pairs),
               QStringLiteral("a start-up dealt no fresh board"));
        check();
    }

    void expect(bool ok, const QString &what)
    {
        if (!ok)
            fail(what);
    }

    void fail(const QString &what)
    {
        if (!m_failure.isEmpty())
            return;
        m_failure = QStringLiteral("seed %1, step %2: %3 (replay with PAIRLINGS_MONKEY_SEED=%1)")
                        .arg(m_seed)
                        .arg(m_step)
                        .arg(what);
        qCritical("%s", qPrintable(m_failure));
        m_stopping = true;
    }

    // The score and bonus displays show the counters, digit by digit.
    void checkDisplays(int score, int bonus)
    {
        const ui::TForm1 &form1 = *m_program->form1;
        const auto &digits = m_program->ui.catalogue().szamjegyek();
        auto shows = [&](const ui::PictureControl *place, int digit) {
            return place->picture() == digits.at(digit);
        };
        expect(shows(form1.ts1, score / 100) && shows(form1.ts2, score / 10 % 10) &&
                   shows(form1.ts3, score % 10),
               QStringLiteral("the score display does not show %1").arg(score));
        expect(shows(form1.ub1, bonus / 100) && shows(form1.ub2, bonus / 10 % 10) &&
                   shows(form1.ub3, bonus % 10),
               QStringLiteral("the bonus display does not show %1").arg(bonus));
    }

    // The board's invariants, and what the player sees of them.
    void check(bool inUnicornDialog = false)
    {
        ui::TForm1 &form1 = *m_program->form1;
        const game::Game &game = form1.game();
        const game::Board &board = game.board();

        int faceUp = 0;
        int visible = 0;
        int clickable = 0;
        for (int i = 1; i <= board.cardCount(); ++i) {
            const game::TKartya &card = board.card(i);
            visible += card.Visible();
            faceUp += card.Visible() && card.FaceUp;
            clickable += card.Clickable;
            expect(form1.cardView(i)->isHidden() == !card.Visible(),
                   QStringLiteral("card %1 is shown otherwise than it lies").arg(i));
        }
        // A smaller board's unused cards are nowhere to be seen.
        for (int i = board.cardCount() + 1; i <= game::Board::CardCount; ++i)
            expect(form1.cardView(i)->isHidden(),
                   QStringLiteral("card %1 is shown off the board").arg(i));
        const bool judging = m_waiting > 0 || inUnicornDialog;
        const int score = game.counters().Score();
        const int bonus = game.counters().Bonus();
        expect(board.OpenCount == faceUp, QStringLiteral("OpenCount %1 with %2 cards face up")
                                              .arg(int(board.OpenCount))
                                              .arg(faceUp));
        expect(board.CardsLeft == visible, QStringLiteral("CardsLeft %1 with %2 cards on the board")
                                               .arg(board.CardsLeft)
                                               .arg(visible));
        expect(score >= 0 && score <= 999, QStringLiteral("score %1").arg(score));
        expect(bonus >= 0 && bonus <= 999, QStringLiteral("bonus %1").arg(bonus));
        expect(game.newTag() == (judging ? 0 : 1),
               QStringLiteral("the New game gate is %1 %2 a judgement")
                   .arg(game.newTag())
                   .arg(QLatin1String(judging ? "during" : "outside")));
        if (judging) {
            expect(clickable == 0,
                   QStringLiteral("%1 cards take clicks during a judgement").arg(clickable));
        } else {
            expect(clickable == board.cardCount(),
                   QStringLiteral("%1 cards locked outside a judgement")
                       .arg(board.cardCount() - clickable));
            expect(board.OpenCount <= 1 && board.CardsLeft % 2 == 0,
                   QStringLiteral("%1 cards open, %2 left, outside a judgement")
                       .arg(int(board.OpenCount))
                       .arg(board.CardsLeft));
        }
        checkDisplays(score, bonus);
        // The dialogs that stop the countdown keep it stopped while they are open.
        const ui::Program &program = m_program->ui;
        const QDialog *stopping[] = {program.Form2, program.Form3, program.Form7, program.Form8,
                                     program.Form9};
        for (const QDialog *stops : stopping) {
            expect(!stops->isVisible() || !m_program->virtualTimer().isOn(),
                   QStringLiteral("the countdown runs while %1 is open").arg(stops->objectName()));
        }

        if (board.CardsLeft == 0 && m_cardsLeftBefore != 0)
            ++m_games;
        m_cardsLeftBefore = board.CardsLeft;
    }

    const quint32 m_seed;
    const qint64 m_events;
    QRandomGenerator m_rng;
    testing::Watchdog m_hang;
    testing::VirtualClock m_clock;
    std::unique_ptr<testing::ProgramHarness> m_program;
    QEventLoop m_loop;

    qint64 m_step = 0;
    int m_stepDepth = 0;
    int m_waiting = 0;
    bool m_stopping = false;
    QString m_failure;
    QElapsedTimer m_sinceStep;
    QElapsedTimer m_wall;

    Qt::MouseButtons m_buttons;
    int m_timestamp = 0;

    int m_games = 0;
    int m_restarts = 0;
    int m_deepest = 0;
    qint64 m_virtualMs = 0;
    int m_cardsLeftBefore = 48;
    QWidget *m_modalBefore = nullptr;
    QWidget *m_popupBefore = nullptr;
    QMap<QString, int> m_dialogsSeen;
};

} // namespace

class TestMonkey : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void randomInput();
};

void TestMonkey::initTestCase()
{
    testing::quietOffscreenWarnings();
}

void TestMonkey::randomInput()
{
    // A fresh settings file; it then lives across every restart of the run.
    QFile::remove(store::RegIni().fileName());
    const auto seed = quint32(testing::numberFromEnvironment("PAIRLINGS_MONKEY_SEED", 1));
    const qint64 events = testing::numberFromEnvironment("PAIRLINGS_MONKEY_EVENTS", 50000);
    qInfo("seed %u, %lld events (replay with PAIRLINGS_MONKEY_SEED=%u)", seed, events, seed);

    Monkey monkey(seed, events);
    const bool ok = monkey.run();
    qInfo("%s", qPrintable(monkey.summary()));
    QVERIFY2(ok, qPrintable(monkey.failure()));
    // A long run that never empties the board no longer tests the end of a game.
    if (events >= 10000)
        QVERIFY2(monkey.gamesFinished() > 0,
                 qPrintable(QStringLiteral("seed %1: no game was finished").arg(seed)));
}

QTEST_MAIN(TestMonkey)
#include "tst_monkey.moc"
