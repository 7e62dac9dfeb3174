// The shadowed label: its size follows its text, which edge it keeps, the shadow under the text,
// the transparent ground, per-line alignment and the access character.
#include "ui/controls/fonts.h"
#include "ui/controls/shadowlabel.h"

#include <QFontMetrics>
#include <QTest>

using ui::ShadowLabel;

namespace {

// Ink, ground and the shadow's black are three clearly different colours, so a pixel can be sorted
// by an exact comparison.
const QColor Ground(90, 110, 130);
const QColor Ink(255, 255, 0);

// A parent of a known colour, so what shows through the label is known.
struct Stage {
    QWidget parent;
    ShadowLabel *label;

    // Smoothed letter edges would blend ink, shadow and ground into further colours, so
    // antialiasing is off unless asked for. The parent is a value member and the label its child,
    // so the label is not deleted here.
    explicit Stage(Qt::Alignment alignment = Qt::AlignLeft, bool antialiased = false)
    {
        parent.resize(300, 100);
        parent.setAutoFillBackground(true);
        QPalette palette = parent.palette();
        palette.setColor(QPalette::Window, Ground);
        parent.setPalette(palette);
        label = new ShadowLabel(&parent, QStringLiteral("label"), {10, 10, 40, 20}, alignment);
        QFont font = ui::fonts::messageFont();
        if (!antialiased)
            font.setStyleStrategy(QFont::NoAntialias);
        label->setFont(font);
        label->setColour(Ink);
    }

    // Grabs the parent within the label's rectangle, not the label by itself, so the picture
    // includes the ground behind the text. RGB32 makes every pixel opaque, to compare equal to
    // Ground and Ink.
    QImage picture()
    {
        return parent.grab(label->geometry()).toImage().convertToFormat(QImage::Format_RGB32);
    }
};

// Outside the picture everything reads as Ground, so neighbours can be asked for at the edges. Ink
// in the last column therefore fails the shadow test: its shadow would have been cut off.
QColor at(const QImage &image, int x, int y)
{
    if (x < 0 || y < 0 || x >= image.width() || y >= image.height())
        return Ground;
    return image.pixelColor(x, y);
}

// The columns holding ink in the rows from top to bottom (exclusive), or an empty range.
std::pair<int, int> inkColumns(const QImage &image, int top, int bottom)
{
    // With no ink found the result stays {width, -1}, so last < first marks the empty range.
    int first = image.width(), last = -1;
    for (int y = top; y < bottom; ++y)
        for (int x = 0; x < image.width(); ++x)
            if (at(image, x, y) == Ink) {
                first = std::min(first, x);
                last = std::max(last, x);
            }
    return {first, last};
}

} // namespace

// Qt Test runs the private slots as tests and calls each one once per row of the _data slot that
// shares its name.
class TestShadowLabel : public QObject {
    Q_OBJECT
private slots:
    void sizeFollowsText_data();
    void sizeFollowsText();
    void keepsItsEdgeWhenTheTextChanges_data();
    void keepsItsEdgeWhenTheTextChanges();
    void shadowLiesUnderTheTextOnATransparentGround();
    void centresEachLine();
    void underlinesTheAccessCharacter();
};

void TestShadowLabel::sizeFollowsText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("shown");
    // In the rows with 0 the label is expected at its full text width.
    QTest::addColumn<int>("maximum");

    QTest::newRow("one line") << "123" << QStringList{"123"} << 0;
    QTest::newRow("widest of two lines")
        << "YOU WON!\nYour total score is:" << QStringList{"YOU WON!", "Your total score is:"} << 0;
    QTest::newRow("CR LF is one break") << "ab\r\nlonger" << QStringList{"ab", "longer"} << 0;
    QTest::newRow("access marker not shown") << "R&ose" << QStringList{"Rose"} << 0;
    QTest::newRow("double ampersand shows one")
        << "Tom && Jerry" << QStringList{"Tom & Jerry"} << 0;
    // The maximum is a ceiling, not a fixed width: the label is still expected to be as wide as
    // "Ann".
    QTest::newRow("short text under the maximum") << "Ann" << QStringList{"Ann"} << 150;
    QTest::newRow("empty keeps a space") << "" << QStringList{" "} << 0;
}

void TestShadowLabel::sizeFollowsText()
{
    QFETCH(QString, text);
    QFETCH(QStringList, shown);
    QFETCH(int, maximum);

    Stage stage;
    stage.label->setMaximumTextWidth(maximum);
    stage.label->setText(text);
    const QFontMetrics metrics(stage.label->font());
    int widest = 0;
    for (const QString &line : shown)
        widest = std::max(widest, metrics.horizontalAdvance(line));
    // Measured with the label's own font, so no pixel sizes are fixed here. Two lines of height
    // 16, the wider 100 across, must give 103 x 33.
    QCOMPARE(stage.label->size(), QSize(widest + 3, int(shown.size()) * metrics.height() + 1));
}

void TestShadowLabel::keepsItsEdgeWhenTheTextChanges_data()
{
    QTest::addColumn<int>("alignment");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("maximum");
    QTest::addColumn<bool>("keepsRight");

    QTest::newRow("left-aligned shrinks") << int(Qt::AlignLeft) << "7" << 0 << false;
    // Centring applies to the lines inside the label; the label itself keeps its left edge, not
    // its middle.
    QTest::newRow("centred shrinks from the right") << int(Qt::AlignHCenter) << "7" << 0 << false;
    QTest::newRow("centred grows to the right") << int(Qt::AlignHCenter) << "12345" << 0 << false;
    QTest::newRow("right-justified shrinks from the left")
        << int(Qt::AlignRight) << "7" << 0 << true;
    QTest::newRow("long text cut at the maximum")
        << int(Qt::AlignLeft) << QString(40, u'W') << 150 << false;
}

void TestShadowLabel::keepsItsEdgeWhenTheTextChanges()
{
    QFETCH(int, alignment);
    QFETCH(QString, text);
    QFETCH(int, maximum);
    QFETCH(bool, keepsRight);

    Stage stage{Qt::Alignment(alignment)};
    // Only geometry is compared here, so the font may replace the stage's unsmoothed one.
    stage.label->setFont(ui::fonts::numberFont());
    stage.label->setMaximumTextWidth(maximum);
    // The first text sets the edges to compare with, so the rectangle given to the constructor
    // plays no part.
    stage.label->setText(QStringLiteral("123"));
    const QRect before = stage.label->geometry();
    stage.label->setText(text);
    const QRect after = stage.label->geometry();

    QCOMPARE(after.top(), before.top());
    // If "123" spans columns 10 to 32 and "7" is 9 wide, a right-justified label must end up at 24
    // to 32, a left-aligned one at 10 to 18.
    if (keepsRight)
        QCOMPARE(after.right(), before.right());
    else
        QCOMPARE(after.left(), before.left());
    if (maximum > 0)
        QCOMPARE(after.width(), maximum);
}

// The two neighbour checks together pin the shadow to the ink moved by one pixel each way: ink at
// (5,3) needs ink or black at (6,4), and black at (6,4) needs ink at (5,3).
void TestShadowLabel::shadowLiesUnderTheTextOnATransparentGround()
{
    Stage stage;
    stage.label->setText(QStringLiteral("HW"));
    const QImage image = stage.picture();

    int ink = 0, shadow = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = at(image, x, y);
            if (c == Ink) {
                ++ink;
                // Below and right of every inked pixel lies ink or shadow.
                const QColor next = at(image, x + 1, y + 1);
                QVERIFY2(next == Ink || next == Qt::black,
                         qPrintable(QStringLiteral("%1,%2").arg(x).arg(y)));
            } else if (c == Qt::black) {
                ++shadow;
                // Every shadow pixel is the ink of the pixel above and left, moved.
                QCOMPARE(at(image, x - 1, y - 1), Ink);
            } else {
                // Everywhere else the parent shows through.
                QCOMPARE(c, Ground);
            }
        }
    }
    // A blank picture would pass the loop, so enough ink and shadow must have been seen.
    QVERIFY(ink > 20);
    QVERIFY(shadow > 5);
}

void TestShadowLabel::centresEachLine()
{
    Stage stage(Qt::AlignHCenter);
    stage.label->setText(QStringLiteral("I\nIIIIIIII"));
    const QImage image = stage.picture();
    const int lineHeight = QFontMetrics(stage.label->font()).height();

    const auto [firstLeft, firstRight] = inkColumns(image, 0, lineHeight);
    const auto [secondLeft, secondRight] = inkColumns(image, lineHeight, 2 * lineHeight);
    // Both lines must hold ink, and the longer one must reach further right, before their middles
    // mean anything.
    QVERIFY(firstRight >= firstLeft && secondRight > firstRight);
    // Left plus right is twice the middle, which avoids halves; a difference of 2 is one pixel.
    // Columns 14-15 and 1-29 give 29 and 30 and pass; a left-aligned 1-2 gives 3 and fails.
    QVERIFY(qAbs((firstLeft + firstRight) - (secondLeft + secondRight)) <= 2);
}

void TestShadowLabel::underlinesTheAccessCharacter()
{
    Stage marked, plain;
    marked.label->setText(QStringLiteral("R&ose"));
    plain.label->setText(QStringLiteral("Rose"));
    // The loop below reads both pictures with the bounds of the first, so the sizes must agree.
    QCOMPARE(marked.label->size(), plain.label->size());

    // The two pictures differ only by the line under the "o", below the letters' baseline.
    const QImage a = marked.picture();
    const QImage b = plain.picture();
    const QFontMetrics metrics(marked.label->font());
    // The text is taken to start one pixel in. With advances of 8 for "R" and 7 for "o", oLeft is
    // 9 and oRight 17, and differences are allowed in columns 8 to 18.
    const int oLeft = 1 + metrics.horizontalAdvance(QStringLiteral("R"));
    const int oRight = oLeft + metrics.horizontalAdvance(QStringLiteral("o")) + 1;
    int differing = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            if (a.pixel(x, y) == b.pixel(x, y))
                continue;
            ++differing;
            QVERIFY2(y >= metrics.ascent() && x >= oLeft - 1 && x <= oRight + 1,
                     qPrintable(QStringLiteral("%1,%2").arg(x).arg(y)));
        }
    }
    // Without this, a label that drew no line at all would pass.
    QVERIFY(differing > 0);
}

QTEST_MAIN(TestShadowLabel)
#include "tst_shadowlabel.moc"
