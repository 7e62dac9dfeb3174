// The side panel on the real main window: the round buttons' pointer handling, what each control
// does to the countdown, the controls during a pair's wait, the hint window, and which home page
// addresses reach the desktop.
#include "assets/catalogue.h"
#include "game/settings.h"
#include "store/regini.h"
#include "tests/support/dialogscript.h"
#include "tests/support/offscreen.h"
#include "tests/support/programharness.h"
#include "tests/support/virtualalarms.h"
#include "ui/app/program.h"
#include "ui/controls/cardview.h"
#include "ui/controls/hintwindow.h"
#include "ui/controls/imagebutton.h"
#include "ui/controls/picturecontrol.h"
#include "ui/controls/skin.h"
#include "ui/platform/alarm.h"
#include "ui/platform/eventloop.h"
#include "ui/platform/homepage.h"

#include <QApplication>
#include <QBitmap>
#include <QCursor>
#include <QDialog>
#include <QElapsedTimer>
#include <QFile>
#include <QMessageBox>
#include <QProcess>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QWindow>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <memory>
#include <vector>

namespace {

// Pointer input goes through the window, as the window system delivers it, so Qt routes it to
// the control under the pointer, holds it there while a button is down and sends enter and
// leave events.
QWindow *handle(QWidget *w)
{
    return w->window()->windowHandle();
}
QPoint inWindow(QWidget *w, QPoint p)
{
    return w->mapTo(w->window(), p);
}
void moveTo(QWidget *w, QPoint p)
{
    QTest::mouseMove(handle(w), inWindow(w, p));
}
void press(QWidget *w, QPoint p)
{
    QTest::mousePress(handle(w), Qt::LeftButton, {}, inWindow(w, p));
}
void release(QWidget *w, QPoint p)
{
    QTest::mouseRelease(handle(w), Qt::LeftButton, {}, inWindow(w, p));
}
void click(QWidget *w, QPoint p = QPoint(20, 20))
{
    press(w, p);
    release(w, p);
}

// The program, with the dialog each side-panel control opens.
struct Program : testing::ProgramHarness {
    using ProgramHarness::ProgramHarness;
    QWidget *dialog(int form) const
    {
        switch (form) {
        case 2:
            return ui.Form2;
        case 3:
            return ui.Form3;
        case 7:
            return ui.Form7;
        case 9:
            return ui.Form9;
        default:
            return nullptr;
        }
    }
};

// The first pixel of a face's row that is not transparent, from the left: the outer edge of the
// wooden ring.
int ringEdge(const QImage &face, int row)
{
    for (int x = 0; x < face.width(); ++x) {
        if (qAlpha(face.pixel(x, row)) != 0)
            return x;
    }
    return -1;
}

// A face as the buttons draw it, with its key pixels transparent.
QImage face(int index)
{
    return assets::Catalogue().gombok().at(index).pixmap(1).toImage();
}

QRgb rgb(const QColor &c)
{
    return c.rgb() & 0xffffff;
}

} // namespace

class TestSidePanel : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();

    void pointerOnRoundButton_data();
    void pointerOnRoundButton();
    void hoverFollowsFacePixels();
    void hoverFaceAtOnceAfterADialog();
    void pressOnTransparentPixelDoesNotDragWindow();
    void exitToMinimizeRestoresExitFirst();

    void buttonActions_data();
    void buttonActions();
    void soundSwitchTakesDoubleClickAsOne();
    void panelWorksDuringPairWait();

    void hintShapeAndShadow();
    void hintPlacement_data();
    void hintPlacement();
    void hintsOnSidePanelControls_data();
    void hintsOnSidePanelControls();
    void hintHidesByItselfAndOnPress();
    void hintTimesInVirtualTime_data();
    void hintTimesInVirtualTime();

    void homePageAddress_data();
    void homePageAddress();
    void homePageNotOpenedIsTold();
    void browserAnswer_data();
    void browserAnswer();
};

void TestSidePanel::initTestCase()
{
    testing::quietOffscreenWarnings();
}

void TestSidePanel::init()
{
    // A fresh settings file for every test, inside the test's own home.
    QFile::remove(store::RegIni().fileName());
}

// A standalone button with the New game faces, on a plain window.
struct ButtonFixture {
    ButtonFixture() : host(nullptr, Qt::FramelessWindowHint)
    {
        host.resize(100, 80);
        button = new ui::ImageButton(&host, QStringLiteral("b"), QRect(10, 10, 40, 40),
                                     catalogue.gombok());
        button->setListIndex(Face);
        button->setHoverIndex(Hover);
        QObject::connect(button, &ui::ImageButton::clicked, button,
                         [this] { faceAtClick.append(button->shownIndex()); });
        host.show();
    }
    static constexpr int Face = 11;
    static constexpr int Hover = 10;
    const assets::Catalogue catalogue;
    QWidget host;
    ui::ImageButton *button;
    QList<int> faceAtClick;
};

void TestSidePanel::pointerOnRoundButton_data()
{
    const QPoint ring(ringEdge(face(ButtonFixture::Face), 10), 10);
    const QPoint centre(20, 20);
    const QPoint corner(1, 1);
    const QPoint outside(45, 20);

    QTest::addColumn<QPoint>("pressAt");
    QTest::addColumn<QPoint>("releaseAt");
    QTest::addColumn<bool>("clicked");
    QTest::addColumn<int>("faceAfter");
    QTest::newRow("magenta corner") << corner << corner << false << ButtonFixture::Face;
    QTest::newRow("just outside the ring")
        << ring - QPoint(1, 0) << ring - QPoint(1, 0) << false << ButtonFixture::Face;
    QTest::newRow("ring pixel") << ring << ring << true << ButtonFixture::Hover;
    QTest::newRow("centre") << centre << centre << true << ButtonFixture::Hover;
    QTest::newRow("press inside, release on magenta")
        << centre << corner << true << ButtonFixture::Hover;
    QTest::newRow("press on magenta, release inside") << corner << centre << false << -1;
    QTest::newRow("release outside") << centre << outside << false << ButtonFixture::Face;
}

void TestSidePanel::pointerOnRoundButton()
{
    QFETCH(QPoint, pressAt);
    QFETCH(QPoint, releaseAt);
    QFETCH(bool, clicked);
    QFETCH(int, faceAfter);
    ButtonFixture f;
    QVERIFY(QTest::qWaitForWindowExposed(&f.host));

    moveTo(f.button, pressAt);
    press(f.button, pressAt);
    // While held, the button shows its normal face: a press has no face of its own.
    QCOMPARE(f.button->shownIndex(), ButtonFixture::Face);
    moveTo(f.button, releaseAt);
    QCOMPARE(f.button->shownIndex(), ButtonFixture::Face);
    release(f.button, releaseAt);

    QCOMPARE(f.faceAtClick.size(), clicked ? 1 : 0);
    // The hover face is up before the click handler runs.
    if (clicked)
        QCOMPARE(f.faceAtClick.first(), ButtonFixture::Hover);
    if (faceAfter >= 0)
        QCOMPARE(f.button->shownIndex(), faceAfter);
}

void TestSidePanel::hoverFollowsFacePixels()
{
    ButtonFixture f;
    QVERIFY(QTest::qWaitForWindowExposed(&f.host));
    const QPoint ring(ringEdge(face(ButtonFixture::Face), 10), 10);
    QVERIFY(ring.x() > 0);

    const struct {
        QPoint at;
        int face;
    } path[] = {{{1, 1}, ButtonFixture::Face},   {{20, 20}, ButtonFixture::Hover},
                {ring, ButtonFixture::Hover},    {ring - QPoint(1, 0), ButtonFixture::Face},
                {{38, 38}, ButtonFixture::Face}, {{20, 20}, ButtonFixture::Hover},
                {{60, 20}, ButtonFixture::Face}};
    for (const auto &step : path) {
        moveTo(f.button, step.at);
        QVERIFY2(f.button->shownIndex() == step.face,
                 qPrintable(QStringLiteral("at %1,%2").arg(step.at.x()).arg(step.at.y())));
    }
    // The hover face is drawn, not only chosen.
    moveTo(f.button, {20, 20});
    const QImage shown = f.button->grab().toImage();
    QCOMPARE(shown.pixel(20, 20), face(ButtonFixture::Hover).pixel(20, 20));
}

// A dialog opened by the button takes the pointer away; when it closes over a pointer that rests
// on the button, the hover face shows at once, before any movement.
void TestSidePanel::hoverFaceAtOnceAfterADialog()
{
    ButtonFixture f;
    QVERIFY(QTest::qWaitForWindowExposed(&f.host));
    QDialog dialog;
    QObject::connect(f.button, &ui::ImageButton::clicked, &dialog, [&] {
        QTimer::singleShot(50, &dialog, &QDialog::accept);
        dialog.exec();
    });
    const QPoint centre(20, 20);
    QCursor::setPos(f.button->mapToGlobal(centre));
    moveTo(f.button, centre);
    click(f.button, centre);
    QCOMPARE(f.faceAtClick, QList<int>{ButtonFixture::Hover});
    QCOMPARE(f.button->shownIndex(), ButtonFixture::Hover);
}

void TestSidePanel::pressOnTransparentPixelDoesNotDragWindow()
{
    Program p;
    testing::DialogScript script;
    QWidget *form1 = p.form1;
    QVERIFY(QTest::qWaitForWindowExposed(form1));
    auto drag = [&](QPoint from) {
        const QPoint start = form1->pos();
        QTest::mousePress(handle(form1), Qt::LeftButton, {}, from);
        QTest::mouseMove(handle(form1), from + QPoint(30, 30));
        QTest::mouseRelease(handle(form1), Qt::LeftButton, {}, from + QPoint(30, 30));
        return form1->pos() - start;
    };
    // The New game button's magenta corner: no press, no drag, no dialog.
    QCOMPARE(drag(p.form1->new_->geometry().topLeft() + QPoint(1, 1)), QPoint(0, 0));
    QCOMPARE(script.shown.size(), 0);
    // The same gesture on the bare skin above the counters does drag, so the first one would have
    // been seen.
    QVERIFY(p.form1->childAt(700, 100) == p.form1->CoolForm1);
    QVERIFY(drag(QPoint(700, 100)) != QPoint(0, 0));
}

void TestSidePanel::exitToMinimizeRestoresExitFirst()
{
    Program p;
    QVERIFY(QTest::qWaitForWindowExposed(p.form1));
    ui::ImageButton *kilep = p.form1->gomb_kilep;
    ui::ImageButton *kicsinyit = p.form1->gomb_kicsinyit;
    QStringList seen;
    auto log = [&](ui::ImageButton *b, const char *name) {
        connect(b, &ui::ImageButton::mouseEnter, this, [&seen, b, name] {
            seen << QStringLiteral("%1 %2").arg(name).arg(b->ListIndex());
        });
        connect(b, &ui::ImageButton::mouseExit, this, [&seen, b, name] {
            seen << QStringLiteral("%1 %2").arg(name).arg(b->ListIndex());
        });
    };
    log(kilep, "kilep");
    log(kicsinyit, "kicsinyit");

    const QImage normal = kicsinyit->grab().toImage();
    // The whole square reacts, the 9a6e1e corners included.
    moveTo(kilep, {0, 19});
    QCOMPARE(kilep->ListIndex(), 1);
    moveTo(kilep, {10, 10});
    seen.clear();
    // 2 pixels to the left, across the gap, onto the minimize button.
    moveTo(kicsinyit, {10, 10});
    QCOMPARE(seen, QStringList({QStringLiteral("kilep 0"), QStringLiteral("kicsinyit 3")}));
    QCOMPARE(kilep->ListIndex(), 0);
    QCOMPARE(kicsinyit->ListIndex(), 3);

    // Held, the picture sits one pixel lower right; with the pointer off the button it shows the
    // normal picture in its place, and back on it, lower right again.
    const QImage hovered = kicsinyit->grab().toImage();
    press(kicsinyit, {10, 10});
    QImage held = kicsinyit->grab().toImage();
    QVERIFY(held != hovered);
    QCOMPARE(held.pixel(11, 11), hovered.pixel(10, 10));
    moveTo(kicsinyit, {30, 10});
    QCOMPARE(kicsinyit->ListIndex(), 2);
    QCOMPARE(kicsinyit->grab().toImage(), normal);
    moveTo(kicsinyit, {10, 10});
    QCOMPARE(kicsinyit->grab().toImage(), held);
    moveTo(kicsinyit, {30, 10});
    release(kicsinyit, {30, 10});
    QVERIFY(!p.form1->isMinimized());
}

void TestSidePanel::buttonActions_data()
{
    QTest::addColumn<QString>("control");
    QTest::addColumn<int>("form");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<bool>("timerBefore");
    QTest::addColumn<bool>("timerAfter");
    QTest::newRow("new game, New game") << "new" << 9 << true << true << true;
    QTest::newRow("new game, Resume") << "new" << 9 << false << true << true;
    QTest::newRow("high scores, Continue") << "LMDMMButton4" << 3 << true << true << true;
    QTest::newRow("high scores, closed") << "LMDMMButton4" << 3 << false << true << false;
    QTest::newRow("pause, Resume") << "LMDMMButton3" << 2 << true << true << true;
    QTest::newRow("pause, closed") << "LMDMMButton3" << 2 << false << true << false;
    QTest::newRow("about, closed") << "LMDMMButton1" << 7 << false << true << true;
    QTest::newRow("about, after a closed pause") << "LMDMMButton1" << 7 << true << false << true;
    QTest::newRow("homepage, Resume") << "LMDMMButton2" << 2 << true << true << true;
    QTest::newRow("homepage, closed") << "LMDMMButton2" << 2 << false << true << false;
    QTest::newRow("sound switch") << "Image3" << 0 << true << true << true;
    QTest::newRow("sound switch, paused") << "Image3" << 0 << true << false << false;
}

void TestSidePanel::buttonActions()
{
    QFETCH(QString, control);
    QFETCH(int, form);
    QFETCH(bool, ok);
    QFETCH(bool, timerBefore);
    QFETCH(bool, timerAfter);
    Program p;
    testing::DialogScript script;
    QVERIFY(QTest::qWaitForWindowExposed(p.form1));
    auto *target = p.form1->findChild<QWidget *>(control);
    QVERIFY(target);
    if (!timerBefore)
        p.ui.timer().switchOff();
    const bool soundBefore = p.form1->game().SoundOn();

    bool timerWhileOpen = true;
    if (form)
        script.expect(ok, [&] { timerWhileOpen = p.ui.timer().isOn(); });
    click(target);

    QCOMPARE(script.unexpected, 0);
    if (form) {
        QCOMPARE(script.shown, QList<QWidget *>{p.dialog(form)});
        QVERIFY(!timerWhileOpen);
    } else {
        QVERIFY(script.shown.isEmpty());
        QCOMPARE(p.form1->game().SoundOn(), !soundBefore);
        QVERIFY(p.form1->Image3->picture() == p.ui.catalogue().gombok().at(soundBefore ? 17 : 15));
    }
    QCOMPARE(p.ui.timer().isOn(), timerAfter);
    QCOMPARE(p.opened.size(), control == QLatin1String("LMDMMButton2") ? 1 : 0);
}

void TestSidePanel::soundSwitchTakesDoubleClickAsOne()
{
    Program p;
    QVERIFY(QTest::qWaitForWindowExposed(p.form1));
    const bool before = p.form1->game().SoundOn();
    QTest::mouseDClick(handle(p.form1->Image3), Qt::LeftButton, {},
                       inWindow(p.form1->Image3, {20, 20}));
    QCOMPARE(p.form1->game().SoundOn(), !before);
    // Its corners react too: it is a plain picture, not a round button.
    click(p.form1->Image3, {0, 0});
    QCOMPARE(p.form1->game().SoundOn(), before);
}

void TestSidePanel::panelWorksDuringPairWait()
{
    Program p;
    testing::DialogScript script;
    QVERIFY(QTest::qWaitForWindowExposed(p.form1));
    const game::Board &board = p.form1->game().board();
    int other = 2;
    while (board.card(other).Tag() == board.card(1).Tag())
        ++other;

    qint32 gateDuringWait = -1;
    QTimer::singleShot(100, p.form1, [&] {
        gateDuringWait = p.form1->game().newTag();
        click(p.form1->new_);         // refused by the gate: no dialog
        click(p.form1->LMDMMButton3); // the pause dialog opens at once
    });
    bool timerInPause = true;
    script.expect(true, [&] { timerInPause = p.ui.timer().isOn(); });

    click(p.form1->cardView(1), {37, 43});
    QElapsedTimer waited;
    waited.start();
    click(p.form1->cardView(other), {37, 43});
    QVERIFY(waited.elapsed() >= 900);

    QCOMPARE(gateDuringWait, 0);
    QCOMPARE(script.shown, QList<QWidget *>{p.ui.Form2});
    QCOMPARE(script.unexpected, 0);
    QVERIFY(!timerInPause);
    QVERIFY(p.ui.timer().isOn());
    // The mismatch was judged once the wait was over.
    QVERIFY(!board.card(1).FaceUp);
    QCOMPARE(p.form1->game().newTag(), 1);
}

void TestSidePanel::hintShapeAndShadow()
{
    QWidget owner;
    testing::VirtualAlarms alarms;
    ui::HintWindow hint(&owner, alarms);
    hint.showHint(QStringLiteral("High scores"), QPoint(100, 100));
    QVERIFY(QTest::qWaitForWindowExposed(&hint));

    // A tool window where the program may place its windows (a tooltip-type window would lose
    // its transparency for input on X11); a popup placed relative to its owner on Wayland.
    QCOMPARE(hint.windowType(), Qt::Tool);
    QCOMPARE(ui::HintWindow::windowTypeFor(QStringLiteral("xcb")), Qt::Tool);
    QCOMPARE(ui::HintWindow::windowTypeFor(QStringLiteral("wayland")), Qt::ToolTip);
    // Shaped by transparency too, for compositors, which draw what a mask leaves out.
    QVERIFY(hint.testAttribute(Qt::WA_TranslucentBackground));
    for (Qt::WindowType flag : {Qt::WindowTransparentForInput, Qt::WindowDoesNotAcceptFocus,
                                Qt::WindowStaysOnTopHint, Qt::FramelessWindowHint})
        QVERIFY(hint.windowFlags().testFlag(flag));

    const QRect body = hint.bodyRect();
    QCOMPARE(hint.size(), body.size() + QSize(4, 4));
    const QImage g = hint.grab().toImage();
    const QRegion mask = hint.mask();
    const QPalette pal = QApplication::palette();
    const QRgb black = 0x000000;
    const int midY = body.center().y();

    // Black border, tooltip fill, rounded corners cut away.
    for (QPoint border : {QPoint(body.center().x(), 0), QPoint(0, midY), QPoint(body.right(), midY),
                          QPoint(body.center().x(), body.bottom())}) {
        QVERIFY(mask.contains(border));
        QCOMPARE(g.pixel(border) & 0xffffff, black);
    }
    QCOMPARE(g.pixel(2, midY) & 0xffffff, rgb(pal.color(QPalette::ToolTipBase)));
    for (QPoint corner : {QPoint(0, 0), QPoint(1, 1), QPoint(2, 0), QPoint(0, 2),
                          QPoint(body.right(), 0), QPoint(0, body.bottom())})
        QVERIFY2(!mask.contains(corner),
                 qPrintable(QStringLiteral("%1,%2").arg(corner.x()).arg(corner.y())));
    QVERIFY(mask.contains(QPoint(3, 3)));
    // The text, in the tooltip text colour (smoothed at its edges), across the middle.
    int textPixels = 0;
    const int ink = qGray(pal.color(QPalette::ToolTipText).rgb());
    for (int x = 3; x < body.right() - 2; ++x)
        textPixels += std::abs(qGray(g.pixel(x, midY)) - ink) < 48;
    QVERIFY(textPixels > 10);

    // The shadow, 4 pixels deep below and to the right: every other pixel is shadow, the rest
    // lets the screen through.
    const QRgb shadow = rgb(pal.color(QPalette::Dark));
    auto checkStrip = [&](QRect strip) {
        for (int y = strip.top(); y <= strip.bottom(); ++y) {
            for (int x = strip.left(); x <= strip.right(); ++x) {
                const bool here = mask.contains(QPoint(x, y));
                QVERIFY2(here != mask.contains(QPoint(x + 1, y)) &&
                             here != mask.contains(QPoint(x, y + 1)),
                         qPrintable(QStringLiteral("pattern at %1,%2").arg(x).arg(y)));
                if (here)
                    QCOMPARE(g.pixel(x, y) & 0xffffff, shadow);
                else
                    QCOMPARE(qAlpha(g.pixel(x, y)), 0);
            }
        }
    };
    // Along the straight edges; the rounded corners bend the strips.
    checkStrip(QRect(QPoint(12, body.bottom() + 1), QPoint(body.right() - 8, body.bottom() + 3)));
    checkStrip(QRect(QPoint(body.right() + 1, 12), QPoint(body.right() + 3, body.bottom() - 8)));
    // Nothing lies beyond the shadow's 4 pixels.
    QCOMPARE(hint.height(), body.bottom() + 5);
    int lastRow = 0;
    for (int x = 0; x < hint.width(); ++x)
        lastRow += mask.contains(QPoint(x, body.bottom() + 4));
    QVERIFY(lastRow > 0);
}

void TestSidePanel::hintPlacement_data()
{
    const QRect s = QGuiApplication::primaryScreen()->geometry();
    QTest::addColumn<QPoint>("pointer");
    QTest::newRow("middle") << s.center();
    QTest::newRow("right edge") << QPoint(s.right() - 2, s.center().y());
    QTest::newRow("bottom edge") << QPoint(s.center().x(), s.bottom() - 2);
    QTest::newRow("bottom right corner") << s.bottomRight();
    QTest::newRow("top left corner") << s.topLeft();
}

void TestSidePanel::hintPlacement()
{
    QFETCH(QPoint, pointer);
    QWidget owner;
    testing::VirtualAlarms alarms;
    ui::HintWindow hint(&owner, alarms);
    hint.showHint(QStringLiteral("Visit homepage"), pointer);
    const QRect where = hint.frameGeometry();
    QVERIFY(QGuiApplication::primaryScreen()->geometry().contains(where));
    // Next to the pointer, not under it.
    QVERIFY(!where.contains(pointer));
    QVERIFY(where.adjusted(-24, -24, 24, 24).contains(pointer));
}

void TestSidePanel::hintsOnSidePanelControls_data()
{
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("text");
    QTest::newRow("new") << "new"
                         << "New game";
    QTest::newRow("LMDMMButton4") << "LMDMMButton4"
                                  << "High scores";
    QTest::newRow("Image3") << "Image3"
                            << "Sound on/off";
    QTest::newRow("LMDMMButton3") << "LMDMMButton3"
                                  << "Pause";
    QTest::newRow("LMDMMButton1") << "LMDMMButton1"
                                  << "About...";
    QTest::newRow("LMDMMButton2") << "LMDMMButton2"
                                  << "Visit homepage";
    QTest::newRow("gomb_kilep") << "gomb_kilep"
                                << "";
}

void TestSidePanel::hintsOnSidePanelControls()
{
    QFETCH(QString, control);
    QFETCH(QString, text);
    testing::VirtualAlarms alarms;
    Program p(alarms);
    QVERIFY(QTest::qWaitForWindowExposed(p.form1));
    // The window at the desktop's right and bottom edges: the hint must still fit on it.
    const QRect s = p.form1->screen()->geometry();
    p.form1->move(s.right() + 1 - p.form1->width(), s.bottom() + 1 - p.form1->height());
    auto *target = p.form1->findChild<QWidget *>(control);
    QVERIFY(target);
    ui::HintWindow *hint = p.form1->LMDShapeHint1;

    moveTo(target, {target->width() / 2, target->height() / 2});
    QVERIFY(!hint->isVisible());
    alarms.advance(hint->wakeUpDelay());
    if (text.isEmpty()) {
        alarms.advance(60'000);
        QVERIFY(!hint->isVisible());
        return;
    }
    QVERIFY(hint->isVisible());
    QCOMPARE(hint->text(), text);
    QVERIFY(s.contains(hint->frameGeometry()));
    // Off the control, onto the skin: the hint goes.
    moveTo(p.form1, {600, 40});
    QVERIFY(!hint->isVisible());
}

void TestSidePanel::hintHidesByItselfAndOnPress()
{
    testing::VirtualAlarms alarms;
    Program p(alarms);
    testing::DialogScript script;
    QVERIFY(QTest::qWaitForWindowExposed(p.form1));
    ui::HintWindow *hint = p.form1->LMDShapeHint1;
    ui::ImageButton *pause = p.form1->LMDMMButton3;

    moveTo(pause, {20, 20});
    alarms.advance(hint->wakeUpDelay());
    QVERIFY(hint->isVisible());
    alarms.advance(hint->hideDelay());
    QVERIFY(!hint->isVisible());
    // Gone for this visit, however long the pointer rests or wanders on the button.
    moveTo(pause, {22, 20});
    alarms.advance(60'000);
    QVERIFY(!hint->isVisible());
    // Leaving and coming back brings it again; a press takes it away.
    moveTo(p.form1, {600, 40});
    moveTo(pause, {20, 20});
    alarms.advance(hint->wakeUpDelay());
    QVERIFY(hint->isVisible());
    script.expect(true);
    click(pause);
    QVERIFY(!hint->isVisible());
    QCOMPARE(script.shown, QList<QWidget *>{p.ui.Form2});
}

void TestSidePanel::hintTimesInVirtualTime_data()
{
    QTest::addColumn<int>("movedAt"); // -1: the pointer rests from the start
    QTest::addColumn<int>("shownAt");
    QTest::newRow("resting") << -1 << 500;
    QTest::newRow("moved on the control after 300 ms") << 300 << 800;
}

// Shown once the pointer has rested half a second on a control, counted from its last movement,
// and gone two and a half seconds later.
void TestSidePanel::hintTimesInVirtualTime()
{
    QFETCH(int, movedAt);
    QFETCH(int, shownAt);
    testing::VirtualAlarms alarms;
    QWidget owner(nullptr, Qt::FramelessWindowHint);
    owner.resize(200, 100);
    auto *control = new QWidget(&owner);
    control->setGeometry(10, 10, 40, 40);
    ui::HintWindow hint(&owner, alarms);
    hint.setHint(control, QStringLiteral("Pause"));
    owner.show();
    QVERIFY(QTest::qWaitForWindowExposed(&owner));

    moveTo(control, {20, 20});
    if (movedAt >= 0) {
        alarms.advance(movedAt);
        moveTo(control, {22, 21});
    }
    alarms.advance(shownAt - std::max(movedAt, 0) - 1);
    QVERIFY(!hint.isVisible());
    alarms.advance(1);
    QVERIFY(hint.isVisible());
    QCOMPARE(hint.text(), QStringLiteral("Pause"));
    alarms.advance(2499);
    QVERIFY(hint.isVisible());
    alarms.advance(1);
    QVERIFY(!hint.isVisible());
}

void TestSidePanel::homePageAddress_data()
{
    QTest::addColumn<bool>("stored");
    QTest::addColumn<QString>("setting");
    QTest::addColumn<QString>("opened");
    QTest::newRow("not set: the default") << false << ""
                                          << "https://www.quillbrook.example/pairlings";
    QTest::newRow("plain host") << true << "www.example.org"
                                << "https://www.example.org";
    QTest::newRow("host and path") << true << "example.org/games/pairlings"
                                   << "https://example.org/games/pairlings";
    QTest::newRow("host and port") << true << "example.org:8080/x"
                                   << "https://example.org:8080/x";
    QTest::newRow("https") << true << "https://example.org/a?b=1&c=2"
                           << "https://example.org/a?b=1&c=2";
    QTest::newRow("http") << true << "http://example.org"
                          << "http://example.org";
    QTest::newRow("blanks around") << true << "  www.example.org  "
                                   << "https://www.example.org";
    QTest::newRow("local file path") << true << "/etc/passwd"
                                     << "";
    QTest::newRow("home path") << true << "~/notes.txt"
                               << "";
    QTest::newRow("file url") << true << "file:///etc/passwd"
                              << "";
    QTest::newRow("command") << true << "; rm -rf ~"
                             << "";
    QTest::newRow("command without blanks") << true << "x;rm${IFS}-rf"
                                            << "";
    QTest::newRow("javascript") << true << "javascript:alert(1)"
                                << "";
    QTest::newRow("other scheme") << true << "ftp://example.org"
                                  << "";
    QTest::newRow("user info") << true << "https://me:secret@example.org"
                               << "";
    QTest::newRow("no host") << true << "https:///path"
                             << "";
    QTest::newRow("empty") << true << ""
                           << "";
}

void TestSidePanel::homePageAddress()
{
    QFETCH(bool, stored);
    QFETCH(QString, setting);
    QFETCH(QString, opened);
    if (stored)
        store::RegIni().WriteText(game::SettingsKey, QStringLiteral("Homepage"), setting);
    Program p;
    testing::DialogScript script;
    QVERIFY(QTest::qWaitForWindowExposed(p.form1));

    script.expect(true);
    click(p.form1->LMDMMButton2);

    if (opened.isEmpty())
        QVERIFY(p.opened.isEmpty());
    else
        QCOMPARE(p.opened, QList<QUrl>{QUrl(opened)});
    // Opened or not (an address that is no web page is quietly skipped), the pause dialog
    // follows as usual and nothing else shows.
    QCOMPARE(script.shown, QList<QWidget *>{p.ui.Form2});
    QCOMPARE(script.unexpected, 0);
    QVERIFY(p.ui.timer().isOn());
    // The program never writes the setting.
    QCOMPARE(store::RegIni().ReadText(game::SettingsKey, QStringLiteral("Homepage"),
                                      QStringLiteral("-")),
             stored ? setting : QStringLiteral("-"));
}

void TestSidePanel::homePageNotOpenedIsTold()
{
    Program p;
    p.openUrlAnswer = false;
    testing::DialogScript script;
    QVERIFY(QTest::qWaitForWindowExposed(p.form1));
    // The message box comes first, in the game's words and with the address; the pause follows.
    QString told;
    script.expect(true, [&] {
        if (auto *m = qobject_cast<QMessageBox *>(QApplication::activeModalWidget()))
            told = m->text();
    });
    script.expect(true);
    click(p.form1->LMDMMButton2);
    QCOMPARE(told, ui::DesktopActions::cannotOpen(
                       QUrl(QStringLiteral("https://www.quillbrook.example/pairlings"))));
    QVERIFY(told.contains(QStringLiteral("https://www.quillbrook.example/pairlings")));
    QCOMPARE(script.shown.size(), 2);
    QCOMPARE(script.shown.at(1), p.ui.Form2);
    QCOMPARE(script.unexpected, 0);
    QVERIFY(p.ui.timer().isOn());
}

void TestSidePanel::browserAnswer_data()
{
    QTest::addColumn<QString>("script");
    QTest::addColumn<bool>("failed");
    QTest::newRow("a browser took it") << "exit 0" << false;
    QTest::newRow("no method available") << "echo 'no method available' >&2; exit 3" << true;
    QTest::newRow("the browser failed") << "exit 4" << true;
    QTest::newRow("no xdg-open") << "" << true;
}

// The desktop's browser as the program asks for it on Linux: xdg-open's exit status is the
// answer, which comes on the event loop.
void TestSidePanel::browserAnswer()
{
#if !defined(Q_OS_UNIX) || defined(Q_OS_MACOS)
    QSKIP("xdg-open is the Linux desktop's");
#else
    QFETCH(QString, script);
    QFETCH(bool, failed);
    QTemporaryDir bin;
    QVERIFY(bin.isValid());
    if (!script.isEmpty()) {
        QFile tool(bin.filePath(QStringLiteral("xdg-open")));
        QVERIFY(tool.open(QIODevice::WriteOnly));
        tool.write(QStringLiteral("#!/bin/sh\necho \"$1\" > \"%1\"\n%2\n")
                       .arg(bin.filePath(QStringLiteral("asked")), script)
                       .toUtf8());
        tool.close();
        tool.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    const QByteArray path = qgetenv("PATH");
    qputenv("PATH", bin.path().toLocal8Bit());
    int failures = 0;
    const QUrl url(QStringLiteral("https://example.org/a?b=1&c=2"));
    QVERIFY(ui::openInBrowser(url, [&] { ++failures; }));
    qputenv("PATH", path);
    // Done once the run's process object is gone.
    QVERIFY(QTest::qWaitFor([] { return qApp->findChildren<QProcess *>().isEmpty(); }, 30000));
    QCOMPARE(failures, failed ? 1 : 0);
    if (!script.isEmpty()) {
        QFile asked(bin.filePath(QStringLiteral("asked")));
        QVERIFY(asked.open(QIODevice::ReadOnly));
        QCOMPARE(asked.readAll().trimmed(), url.toEncoded());
    }
#endif
}

QTEST_MAIN(TestSidePanel)
#include "tst_sidepanel.moc"
