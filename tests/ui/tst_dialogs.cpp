// The seven dialogs shown modally through the event loop: their results, the keyboard (Escape,
// Enter, the arrows), the focus kept between showings, placement, the labels the callers fill, the
// name box and the About box, and the skin of every window, cut to its shape.
#include "assets/catalogue.h"
#include "ui/controls/focusring.h"
#include "ui/controls/nameedit.h"
#include "ui/controls/readonlytextbox.h"
#include "ui/controls/shadowlabel.h"
#include "ui/controls/skin.h"
#include "ui/platform/eventloop.h"
#include "ui/windows/dialogs.h"

#include <QApplication>
#include <QClipboard>
#include <QHash>
#include <QPushButton>
#include <QScrollBar>
#include <QSet>
#include <QStyleOptionSlider>
#include <QTest>
#include <QTextBoundaryFinder>
#include <QTimer>
#include <QWindow>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <memory>

using game::DialogResult;

// Lets a DialogResult travel inside a QVariant, which the data columns declared with addColumn and
// read with QFETCH rely on. It has to stand at global scope, outside the unnamed namespace.
Q_DECLARE_METATYPE(DialogResult)

namespace {

// Builds the dialog a data row names. The caller owns the result; in the tests it is a local, so
// it is gone before cleanup() destroys the main window it was given.
std::unique_ptr<ui::SkinnedDialog> makeDialog(const QString &form, QWidget *mainWindow,
                                              const assets::Catalogue &catalogue)
{
    if (form == u"Form2")
        return std::make_unique<ui::TForm2>(mainWindow, catalogue);
    if (form == u"Form3")
        return std::make_unique<ui::TForm3>(mainWindow, catalogue);
    if (form == u"Form4")
        return std::make_unique<ui::TForm4>(mainWindow, catalogue);
    if (form == u"Form5")
        return std::make_unique<ui::TForm5>(mainWindow, catalogue);
    if (form == u"Form6")
        return std::make_unique<ui::TForm6>(mainWindow, catalogue);
    if (form == u"Form7")
        return std::make_unique<ui::TForm7>(mainWindow, catalogue);
    if (form == u"Form8")
        return std::make_unique<ui::TForm8>(mainWindow, catalogue);
    // A name that matches none of the above also ends here, so a misspelt form in a data row is
    // tested as Form9 instead of being reported.
    return std::make_unique<ui::TForm9>(mainWindow, catalogue);
}

// Null when no widget of the application has the focus. The key helpers are given the result as it
// is, so they count on a focused control in the active dialog.
QWidget *focused()
{
    return QApplication::focusWidget();
}

// Relative luminance of an sRGB colour, from 0 for black to 1 for white; alpha is ignored. Pure
// blue comes to just 0.0722, pure green to 0.7152, so equal channel values weigh very differently.
double luminance(QRgb c)
{
    // Undoes the sRGB gamma. The darkest values take the linear branch: 10 / 255 is 0.0392 and
    // still falls under the limit, 11 / 255 is 0.0431 and goes through the power.
    const auto channel = [](int v) {
        const double x = v / 255.0;
        return x <= 0.03928 ? x / 12.92 : std::pow((x + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(qRed(c)) + 0.7152 * channel(qGreen(c)) + 0.0722 * channel(qBlue(c));
}

// The order of the arguments does not matter. The result runs from 1 for equal colours to 21 for
// black on white: (1 + 0.05) / (0 + 0.05).
double contrast(QRgb a, QRgb b)
{
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The ring as the pixels a key press changed along the edge of the focused control: how deep it
// is at the middle of each side, and how far its colours stand out against every unchanged pixel
// next to it (a pixel counts as seen when either of a two-colour ring's colours stands out).
struct Ring {
    // The smallest of the four sides, from 0 to 6, so a ring missing at the middle of one side
    // gives 0.
    int depth = 0;
    // Starts above 21, the highest ratio there is, so the first neighbour compared always replaces
    // it. It stays 99 if there was nothing to compare.
    double worst = 99;
    // The colours the changed pixels took on, without those too rare to belong to the ring.
    QList<QRgb> colours;
    bool elsewhere = false; // a pixel changed outside the control
};

// Compares two grabs of the same dialog, which must have the same size. The box is in the
// coordinates of the images, so one image pixel has to match one unit of the dialog's layout.
Ring ringOf(const QImage &plain, const QImage &ringed, const QRect &box)
{
    Ring ring;
    QSet<QPoint> changed;
    // Counts the changed pixels by their new colour, which later separates the ring from stray
    // changes.
    QHash<QRgb, int> share;
    for (int y = 0; y < plain.height(); ++y)
        for (int x = 0; x < plain.width(); ++x) {
            if (plain.pixel(x, y) == ringed.pixel(x, y))
                continue;
            // Judged on every changed pixel before any filtering, so even a single one beyond the
            // control sets the flag.
            ring.elsewhere = ring.elsewhere || !box.contains(x, y);
            // Inside, a text cursor may blink; the ring runs along the edge.
            if (!box.adjusted(6, 6, -6, -6).contains(x, y)) {
                // Reached for pixels in a band 6 deep along the edge, and for those outside the
                // box. With a box 100 wide that starts at 0, the band covers columns 0 to 5 and 94
                // to 99.
                changed.insert({x, y});
                ++share[ringed.pixel(x, y)];
            }
        }
    // A text cursor that blinks near the edge is no part of the ring.
    for (auto it = share.cbegin(); it != share.cend(); ++it)
        if (it.value() * 50 >= changed.size())
            ring.colours.append(it.key());
    // Keeps the pixels whose colour makes up at least one in fifty of the changes. Of 500 changed
    // pixels a colour needs 10: 10 * 50 reaches 500, 9 * 50 does not. The shares are worked out
    // before this line, as removing pixels alters the total.
    changed.removeIf([&](const QPoint &p) { return !ring.colours.contains(ringed.pixel(p)); });
    for (const QPoint &p : std::as_const(changed)) {
        // The four direct neighbours are enough to walk both the inner and the outer border of the
        // ring; diagonal ones are left out.
        for (const QPoint n :
             {p + QPoint(1, 0), p - QPoint(1, 0), p + QPoint(0, 1), p - QPoint(0, 1)}) {
            // Another ring pixel is no background, and a neighbour beyond the image has no colour
            // to read.
            if (changed.contains(n) || !plain.rect().contains(n))
                continue;
            // The ring colour that stands out more counts. Against the grey 128, white reaches
            // about 3.9 and black about 5.3, so a black and white ring scores 5.3 there.
            double best = 0;
            for (QRgb c : std::as_const(ring.colours))
                best = std::max(best, contrast(c, ringed.pixel(n)));
            // The weakest spot decides: one neighbour with too little contrast lowers the figure
            // for the whole ring.
            ring.worst = std::min(ring.worst, best);
        }
    }
    const QPoint mid = box.center();
    // Walks six pixels inwards from the edge and counts those in the ring. They need not start at
    // the edge itself: a ring on the second and third pixel still counts as 2 deep.
    const auto depth = [&](QPoint from, QPoint step) {
        int n = 0;
        for (int i = 0; i < 6; ++i)
            n += changed.contains(from + i * step) ? 1 : 0;
        return n;
    };
    ring.depth =
        std::min({depth({mid.x(), box.top()}, {0, 1}), depth({mid.x(), box.bottom()}, {0, -1}),
                  depth({box.left(), mid.y()}, {1, 0}), depth({box.right(), mid.y()}, {-1, 0})});
    return ring;
}

} // namespace

// Qt Test runs the private slots in the order they are declared, with init() and cleanup() around
// every data row. Each row therefore gets a fresh main window and a newly started watchdog, while
// the catalogue and the event loop are shared by the whole suite.
class TestDialogs : public QObject {
    Q_OBJECT
private slots:
    // Qt Test knows these three by name: the first runs once before everything else, the other two
    // around each test function or data row. Renaming one would turn it into an ordinary test.
    void initTestCase();
    void init();
    void cleanup();

    // A slot ending in _data fills the table for the slot of the same name without the ending and
    // is not run as a test itself, so the two names must be changed together.
    void results_data();
    void results();
    void escapeAndEnter_data();
    void escapeAndEnter();
    void arrowsFollowTheScreen_data();
    void arrowsFollowTheScreen();
    void focusedButtonTakesEnterAndSpace_data();
    void focusedButtonTakesEnterAndSpace();
    void nameEntryRemembersTheFocusAfterOk();
    void placement_data();
    void placement();
    void numberLabelKeepsItsLeftEdge_data();
    void numberLabelKeepsItsLeftEdge();
    void highScoreTableIsFilledRowByRow();
    void longScoresStayOnTheTable_data();
    void longScoresStayOnTheTable();
    void nameBoxLimitsTypingOnly_data();
    void nameBoxLimitsTypingOnly();
    void nameBoxSelectsItsTextWhenTheFocusArrives_data();
    void nameBoxSelectsItsTextWhenTheFocusArrives();
    void aboutBoxIsReadOnlyWithABlueTrack();
    void skinIsTransparentOutsideItsShape_data();
    void skinIsTransparentOutsideItsShape();
    void dialogsBelongToTheMainWindow();
    void ringStandsOut_data();
    void ringStandsOut();

private:
    // Shows the dialog modally and runs the action once it is on screen; the result is what the
    // event loop returns.
    DialogResult showAndDo(QDialog &dialog, const std::function<void(QDialog &)> &action);

    const assets::Catalogue m_catalogue;
    ui::EventLoop m_eventLoop;
    // Created by init() and destroyed by cleanup(), so the pointer is valid only while a test
    // runs.
    std::unique_ptr<QWidget> m_main;
    QTimer m_watchdog;
    // Set only when the watchdog found a modal dialog to close; cleanup() turns it into a failure
    // of the row.
    bool m_watchdogFired = false;
};

void TestDialogs::initTestCase()
{
    qRegisterMetaType<DialogResult>();
    // A dialog left open by a failing check is closed here, so the suite goes on.
    m_watchdog.setSingleShot(true);
    // Ten seconds for a whole row, not for one showing: a test that shows its dialog twice has to
    // fit both into them.
    m_watchdog.setInterval(10000);
    // Fires inside the nested event loop of the modal showing, which is what lets it end a dialog
    // the test code is still waiting for. Rejecting the dialog makes that loop return, and the
    // test goes on to its checks.
    connect(&m_watchdog, &QTimer::timeout, this, [this] {
        if (auto *open = qobject_cast<QDialog *>(QApplication::activeModalWidget())) {
            m_watchdogFired = true;
            open->reject();
        }
    });
}

void TestDialogs::init()
{
    // Without a frame the window's position and its geometry agree, so the placements expected by
    // the tests can be worked out from the numbers below.
    m_main = std::make_unique<QWidget>(nullptr, Qt::FramelessWindowHint);
    // The centre lies at (400, 300): 20 + 760 / 2 and 18 + 564 / 2. The expected positions in
    // placement_data() build on it.
    m_main->setGeometry(20, 18, 760, 564);
    m_main->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_main.get()));
    // Cleared and started after the window is on screen, so that wait does not use up the row's
    // ten seconds.
    m_watchdogFired = false;
    m_watchdog.start();
}

void TestDialogs::cleanup()
{
    // Stopped first, so the timer cannot run out between two rows.
    m_watchdog.stop();
    m_main.reset();
    // Checked apart from the result, since a forced reject might give just the Cancel a row
    // expects and let a hanging dialog pass.
    QVERIFY2(!m_watchdogFired, "a dialog stayed open until the watchdog closed it");
}

// Blocks until the dialog closes, so the action must close it. The actions only record values and
// leave the checks to the caller: a failing QVERIFY inside a lambda would return from the lambda
// alone and leave the dialog open.
DialogResult TestDialogs::showAndDo(QDialog &dialog, const std::function<void(QDialog &)> &action)
{
    // The offscreen platform does not always hand the activation back to the main window when a
    // dialog closes, as a window manager does; without that, the next showing is never activated.
    m_main->activateWindow();
    // Running out of time gives only a warning. The showing goes on, and if the dialog does not
    // become active either, its own wait below skips the action.
    if (!QTest::qWaitFor([this] { return QApplication::activeWindow() == m_main.get(); }))
        qWarning("the main window did not become active");
    // Queued before the modal loop starts, because execModal() does not return until the dialog is
    // closed; the timer then fires inside that loop. If the dialog never becomes the active
    // window, the action is skipped and the watchdog closes the dialog.
    QTimer::singleShot(0, &dialog, [&dialog, action] {
        // Not qWaitForWindowActive: a dialog counts as active as soon as its main window is.
        if (QTest::qWaitFor([&dialog] { return QApplication::activeWindow() == &dialog; }))
            action(dialog);
    });
    return m_eventLoop.execModal(dialog);
}

// The action is either "close" or the object name of the button to click.
void TestDialogs::results_data()
{
    QTest::addColumn<QString>("form");
    QTest::addColumn<QString>("action");
    QTest::addColumn<DialogResult>("expected");

    const auto Ok = DialogResult::Ok;
    const auto Cancel = DialogResult::Cancel;
    QTest::newRow("pause: Resume") << "Form2"
                                   << "Button1" << Ok;
    QTest::newRow("pause: closed") << "Form2"
                                   << "close" << Cancel;
    QTest::newRow("table: Continue playing") << "Form3"
                                             << "Button1" << Ok;
    QTest::newRow("table: closed") << "Form3"
                                   << "close" << Cancel;
    QTest::newRow("name: OK") << "Form4"
                              << "Button1" << Ok;
    QTest::newRow("name: closed") << "Form4"
                                  << "close" << Cancel;
    QTest::newRow("unicorn: OK") << "Form5"
                                 << "Button1" << Ok;
    QTest::newRow("unicorn: closed") << "Form5"
                                     << "close" << Cancel;
    QTest::newRow("won: Play again") << "Form6"
                                     << "Button1" << Ok;
    QTest::newRow("won: Quit") << "Form6"
                               << "Button2" << Cancel;
    QTest::newRow("won: closed counts as Quit") << "Form6"
                                                << "close" << Cancel;
    QTest::newRow("about: OK") << "Form7"
                               << "Button1" << Ok;
    QTest::newRow("about: closed") << "Form7"
                                   << "close" << Cancel;
    // Here and in Form8 the first button is the refusal: Button1 gives Cancel, while in the other
    // dialogs it gives Ok.
    QTest::newRow("new game: Resume") << "Form9"
                                      << "Button1" << Cancel;
    QTest::newRow("new game: New game") << "Form9"
                                        << "Button2" << Ok;
    QTest::newRow("new game: closed") << "Form9"
                                      << "close" << Cancel;
    // The number in the button's name is that of the pairs: board3 stands for 6 cards, board24 for
    // 48.
    QTest::newRow("board: 6 cards") << "Form8"
                                    << "board3" << Ok;
    QTest::newRow("board: 48 cards") << "Form8"
                                     << "board24" << Ok;
    QTest::newRow("board: Resume") << "Form8"
                                   << "Button1" << Cancel;
    QTest::newRow("board: closed") << "Form8"
                                   << "close" << Cancel;
}

void TestDialogs::results()
{
    QFETCH(QString, form);
    QFETCH(QString, action);
    QFETCH(DialogResult, expected);

    auto dialog = makeDialog(form, m_main.get(), m_catalogue);
    // An action that names no existing button clicks nothing. The dialog then stays until the
    // watchdog closes it, and the row fails in cleanup().
    const DialogResult result = showAndDo(*dialog, [action](QDialog &d) {
        if (action == u"close") {
            // The window system's close command (Alt+F4, the task bar's Close).
            d.windowHandle()->close();
        } else if (auto *button = d.findChild<QPushButton *>(action)) {
            QTest::mouseClick(button, Qt::LeftButton);
        }
    });
    QCOMPARE(result, expected);
    // The event loop must leave nothing behind: the dialog is hidden again and the main window,
    // blocked during a modal showing, takes input.
    QVERIFY(!dialog->isVisible());
    QVERIFY(m_main->isEnabled());
}

void TestDialogs::escapeAndEnter_data()
{
    QTest::addColumn<QString>("form");
    // How many times Tab is pressed before the key, counted from the control that has the focus
    // when the dialog appears.
    QTest::addColumn<int>("tabs");
    QTest::addColumn<int>("key");
    // -1: the key leaves the dialog open.
    QTest::addColumn<int>("expected");

    // Plain integers, because Qt Test insists that a value has the type of its column, and because
    // "still open" has no DialogResult of its own. An enum value streamed as it is would not match
    // the int column.
    const int Escape = Qt::Key_Escape, Ok = int(DialogResult::Ok),
              Cancel = int(DialogResult::Cancel), Open = -1;
    // Escape goes on with the game where that refuses nothing.
    QTest::newRow("pause: Escape resumes") << "Form2" << 0 << Escape << Ok;
    QTest::newRow("table: Escape continues") << "Form3" << 0 << Escape << Ok;
    QTest::newRow("unicorn: Escape") << "Form5" << 0 << Escape << Ok;
    QTest::newRow("about: Escape") << "Form7" << 0 << Escape << Ok;
    QTest::newRow("about: Escape in the text") << "Form7" << 1 << Escape << Ok;
    QTest::newRow("new game: Escape resumes") << "Form9" << 0 << Escape << Cancel;
    QTest::newRow("new game: Escape on New game resumes") << "Form9" << 1 << Escape << Cancel;
    QTest::newRow("board: Escape resumes") << "Form8" << 0 << Escape << Cancel;
    QTest::newRow("board: Escape on Resume") << "Form8" << 4 << Escape << Cancel;
    QTest::newRow("board: Enter picks the board") << "Form8" << 2 << int(Qt::Key_Return) << Ok;
    // Where the only refusal would lose the name or end the program, Escape does nothing.
    QTest::newRow("name: Escape") << "Form4" << 0 << Escape << Open;
    QTest::newRow("won: Escape") << "Form6" << 0 << Escape << Open;
    QTest::newRow("won: Escape on Quit") << "Form6" << 1 << Escape << Open;
    // Enter in the name box is "OK"; in the About text it closes nothing.
    QTest::newRow("name: Enter in the name box") << "Form4" << 0 << int(Qt::Key_Return) << Ok;
    // The keypad's Enter is a key code of its own, Key_Enter, apart from the Key_Return of the
    // main block, so handling one does not cover the other.
    QTest::newRow("name: keypad Enter in the name box") << "Form4" << 0 << int(Qt::Key_Enter) << Ok;
    QTest::newRow("about: Enter in the text") << "Form7" << 1 << int(Qt::Key_Return) << Open;
}

void TestDialogs::escapeAndEnter()
{
    QFETCH(QString, form);
    QFETCH(int, tabs);
    QFETCH(int, key);
    QFETCH(int, expected);

    auto dialog = makeDialog(form, m_main.get(), m_catalogue);
    bool stayedOpen = false;
    QString focusName;
    const DialogResult result = showAndDo(*dialog, [&](QDialog &d) {
        // The focused widget is asked for anew on each round, since every Tab may have moved the
        // focus.
        for (int i = 0; i < tabs; ++i)
            QTest::keyClick(focused(), Qt::Key_Tab);
        // Read before the key is sent: the key may close the dialog and take the focus away with
        // it.
        focusName = focused() ? focused()->objectName() : QString();
        QTest::keyClick(focused(), Qt::Key(key));
        // Whatever the key set off has run once the events it posted are handled.
        QCoreApplication::sendPostedEvents();
        // Without handling the pending events, a close that the key only posted would be missed
        // and the dialog taken for one that stayed open.
        QCoreApplication::processEvents();
        // Both conditions are needed: a dialog that is visible but covered by another modal window
        // does not count as open. One that did stay must be closed here, or the modal loop would
        // run on.
        stayedOpen = d.isVisible() && QApplication::activeModalWidget() == &d;
        if (stayedOpen)
            d.done(QDialog::Accepted);
    });
    if (expected < 0) {
        QVERIFY(stayedOpen);
    } else {
        // Checked before the result, because a dialog that wrongly stayed open was closed with
        // Accepted above, which could look like the expected Ok.
        QVERIFY(!stayedOpen);
        QCOMPARE(int(result), expected);
    }
    // Every Form4 row presses no Tab, so this also checks that the name box has the focus from the
    // start.
    if (form == u"Form4")
        QCOMPARE(focusName, QStringLiteral("Edit1"));
    if (form == u"Form7" && tabs == 1)
        QCOMPARE(focusName, QStringLiteral("LMDMemo1"));
}

// The arrows go by the screen: "Quit" stands left of "Play again" although it comes after it in
// the keyboard's order, and at the last button in a direction the focus stays.
void TestDialogs::arrowsFollowTheScreen_data()
{
    QTest::addColumn<QString>("form");
    // One letter a key press: L, R, U and D for the four arrows, sent in that order.
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("focus");

    QTest::newRow("won: Right stays on Play again") << "Form6"
                                                    << "R"
                                                    << "Button1";
    QTest::newRow("won: Left goes to Quit") << "Form6"
                                            << "L"
                                            << "Button2";
    QTest::newRow("won: Left twice stays on Quit") << "Form6"
                                                   << "LL"
                                                   << "Button2";
    QTest::newRow("won: Left, Right comes back") << "Form6"
                                                 << "LR"
                                                 << "Button1";
    QTest::newRow("new game: Left stays on Resume") << "Form9"
                                                    << "L"
                                                    << "Button1";
    // The first Right moves from Button1 to Button2; the second finds nothing further right and
    // must not wrap round.
    QTest::newRow("new game: Right goes to New game") << "Form9"
                                                      << "RR"
                                                      << "Button2";
    QTest::newRow("new game: Up and Down go nowhere") << "Form9"
                                                      << "UD"
                                                      << "Button1";
    QTest::newRow("pause: one button") << "Form2"
                                       << "LRUD"
                                       << "Button1";
}

void TestDialogs::arrowsFollowTheScreen()
{
    QFETCH(QString, form);
    QFETCH(QString, keys);
    QFETCH(QString, focus);

    auto dialog = makeDialog(form, m_main.get(), m_catalogue);
    QString focusName;
    showAndDo(*dialog, [&](QDialog &d) {
        // Each arrow goes to the control that has the focus by then, so the presses add up. A
        // letter other than L, R or U counts as Down.
        for (QChar k : keys) {
            const Qt::Key key = k == u'L'   ? Qt::Key_Left
                                : k == u'R' ? Qt::Key_Right
                                : k == u'U' ? Qt::Key_Up
                                            : Qt::Key_Down;
            QTest::keyClick(focused(), key);
        }
        // Read before done(), as closing the dialog moves the focus elsewhere.
        focusName = focused() ? focused()->objectName() : QString();
        d.done(QDialog::Accepted);
    });
    QCOMPARE(focusName, focus);
}

void TestDialogs::focusedButtonTakesEnterAndSpace_data()
{
    QTest::addColumn<QString>("form");
    QTest::addColumn<int>("tabs");
    QTest::addColumn<int>("key");
    // The control that must have the focus when the key is pressed, checked apart from the result
    // so that a wrong Tab order is not mistaken for a wrong button.
    QTest::addColumn<QString>("button");
    QTest::addColumn<DialogResult>("expected");

    const auto Ok = DialogResult::Ok;
    const auto Cancel = DialogResult::Cancel;
    const int Enter = Qt::Key_Return, Space = Qt::Key_Space;
    QTest::newRow("new game: Enter keeps the game") << "Form9" << 0 << Enter << "Button1" << Cancel;
    QTest::newRow("new game: Space keeps the game") << "Form9" << 0 << Space << "Button1" << Cancel;
    QTest::newRow("new game: Tab, Enter starts anew") << "Form9" << 1 << Enter << "Button2" << Ok;
    QTest::newRow("won: Enter plays again") << "Form6" << 0 << Enter << "Button1" << Ok;
    QTest::newRow("won: Tab, Space quits") << "Form6" << 1 << Space << "Button2" << Cancel;
    // With two buttons the second Tab wraps round to the first, so Enter gives Ok and not the
    // Cancel of "Quit".
    QTest::newRow("won: Tab twice comes back") << "Form6" << 2 << Enter << "Button1" << Ok;
    QTest::newRow("name: Tab, Enter confirms")
        << "Form4" << 1 << int(Qt::Key_Enter) << "Button1" << Ok;
    QTest::newRow("about: Enter") << "Form7" << 0 << Enter << "Button1" << Ok;
    QTest::newRow("pause: Space") << "Form2" << 0 << Space << "Button1" << Ok;
    QTest::newRow("table: Enter") << "Form3" << 0 << Enter << "Button1" << Ok;
    QTest::newRow("unicorn: Enter") << "Form5" << 0 << Enter << "Button1" << Ok;
}

void TestDialogs::focusedButtonTakesEnterAndSpace()
{
    QFETCH(QString, form);
    QFETCH(int, tabs);
    QFETCH(int, key);
    QFETCH(QString, button);
    QFETCH(DialogResult, expected);

    auto dialog = makeDialog(form, m_main.get(), m_catalogue);
    QString pressedOn;
    const DialogResult result = showAndDo(*dialog, [&](QDialog &) {
        for (int i = 0; i < tabs; ++i)
            QTest::keyClick(focused(), Qt::Key_Tab);
        pressedOn = focused() ? focused()->objectName() : QString();
        QTest::keyClick(focused(), Qt::Key(key));
    });
    // Compared first, so a failure names the wrong focus before the wrong result that follows from
    // it.
    QCOMPARE(pressedOn, button);
    QCOMPARE(result, expected);
}

void TestDialogs::nameEntryRemembersTheFocusAfterOk()
{
    // One dialog object serves both showings; the focus under test is kept in it, so a second
    // object would start on the name box again.
    ui::TForm4 form4(m_main.get(), m_catalogue);
    form4.setName(QStringLiteral("Anonymous"));

    QString firstFocus, firstSelection;
    // Typing replaces the selected text, so the name becomes "Mia" and not "AnonymousMia". The
    // click then leaves the focus on Button1, which is where the second showing has to start.
    QCOMPARE(showAndDo(form4,
                       [&](QDialog &) {
                           firstFocus = focused()->objectName();
                           firstSelection = form4.Edit1->selectedText();
                           QTest::keyClicks(focused(), QStringLiteral("Mia"));
                           QTest::mouseClick(form4.Button1, Qt::LeftButton);
                       }),
             DialogResult::Ok);
    QCOMPARE(firstFocus, QStringLiteral("Edit1"));
    QCOMPARE(firstSelection, QStringLiteral("Anonymous"));
    QCOMPARE(form4.name(), QStringLiteral("Mia"));

    // The next game's entry starts on "OK", so Enter confirms the name at once.
    form4.setName(QStringLiteral("Mia"));
    QString secondFocus;
    // Starts as true so that the check below fails if the action never ran.
    bool selected = true;
    QCOMPARE(showAndDo(form4,
                       [&](QDialog &) {
                           secondFocus = focused()->objectName();
                           selected = form4.Edit1->hasSelectedText();
                           QTest::keyClick(focused(), Qt::Key_Return);
                       }),
             DialogResult::Ok);
    QCOMPARE(secondFocus, QStringLiteral("Button1"));
    QVERIFY(!selected);
    QCOMPARE(form4.name(), QStringLiteral("Mia"));
}

void TestDialogs::placement_data()
{
    QTest::addColumn<QString>("form");
    QTest::addColumn<QPoint>("mainAt");
    QTest::addColumn<QPoint>("expected");

    // Centred over the main window, whose centre is (400, 300): 400 - 300 / 2 is 250 and 300 - 180
    // / 2 is 210.
    QTest::newRow("300 x 180 over the main window")
        << "Form2" << QPoint(20, 18) << QPoint(250, 210);
    QTest::newRow("300 x 300 over the main window")
        << "Form7" << QPoint(20, 18) << QPoint(250, 150);
    // The main window's centre is now (280, 132), and the dialog starts 150 left of it and 90
    // above it. The window's own negative position does not matter as long as the dialog's is not
    // negative.
    QTest::newRow("main window partly off screen")
        << "Form9" << QPoint(-100, -150) << QPoint(130, 42);
    // The centre is (80, 32) here, so centring would put the dialog's corner at negative
    // coordinates; both are raised to 0.
    QTest::newRow("never above or left of the screen")
        << "Form3" << QPoint(-300, -250) << QPoint(0, 0);
}

void TestDialogs::placement()
{
    QFETCH(QString, form);
    QFETCH(QPoint, mainAt);
    QFETCH(QPoint, expected);

    // Moved before the dialog is made and shown, as the first showing takes its place from where
    // the main window is at that time.
    m_main->move(mainAt);
    auto dialog = makeDialog(form, m_main.get(), m_catalogue);
    auto *button = dialog->findChild<QPushButton *>(QStringLiteral("Button1"));
    QPoint first, afterDrag;
    showAndDo(*dialog, [&](QDialog &d) {
        first = d.pos();
        // The player drags the dialog by its skin.
        auto *skin = d.findChild<ui::Skin *>(QStringLiteral("CoolForm1"));
        // From (5, 5) to (25, 45) the mouse travels 20 across and 40 down. The points are relative
        // to the skin, which moves along with the dialog, so the release lies a further 20 and 40
        // away on the screen; it must not move the dialog once more.
        QTest::mousePress(skin, Qt::LeftButton, {}, QPoint(5, 5));
        QTest::mouseMove(skin, QPoint(25, 45));
        QTest::mouseRelease(skin, Qt::LeftButton, {}, QPoint(25, 45));
        afterDrag = d.pos();
        QTest::mouseClick(button, Qt::LeftButton);
    });
    QCOMPARE(first, expected);
    QCOMPARE(afterDrag, expected + QPoint(20, 40));

    // Shown again after the main window moved: where the player left it.
    m_main->move(mainAt + QPoint(60, 30));
    QPoint second;
    showAndDo(*dialog, [&](QDialog &d) {
        second = d.pos();
        QTest::mouseClick(button, Qt::LeftButton);
    });
    QCOMPARE(second, afterDrag);
}

// Each form has its own left edge for the number, and numbers of different lengths must share it:
// 5 and 999 both start at 132 in Form6.
void TestDialogs::numberLabelKeepsItsLeftEdge_data()
{
    QTest::addColumn<QString>("form");
    QTest::addColumn<int>("number");
    QTest::addColumn<int>("left");

    QTest::newRow("name entry, two digits") << "Form4" << 42 << 191;
    QTest::newRow("unicorn, one digit") << "Form5" << 7 << 131;
    QTest::newRow("unicorn, no bonus left") << "Form5" << 0 << 131;
    QTest::newRow("won, one digit") << "Form6" << 5 << 132;
    QTest::newRow("won, three digits") << "Form6" << 999 << 132;
}

void TestDialogs::numberLabelKeepsItsLeftEdge()
{
    QFETCH(QString, form);
    QFETCH(int, number);
    QFETCH(int, left);

    auto dialog = makeDialog(form, m_main.get(), m_catalogue);
    auto *label = dialog->findChild<ui::ShadowLabel *>(QStringLiteral("RxLabel1"));
    // Taken before the number is set, while the label still has the text it was built with.
    const int placeholderWidth = label->width();
    // Form5 has its number put into Tag, the others take it through setScore(). The last branch
    // casts unchecked, so a row for any form other than these three must bring a branch of its
    // own.
    if (auto *f4 = qobject_cast<ui::TForm4 *>(dialog.get()))
        f4->setScore(number);
    else if (auto *f6 = qobject_cast<ui::TForm6 *>(dialog.get()))
        f6->setScore(number);
    else
        static_cast<ui::TForm5 *>(dialog.get())->Tag = number;

    QString shown;
    QRect where;
    // The label is read while the dialog is on screen, because setting Tag alone leaves the text
    // to be filled in by the showing.
    showAndDo(*dialog, [&](QDialog &d) {
        shown = label->text();
        where = label->geometry();
        d.findChild<QPushButton *>(QStringLiteral("Button1"))->click();
    });
    QCOMPARE(shown, QString::number(number));
    QCOMPARE(where.left(), left);
    // Three digits need the full width the label had at first; fewer digits make it narrower. As
    // the left edge stays, the right one moves in.
    QVERIFY(number >= 100 ? where.width() == placeholderWidth : where.width() < placeholderWidth);
}

void TestDialogs::highScoreTableIsFilledRowByRow()
{
    ui::TForm3 form3(m_main.get(), m_catalogue);
    QList<game::TRekord> table;
    // Scores from 460 down to 100. Three entries are then replaced by awkward ones: a name too
    // long for its column, a name with an ampersand and a negative score.
    for (int k = 1; k <= 10; ++k)
        table.append({QStringLiteral("Player %1").arg(k), 500 - 40 * k});
    table[2].Name = QStringLiteral("Maximilian-Alexander the Third");
    table[4].Name = QStringLiteral("R&ose");
    table[9].Score = -5;
    form3.fillTable(table);

    for (int k = 1; k <= 10; ++k) {
        const auto *name = form3.findChild<ui::ShadowLabel *>(QStringLiteral("name%1").arg(k));
        const auto *score = form3.findChild<ui::ShadowLabel *>(QStringLiteral("score%1").arg(k));
        const auto *rank = form3.findChild<ui::ShadowLabel *>(QStringLiteral("RxLabel%1").arg(k));
        QCOMPARE(name->text(), table.at(k - 1).Name);
        QCOMPARE(score->text(), QString::number(table.at(k - 1).Score));
        QCOMPARE(rank->text(), QStringLiteral("%1.").arg(k));
        // Rows are 16 pixels apart and the first is at 80, so the tenth is at 80 + 16 * 9 = 224.
        const int top = 80 + 16 * (k - 1);
        QCOMPARE(QPoint(name->x(), name->y()), QPoint(72, top));
        QCOMPARE(QPoint(score->x(), score->y()), QPoint(232, top));
        QCOMPARE(QPoint(rank->x(), rank->y()), QPoint(48, top));
        // The name column never runs into the scores.
        QVERIFY(name->geometry().right() < 232);
    }
    // The long name is cut to 150 wide: from 72 it ends at 222, 10 pixels before the scores at
    // 232. Its text stays whole, as the loop has checked; only the label is narrower.
    QCOMPARE(form3.findChild<ui::ShadowLabel *>(QStringLiteral("name3"))->width(), 150);
    // In "R&ose" the ampersand marks a shortcut letter and takes no room, so the width is that of
    // "Rose" plus 3 pixels, while text() still returns the ampersand.
    const auto *rose = form3.findChild<ui::ShadowLabel *>(QStringLiteral("name5"));
    QCOMPARE(rose->width(),
             QFontMetrics(rose->font()).horizontalAdvance(QStringLiteral("Rose")) + 3);
}

void TestDialogs::longScoresStayOnTheTable_data()
{
    QTest::addColumn<qint32>("score");
    QTest::addColumn<bool>("moved"); // left of its column
    QTest::newRow("999") << 999 << false;
    QTest::newRow("99999") << 99999 << false;
    // The two ends of the 32-bit range are the longest scores there can be: ten digits, and ten
    // digits with a sign.
    QTest::newRow("ten digits") << 2147483647 << true;
    QTest::newRow("ten digits and a sign") << std::numeric_limits<qint32>::min() << true;
}

// A score a hand-edited file holds is shown whole on the table's panel (whose first column past
// its right edge is 284), its row's name giving way; and the next table starts afresh.
void TestDialogs::longScoresStayOnTheTable()
{
    QFETCH(qint32, score);
    QFETCH(bool, moved);
    ui::TForm3 form3(m_main.get(), m_catalogue);
    QList<game::TRekord> table(10, {QStringLiteral("Maximilian-Alexander the Third"), 100});
    table[3].Score = score;
    form3.fillTable(table);
    const auto *label = form3.findChild<ui::ShadowLabel *>(QStringLiteral("score4"));
    const auto *name = form3.findChild<ui::ShadowLabel *>(QStringLiteral("name4"));
    QCOMPARE(label->text(), QString::number(score));
    QCOMPARE(label->width(),
             QFontMetrics(label->font()).horizontalAdvance(QString::number(score)) + 3);
    QVERIFY(label->geometry().right() < 284);
    // 232 is where the score column starts. From there to 284 there are 52 pixels; a number that
    // needs more has to begin further left.
    QCOMPARE(label->x() < 232, moved);
    QVERIFY(name->geometry().right() < label->x());
    // The gap of 10 pixels between name and score is kept. If the score began at 210, the name
    // would get 210 - 10 - 72 = 128; with the score at 232 the same sum gives the usual 150.
    QCOMPARE(name->width(), moved ? label->x() - 10 - 72 : 150);

    // The same labels are looked at again, so fillTable() has to update them in place and must
    // also put back the position and width the long score had changed.
    table[3].Score = 100;
    form3.fillTable(table);
    QCOMPARE(label->x(), 232);
    QCOMPARE(name->width(), 150);
}

void TestDialogs::nameBoxLimitsTypingOnly_data()
{
    QTest::addColumn<QString>("start");
    QTest::addColumn<int>("backspaces");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("pasted");
    QTest::addColumn<QString>("expected");

    // Twenty characters, five over the limit. A name set by the program may be that long; only
    // what the player adds is limited.
    const QString twenty = QStringLiteral("Bartholomew Jonathan");
    QTest::newRow("typed up to fifteen") << "Anonymous" << 0 << "ABCDEFGHIJ"
                                         << ""
                                         << "AnonymousABCDEF";
    QTest::newRow("paste cut to the room left") << "Anonymous" << 0 << ""
                                                << "ABCDEFGHIJ"
                                                << "AnonymousABCDEF";
    QTest::newRow("long name kept whole, not lengthened") << twenty << 0 << "XY"
                                                          << "" << twenty;
    QTest::newRow("long name shortened, still not lengthened") << twenty << 2 << "XY"
                                                               << "" << twenty.left(18);
    // Eight Backspaces leave 12 characters, so there is room for exactly three more.
    QTest::newRow("below fifteen again it can grow")
        << twenty << 8 << "XYZ"
        << "" << twenty.left(12) + QStringLiteral("XYZ");

    // Characters as a person counts them: never half an emoji, never a letter without its marks.
    const QString unicorn = QStringLiteral("\U0001F984");
    QTest::newRow("emoji typed as the fifteenth")
        << "abcdefghijklm" << 0 << QStringLiteral("n") + unicorn << ""
        << "abcdefghijklmn" + unicorn;
    QTest::newRow("emoji typed past the limit") << "abcdefghijklmno" << 0 << unicorn << ""
                                                << "abcdefghijklmno";
    QTest::newRow("emoji pasted at the limit")
        << "abcdefghijklmn" << 0 << "" << unicorn + unicorn << "abcdefghijklmn" + unicorn;
    // Three emoji held together by two joiners: eight UTF-16 units that count as one character.
    // After thirteen letters two of these fit, and the third is dropped as a whole.
    const QString family = QStringLiteral("\U0001F469\u200D\U0001F467\u200D\U0001F466");
    QTest::newRow("emoji sequence pasted at the limit")
        << "abcdefghijklm" << 0 << "" << family + family + family
        << "abcdefghijklm" + family + family;
    // The pasted text has seven characters, as each mark belongs to the letter before it. Nine are
    // there already, so six fit and only the Z at the end is lost.
    QTest::newRow("combining marks pasted")
        << "Anonymous" << 0 << "" << QStringLiteral("Zoe\u0308A\u030AXYZ")
        << QStringLiteral("AnonymousZoe\u0308A\u030AXY");
    // The mark joins the O before it, so the count stays at fifteen and the box must accept it
    // although it is full.
    QTest::newRow("combining mark typed at the limit")
        << "ABCDEFGHIJKLMNO" << 0 << QStringLiteral("\u0301") << ""
        << QStringLiteral("ABCDEFGHIJKLMNO\u0301");
    // Three letters and ten pasted ones make 13, below the limit, so what is missing was removed
    // for being a control character or a line break and not for want of room.
    QTest::newRow("pasted line breaks and control characters")
        << "Ann" << 0 << "" << QStringLiteral("Bob\nCarl\r\n\tD\x01\x7f\u2028E\u0085F")
        << "AnnBobCarlDEF";
}

void TestDialogs::nameBoxLimitsTypingOnly()
{
    QFETCH(QString, start);
    QFETCH(int, backspaces);
    QFETCH(QString, typed);
    QFETCH(QString, pasted);
    QFETCH(QString, expected);

    ui::TForm4 form4(m_main.get(), m_catalogue);
    form4.setName(start);
    QCOMPARE(form4.Edit1->text(), start);
    // Puts the cursor at the end without selecting anything, so the keys add to the name instead
    // of replacing it.
    form4.Edit1->end(false);
    for (int i = 0; i < backspaces; ++i)
        QTest::keyClick(form4.Edit1, Qt::Key_Backspace);
    // One key a character, as a keyboard or an input method sends it.
    QTextBoundaryFinder characters(QTextBoundaryFinder::Grapheme, typed);
    // Steps from one character boundary to the next until there is none, which is reported as -1;
    // an empty text ends the loop at once. For "n" and an emoji it sends the units 0 to 1 and then
    // 1 to 3, so a surrogate pair arrives as one key event.
    for (qsizetype from = 0, to = 0; (to = characters.toNextBoundary()) != -1; from = to)
        QTest::sendKeyEvent(QTest::Click, form4.Edit1, Qt::Key_unknown, typed.mid(from, to - from),
                            Qt::NoModifier);
    // Pasted with the keyboard shortcut, so the text passes through the box's own paste handling.
    // Rows without a pasted text leave the clipboard alone.
    if (!pasted.isEmpty()) {
        QApplication::clipboard()->setText(pasted);
        QTest::keyClick(form4.Edit1, Qt::Key_V, Qt::ControlModifier);
    }
    QCOMPARE(form4.name(), expected);
}

void TestDialogs::nameBoxSelectsItsTextWhenTheFocusArrives_data()
{
    QTest::addColumn<int>("reason");
    QTest::addColumn<bool>("selected");

    QTest::newRow("Tab") << int(Qt::TabFocusReason) << true;
    QTest::newRow("Shift+Tab") << int(Qt::BacktabFocusReason) << true;
    QTest::newRow("the window activated again") << int(Qt::ActiveWindowFocusReason) << true;
    QTest::newRow("a click places the cursor") << int(Qt::MouseFocusReason) << false;
}

void TestDialogs::nameBoxSelectsItsTextWhenTheFocusArrives()
{
    QFETCH(int, reason);
    QFETCH(bool, selected);

    ui::TForm4 form4(m_main.get(), m_catalogue);
    form4.setName(QStringLiteral("Anonymous"));
    // The event is made by hand and sent straight to the box, so the reason is exactly the one in
    // the row and no window has to be shown or activated.
    QFocusEvent arrives(QEvent::FocusIn, Qt::FocusReason(reason));
    QApplication::sendEvent(form4.Edit1, &arrives);
    QCOMPARE(form4.Edit1->selectedText(), selected ? QStringLiteral("Anonymous") : QString());
}

void TestDialogs::aboutBoxIsReadOnlyWithABlueTrack()
{
    ui::TForm7 form7(m_main.get(), m_catalogue);
    ui::ReadOnlyTextBox *memo = form7.LMDMemo1;
    const QString text = memo->toPlainText();
    QVERIFY(text.startsWith(QStringLiteral("Pairlings is a memory card game")));
    // A split at the line breaks in the text itself; lines wrapped by the width of the box do not
    // count.
    const QStringList lines = text.split(u'\n');
    QCOMPARE(lines.size(), 4);
    QVERIFY(lines.at(0).endsWith(QStringLiteral("Have fun!")));
    QCOMPARE(lines.at(1), QStringLiteral("Pairlings v1.0"));

    DialogResult result = showAndDo(form7, [&](QDialog &) {
        // Tab leads from the button to the text, so the keys that follow reach the box that must
        // ignore them.
        QTest::keyClick(focused(), Qt::Key_Tab);
        QTest::keyClicks(focused(), QStringLiteral("xyz"));
        QTest::keyClick(focused(), Qt::Key_Delete);
        QTest::mouseClick(form7.Button1, Qt::LeftButton);
    });
    QCOMPARE(result, DialogResult::Ok);
    QCOMPARE(memo->toPlainText(), text);

    // The text is longer than the box: the vertical bar can scroll, the horizontal one never shows.
    QScrollBar *bar = memo->verticalScrollBar();
    QVERIFY(bar->maximum() > 0);
    QVERIFY(!memo->horizontalScrollBar()->isVisible());
    // Filled by hand because the scroll bar's own initStyleOption() is protected. The style needs
    // the range, the page step and the position to work out where the slider ends.
    QStyleOptionSlider option;
    option.initFrom(bar);
    option.orientation = Qt::Vertical;
    option.minimum = bar->minimum();
    option.maximum = bar->maximum();
    option.sliderPosition = option.sliderValue = bar->value();
    option.pageStep = bar->pageStep();
    option.singleStep = bar->singleStep();
    option.subControls = QStyle::SC_All;
    // The part of the track below the slider, which a click would use to go down a page.
    const QRect below = bar->style()->subControlRect(QStyle::CC_ScrollBar, &option,
                                                     QStyle::SC_ScrollBarAddPage, bar);
    // Makes sure there is some track to look at; in an empty rectangle the centre would not be a
    // pixel of the track.
    QVERIFY(below.height() > 4);
    const QImage image = bar->grab().toImage();
    QCOMPARE(image.pixelColor(below.center()), QColor(0, 0, 255));
}

void TestDialogs::skinIsTransparentOutsideItsShape_data()
{
    QTest::addColumn<QString>("form");
    for (const char *form :
         {"Form1", "Form2", "Form3", "Form4", "Form5", "Form6", "Form7", "Form9"})
        QTest::newRow(form) << QString::fromLatin1(form);
}

void TestDialogs::skinIsTransparentOutsideItsShape()
{
    // A compositor shows every pixel of a window, whatever its mask: outside the shape the window
    // must be transparent, and the key colour must never be painted.
    QFETCH(QString, form);
    const auto &catalogue = m_catalogue;
    // The catalogue is asked by the lower-case name: "Form2" becomes "form2".
    const QString name = form.toLower();
    const QRegion region = catalogue.region(name);
    // The key colour is taken from the top left pixel of the skin image. The alpha byte is masked
    // off, as only red, green and blue are compared below.
    const QRgb key = assets::Catalogue::skinImage(name).pixel(0, 0) & 0xffffff;
    std::unique_ptr<QWidget> window;
    // Form1 is no dialog that makeDialog() knows, so a bare frameless window gets the skin here.
    // The window owns the skin as its child.
    if (form == u"Form1") {
        window = std::make_unique<QWidget>(nullptr, Qt::FramelessWindowHint);
        new ui::Skin(window.get(), catalogue.skin(name), region);
    } else {
        window = makeDialog(form, m_main.get(), m_catalogue);
    }
    // With an empty region no pixel would be inside, and the check of the inside would pass
    // without having looked at anything.
    QVERIFY(!region.isEmpty());
    // The mask still shapes the window where there is no compositor, and catches the mouse.
    QCOMPARE(window->mask(), region);
    QVERIFY(window->testAttribute(Qt::WA_TranslucentBackground));

    // This format keeps the colours unmultiplied by alpha, so they can be compared with the key
    // colour as they are.
    const QImage shot = window->grab().toImage().convertToFormat(QImage::Format_ARGB32);
    QCOMPARE(shot.size(), window->size());
    // Each sum goes up by one for a pixel that breaks its rule: painted at all outside the shape,
    // less than opaque inside it, or painted in the key colour anywhere.
    int shownOutside = 0, clearInside = 0, keyPainted = 0;
    for (int y = 0; y < shot.height(); ++y) {
        for (int x = 0; x < shot.width(); ++x) {
            const QRgb pixel = shot.pixel(x, y);
            const bool inside = region.contains(QPoint(x, y));
            shownOutside += !inside && qAlpha(pixel) != 0;
            clearInside += inside && qAlpha(pixel) != 255;
            keyPainted += qAlpha(pixel) != 0 && (pixel & 0xffffff) == key;
        }
    }
    QCOMPARE(shownOutside, 0);
    QCOMPARE(clearInside, 0);
    QCOMPARE(keyPainted, 0);
}

void TestDialogs::dialogsBelongToTheMainWindow()
{
    // Where the program cannot place its windows (Wayland), the compositor learns from this which
    // window a dialog belongs to, and those that centre a dialog over its window do so.
    for (const char *form :
         {"Form2", "Form3", "Form4", "Form5", "Form6", "Form7", "Form8", "Form9"}) {
        auto dialog = makeDialog(QString::fromLatin1(form), m_main.get(), m_catalogue);
        // Asking for the id creates the native window without showing the dialog; until then
        // windowHandle() is null.
        dialog->winId();
        QVERIFY(dialog->windowHandle());
        QCOMPARE(dialog->windowHandle()->transientParent(), m_main->windowHandle());
    }
}

void TestDialogs::ringStandsOut_data()
{
    QTest::addColumn<QString>("form");
    QTest::addColumn<int>("tabs");
    QTest::newRow("pause: Resume") << "Form2" << 0;
    QTest::newRow("table: Continue playing") << "Form3" << 0;
    QTest::newRow("name: the name box") << "Form4" << 0;
    QTest::newRow("name: OK") << "Form4" << 1;
    QTest::newRow("unicorn: OK") << "Form5" << 0;
    QTest::newRow("won: Play again") << "Form6" << 0;
    QTest::newRow("won: Quit") << "Form6" << 1;
    QTest::newRow("about: OK") << "Form7" << 0;
    QTest::newRow("about: the text") << "Form7" << 1;
    QTest::newRow("new game: Resume") << "Form9" << 0;
    QTest::newRow("new game: New game") << "Form9" << 1;
    QTest::newRow("board: 6 cards") << "Form8" << 0;
    QTest::newRow("board: 48 cards") << "Form8" << 3;
    QTest::newRow("board: Resume") << "Form8" << 4;
}

// The ring in every dialog, on every control a key reaches: at least 2 pixels deep and at least
// 3:1 against everything next to it; a mouse press takes it away, and then the dialog is as it
// was before any key.
void TestDialogs::ringStandsOut()
{
    QFETCH(QString, form);
    QFETCH(int, tabs);
    // Declared before the dialog, so it outlives it: locals are destroyed in reverse order.
    ui::focusring::Keyboard keyboard;
    keyboard.attach(*m_main);
    auto dialog = makeDialog(form, m_main.get(), m_catalogue);
    QImage untouched, plain, ringed;
    QRect box;
    showAndDo(*dialog, [&](QDialog &d) {
        // A mouse press, so the dialog is in the state without a ring. The event is sent to the
        // dialog itself, not to whichever control lies at that point.
        QTest::mouseClick(&d, Qt::RightButton, {}, QPoint(20, d.height() - 20));
        untouched = d.grab().toImage();
        for (int i = 0; i < tabs; ++i)
            QTest::keyClick(focused(), Qt::Key_Tab);
        // The Tabs have brought the ring out, and this click hides it again while the focus stays.
        // The next two grabs then differ in the ring alone.
        QTest::mouseClick(&d, Qt::RightButton, {}, QPoint(20, d.height() - 20));
        plain = d.grab().toImage();
        // Shift by itself counts as a key press, but it moves no focus and sets off no button.
        QTest::keyClick(focused(), Qt::Key_Shift);
        ringed = d.grab().toImage();
        // Measured in the dialog's coordinates, which are those of the grabs, and before done()
        // takes the focus away.
        box = QRect(focused()->mapTo(&d, QPoint(0, 0)), focused()->size());
        d.done(QDialog::Accepted);
    });
    // Compared only where the focus did not move; after a Tab another control has it and may look
    // different without any ring.
    if (tabs == 0)
        QVERIFY(plain == untouched);
    QVERIFY(plain != ringed);
    const Ring ring = ringOf(plain, ringed, box);
    qInfo("ring on %s: at least %d pixels deep, contrast at least %.2f:1",
          qPrintable(focused() ? focused()->objectName() : form), ring.depth, ring.worst);
    QVERIFY2(!ring.elsewhere, "a pixel changed outside the focused control");
    QVERIFY2(ring.depth >= 2, qPrintable(QStringLiteral("%1 pixel(s) deep").arg(ring.depth)));
    QVERIFY2(ring.worst >= 3.0, qPrintable(QStringLiteral("stands out %1:1").arg(ring.worst)));
    if (ring.colours.size() > 1) {
        QCOMPARE(ring.colours.size(), 2);
        // Two colours at 9:1 cover every background: the ratios to a colour between them multiply
        // to 9, so at least one of them is 3 or more. A background lighter or darker than both is
        // even further from one of them.
        QVERIFY(contrast(ring.colours[0], ring.colours[1]) >= 9);
    }
}

// Supplies the main function with a QApplication and runs the slots. The include after it brings
// in the code moc generates, which is needed here because the class with Q_OBJECT is declared in a
// source file and not in a header.
QTEST_MAIN(TestDialogs)
#include "tst_dialogs.moc"
