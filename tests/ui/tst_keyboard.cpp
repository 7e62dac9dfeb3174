// The main window played with the keyboard alone: the current card and the arrows, Space and
// Enter going the way a click goes, the order of Tab, the focus coming back after a dialog, and
// the ring that shows only after a key press.
#include "game/dealing.h"
#include "store/regini.h"
#include "tests/support/offscreen.h"
#include "tests/support/programharness.h"
#include "ui/controls/cardview.h"
#include "ui/controls/focusring.h"
#include "ui/controls/imagebutton.h"
#include "ui/controls/picturecontrol.h"
#include "ui/windows/accessibility.h"
#include "ui/windows/dialogs.h"

#include <QApplication>
#include <QFile>
#include <QKeyEvent>
#include <QTest>
#include <QTimer>
#include <QWindow>

namespace {

QWidget *focused()
{
    return QApplication::focusWidget();
}

// The program, shown, active and with the keyboard on its board.
struct Program : testing::ProgramHarness {
    Program()
    {
        form1->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(form1));
    }
    game::Board &board() { return ui.game().board(); }
    void key(Qt::Key key, Qt::KeyboardModifiers modifiers = {})
    {
        QTest::keyClick(focused() ? focused() : form1, key, modifiers);
    }
    void keys(const QString &script)
    {
        for (QChar k : script)
            key(k == u'L'   ? Qt::Key_Left
                : k == u'R' ? Qt::Key_Right
                : k == u'U' ? Qt::Key_Up
                            : Qt::Key_Down);
    }
    // The other card with the same picture.
    int partnerOf(int card)
    {
        for (int i = 1; i <= game::Board::CardCount; ++i)
            if (i != card && board().card(i).Tag() == board().card(card).Tag())
                return i;
        return 0;
    }
};

// Presses keys in the next modal dialog once it has the keyboard, one after another; records the
// dialog and what had the focus when it opened.
struct KeyInDialog : QObject {
    KeyInDialog(QList<Qt::Key> keys) : m_keys(std::move(keys))
    {
        connect(&m_poll, &QTimer::timeout, this, [this] {
            auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
            if (!dialog || QApplication::activeWindow() != dialog || !focused())
                return;
            m_poll.stop();
            opened = dialog;
            focusAtOpen = focused()->objectName();
            for (Qt::Key key : m_keys)
                if (dialog->isVisible())
                    QTest::keyClick(focused(), key);
            // Keys that did not close it (a failed check): close it, so the test goes on.
            if (dialog->isVisible())
                dialog->reject();
        });
        m_poll.start(5);
    }
    KeyInDialog(Qt::Key key) : KeyInDialog(QList<Qt::Key>{key}) {}
    QDialog *opened = nullptr;
    QString focusAtOpen;

private:
    QList<Qt::Key> m_keys;
    QTimer m_poll;
};

// Presses keys one after another in the next modal dialog once it has the keyboard.
struct KeysInDialog : QObject {
    KeysInDialog(QList<Qt::Key> keys) : m_keys(std::move(keys))
    {
        connect(&m_poll, &QTimer::timeout, this, [this] {
            auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
            if (!dialog || QApplication::activeWindow() != dialog || !focused())
                return;
            m_poll.stop();
            opened = dialog;
            for (Qt::Key key : m_keys)
                if (dialog->isVisible())
                    QTest::keyClick(focused(), key);
            if (dialog->isVisible())
                dialog->reject();
        });
        m_poll.start(5);
    }
    QDialog *opened = nullptr;

private:
    QList<Qt::Key> m_keys;
    QTimer m_poll;
};

} // namespace

class TestKeyboard : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();

    void arrowsMoveTheCurrentCard_data();
    void arrowsMoveTheCurrentCard();
    void spaceAndEnterTurnTheCard();
    void theFocusStaysOnTheBoardWhenAPairLeaves();
    void tabGoesRound();
    void keysPressTheButtons_data();
    void keysPressTheButtons();
    void newGameQuestionOpensOnResume();
    void newDealStartsOnTheFirstCard();
    void exitByKeyAsksFirst_data();
    void exitByKeyAsksFirst();
    void ringOnlyAfterAKey();
    void smallBoardByKeys_data();
    void smallBoardByKeys();
};

void TestKeyboard::initTestCase()
{
    testing::quietOffscreenWarnings();
}

void TestKeyboard::init()
{
    QFile::remove(store::RegIni().fileName());
}

void TestKeyboard::arrowsMoveTheCurrentCard_data()
{
    QTest::addColumn<QList<int>>("gone");
    QTest::addColumn<QString>("keys");
    QTest::addColumn<int>("current");

    const QList<int> none;
    QTest::newRow("right") << none << "R" << 2;
    QTest::newRow("left wraps to the last card") << none << "L" << 48;
    QTest::newRow("right runs on to the next row") << none << "RRRRRRRR" << 9;
    QTest::newRow("right from the last card wraps") << none << "LR" << 1;
    QTest::newRow("down") << none << "D" << 9;
    QTest::newRow("up wraps within the column") << none << "U" << 41;
    QTest::newRow("down from the bottom row wraps") << none << "UD" << 1;
    QTest::newRow("right skips cards that left") << QList<int>{2, 3} << "R" << 4;
    QTest::newRow("left skips cards that left") << QList<int>{48, 47} << "L" << 46;
    QTest::newRow("down skips within the column") << QList<int>{9, 17} << "D" << 25;
    QTest::newRow("a column's last card stays") << QList<int>{9, 17, 25, 33, 41} << "DU" << 1;
    QTest::newRow("up and down leave no column") << QList<int>{9, 17, 25, 33, 41} << "DR" << 2;
}

void TestKeyboard::arrowsMoveTheCurrentCard()
{
    QFETCH(QList<int>, gone);
    QFETCH(QString, keys);
    QFETCH(int, current);
    Program p;
    for (int card : gone)
        p.board().card(card).setVisible(false);
    QCOMPARE(focused(), p.form1->cardView(1));

    p.keys(keys);
    QCOMPARE(p.form1->currentCard(), current);
    QCOMPARE(focused(), p.form1->cardView(current));
    // Only the current card is in the keyboard's order.
    for (int i = 1; i <= game::Board::CardCount; ++i)
        QCOMPARE(p.form1->cardView(i)->focusPolicy(), i == current ? Qt::TabFocus : Qt::NoFocus);
}

void TestKeyboard::spaceAndEnterTurnTheCard()
{
    Program p;
    game::TKartya &first = p.board().card(1);
    // A mouse click turns a card and makes it the keyboard's card, the ring staying away until
    // the next key: from the side panel too, where a Space would otherwise press a button.
    p.key(Qt::Key_Right);
    p.key(Qt::Key_Tab);
    QCOMPARE(focused(), p.form1->new_);
    QTest::mouseClick(p.form1->cardView(5), Qt::LeftButton, {}, {37, 43});
    QVERIFY(p.board().card(5).FaceUp);
    QCOMPARE(focused(), p.form1->cardView(5));
    QCOMPARE(p.form1->currentCard(), 5);
    QVERIFY(!ui::focusring::shown(p.form1->cardView(5)));
    p.board().TurnDown(p.board().card(5));

    p.keys(QStringLiteral("LLLL"));
    QCOMPARE(focused(), p.form1->cardView(1));
    p.key(Qt::Key_Space);
    QVERIFY(first.FaceUp);
    QCOMPARE(p.board().OpenCount, 1);
    // Enter on the open card is a click on it: nothing happens, as for the mouse.
    p.key(Qt::Key_Return);
    QCOMPARE(p.board().OpenCount, 1);
    // A key held down is one press: its repeats turn nothing.
    int other = 2;
    while (p.board().card(other).Tag() == first.Tag())
        ++other;
    p.keys(QString(other - 1, u'R'));
    QKeyEvent repeat(QEvent::KeyPress, Qt::Key_Space, {}, QStringLiteral(" "), true);
    QApplication::sendEvent(focused(), &repeat);
    QVERIFY(!p.board().card(other).FaceUp);
    // The mismatch is judged through the same wait as a click's: both stay open, then turn down.
    bool openDuringWait = false;
    QTimer::singleShot(300, p.form1,
                       [&] { openDuringWait = first.FaceUp && p.board().card(other).FaceUp; });
    QTest::keyClick(focused(), Qt::Key_Enter, Qt::KeypadModifier);
    QVERIFY(openDuringWait);
    QVERIFY(!first.FaceUp);
    QVERIFY(!p.board().card(other).FaceUp);
    QCOMPARE(p.game().counters().Score(), 0);
}

void TestKeyboard::theFocusStaysOnTheBoardWhenAPairLeaves()
{
    Program p;
    // An animal pair: the unicorn's would open its bonus dialog.
    int first = 1;
    while (p.board().card(first).Tag() == game::Dealing::UnicornPair)
        ++first;
    const int partner = p.partnerOf(first);
    p.keys(QString(first - 1, u'R'));
    p.key(Qt::Key_Space);
    p.keys(QString(partner - first, u'R'));
    p.key(Qt::Key_Space);
    QVERIFY(QTest::qWaitFor([&] { return !p.board().card(partner).Visible(); }));
    // The next card in reading order after the one that left takes the focus.
    int next = partner;
    do
        next = next % 48 + 1;
    while (next == first);
    QCOMPARE(p.form1->currentCard(), next);
    QCOMPARE(focused(), p.form1->cardView(next));
}

void TestKeyboard::tabGoesRound()
{
    Program p;
    const QStringList forth{QStringLiteral("new"),
                            QStringLiteral("LMDMMButton4"),
                            QStringLiteral("Image3"),
                            QStringLiteral("LMDMMButton3"),
                            QStringLiteral("LMDMMButton1"),
                            QStringLiteral("LMDMMButton2"),
                            QStringLiteral("gomb_tabla"),
                            QStringLiteral("voiceButton"),
                            QStringLiteral("gomb_kicsinyit"),
                            QStringLiteral("gomb_kilep"),
                            QStringLiteral("card")};
    p.key(Qt::Key_Right);
    QStringList seen;
    for (int i = 0; i < forth.size(); ++i) {
        p.key(Qt::Key_Tab);
        seen.append(focused()->objectName());
    }
    QCOMPARE(seen, forth);
    QCOMPARE(focused(), p.form1->cardView(2));
    QStringList back;
    for (int i = 0; i < forth.size(); ++i) {
        p.key(Qt::Key_Backtab);
        back.append(focused()->objectName());
    }
    QStringList expected(forth.rbegin() + 1, forth.rend());
    expected.append(QStringLiteral("card"));
    QCOMPARE(back, expected);
}

void TestKeyboard::keysPressTheButtons_data()
{
    QTest::addColumn<int>("tabs");
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("dialog");

    QTest::newRow("Space on New game") << 1 << int(Qt::Key_Space) << "Form9";
    QTest::newRow("Enter on High scores") << 2 << int(Qt::Key_Return) << "Form3";
    QTest::newRow("Space on Pause") << 4 << int(Qt::Key_Space) << "Form2";
    QTest::newRow("Enter on About") << 5 << int(Qt::Key_Return) << "Form7";
    QTest::newRow("Space on Visit homepage") << 6 << int(Qt::Key_Space) << "Form2";
}

// The button's own click, with its dialog; Escape answers it, and the keyboard is back on the
// button with the main window active.
void TestKeyboard::keysPressTheButtons()
{
    QFETCH(int, tabs);
    QFETCH(int, key);
    QFETCH(QString, dialog);
    Program p;
    for (int i = 0; i < tabs; ++i)
        p.key(Qt::Key_Tab);
    QWidget *button = focused();
    KeyInDialog escape(Qt::Key_Escape);
    p.key(Qt::Key(key));
    QVERIFY(escape.opened);
    QCOMPARE(escape.opened->objectName(), dialog.toLower());
    QVERIFY(!escape.opened->isVisible());
    QVERIFY(QTest::qWaitFor([&] { return QApplication::activeWindow() == p.form1; }));
    QCOMPARE(focused(), button);
    // Escape went on with the game: the countdown runs again.
    QVERIFY(p.ui.timer().isOn());
}

void TestKeyboard::newGameQuestionOpensOnResume()
{
    Program p;
    p.key(Qt::Key_Tab);
    QCOMPARE(focused(), p.form1->new_);
    // Closed from its other button, it opens on Resume again next time.
    for (int round = 0; round < 2; ++round) {
        KeyInDialog keys(QList<Qt::Key>{Qt::Key_Right, Qt::Key_Escape});
        p.key(Qt::Key_Space);
        QVERIFY(keys.opened);
        QCOMPARE(keys.opened->objectName(), QStringLiteral("form9"));
        QCOMPARE(keys.focusAtOpen, QStringLiteral("Button1"));
        QVERIFY(!keys.opened->isVisible());
        QVERIFY(QTest::qWaitFor([&] { return QApplication::activeWindow() == p.form1; }));
        QCOMPARE(focused(), p.form1->new_);
    }
}

void TestKeyboard::newDealStartsOnTheFirstCard()
{
    Program p;
    p.keys(QStringLiteral("RRRRR"));
    QCOMPARE(p.form1->currentCard(), 6);
    p.key(Qt::Key_Tab);
    KeyInDialog newGame(QList<Qt::Key>{Qt::Key_Right, Qt::Key_Space});
    p.key(Qt::Key_Space);
    QVERIFY(newGame.opened);
    QVERIFY(QTest::qWaitFor([&] { return QApplication::activeWindow() == p.form1; }));
    QCOMPARE(p.form1->currentCard(), 1);
    QCOMPARE(focused(), p.form1->cardView(1));
}

void TestKeyboard::exitByKeyAsksFirst_data()
{
    QTest::addColumn<QList<Qt::Key>>("keys");
    QTest::addColumn<bool>("ended");
    QTest::newRow("Escape resumes") << QList<Qt::Key>{Qt::Key_Escape} << false;
    QTest::newRow("Space on Resume") << QList<Qt::Key>{Qt::Key_Space} << false;
    QTest::newRow("Quit") << QList<Qt::Key>{Qt::Key_Right, Qt::Key_Return} << true;
}

// Two keys from a card reach the exit button: pressed with a key it asks first, on Resume; a
// click on it ends the program at once, as it always did.
void TestKeyboard::exitByKeyAsksFirst()
{
    QFETCH(QList<Qt::Key>, keys);
    QFETCH(bool, ended);
    Program p;
    p.key(Qt::Key_Backtab);
    QCOMPARE(focused(), p.form1->gomb_kilep);
    KeyInDialog answer(keys);
    p.key(Qt::Key_Space);
    QVERIFY(answer.opened);
    QCOMPARE(answer.opened->objectName(), QStringLiteral("quitQuestion"));
    QCOMPARE(answer.focusAtOpen, QStringLiteral("Button1"));
    QCOMPARE(p.ended, ended);
    if (!ended) {
        QVERIFY(QTest::qWaitFor([&] { return QApplication::activeWindow() == p.form1; }));
        QCOMPARE(focused(), p.form1->gomb_kilep);
        QVERIFY(p.ui.timer().isOn());
        QTest::mouseClick(p.form1->gomb_kilep, Qt::LeftButton, {}, {10, 10});
        QVERIFY(p.ended);
    }
}

void TestKeyboard::ringOnlyAfterAKey()
{
    Program p;
    QVERIFY(QTest::qWaitForWindowExposed(p.form1));
    // The countdown would change the picture on its own.
    p.ui.timer().switchOff();
    // A right press on the skin does nothing but end the keyboard's turn (another test's keys).
    QTest::mouseClick(p.form1->windowHandle(), Qt::RightButton, {}, QPoint(700, 300));
    const QImage before = p.form1->grab().toImage();
    // The sound switch, by the keyboard: its state is its picture, as for a click.
    for (int i = 0; i < 3; ++i)
        p.key(Qt::Key_Tab);
    QCOMPARE(focused(), p.form1->Image3);
    p.key(Qt::Key_Space);
    QVERIFY(!p.game().SoundOn());
    p.key(Qt::Key_Space);
    QVERIFY(p.game().SoundOn());
    p.key(Qt::Key_Backtab);
    p.key(Qt::Key_Backtab);
    p.key(Qt::Key_Backtab);
    QCOMPARE(focused(), p.form1->cardView(1));

    // The ring lies inside the focused card, and nowhere else.
    const QImage ring = p.form1->grab().toImage();
    const QRect card = p.form1->cardView(1)->geometry();
    int changed = 0;
    for (int y = 0; y < before.height(); ++y)
        for (int x = 0; x < before.width(); ++x)
            if (before.pixel(x, y) != ring.pixel(x, y)) {
                QVERIFY2(card.contains(x, y), qPrintable(QStringLiteral("%1,%2").arg(x).arg(y)));
                ++changed;
            }
    // At least 2 pixels deep all round the card.
    QVERIFY(changed >= 2 * 2 * (card.width() + card.height()) - 100);

    // The next mouse press takes it away (a right press on the skin does nothing else).
    QTest::mouseClick(p.form1->windowHandle(), Qt::RightButton, {}, QPoint(700, 300));
    QCOMPARE(focused(), p.form1->cardView(1));
    QCOMPARE(p.form1->grab().toImage(), before);
}

QTEST_MAIN(TestKeyboard)
void TestKeyboard::smallBoardByKeys_data()
{
    QTest::addColumn<QString>("keys");
    QTest::addColumn<int>("current");
    QTest::addColumn<QString>("name");
    QTest::newRow("right") << "R" << 2 << "Card 2 of row 1, face down";
    QTest::newRow("right runs on to the next row") << "RRR" << 4 << "Card 1 of row 2, face down";
    QTest::newRow("left wraps to the last card") << "L" << 6 << "Card 3 of row 2, face down";
    QTest::newRow("down") << "D" << 4 << "Card 1 of row 2, face down";
    QTest::newRow("down wraps within the column") << "DD" << 1 << "Card 1 of row 1, face down";
    QTest::newRow("up wraps within the column") << "RU" << 5 << "Card 2 of row 2, face down";
}

// The board chooser by keys alone (Tab to it, Space, the arrows to "6 cards", Space), then the
// arrows over that board's grid of 3 by 2, its cards named by it.
void TestKeyboard::smallBoardByKeys()
{
    QFETCH(QString, keys);
    QFETCH(int, current);
    QFETCH(QString, name);
    Program p;
    for (int i = 0; i < 7; ++i)
        p.key(Qt::Key_Tab);
    QCOMPARE(focused(), p.form1->gomb_tabla);
    KeysInDialog choose({Qt::Key_Left, Qt::Key_Left, Qt::Key_Left, Qt::Key_Space});
    p.key(Qt::Key_Space);
    QVERIFY(choose.opened);
    QCOMPARE(choose.opened->objectName(), QStringLiteral("form8"));
    QCOMPARE(p.board().cardCount(), 6);
    QVERIFY(QTest::qWaitFor([&] { return QApplication::activeWindow() == p.form1; }));
    // A new board starts the keyboard on its first card, as every new deal does.
    QCOMPARE(focused(), p.form1->cardView(1));
    p.keys(keys);
    QCOMPARE(p.form1->currentCard(), current);
    QCOMPARE(focused(), p.form1->cardView(current));
    QCOMPARE(ui::accessibility::cardName(*p.form1, *p.form1->cardView(current)), name);
    // The cards beyond the board take no part.
    for (int i = 7; i <= game::Board::CardCount; ++i)
        QVERIFY(p.form1->cardView(i)->isHidden());
    p.key(Qt::Key_Space);
    QVERIFY(p.board().card(current).FaceUp);
}

#include "tst_keyboard.moc"
