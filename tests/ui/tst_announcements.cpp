// What a screen reader is told, read through the program's accessible views: the announcements of
// play in their order and words, the notification's shape (a label inside a status bar), the sound
// switch as a check box, the dialogs' numbers in their messages, and every spoken text in every
// language free of punctuation a screen reader reads out.
#include "game/dealing.h"
#include "store/regini.h"
#include "tests/support/offscreen.h"
#include "tests/support/programharness.h"
#include "ui/controls/cardview.h"
#include "ui/controls/imagebutton.h"
#include "ui/controls/picturecontrol.h"
#include "ui/controls/readonlytextbox.h"
#include "ui/controls/shadowlabel.h"
#include "ui/windows/accessibility.h"
#include "ui/windows/dialogs.h"
#include "ui/windows/spoken.h"

#include <QAccessible>
#include <QApplication>
#include <QFile>
#include <QKeyEvent>
#include <QTest>
#include <QTimer>
#include <QTranslator>

#include <utility>

namespace {

// Everything the program announced, as the notification's label says it to a screen reader.
QStringList g_heard;

// What a screen reader at its usual punctuation level would read out as a word.
const QString ReadOut = QStringLiteral(":;()[]{}<>\"|~`_\u00ab\u00bb\u201c\u201d\u201e\u2013");

bool readsPunctuation(const QString &text)
{
    return std::any_of(text.begin(), text.end(), [](QChar c) { return ReadOut.contains(c); });
}

QWidget *focused()
{
    return QApplication::focusWidget();
}

struct Program : testing::ProgramHarness {
    Program()
    {
        form1->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(form1));
        announcer = form1->findChild<ui::Announcer *>();
        QVERIFY(announcer);
        QObject::connect(announcer, &ui::Announcer::announced, announcer,
                         [](const QString &text) { g_heard.append(text); });
        g_heard.clear();
    }
    ui::Announcer *announcer = nullptr;
    game::Board &board() { return ui.game().board(); }
    void key(Qt::Key key) { QTest::keyClick(focused() ? focused() : form1, key); }
    // Takes the keyboard to a card by the arrows, as a player does.
    void toCard(int index)
    {
        while (form1->currentCard() != index)
            key(Qt::Key_Right);
    }
    // Turns a card by the keys and lets its announcement go out.
    void turnFirst(int index)
    {
        toCard(index);
        key(Qt::Key_Space);
        QVERIFY(QTest::qWaitFor([] { return !g_heard.isEmpty(); }));
        g_heard.clear();
    }
    // The card's animal as the board names it.
    QString animal(int index) { return catalogue().faceName(board().card(index).FaceImage.index); }
    const assets::Catalogue &catalogue() { return ui.catalogue(); }
    int partnerOf(int card)
    {
        for (int i = 1; i <= game::Board::CardCount; ++i)
            if (i != card && board().card(i).Tag() == board().card(card).Tag())
                return i;
        return 0;
    }
    // Two cards of different animals, neither the unicorn.
    std::pair<int, int> miss()
    {
        int a = 1;
        while (board().card(a).Tag() == game::Dealing::UnicornPair)
            ++a;
        int b = a + 1;
        while (board().card(b).Tag() == board().card(a).Tag() ||
               board().card(b).Tag() == game::Dealing::UnicornPair)
            ++b;
        return {a, b};
    }
};

bool heardAll(const QStringList &expected)
{
    (void)QTest::qWaitFor([&] { return g_heard.size() >= expected.size(); }, 5000);
    if (g_heard != expected)
        qWarning() << "heard" << g_heard << "expected" << expected;
    return g_heard == expected;
}

} // namespace

class TestAnnouncements : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();

    void notificationIsALabelInAStatusBar();
    void pairSaysTheVerdictFirst();
    void missSaysTheVerdictThenTheReturn();
    void keysOnCardsThatCannotTurn();
    void scoreKey();
    void newDealStartsOnTheFirstCard();
    void soundSwitchIsACheckBox();
    void spokenTextsReadNoPunctuation_data();
    void spokenTextsReadNoPunctuation();
};

void TestAnnouncements::initTestCase()
{
    testing::quietOffscreenWarnings();
}

void TestAnnouncements::init()
{
    QFile::remove(store::RegIni().fileName());
}

void TestAnnouncements::notificationIsALabelInAStatusBar()
{
    Program p;
    ui::Announcer *announcer = p.announcer;
    QAccessibleInterface *bar = QAccessible::queryAccessibleInterface(announcer);
    QCOMPARE(bar->role(), QAccessible::StatusBar);
    QVERIFY(bar->childCount() >= 2);
    // Each announcement is the one label of a notification, which keeps it while the next ones
    // go out through the others.
    auto label = [&](int i) { return bar->child(i)->child(0); };
    for (int i = 0; i < bar->childCount(); ++i) {
        QAccessibleInterface *note = bar->child(i);
        QCOMPARE(note->role(), QAccessible::Notification);
        // Nameless: a screen reader takes the text from the label, and would leave out a label
        // that says what the notification's own name says.
        QVERIFY(note->text(QAccessible::Name).isEmpty());
        QCOMPARE(note->childCount(), 1);
        QCOMPARE(label(i)->role(), QAccessible::StaticText);
    }
    announcer->say(QStringLiteral("Fox, F"));
    announcer->say(QStringLiteral("A pair!"));
    announcer->say(QStringLiteral("Total score 10"));
    QVERIFY(heardAll({QStringLiteral("Fox, F. A pair! Total score 10")}));
    announcer->say(QStringLiteral("Face down again."));
    QVERIFY(heardAll({QStringLiteral("Fox, F. A pair! Total score 10"),
                      QStringLiteral("Face down again.")}));
    QCOMPARE(label(0)->text(QAccessible::Name), g_heard.at(0));
    QCOMPARE(label(1)->text(QAccessible::Name), g_heard.at(1));
    QVERIFY(!bar->child(0)->state().invisible && !bar->child(1)->state().invisible);
}

void TestAnnouncements::pairSaysTheVerdictFirst()
{
    Program p;
    int a = 1;
    while (p.board().card(a).Tag() == game::Dealing::UnicornPair)
        ++a;
    const int b = p.partnerOf(a);
    const QString animal = p.animal(a);
    p.toCard(a);
    p.key(Qt::Key_Space);
    QVERIFY(heardAll({ui::spoken::cardFace(
        animal, p.catalogue().faceInitial(p.board().card(a).FaceImage.index))}));
    g_heard.clear();
    p.toCard(b);
    p.key(Qt::Key_Space);
    // The second card's own name is not said apart: the verdict tells it, with the new score.
    QCOMPARE(g_heard, QStringList{QStringLiteral("A pair! %1. Total score 10").arg(animal)});
}

void TestAnnouncements::missSaysTheVerdictThenTheReturn()
{
    Program p;
    const auto [a, b] = p.miss();
    p.turnFirst(a);
    p.toCard(b);
    // The wait of the miss runs inside the key's handling; by its end both cards are down.
    p.key(Qt::Key_Space);
    QVERIFY(!p.board().card(a).FaceUp && !p.board().card(b).FaceUp);
    QVERIFY(heardAll(
        {QStringLiteral("Not a pair. %1.").arg(p.animal(b)), QStringLiteral("Face down again.")}));
}

void TestAnnouncements::keysOnCardsThatCannotTurn()
{
    Program p;
    const auto [a, b] = p.miss();
    p.turnFirst(a);
    p.key(Qt::Key_Space);
    QVERIFY(heardAll({QStringLiteral("Already open.")}));
    QCOMPARE(p.board().OpenCount, 1);
    g_heard.clear();
    p.toCard(b);
    // A key while the miss is held, once its verdict is out.
    bool pressed = false;
    connect(p.announcer, &ui::Announcer::announced, p.announcer, [&] {
        if (!std::exchange(pressed, true))
            QTimer::singleShot(0, p.form1, [&] { p.key(Qt::Key_Space); });
    });
    p.key(Qt::Key_Space);
    QVERIFY(heardAll({QStringLiteral("Not a pair. %1.").arg(p.animal(b)),
                      QStringLiteral("Please wait."), QStringLiteral("Face down again.")}));
    // The board let go: the key turned nothing.
    QCOMPARE(p.board().OpenCount, 0);
}

void TestAnnouncements::scoreKey()
{
    Program p;
    p.ui.timer().switchOff();
    const int bonus = p.game().counters().Bonus();
    p.key(Qt::Key_S);
    QVERIFY(heardAll({QStringLiteral("Total score 0. Unicorn bonus %1").arg(bonus)}));
    // From the side panel too.
    g_heard.clear();
    p.key(Qt::Key_Tab);
    p.key(Qt::Key_S);
    QVERIFY(heardAll({QStringLiteral("Total score 0. Unicorn bonus %1").arg(bonus)}));
}

void TestAnnouncements::newDealStartsOnTheFirstCard()
{
    Program p;
    p.toCard(6);
    p.key(Qt::Key_Tab);
    QCOMPARE(focused(), p.form1->new_);
    QTimer::singleShot(0, p.form1, [&] {
        QVERIFY(QTest::qWaitFor([&] { return p.ui.Form9->isVisible(); }));
        p.ui.Form9->accept();
    });
    p.key(Qt::Key_Space);
    QVERIFY(heardAll({QStringLiteral("New cards dealt.")}));
    QCOMPARE(p.form1->currentCard(), 1);
    QCOMPARE(focused(), p.form1->cardView(1));
}

void TestAnnouncements::soundSwitchIsACheckBox()
{
    Program p;
    QAccessibleInterface *sw = QAccessible::queryAccessibleInterface(p.form1->Image3);
    QCOMPARE(sw->role(), QAccessible::CheckBox);
    QCOMPARE(sw->text(QAccessible::Name), QStringLiteral("Sound on/off"));
    QVERIFY(sw->state().checkable);
    QVERIFY(sw->state().checked);
    p.form1->Image3->press();
    QVERIFY(!sw->state().checked);
    p.form1->Image3->press();
    QVERIFY(sw->state().checked);
}

void TestAnnouncements::spokenTextsReadNoPunctuation_data()
{
    QTest::addColumn<QString>("language");
    for (const char *code : {"en", "de", "es", "fr", "hu", "it"})
        QTest::newRow(code) << QString::fromLatin1(code);
}

// Every announcement and every dialog's message as a screen reader reads it, in each language:
// no colon, bracket or quote read out as a word, and each dialog's number in its message.
void TestAnnouncements::spokenTextsReadNoPunctuation()
{
    QFETCH(QString, language);
    QTranslator translator;
    if (language != QLatin1String("en")) {
        QVERIFY(translator.load(QStringLiteral("pairlings_") + language, QStringLiteral(":/i18n")));
        QCoreApplication::installTranslator(&translator);
    }
    using namespace ui::spoken;
    const QStringList texts{cardFaceDown(3, 2),
                            cardFace(QStringLiteral("Fox"), QStringLiteral("F")),
                            bonusCounter(123),
                            scoreCounter(12),
                            pairFound(QStringLiteral("Fox")),
                            noPair(QStringLiteral("Fox")),
                            turnedFaceDown(),
                            unicornBonus(1),
                            unicornBonus(210),
                            allPairsFound(),
                            boardHeld(),
                            alreadyOpen(),
                            newDeal(),
                            pauseDialog(),
                            highScoresDialog(),
                            nameEntryDialog(),
                            unicornDialog(),
                            gameWonDialog(),
                            aboutDialog(),
                            newGameDialog(),
                            quitDialog(),
                            nameBox(),
                            aboutText(),
                            highScoreRow(1, QStringLiteral("Mia"), 433),
                            highScoreRow(2, QStringLiteral("Ben"), 1)};
    for (const QString &text : texts) {
        QVERIFY2(!text.isEmpty(), qPrintable(language));
        QVERIFY2(!readsPunctuation(text), qPrintable(language + QStringLiteral(": ") + text));
    }
    QVERIFY(unicornBonus(210).contains(QStringLiteral("210")));
    QVERIFY(highScoreRow(1, QStringLiteral("Mia"), 433).contains(QStringLiteral("433")));

    // The dialogs that show a number read it in their message.
    testing::ProgramHarness p;
    QString name;
    p.ui.Form4->setScore(433);
    p.ui.Form6->setScore(402);
    p.ui.Form5->Tag = 210;
    QTimer::singleShot(0, p.ui.Form5, [&] { p.ui.Form5->reject(); });
    p.ui.Form5->exec();
    const std::pair<ui::ShadowLabel *, const char *> messages[] = {
        {p.ui.Form4->name1, "433"}, {p.ui.Form5->name1, "210"}, {p.ui.Form6->Szoveg, "402"}};
    for (const auto &[label, number] : messages) {
        const QString said = QAccessible::queryAccessibleInterface(label)->text(QAccessible::Name);
        QVERIFY2(said.contains(QString::fromLatin1(number)), qPrintable(said));
        QVERIFY2(!readsPunctuation(said), qPrintable(said));
        // At least three words: a screen reader leaves shorter labels of a dialog unread.
        QVERIFY2(said.split(u' ', Qt::SkipEmptyParts).size() >= 3, qPrintable(said));
    }
    QCOMPARE(QAccessible::queryAccessibleInterface(p.ui.Form7->LMDMemo1)->text(QAccessible::Name),
             aboutText());
    QCoreApplication::removeTranslator(&translator);
}

QTEST_MAIN(TestAnnouncements)
#include "tst_announcements.moc"
