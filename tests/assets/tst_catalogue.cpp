// The catalogue's facts: list sizes, picture sizes, key colours and corner shapes, and the
// windows' shapes as the region blocks carry them.
#include "assets/catalogue.h"

#include <QFile>
#include <QGuiApplication>
#include <QTest>
#include <QtEndian>

#include <set>
#include <utility>

namespace {

QRgb rgb(int r, int g, int b)
{
    return qRgb(r, g, b) & 0xffffff;
}

QByteArray regionBlock(const QString &form)
{
    QFile file(QStringLiteral(":/assets/regions/%1.rgn").arg(form));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The key-coloured pixels of a picture, as (x, y) pairs.
std::set<std::pair<int, int>> keyPixels(const QImage &picture)
{
    const QRgb key = assets::keyColour(picture) & 0xffffff;
    std::set<std::pair<int, int>> pixels;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            if ((picture.pixel(x, y) & 0xffffff) == key)
                pixels.insert({x, y});
    return pixels;
}

// Every key pixel of a picture, as four at twice the size.
std::set<std::pair<int, int>> doubled(const std::set<std::pair<int, int>> &pixels)
{
    std::set<std::pair<int, int>> out;
    for (auto [x, y] : pixels)
        for (int dy = 0; dy < 2; ++dy)
            for (int dx = 0; dx < 2; ++dx)
                out.insert({2 * x + dx, 2 * y + dy});
    return out;
}

} // namespace

class TestCatalogue : public QObject {
    Q_OBJECT
private slots:
    void lists_data();
    void lists();
    void cardCorners();
    void namesClearTheFrameLine();
    void buttonSurroundsAreOneShape();
    void digitsAreOpaqueCream();
    void windowShapes_data();
    void windowShapes();
    void mainWindowOutline_data();
    void mainWindowOutline();
    void sharedPictures();
    void largerRenditions_data();
    void largerRenditions();
    void decodedAsRead();
    void facesOfEveryDeck_data();
    void facesOfEveryDeck();
    void renditionForEveryRatio_data();
    void renditionForEveryRatio();
    void decodedAhead_data();
    void decodedAhead();
    void boardCards_data();
    void boardCards();

private:
    const assets::Catalogue m_catalogue;
};

void TestCatalogue::lists_data()
{
    QTest::addColumn<QString>("list");
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("first");
    QTest::addColumn<int>("last");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<int>("key"); // -1: drawn opaque
    QTest::newRow("card faces") << "kepek" << 25 << 0 << 24 << QSize(74, 86)
                                << int(rgb(255, 0, 255));
    QTest::newRow("card backs") << "hatlapok" << 3 << 0 << 2 << QSize(74, 86)
                                << int(rgb(255, 0, 255));
    QTest::newRow("window discs") << "gombok" << 24 << 0 << 3 << QSize(20, 20)
                                  << int(rgb(154, 110, 30));
    QTest::newRow("round buttons")
        << "gombok" << 24 << 4 << 17 << QSize(40, 40) << int(rgb(255, 0, 255));
    QTest::newRow("voice discs") << "gombok" << 24 << 18 << 21 << QSize(20, 20)
                                 << int(rgb(154, 110, 30));
    QTest::newRow("board discs") << "gombok" << 24 << 22 << 23 << QSize(20, 20)
                                 << int(rgb(154, 110, 30));
    QTest::newRow("digits") << "szamjegyek" << 10 << 0 << 9 << QSize(16, 20) << -1;
}

void TestCatalogue::lists()
{
    QFETCH(QString, list);
    QFETCH(int, count);
    QFETCH(int, first);
    QFETCH(int, last);
    QFETCH(QSize, size);
    QFETCH(int, key);
    const auto &catalogue = m_catalogue;
    const QMap<QString, const QList<assets::Picture> *> lists{
        {"kepek", &catalogue.kepek()},
        {"hatlapok", &catalogue.hatlapok()},
        {"gombok", &catalogue.gombok()},
        {"szamjegyek", &catalogue.szamjegyek()}};
    QCOMPARE(lists.value(list)->size(), count);
    for (int i = first; i <= last; ++i) {
        const QImage picture = assets::Catalogue::image(list, i);
        QCOMPARE(picture.size(), size);
        QCOMPARE(picture.depth(), 32); // decoded from 24-bit
        if (key >= 0)
            QCOMPARE(assets::keyColour(picture) & 0xffffff, QRgb(key));
        // Transparent pictures reach the screen with their key turned into transparency.
        QCOMPARE(lists.value(list)->at(i).size(), size);
        QCOMPARE(lists.value(list)->at(i).pixmap(1).hasAlphaChannel(), key >= 0);
    }
}

// In each corner the key pixels of the five outermost rows are 5, 3, 2, 1 and 1 long, and no
// other pixel of a card is key-coloured.
void TestCatalogue::cardCorners()
{
    std::set<std::pair<int, int>> expected;
    const int run[5] = {5, 3, 2, 1, 1};
    for (int row = 0; row < 5; ++row)
        for (int dx = 0; dx < run[row]; ++dx)
            for (auto [x, y] : {std::pair{dx, row}, std::pair{73 - dx, row},
                                std::pair{dx, 85 - row}, std::pair{73 - dx, 85 - row}})
                expected.insert({x, y});
    QCOMPARE(expected.size(), std::size_t(48));
    for (const char *list : {"kepek", "hatlapok"})
        for (int i = 0; i < (QByteArray(list) == "kepek" ? 25 : 3); ++i)
            QVERIFY2(keyPixels(assets::Catalogue::image(QString::fromLatin1(list), i)) == expected,
                     qPrintable(QStringLiteral("%1 %2").arg(QString::fromLatin1(list)).arg(i)));
}

// The inner frame line runs straight and unbroken under every name: no descender of g, j, p, q
// or y reaches into it.
void TestCatalogue::namesClearTheFrameLine()
{
    for (int i = 0; i < 25; ++i) {
        const QImage face = assets::Catalogue::image(QStringLiteral("kepek"), i);
        for (int y : {81, 82})
            for (int x = 10; x < 64; ++x)
                if (face.pixel(x, y) != face.pixel(37, y))
                    QFAIL(qPrintable(QStringLiteral("card %1 at %2, %3").arg(i).arg(x).arg(y)));
    }
}

void TestCatalogue::buttonSurroundsAreOneShape()
{
    const auto disc = keyPixels(assets::Catalogue::image(QStringLiteral("gombok"), 0));
    QCOMPARE(disc.size(), std::size_t(84));
    for (int i = 1; i <= 3; ++i)
        QCOMPARE(keyPixels(assets::Catalogue::image(QStringLiteral("gombok"), i)), disc);
    const auto ring = keyPixels(assets::Catalogue::image(QStringLiteral("gombok"), 4));
    QCOMPARE(ring.size(), std::size_t(390));
    for (int i = 5; i <= 17; ++i)
        QCOMPARE(keyPixels(assets::Catalogue::image(QStringLiteral("gombok"), i)), ring);
    // The small buttons test the pointer against white, which their faces must not contain.
    for (int i = 0; i <= 3; ++i) {
        const QImage face = assets::Catalogue::image(QStringLiteral("gombok"), i);
        for (int y = 0; y < 20; ++y)
            for (int x = 0; x < 20; ++x)
                QVERIFY((face.pixel(x, y) & 0xffffff) != 0xffffff);
    }
}

// The glyphs merge with the cream slots: their ground is the slots' cream, with no key colour.
void TestCatalogue::digitsAreOpaqueCream()
{
    const QRgb cream = rgb(248, 243, 224);
    for (int d = 0; d <= 9; ++d) {
        const QImage glyph = assets::Catalogue::image(QStringLiteral("szamjegyek"), d);
        for (int x = 0; x < 16; ++x) {
            QCOMPARE(glyph.pixel(x, 0) & 0xffffff, cream);
            QCOMPARE(glyph.pixel(x, 19) & 0xffffff, cream);
        }
        for (int y = 0; y < 20; ++y)
            for (int x = 0; x < 16; ++x) {
                const QRgb px = glyph.pixel(x, y) & 0xffffff;
                QVERIFY(px != rgb(255, 0, 255) && px != rgb(253, 0, 253));
            }
    }
}

void TestCatalogue::windowShapes_data()
{
    QTest::addColumn<QString>("form");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("bytes");
    QTest::addColumn<QRect>("bounds");
    QTest::newRow("main") << "form1" << QSize(760, 564) << int(rgb(253, 0, 253)) << 1136
                          << QRect(0, 0, 760, 564);
    for (const char *form : {"form2", "form4", "form5", "form6", "form9"})
        QTest::newRow(form) << form << QSize(300, 180) << int(rgb(255, 0, 255)) << 1408
                            << QRect(0, 1, 300, 179);
    for (const char *form : {"form3", "form7"})
        QTest::newRow(form) << form << QSize(300, 300) << int(rgb(253, 0, 253)) << 1408
                            << QRect(0, 1, 300, 299);
}

// The shape is exactly the skin's pixels that are not its key colour.
void TestCatalogue::windowShapes()
{
    QFETCH(QString, form);
    QFETCH(QSize, size);
    QFETCH(int, key);
    QFETCH(int, bytes);
    QFETCH(QRect, bounds);
    const QImage skin = assets::Catalogue::skinImage(form);
    QCOMPARE(skin.size(), size);
    QCOMPARE(m_catalogue.skin(form).size(), size);
    const QByteArray block = regionBlock(form);
    QCOMPARE(qFromLittleEndian<qint32>(block.constData()), bytes);
    QCOMPARE(block.size(), bytes + 4);
    const QRegion region = m_catalogue.region(form);
    QCOMPARE(region.boundingRect(), bounds);
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x) {
            const bool window = (skin.pixel(x, y) & 0xffffff) != QRgb(key);
            if (region.contains(QPoint(x, y)) != window)
                QFAIL(qPrintable(QStringLiteral("%1 at %2, %3").arg(form).arg(x).arg(y)));
        }
}

void TestCatalogue::mainWindowOutline_data()
{
    QTest::addColumn<QPoint>("point");
    QTest::addColumn<bool>("inside");
    QTest::newRow("left edge below the corner") << QPoint(0, 27) << true;
    QTest::newRow("right edge above the narrowing") << QPoint(759, 251) << true;
    QTest::newRow("right edge where it narrows") << QPoint(759, 252) << false;
    QTest::newRow("beside the lower panel") << QPoint(711, 400) << false;
    QTest::newRow("last pixel of the lower panel") << QPoint(709, 400) << true;
    QTest::newRow("lower panel's last straight row") << QPoint(709, 535) << true;
    QTest::newRow("where the bottom-right corner begins") << QPoint(709, 536) << false;
    QTest::newRow("bottom row's last pixel") << QPoint(682, 563) << true;
    QTest::newRow("beyond the bottom row") << QPoint(683, 563) << false;
    QTest::newRow("top-left corner") << QPoint(0, 0) << false;
    QTest::newRow("the board") << QPoint(300, 300) << true;
}

void TestCatalogue::mainWindowOutline()
{
    QFETCH(QPoint, point);
    QFETCH(bool, inside);
    QCOMPARE(m_catalogue.region(QStringLiteral("form1")).contains(point), inside);
}

// Pictures are decoded once and shared: handing one out copies no pixels.
void TestCatalogue::sharedPictures()
{
    const auto &catalogue = m_catalogue;
    const assets::Picture copy = catalogue.hatlapok().at(2);
    for (qreal ratio : {1.0, 2.0, 1.5})
        QCOMPARE(copy.pixmap(ratio).cacheKey(),
                 catalogue.hatlapok().at(2).pixmap(ratio).cacheKey());
    QCOMPARE(catalogue.hangok().size(), 5);
    for (const assets::Sound &sound : catalogue.hangok())
        QVERIFY(sound.data && QByteArray(sound.data, 4) == "RIFF");
}

void TestCatalogue::largerRenditions_data()
{
    QTest::addColumn<QString>("list");
    QTest::addColumn<int>("count");
    QTest::newRow("card faces") << "kepek" << 25;
    QTest::newRow("card backs") << "hatlapok" << 3;
    QTest::newRow("buttons") << "gombok" << 24;
    QTest::newRow("digits") << "szamjegyek" << 10;
    QTest::newRow("skins") << "skins" << 8;
}

// Each picture at twice its size is the same drawing, drawn afresh rather than blown up, and
// keeps the smaller one's shape: its key pixels are the smaller one's, each as two by two.
void TestCatalogue::largerRenditions()
{
    QFETCH(QString, list);
    QFETCH(int, count);
    const QStringList forms{"form1", "form2", "form3", "form4", "form5", "form6", "form7", "form9"};
    int allMixed = 0, allEdges = 0;
    for (int i = 0; i < count; ++i) {
        const QString name = QStringLiteral("%1 %2").arg(list).arg(i);
        const bool skin = list == QLatin1String("skins");
        const QImage low =
            skin ? assets::Catalogue::skinImage(forms.at(i)) : assets::Catalogue::image(list, i);
        const QImage high = skin ? assets::Catalogue::skinImage(forms.at(i), 2)
                                 : assets::Catalogue::image(list, i, 2);
        QCOMPARE(high.size(), low.size() * 2);
        QCOMPARE(assets::keyColour(high), assets::keyColour(low));
        if (list != QLatin1String("szamjegyek"))
            QVERIFY2(keyPixels(high) == doubled(keyPixels(low)), qPrintable(name));

        // Drawn afresh: where the drawing changes, its two-by-two blocks are often not one
        // colour (a blown-up picture has none). Yet the same drawing: averaged back down, it
        // differs from the smaller one by a few levels at most.
        int mixed = 0, edges = 0;
        double difference = 0;
        for (int y = 0; y < low.height(); ++y)
            for (int x = 0; x < low.width(); ++x) {
                const QRgb block[4] = {high.pixel(2 * x, 2 * y), high.pixel(2 * x + 1, 2 * y),
                                       high.pixel(2 * x, 2 * y + 1),
                                       high.pixel(2 * x + 1, 2 * y + 1)};
                const QRgb small = low.pixel(x, y);
                // Where the drawing changes, a blown-up picture would still repeat each pixel.
                if (x + 1 < low.width() && y + 1 < low.height() &&
                    (low.pixel(x + 1, y) != small || low.pixel(x, y + 1) != small)) {
                    ++edges;
                    mixed +=
                        !(block[0] == block[1] && block[0] == block[2] && block[0] == block[3]);
                }
                for (int shift : {0, 8, 16}) {
                    int sum = 0;
                    for (QRgb px : block)
                        sum += int((px >> shift) & 0xff);
                    difference += std::abs(sum / 4.0 - double((small >> shift) & 0xff));
                }
            }
        const int pixels = low.width() * low.height();
        QVERIFY2(mixed > 0, qPrintable(name));
        allMixed += mixed;
        allEdges += edges;
        QVERIFY2(difference / (3 * pixels) < 8,
                 qPrintable(
                     QStringLiteral("%1 differs by %2").arg(name).arg(difference / (3 * pixels))));
    }
    // A glyph with straight strokes on the pixel grid has few mixed blocks; a list has many.
    QVERIFY2(allMixed * 3 > allEdges,
             qPrintable(QStringLiteral("%1 of %2 blocks mixed").arg(allMixed).arg(allEdges)));
}

// The catalogue reads its own bitmaps quickly; it must see in them what a general reader sees,
// with the key made transparent.
void TestCatalogue::decodedAsRead()
{
    const auto &catalogue = m_catalogue;
    const QStringList forms{"form1", "form2", "form3", "form4", "form5", "form6", "form7", "form9"};
    for (int scale : {1, 2}) {
        auto check = [&](const assets::Picture &picture, QImage read, bool transparent,
                         const QString &name) {
            QVERIFY2(!read.isNull(), qPrintable(name));
            read = read.convertToFormat(QImage::Format_ARGB32);
            const QRgb key = assets::keyColour(read);
            for (int y = 0; transparent && y < read.height(); ++y)
                for (int x = 0; x < read.width(); ++x)
                    if (read.pixel(x, y) == key)
                        read.setPixel(x, y, 0);
            const QImage decoded =
                picture.pixmap(scale).toImage().convertToFormat(QImage::Format_ARGB32);
            QVERIFY2(decoded == read, qPrintable(QStringLiteral("%1 at %2x").arg(name).arg(scale)));
        };
        const QList<std::pair<QString, const QList<assets::Picture> *>> lists{
            {"kepek", &catalogue.kepek()},
            {"hatlapok", &catalogue.hatlapok()},
            {"gombok", &catalogue.gombok()},
            {"szamjegyek", &catalogue.szamjegyek()}};
        for (const auto &[list, pictures] : lists)
            for (int i = 0; i < pictures->size(); ++i)
                check(pictures->at(i), assets::Catalogue::image(list, i, scale),
                      list != QLatin1String("szamjegyek"),
                      QStringLiteral("%1 %2").arg(list).arg(i));
        for (const QString &form : forms)
            check(catalogue.skin(form), assets::Catalogue::skinImage(form, scale), false, form);
    }
}

void TestCatalogue::renditionForEveryRatio_data()
{
    QTest::addColumn<qreal>("ratio");
    QTest::addColumn<QSize>("pixels"); // of a card
    QTest::newRow("1") << 1.0 << QSize(74, 86);
    QTest::newRow("1.25") << 1.25 << QSize(93, 108);
    QTest::newRow("1.5") << 1.5 << QSize(111, 129);
    QTest::newRow("1.75") << 1.75 << QSize(130, 151);
    QTest::newRow("2") << 2.0 << QSize(148, 172);
    QTest::newRow("3") << 3.0 << QSize(222, 258);
}

// Every screen gets its own pixels with its ratio set, so the picture is drawn one to one, and
// hit tests keep the logical shape whichever rendition answers them.
void TestCatalogue::renditionForEveryRatio()
{
    QFETCH(qreal, ratio);
    QFETCH(QSize, pixels);
    const auto &catalogue = m_catalogue;
    const QPixmap card = catalogue.kepek().at(3).pixmap(ratio);
    QCOMPARE(card.size(), pixels);
    QCOMPARE(card.devicePixelRatio(), ratio);
    QCOMPARE(catalogue.kepek().at(3).size(), QSize(74, 86));
    for (int index : {0, 5}) {
        const assets::Picture face = catalogue.gombok().at(index);
        const QImage low = assets::Catalogue::image(QStringLiteral("gombok"), index);
        const QRgb key = assets::keyColour(low) & 0xffffff;
        for (int y = 0; y < low.height(); ++y)
            for (int x = 0; x < low.width(); ++x)
                QCOMPARE(face.opaqueAt(QPoint(x, y), ratio), (low.pixel(x, y) & 0xffffff) != key);
        QVERIFY(!face.opaqueAt(QPoint(low.width(), 0), ratio));
    }
    // Resized renditions keep the transparent surround transparent, and no dark fringe forms.
    const QImage drawn = card.toImage();
    QCOMPARE(qAlpha(drawn.pixel(0, 0)), 0);
    QCOMPARE(qAlpha(drawn.pixel(drawn.width() / 2, drawn.height() / 2)), 255);
}

void TestCatalogue::decodedAhead_data()
{
    QTest::addColumn<qreal>("ahead");
    QTest::addColumn<qreal>("drawn");
    QTest::newRow("1") << 1.0 << 1.0;
    QTest::newRow("2") << 2.0 << 2.0;
    QTest::newRow("1.5 from the larger") << 1.5 << 1.5;
    QTest::newRow("ahead for 2, drawn at 1") << 2.0 << 1.0;
    QTest::newRow("ahead for 1, drawn at 2") << 1.0 << 2.0;
}

// A rendition decoded ahead on another thread is the one decoding on demand gives, for a skin and
// for a picture with a transparent surround, whichever screen then asks.
void TestCatalogue::decodedAhead()
{
    QFETCH(qreal, ahead);
    QFETCH(qreal, drawn);
    const assets::Catalogue early, onDemand;
    const auto pictures = [](const assets::Catalogue &c) {
        return QList<assets::Picture>{c.skin(QStringLiteral("form1")), c.kepek().at(3)};
    };
    early.decodeAhead(pictures(early), ahead);
    for (int i = 0; i < 2; ++i) {
        const QPixmap a = pictures(early).at(i).pixmap(drawn);
        const QPixmap b = pictures(onDemand).at(i).pixmap(drawn);
        QCOMPARE(a.devicePixelRatio(), drawn);
        QVERIFY(a.toImage() == b.toImage());
        // What was decoded ahead for another screen is there when that screen asks.
        QVERIFY(pictures(early).at(i).pixmap(ahead).toImage() ==
                pictures(onDemand).at(i).pixmap(ahead).toImage());
    }
}

void TestCatalogue::facesOfEveryDeck_data()
{
    QTest::addColumn<QString>("language");
    for (const QString &language : assets::Catalogue::deckLanguages())
        QTest::newRow(qPrintable(language)) << language;
}

// Every deck's faces, stacked from their animal's upper part and their own name, are whole cards
// at both sizes, decoded as read, and an animal's upper rows are the same in every deck.
void TestCatalogue::facesOfEveryDeck()
{
    QFETCH(QString, language);
    const assets::Catalogue catalogue(language);
    const assets::Catalogue english;
    const QString list =
        language == QLatin1String("en") ? QStringLiteral("kepek") : QStringLiteral("kepek/") + language;
    for (int scale : {1, 2})
        for (int i = 0; i < assets::kepek::Count; ++i) {
            const QString name = QStringLiteral("%1 %2 at %3x").arg(list).arg(i).arg(scale);
            QImage read = assets::Catalogue::image(list, i, scale);
            QVERIFY2(read.size() == QSize(74, 86) * scale, qPrintable(name));
            QCOMPARE(read.devicePixelRatio(), qreal(scale));
            read = read.convertToFormat(QImage::Format_ARGB32);
            const QRgb key = assets::keyColour(read);
            for (int y = 0; y < read.height(); ++y)
                for (int x = 0; x < read.width(); ++x)
                    if (read.pixel(x, y) == key)
                        read.setPixel(x, y, 0);
            const QImage decoded = catalogue.kepek().at(i).pixmap(scale).toImage().convertToFormat(
                QImage::Format_ARGB32);
            QVERIFY2(decoded == read, qPrintable(name));
        }
    // The unicorn is every deck's first face.
    const QImage unicorn = catalogue.kepek().at(0).pixmap(2).toImage();
    const QImage englishUnicorn = english.kepek().at(0).pixmap(2).toImage();
    QCOMPARE(unicorn.copy(0, 0, 148, 120), englishUnicorn.copy(0, 0, 148, 120));
}

void TestCatalogue::boardCards_data()
{
    QTest::addColumn<QString>("language");
    for (const QString &language : assets::Catalogue::deckLanguages())
        QTest::newRow(qPrintable(language)) << language;
}

// The smaller boards' cards, in every language: each face and back at the boards' size in both
// renditions, its corners cut alike in both; a face's upper part is its animal's, the same in
// every deck that shows it, and its lower part its own name; the board of 48 keeps its own.
void TestCatalogue::boardCards()
{
    QFETCH(QString, language);
    const assets::Catalogue catalogue(language);
    const assets::Catalogue english;
    QCOMPARE(&catalogue.kepek(24), &catalogue.kepek());
    QCOMPARE(&catalogue.hatlapok(24), &catalogue.hatlapok());
    for (const assets::BoardCards &cards : assets::BoardCardSizes) {
        const QSize size(cards.width, cards.height);
        const QList<assets::Picture> &faces = catalogue.kepek(cards.pairs);
        QCOMPARE(faces.size(), assets::kepek::Count);
        QCOMPARE(catalogue.hatlapok(cards.pairs).size(), assets::hatlapok::Count);
        for (const assets::Picture &picture : faces + catalogue.hatlapok(cards.pairs)) {
            QCOMPARE(picture.size(), size);
            const QImage low = picture.pixmap(1).toImage();
            const QImage high = picture.pixmap(2).toImage();
            QCOMPARE(low.size(), size);
            QCOMPARE(high.size(), size * 2);
            for (QPoint corner : {QPoint(0, 0), QPoint(size.width() - 1, size.height() - 1)}) {
                QVERIFY(!picture.opaqueAt(corner, 1));
                QVERIFY(!picture.opaqueAt(corner, 2));
            }
            QVERIFY(picture.opaqueAt(QPoint(size.width() / 2, size.height() / 2), 1));
            // Along the outline, in both renditions, the card's edge over the wood: nothing of
            // the key colour blended in, nor a key-coloured pixel kept.
            for (const QImage &rendition : {low, high}) {
                const QImage argb = rendition.convertToFormat(QImage::Format_ARGB32);
                int tinted = 0;
                for (int y = 1; y + 1 < argb.height(); ++y)
                    for (int x = 1; x + 1 < argb.width(); ++x) {
                        const QRgb px = argb.pixel(x, y);
                        const bool edge = qAlpha(px) != 0 &&
                                          (qAlpha(argb.pixel(x - 1, y)) == 0 ||
                                           qAlpha(argb.pixel(x + 1, y)) == 0 ||
                                           qAlpha(argb.pixel(x, y - 1)) == 0 ||
                                           qAlpha(argb.pixel(x, y + 1)) == 0);
                        tinted += edge && qRed(px) > qGreen(px) + 60 &&
                                  qBlue(px) > qGreen(px) + 60;
                    }
                QCOMPARE(tinted, 0);
            }
            for (int y = 0; y < size.height(); y += 7)
                for (int x = 0; x < size.width(); x += 3)
                    QCOMPARE(picture.opaqueAt({x, y}, 1), picture.opaqueAt({x, y}, 2));
        }
        // The unicorn is every deck's first face: its animal alike, its name its language's.
        const QImage unicorn = faces.at(0).pixmap(1).toImage();
        const QImage englishUnicorn = english.kepek(cards.pairs).at(0).pixmap(1).toImage();
        QCOMPARE(unicorn.copy(0, 0, cards.width, cards.nameRow),
                 englishUnicorn.copy(0, 0, cards.width, cards.nameRow));
        QCOMPARE(unicorn.copy(0, cards.nameRow, cards.width, cards.height - cards.nameRow) ==
                     englishUnicorn.copy(0, cards.nameRow, cards.width,
                                         cards.height - cards.nameRow),
                 catalogue.faceName(0) == english.faceName(0));
    }
}

QTEST_MAIN(TestCatalogue)
#include "tst_catalogue.moc"
