// End-to-end helpers: the real program on a real X server, seen only through screenshots and
// driven only through X input, as a player would. Nothing here waits a fixed time: every wait
// looks again and again until the screen or the window list shows what the test needs.
#pragma once

#include "assets/catalogue.h"
#include "game/board.h"
#include "tests/e2e/harness.h"
#include "ui/windows/boardlayout.h"

#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QProcess>
#include <QScreen>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>

#include <xcb/xcb.h>

#include <cstdlib>
#include <functional>
#include <memory>

namespace e2e {

// How long a wait looks before it gives up: only a failure ever waits this long.
constexpr int Patience = 30000;

inline QString run(const QString &program, const QStringList &args)
{
    QProcess p;
    p.start(program, args);
    p.waitForFinished(20000);
    return QString::fromLocal8Bit(p.readAllStandardOutput()).trimmed();
}

// The whole screen of the X server the environment names (DISPLAY), read straight from its root
// window: a few milliseconds, the same pixels ImageMagick's import gives (ten times slower, too
// slow to catch a hint that shows for two seconds on a busy machine).
inline QImage screenshot()
{
    xcb_connection_t *x = xcb_connect(nullptr, nullptr);
    QImage shot;
    if (xcb_connection_has_error(x) == 0) {
        const xcb_screen_t *screen = xcb_setup_roots_iterator(xcb_get_setup(x)).data;
        xcb_get_image_reply_t *image = xcb_get_image_reply(
            x,
            xcb_get_image(x, XCB_IMAGE_FORMAT_Z_PIXMAP, screen->root, 0, 0, screen->width_in_pixels,
                          screen->height_in_pixels, ~0u),
            nullptr);
        // A 24-bit root is stored as 32-bit pixels, blue first: Qt's RGB32 on this machine.
        if (image && screen->root_depth == 24 &&
            xcb_get_image_data_length(image) ==
                4 * int(screen->width_in_pixels) * int(screen->height_in_pixels))
            shot = QImage(xcb_get_image_data(image), screen->width_in_pixels,
                          screen->height_in_pixels, QImage::Format_RGB32)
                       .copy();
        free(image);
    }
    xcb_disconnect(x);
    return shot;
}

// Takes screenshots until `seen` accepts one; false if it accepted none within `timeout` ms.
// `last` receives the screenshot looked at last; on a time-out it is also kept in the temporary
// folder, named after `what`, to show what the screen held instead.
inline bool waitForScreen(const char *what, const std::function<bool(const QImage &)> &seen,
                          QImage *last = nullptr, int timeout = Patience)
{
    const QDeadlineTimer deadline(timeout);
    QImage shot;
    for (;;) {
        shot = screenshot();
        if (!shot.isNull() && seen(shot))
            break;
        if (deadline.hasExpired()) {
            const QString file =
                QDir::temp().filePath(QStringLiteral("pairlings-e2e-%1.png").arg(what));
            shot.save(file);
            qWarning("the screen did not show %s within %d ms (last screenshot: %s)", what, timeout,
                     qPrintable(file));
            if (last)
                *last = shot;
            return false;
        }
        QTest::qWait(10);
    }
    if (last)
        *last = shot;
    return true;
}

// Where the main window stands on the primary screen: centred.
inline QPoint origin()
{
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    return {(screen.width() - 760) / 2, (screen.height() - 564) / 2};
}

inline QPoint cardTopLeft(int index)
{
    using game::Board;
    const int r = (index - 1) / Board::Columns, c = (index - 1) % Board::Columns;
    return {ui::boardlayout::cardLeft(c), ui::boardlayout::cardTop(r)};
}

// The middle of a card's picture: inside its frame and inside the keyboard's ring (9 pixels deep
// on a card), so a card turned by a key reads as the same face.
const QRect FaceMiddle(10, 10, 54, 66);

// The picture inside a card's frame, as one value: two equal faces give equal values.
inline QByteArray faceOf(const QImage &shot, QPoint origin, int index)
{
    const QImage face = shot.copy(FaceMiddle.translated(origin + cardTopLeft(index)));
    // Hashing raw bits: both sides are plain 32-bit RGB with the alpha byte set.
    return QCryptographicHash::hash(
        QByteArray(reinterpret_cast<const char *>(face.constBits()), face.sizeInBytes()),
        QCryptographicHash::Md5);
}

inline QByteArray faceOfPicture(const QImage &picture)
{
    const QImage face = picture.convertToFormat(QImage::Format_RGB32).copy(FaceMiddle);
    return QCryptographicHash::hash(
        QByteArray(reinterpret_cast<const char *>(face.constBits()), face.sizeInBytes()),
        QCryptographicHash::Md5);
}

inline QByteArray cardBack()
{
    return faceOfPicture(assets::Catalogue::image(QStringLiteral("hatlapok"), 2));
}

// Every card of the board at `origin` shows its back: a fresh deal, fully drawn.
inline bool boardDealt(const QImage &shot, QPoint origin)
{
    const QByteArray back = cardBack();
    for (int i = 1; i <= game::Board::CardCount; ++i)
        if (faceOf(shot, origin, i) != back)
            return false;
    return true;
}

// A dialog's skin is on the screen at `at`, drawn: most of its own pixels show.
inline bool skinShown(const QImage &shot, const QString &form, QPoint at)
{
    const QImage skin = assets::Catalogue::skinImage(form).convertToFormat(QImage::Format_RGB32);
    const QRgb key = assets::keyColour(skin) & 0xffffff;
    int same = 0, compared = 0;
    for (int y = 0; y < skin.height(); y += 2)
        for (int x = 0; x < skin.width(); x += 2) {
            const QRgb want = skin.pixel(x, y) & 0xffffff;
            if (want == key || !shot.valid(at + QPoint(x, y)))
                continue;
            ++compared;
            same += (shot.pixel(at + QPoint(x, y)) & 0xffffff) == want;
        }
    return compared > 0 && same * 10 >= compared * 6;
}

// Where a dialog stands in the main window: centred on it.
inline QPoint dialogPlace(const QString &form)
{
    const QSize size = assets::Catalogue::skinImage(form).size();
    return {(760 - size.width()) / 2, (564 - size.height()) / 2};
}

// A plain window of one colour that covers the screen behind the program, so what shows through
// the program's cut-outs is known. Returned once the screen shows it.
inline std::unique_ptr<QWidget> backdrop(QColor colour)
{
    auto w = std::make_unique<QWidget>(nullptr, Qt::FramelessWindowHint);
    w->setAutoFillBackground(true);
    QPalette pal = w->palette();
    pal.setColor(QPalette::Window, colour);
    w->setPalette(pal);
    w->setGeometry(w->screen()->geometry());
    w->show();
    const QRgb want = colour.rgb() & 0xffffff;
    waitForScreen("the backdrop", [&](const QImage &shot) {
        const QRect r = shot.rect();
        for (QPoint p : {r.topLeft(), r.center(), r.bottomRight()})
            if ((shot.pixel(p) & 0xffffff) != want)
                return false;
        return true;
    });
    return w;
}

// The real program on the X server the environment names.
class Program : public GameProcess {
public:
    Program() : GameProcess(QStringLiteral(PAIRLINGS_BINARY), QStringLiteral("xcb"))
    {
        process().setProcessChannelMode(QProcess::ForwardedErrorChannel);
    }

    // Starts the program, with these arguments, and waits until its window is mapped.
    bool startMapped(const QStringList &args = {})
    {
        if (!startProcess(args))
            return false;
        const QDeadlineTimer deadline(Patience);
        while (windows().isEmpty()) {
            if (deadline.hasExpired() || process().state() != QProcess::Running)
                return false;
            QTest::qWait(10);
        }
        return true;
    }
    // Starts the program and waits until the screen shows its window with the board dealt, on a
    // screen of the test's own size and scale.
    bool start()
    {
        return startMapped() && waitForScreen("the dealt board", [](const QImage &shot) {
                   return boardDealt(shot, origin());
               });
    }

    // The program's windows on the screen, by X window id.
    QStringList windows() const
    {
        return run(QStringLiteral("xdotool"),
                   {QStringLiteral("search"), QStringLiteral("--onlyvisible"),
                    QStringLiteral("--pid"), QString::number(process().processId())})
            .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }
    // The names of the program's windows on the screen, sorted.
    QStringList windowNames() const
    {
        QStringList names;
        for (const QString &id : windows())
            names << run(QStringLiteral("xdotool"), {QStringLiteral("getwindowname"), id});
        names.sort();
        return names;
    }
    // Waits until the program's windows on the screen carry exactly these names.
    bool waitForWindows(QStringList names)
    {
        names.sort();
        return QTest::qWaitFor([&] { return windowNames() == names; }, Patience);
    }
};

inline void click(QPoint at, int button = 1)
{
    run(QStringLiteral("xdotool"),
        {QStringLiteral("mousemove"), QString::number(at.x()), QString::number(at.y()),
         QStringLiteral("click"), QString::number(button)});
}

} // namespace e2e
