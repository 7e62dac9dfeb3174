// The look-alike measure the build checks the card animals with: outlines that overlap, colour
// that is shared, and both at once.
#include "likeness.h"

#include <QFileInfo>
#include <QPainter>
#include <QSvgRenderer>
#include <QTest>

#include <algorithm>

namespace {

struct Shape {
    QColor fill;
    QRect where;
    QColor outline = Qt::transparent;
};

// An animal stand-in: one filled disc on transparency, at the size the cards draw animals.
QImage draw(const Shape &shape)
{
    QImage image(64, 64, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(shape.outline.alpha() ? QPen(shape.outline, 3) : QPen(Qt::NoPen));
    p.setBrush(shape.fill);
    p.drawEllipse(shape.where);
    return image;
}

} // namespace

Q_DECLARE_METATYPE(Shape)

// A card animal as the sheet measures it: alone, on transparency, at the size the card draws it.
QImage drawAnimal(const QString &file)
{
    QSvgRenderer svg(file);
    QImage image(64, 64, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    svg.render(&p, QRectF(0, 0, 64, 64));
    return image;
}

class TestLikeness : public QObject {
    Q_OBJECT
private slots:
    void measures_data();
    void measures();
    void pinnedPairs_data();
    void pinnedPairs();
};

void TestLikeness::measures_data()
{
    QTest::addColumn<Shape>("a");
    QTest::addColumn<Shape>("b");
    QTest::addColumn<double>("outlineLow");
    QTest::addColumn<double>("outlineHigh");
    QTest::addColumn<double>("colourLow");
    QTest::addColumn<double>("colourHigh");
    const QRect centre(8, 8, 48, 48), left(0, 16, 28, 28), right(36, 16, 28, 28);
    const QColor outline(0x3d, 0x2b, 0x1f);
    QTest::newRow("one animal") << Shape{Qt::red, centre} << Shape{Qt::red, centre} << 1.0 << 1.0
                                << 0.99 << 1.0;
    QTest::newRow("one outline, other colours")
        << Shape{QColor(0xd0, 0x30, 0x30), centre} << Shape{QColor(0x30, 0x60, 0xd0), centre} << 1.0
        << 1.0 << 0.0 << 0.01;
    QTest::newRow("one colour, outlines apart")
        << Shape{Qt::red, left} << Shape{Qt::red, right} << 0.0 << 0.0 << 0.99 << 1.0;
    // Every animal is outlined alike; the outline says nothing of its colour.
    QTest::newRow("the outline colour left out")
        << Shape{QColor(0x30, 0xa0, 0x40), centre, outline}
        << Shape{QColor(0x30, 0xa0, 0x40), centre} << 0.85 << 1.0 << 0.95 << 1.0;
    // Two oranges either side of a hue sector's edge are still one colour.
    QTest::newRow("neighbouring hues")
        << Shape{QColor::fromHsv(29, 200, 220), centre}
        << Shape{QColor::fromHsv(31, 200, 220), centre} << 1.0 << 1.0 << 0.85 << 1.0;
    // Brown is a darker orange: related, not the same.
    QTest::newRow("orange and brown")
        << Shape{QColor(0xf5, 0x86, 0x3a), centre} << Shape{QColor(0x80, 0x51, 0x2d), centre} << 1.0
        << 1.0 << 0.0 << 0.6;
    QTest::newRow("white and black")
        << Shape{Qt::white, centre} << Shape{QColor(0x20, 0x20, 0x20), centre} << 1.0 << 1.0 << 0.0
        << 0.01;
    QTest::newRow("half overlapping")
        << Shape{Qt::red, QRect(0, 16, 40, 32)} << Shape{Qt::red, QRect(24, 16, 40, 32)} << 0.1
        << 0.35 << 0.99 << 1.0;
}

void TestLikeness::measures()
{
    QFETCH(Shape, a);
    QFETCH(Shape, b);
    QFETCH(double, outlineLow);
    QFETCH(double, outlineHigh);
    QFETCH(double, colourLow);
    QFETCH(double, colourHigh);
    const likeness::Signature sa = likeness::signatureOf(draw(a));
    const likeness::Signature sb = likeness::signatureOf(draw(b));
    const double outline = likeness::outlineOverlap(sa, sb);
    const double colour = likeness::colourOverlap(sa, sb);
    QVERIFY2(outline >= outlineLow - 1e-9 && outline <= outlineHigh + 1e-9,
             qPrintable(QStringLiteral("outline overlap %1").arg(outline)));
    QVERIFY2(colour >= colourLow - 1e-9 && colour <= colourHigh + 1e-9,
             qPrintable(QStringLiteral("colour overlap %1").arg(colour)));
    // Symmetric, and both at once is never more than either.
    QCOMPARE(likeness::outlineOverlap(sb, sa), outline);
    QCOMPARE(likeness::colourOverlap(sb, sa), colour);
    QVERIFY(likeness::likeness(sa, sb) <= std::min(outline, colour) + 1e-9);
}

Q_DECLARE_METATYPE(likeness::Cue)

void TestLikeness::pinnedPairs_data()
{
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("second");
    QTest::addColumn<likeness::Cue>("cue");
    QTest::addColumn<bool>("tooAlike");
    const QString art = QStringLiteral(PAIRLINGS_ART_DIR "/"), before = QStringLiteral(BEFORE_DIR "/");
    // Taken for each other by their colour, the same yellow with brown spots, and drawn apart
    // since: a tawny jaguar with black rosettes and a white muzzle.
    QTest::newRow("giraffe and jaguar, as once drawn")
        << art + "giraffe.svg" << before + "jaguar_before.svg" << likeness::Cue::Colour << true;
    QTest::newRow("giraffe and jaguar")
        << art + "giraffe.svg" << art + "jaguar.svg" << likeness::Cue::Colour << false;
    // Taken for each other by their outline, a round head over tentacles, and drawn apart since:
    // a balloon head over arms spread to both sides and rolled up.
    QTest::newRow("jellyfish and octopus, as once drawn")
        << art + "10_jellyfish.svg" << before + "octopus_before.svg" << likeness::Cue::Outline
        << true;
    QTest::newRow("jellyfish and octopus")
        << art + "10_jellyfish.svg" << art + "octopus.svg" << likeness::Cue::Outline << false;
    // Both white, which no child confuses: not pinned, and below the limit by both at once.
    QTest::newRow("goose and cow") << art + "07_goose.svg" << art + "cow.svg" << likeness::Cue::Both
                                   << false;
}

// The pairs a child took for each other score above the limit by the cue they were taken by as
// they were once drawn, and below it as drawn now; each is pinned with that cue, so the build
// holds every deck that has both to it.
void TestLikeness::pinnedPairs()
{
    QFETCH(QString, first);
    QFETCH(QString, second);
    QFETCH(likeness::Cue, cue);
    QFETCH(bool, tooAlike);
    const likeness::Signature a = likeness::signatureOf(drawAnimal(first));
    const likeness::Signature b = likeness::signatureOf(drawAnimal(second));
    const double alike = likeness::alikeBy(cue, a, b);
    QVERIFY2((alike > likeness::Limit) == tooAlike,
             qPrintable(QStringLiteral("%1 by its cue, the limit %2").arg(alike).arg(likeness::Limit)));
    if (cue == likeness::Cue::Both)
        return;
    auto picture = [](const QString &file) {
        return QStringLiteral("animals/") +
               QFileInfo(file).fileName().remove(QStringLiteral("_before"));
    };
    const bool pinned = std::any_of(
        likeness::PinnedPairs, likeness::PinnedPairs + likeness::PinnedCount,
        [&](const likeness::Pinned &p) {
            return p.cue == cue && picture(first) == QLatin1String(p.first) &&
                   picture(second) == QLatin1String(p.second);
        });
    QVERIFY(pinned);
}

QTEST_MAIN(TestLikeness)
#include "tst_likeness.moc"
