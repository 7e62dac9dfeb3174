// The real program on scaled screens: an X server of its own at twice and at one and a half
// times the pixels, with Qt scaling the game as a desktop's setting would. At 2 the screen shows
// the larger renditions one to one; at 1.5 they are resized smoothly, never blown up from the
// smaller ones, and nothing is cut off.
#include "tests/e2e/e2e.h"

#include "assets/catalogue.h"

#include <QFile>
#include <QStandardPaths>

#include <cmath>
#include <optional>

namespace {

// An X server of its own with a black root window, so what a shaped window cuts away is known.
// It never resets: a bare server resets when its last client leaves, and a look with xdotool
// before the program has connected would make the program's own connection fail.
class Screen {
public:
    explicit Screen(QSize size)
    {
        // The server takes the first free display itself and writes its number to its standard
        // output once it accepts clients.
        m_server.start(QStringLiteral("Xvfb"),
                       {QStringLiteral("-displayfd"), QStringLiteral("1"),
                        QStringLiteral("-screen"), QStringLiteral("0"),
                        QStringLiteral("%1x%2x24").arg(size.width()).arg(size.height()),
                        QStringLiteral("-br"), QStringLiteral("-nolisten"), QStringLiteral("tcp"),
                        QStringLiteral("-noreset")});
        QByteArray told;
        while (!told.contains('\n') && m_server.waitForReadyRead(e2e::Patience))
            told += m_server.readAllStandardOutput();
        bool isNumber = false;
        const int number = told.trimmed().toInt(&isNumber);
        if (!isNumber) {
            stop();
            return;
        }
        m_display = QStringLiteral(":%1").arg(number);
        // The helpers (xdotool, import) reach the server through the environment.
        qputenv("DISPLAY", m_display.toLatin1());
    }
    bool isUp() const { return !m_display.isEmpty(); }
    ~Screen() { stop(); }
    QString display() const { return m_display; }

private:
    // Asked to end, the server removes its socket and lock; killed, it would leave them and
    // use up the display numbers.
    void stop()
    {
        if (m_server.state() == QProcess::NotRunning)
            return;
        m_server.terminate();
        if (!m_server.waitForFinished(5000)) {
            m_server.kill();
            m_server.waitForFinished(5000);
        }
    }

    QString m_display;
    QProcess m_server;
};

// The picture with its key pixels transparent, as the program draws it.
QImage keyed(const QImage &picture)
{
    QImage out = picture.convertToFormat(QImage::Format_ARGB32);
    const QRgb key = assets::keyColour(out) & 0xffffff;
    for (int y = 0; y < out.height(); ++y)
        for (int x = 0; x < out.width(); ++x)
            if ((out.pixel(x, y) & 0xffffff) == key)
                out.setPixel(x, y, 0);
    return out.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

// The mean difference per colour channel between two equal-sized images, over the pixels that
// `use` accepts.
template <typename Use> double meanDifference(const QImage &a, const QImage &b, Use use)
{
    double sum = 0;
    int n = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            if (!use(x, y))
                continue;
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            sum += std::abs(qRed(p) - qRed(q)) + std::abs(qGreen(p) - qGreen(q)) +
                   std::abs(qBlue(p) - qBlue(q));
            n += 3;
        }
    return n ? sum / n : 0;
}

// A pixel that the key colour (magenta) has been blended into: red and blue both well above green.
// No picture of the game has such a colour of its own.
int keyTinted(const QImage &shot)
{
    int n = 0;
    for (int y = 0; y < shot.height(); ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(shot.constScanLine(y));
        for (int x = 0; x < shot.width(); ++x)
            n += qRed(line[x]) > qGreen(line[x]) + 60 && qBlue(line[x]) > qGreen(line[x]) + 60;
    }
    return n;
}

// At twice the size, the last card's back shows its larger rendition device pixel for device
// pixel (its key pixels anything but the key): the board is drawn.
bool boardDrawnTwice(const QImage &shot)
{
    const QImage back = assets::Catalogue::image(QStringLiteral("hatlapok"), 2, 2);
    const QRgb key = assets::keyColour(back) & 0xffffff;
    const QPoint at =
        (QPoint((1280 - 760) / 2, (1024 - 564) / 2) + QPoint(14 + 78 * 7, 14 + 90 * 5)) * 2;
    for (int y = 0; y < back.height(); ++y)
        for (int x = 0; x < back.width(); ++x) {
            const QRgb want = back.pixel(x, y) & 0xffffff;
            const QRgb got = shot.pixel(at + QPoint(x, y)) & 0xffffff;
            if (want == key ? got == key : got != want)
                return false;
        }
    return true;
}

const QList<QPoint> DigitPlaces = {{668, 145}, {693, 145}, {718, 145},
                                   {668, 229}, {693, 229}, {718, 229}};

} // namespace

class TestScaled : public QObject {
    Q_OBJECT
private slots:
    void init();
    void twiceTheSizeDrawsTheLargerRenditions();
    void oneAndAHalfIsSmoothAndWhole();
    void hintShadowAtTheScreensResolution();
    void noKeyColourAtAnyScale_data();
    void noKeyColourAtAnyScale();
};

void TestScaled::init()
{
    if (QStandardPaths::findExecutable(QStringLiteral("Xvfb")).isEmpty())
        QSKIP("needs Xvfb (scripts/test installs it)");
}

void TestScaled::twiceTheSizeDrawsTheLargerRenditions()
{
    Screen screen(QSize(2560, 2048));
    QVERIFY(screen.isUp());
    e2e::Program program;
    program.setEnvironment(QStringLiteral("DISPLAY"), screen.display());
    program.setEnvironment(QStringLiteral("QT_SCALE_FACTOR"), QStringLiteral("2"));
    QVERIFY(program.startMapped());
    // Centred on a desktop of 1280 x 1024 logical pixels.
    const QPoint origin = QPoint((1280 - 760) / 2, (1024 - 564) / 2) * 2;
    QImage shot;
    auto screenAt = [&](QPoint device) { return shot.pixel(origin + device) & 0xffffff; };

    // Compares a picture's larger rendition with the screen, device pixel for device pixel; its
    // key pixels must show what lies behind, never the key.
    auto showsOneToOne = [&](const QImage &picture, QPoint logical, bool keyed) {
        const QRgb key = assets::keyColour(picture) & 0xffffff;
        for (int y = 0; y < picture.height(); ++y)
            for (int x = 0; x < picture.width(); ++x) {
                const QRgb want = picture.pixel(x, y) & 0xffffff;
                const QRgb got = screenAt(logical * 2 + QPoint(x, y));
                if (keyed && want == key ? got == key : got != want) {
                    qWarning("at %d, %d of the picture at %d, %d: %06x, not %06x", x, y,
                             logical.x(), logical.y(), got, want);
                    return false;
                }
            }
        return true;
    };

    const QImage back = assets::Catalogue::image(QStringLiteral("hatlapok"), 2, 2);
    QCOMPARE(back.size(), QSize(148, 172));
    // Drawn once the last card's back shows.
    e2e::waitForScreen("the board at twice the size", boardDrawnTwice, &shot);
    for (int r = 0; r < 6; ++r)
        for (int c = 0; c < 8; ++c)
            QVERIFY(showsOneToOne(back, QPoint(14 + 78 * c, 14 + 90 * r), true));

    // The panel's painted title and captions, down to the bonus slots.
    const QImage skin = assets::Catalogue::skinImage(QStringLiteral("form1"), 2);
    QCOMPARE(skin.size(), QSize(1520, 1128));
    QVERIFY(
        showsOneToOne(skin.copy(QRect(640 * 2, 38 * 2, 116 * 2, 100 * 2)), QPoint(640, 38), false));

    // Each counter place shows one of the larger digits exactly: the score 000 and the bonus
    // counting down from 300.
    QString counters;
    for (const QPoint place : DigitPlaces) {
        std::optional<int> shown;
        for (int d = 0; d <= 9 && !shown; ++d) {
            const QImage digit = assets::Catalogue::image(QStringLiteral("szamjegyek"), d, 2);
            bool same = true;
            for (int y = 0; y < digit.height() && same; ++y)
                for (int x = 0; x < digit.width() && same; ++x)
                    same = screenAt(place * 2 + QPoint(x, y)) == (digit.pixel(x, y) & 0xffffff);
            if (same)
                shown = d;
        }
        counters += shown ? QString::number(*shown) : QStringLiteral("?");
    }
    QVERIFY2(counters.endsWith(QLatin1String("000")) &&
                 (counters.startsWith(QLatin1Char('3')) || counters.startsWith(QLatin1Char('2'))),
             qPrintable(counters));

    // The shape still cuts out, in logical pixels: every device pixel of a logical pixel outside
    // the region shows the black root, and the skin is drawn up to the outline.
    const QRegion region = assets::Catalogue().region(QStringLiteral("form1"));
    int edge = 0;
    for (int y = 0; y < 564; ++y)
        for (int x = 0; x < 760; ++x) {
            const bool inside = region.contains(QPoint(x, y));
            const bool outline =
                inside &&
                (!region.contains(QPoint(x + 1, y)) || !region.contains(QPoint(x, y + 1)) ||
                 !region.contains(QPoint(x - 1, y)) || !region.contains(QPoint(x, y - 1)));
            if (inside && !outline)
                continue;
            edge += outline;
            for (int dy = 0; dy < 2; ++dy)
                for (int dx = 0; dx < 2; ++dx) {
                    const QPoint device(2 * x + dx, 2 * y + dy);
                    const QRgb want = inside ? skin.pixel(device) & 0xffffff : 0;
                    if (screenAt(device) != want)
                        QFAIL(qPrintable(QStringLiteral("at %1, %2: %3, not %4")
                                             .arg(x)
                                             .arg(y)
                                             .arg(screenAt(device), 6, 16, QLatin1Char('0'))
                                             .arg(want, 6, 16, QLatin1Char('0'))));
                }
        }
    QVERIFY(edge > 1000);
}

void TestScaled::oneAndAHalfIsSmoothAndWhole()
{
    Screen screen(QSize(1920, 1536));
    QVERIFY(screen.isUp());
    e2e::Program program;
    program.setEnvironment(QStringLiteral("DISPLAY"), screen.display());
    program.setEnvironment(QStringLiteral("QT_SCALE_FACTOR"), QStringLiteral("1.5"));
    QVERIFY(program.startMapped());
    QImage shot;
    const QPointF origin = QPointF((1280 - 760) / 2, (1024 - 564) / 2) * 1.5;

    // What lies on the screen over a logical rectangle, and what would: the larger rendition
    // resized smoothly, or, the fault, the smaller one with its pixels repeated.
    auto onScreen = [&](QRect logical) {
        const QRectF device(origin + QPointF(logical.topLeft()) * 1.5,
                            QSizeF(logical.size()) * 1.5);
        return shot.copy(device.toRect());
    };
    auto compare = [&](const QImage &high, const QImage &low, QRect logical, const char *what) {
        const QImage got = onScreen(logical);
        const QImage smooth =
            keyed(high).scaled(got.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        const QImage blocky = keyed(low).scaled(got.size());
        // Where the picture lets what lies behind show, and along its edges, is left out.
        auto inner = [&](int x, int y) {
            return x >= 2 && y >= 2 && x < got.width() - 2 && y < got.height() - 2 &&
                   qAlpha(smooth.pixel(x, y)) == 255 && qAlpha(blocky.pixel(x, y)) == 255;
        };
        const double toSmooth = meanDifference(got, smooth, inner);
        const double toBlocky = meanDifference(got, blocky, inner);
        qInfo("%s: %.2f from the smooth resize, %.2f from the blown-up small one", what, toSmooth,
              toBlocky);
        return toSmooth < 2.0 && toBlocky > 2 * toSmooth;
    };

    using assets::Catalogue;
    // Drawn once the last card's back shows, resized smoothly or not.
    const QImage back = keyed(Catalogue::image(QStringLiteral("hatlapok"), 2, 2));
    e2e::waitForScreen("the board at one and a half times the size", [&](const QImage &s) {
        shot = s;
        const QImage got = onScreen(QRect(14 + 78 * 7, 14 + 90 * 5, 74, 86));
        const QImage smooth =
            back.scaled(got.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        return meanDifference(got, smooth,
                              [&](int x, int y) { return qAlpha(smooth.pixel(x, y)) == 255; }) < 40;
    });
    QVERIFY(compare(Catalogue::image(QStringLiteral("hatlapok"), 2, 2),
                    Catalogue::image(QStringLiteral("hatlapok"), 2), QRect(14, 14, 74, 86),
                    "card back"));
    const QRect title(640, 38, 116, 100);
    QVERIFY(compare(Catalogue::skinImage(QStringLiteral("form1"), 2)
                        .copy(QRect(title.topLeft() * 2, title.size() * 2)),
                    Catalogue::skinImage(QStringLiteral("form1")).copy(title), title, "title"));
    QVERIFY(compare(Catalogue::image(QStringLiteral("gombok"), 11, 2),
                    Catalogue::image(QStringLiteral("gombok"), 11), QRect(655, 287, 40, 40),
                    "new game button"));

    // Nothing is cut off: the window reaches its last device row and column, and every counter
    // place shows its whole glyph, whose cream ground meets the slot's on all four sides.
    const QRect device(origin.toPoint(), QSize(1140, 846));
    auto drawn = [&](QPoint p) { return (shot.pixel(p) & 0xffffff) != 0; };
    QVERIFY(drawn(device.bottomLeft() + QPoint(60, 0)));
    QVERIFY(drawn(QPoint(device.right(), device.top() + 251 * 3 / 2)));
    QVERIFY(!drawn(device.bottomRight()));
    const QImage zero = Catalogue::image(QStringLiteral("szamjegyek"), 0, 2);
    for (const QPoint place : DigitPlaces.mid(3))
        QVERIFY(compare(zero, Catalogue::image(QStringLiteral("szamjegyek"), 0),
                        QRect(place, QSize(16, 20)), "score digit"));
}

void TestScaled::hintShadowAtTheScreensResolution()
{
    Screen screen(QSize(2560, 2048));
    QVERIFY(screen.isUp());
    e2e::Program program;
    program.setEnvironment(QStringLiteral("DISPLAY"), screen.display());
    program.setEnvironment(QStringLiteral("QT_SCALE_FACTOR"), QStringLiteral("2"));
    QVERIFY(program.startMapped());
    // A player's pointer comes to a window that is drawn.
    QVERIFY(e2e::waitForScreen("the board at twice the size", boardDrawnTwice));
    // The pointer comes to rest on the New game button; its hint stands below and right of it.
    const QPoint pointer = (QPoint(260, 230) + QPoint(675, 307)) * 2;
    e2e::run(QStringLiteral("xdotool"),
             {QStringLiteral("mousemove"), QString::number(pointer.x() - 10),
              QString::number(pointer.y() - 10)});
    e2e::run(QStringLiteral("xdotool"), {QStringLiteral("mousemove"), QString::number(pointer.x()),
                                         QString::number(pointer.y())});
    const QRgb base = QColor(0xff, 0xff, 0xdc).rgb() & 0xffffff;
    // The hint's body: the widest run of its ground colour along the row through its middle.
    auto bodyRow = [&](const QImage &shot, int &left, int &right) {
        const int y = pointer.y() + 16 * 2 + 20;
        left = right = -1;
        for (int x = pointer.x(); x < shot.width(); ++x)
            if ((shot.pixel(x, y) & 0xffffff) == base) {
                if (left < 0)
                    left = x;
                right = x;
            }
        return y;
    };
    int left = -1, right = -1, y = 0;
    QImage shot;
    e2e::waitForScreen(
        "the hint at twice the size",
        [&](const QImage &s) {
            y = bodyRow(s, left, right);
            return right - left > 40;
        },
        &shot);
    QVERIFY2(right - left > 40, "no hint came up");
    // Right of the body's outline lies the shadow, over the black desktop: dots on every other
    // device pixel, so no two neighbours along the row are both shadow.
    int dots = 0;
    for (int x = right + 3; x < right + 3 + 2 * 4; ++x) {
        const bool dot = (shot.pixel(x, y) & 0xffffff) != 0;
        const bool next = (shot.pixel(x + 1, y) & 0xffffff) != 0;
        dots += dot;
        QVERIFY2(!(dot && next) || x + 1 >= right + 3 + 2 * 4,
                 qPrintable(QStringLiteral("shadow dots side by side at %1, %2").arg(x).arg(y)));
    }
    QVERIFY(dots >= 2);
}

void TestScaled::noKeyColourAtAnyScale_data()
{
    QTest::addColumn<qreal>("scale");
    QTest::addColumn<QPoint>("button");
    // The Pause and About buttons of the side panel, in the window's logical pixels; each opens
    // a dialog with a skin of its own.
    const QPoint pause(655, 417), about(655, 460);
    QTest::newRow("125% pause") << 1.25 << pause;
    QTest::newRow("150% about") << 1.5 << about;
    QTest::newRow("175% pause") << 1.75 << pause;
    QTest::newRow("200% about") << 2.0 << about;
}

void TestScaled::noKeyColourAtAnyScale()
{
    QFETCH(qreal, scale);
    QFETCH(QPoint, button);
    Screen screen((QSizeF(1280, 1024) * scale).toSize());
    QVERIFY(screen.isUp());
    e2e::Program program;
    program.setEnvironment(QStringLiteral("DISPLAY"), screen.display());
    program.setEnvironment(QStringLiteral("QT_SCALE_FACTOR"), QString::number(scale));
    QVERIFY(program.startMapped());
    const QPointF origin(260, 230);
    auto device = [&](QPointF logical) { return ((origin + logical) * scale).toPoint(); };
    // The board's lower edge, next to the narrower lower right of the window.
    QImage main;
    QVERIFY(e2e::waitForScreen(
        "the main window",
        [&](const QImage &shot) {
            return (shot.pixel(device({600, 545})) & 0xffffff) != 0;
        },
        &main));
    QCOMPARE(keyTinted(main), 0);

    e2e::click(device(button + QPoint(20, 20)));
    QImage withDialog;
    QVERIFY(e2e::waitForScreen(
        "the dialog",
        [&](const QImage &shot) {
            return shot.pixel(device({380, 282})) != main.pixel(device({380, 282}));
        },
        &withDialog));
    QCOMPARE(keyTinted(withDialog), 0);
}

QTEST_GUILESS_MAIN(TestScaled)
#include "tst_scaled.moc"
