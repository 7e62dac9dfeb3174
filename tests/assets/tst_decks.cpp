// The alphabet decks and the skins' texts in every language the build has: each deck teaches its
// alphabet in order, every name is painted inside its card with its initial red, and a
// language's skins differ from the English ones in their texts alone.
#include "assets/catalogue.h"
#include "assets/tools/cataloguefile.h"

#include <QFont>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QTest>

#include <algorithm>
#include <cmath>
#include <set>

namespace {

void addLanguageRows()
{
    QTest::addColumn<QString>("language");
    for (const QString &language : assets::Catalogue::deckLanguages())
        QTest::newRow(qPrintable(language)) << language;
}

bool isGrey(QRgb px)
{
    const int hi = std::max({qRed(px), qGreen(px), qBlue(px)});
    const int lo = std::min({qRed(px), qGreen(px), qBlue(px)});
    return hi < 160 && hi - lo < 40;
}

bool isRed(QRgb px)
{
    return qRed(px) > 150 && qGreen(px) < 110 && qBlue(px) < 110;
}

// A pixel that reads as red, the initial's edge blended into its red included.
bool readsRed(QRgb px)
{
    return qRed(px) > qGreen(px) + 60 && qRed(px) > qBlue(px) + 60;
}

// The painted name's columns on a face: where its letters are, and where its red ones end.
struct NameColumns {
    int left = INT_MAX, right = -1, redRight = -1;
};

NameColumns nameColumns(const QImage &face)
{
    // Below the animal's box (it ends 66 pixels down) and above the frame.
    NameColumns c;
    for (int y = 67; y < face.height() - 4; ++y)
        for (int x = 0; x < face.width(); ++x) {
            const QRgb px = face.pixel(x, y);
            const bool red = isRed(px);
            if (!red && !isGrey(px))
                continue;
            c.left = std::min(c.left, x);
            c.right = std::max(c.right, x);
            if (red)
                c.redRight = std::max(c.redRight, x);
        }
    return c;
}

// The rectangles a skin paints its texts in: the side panel's captions, the table's title.
QList<QRect> textAreas(const QString &form)
{
    if (form == QLatin1String("form1"))
        return {QRect(652, 96, 102, 30), QRect(652, 186, 102, 18)};
    if (form == QLatin1String("form3"))
        return {QRect(10, 30, 280, 45)};
    return {};
}

} // namespace

class TestDecks : public QObject {
    Q_OBJECT
private slots:
    void alphabetInOrder_data() { addLanguageRows(); }
    void alphabetInOrder();
    void namesFitTheirCards_data() { addLanguageRows(); }
    void namesFitTheirCards();
    void namesAndInitials_data();
    void namesAndInitials();
    void facesAreTheLanguages_data() { addLanguageRows(); }
    void facesAreTheLanguages();
    void skinsDifferInTheirTextsAlone_data();
    void skinsDifferInTheirTextsAlone();
    void initialsStandOut_data() { addLanguageRows(); }
    void initialsStandOut();
    void captionsKeepTheirFullSize_data() { addLanguageRows(); }
    void captionsKeepTheirFullSize();
};

// Twenty-five different initials, every one a letter of the language's alphabet; the faces after
// the unicorn go through the alphabet in its order.
void TestDecks::alphabetInOrder()
{
    QFETCH(QString, language);
    const assets::Catalogue catalogue(language);
    QCOMPARE(catalogue.language(), language);
    const QStringList alphabet = assets::Catalogue::alphabet(language);
    QSet<QString> initials;
    qsizetype previous = -1;
    for (int i = 0; i < assets::kepek::Count; ++i) {
        const QString initial = catalogue.faceInitial(i);
        const QString name = catalogue.faceName(i);
        QVERIFY2(name.startsWith(initial) && name.size() > initial.size(), qPrintable(name));
        const qsizetype letter = alphabet.indexOf(initial);
        QVERIFY2(letter >= 0, qPrintable(name + QStringLiteral(": not a letter of the alphabet")));
        QVERIFY2(!initials.contains(initial),
                 qPrintable(name + QStringLiteral(": a second ") + initial));
        initials.insert(initial);
        if (i > 0) {
            QVERIFY2(letter > previous,
                     qPrintable(name + QStringLiteral(": out of the alphabet's order")));
            previous = letter;
        }
    }
    QCOMPARE(initials.size(), assets::kepek::Count);
}

// Every name lies inside the card's inner frame at the size it is painted (its descenders above
// the frame line too), and its initial, all of it and nothing more, is red: the red ink takes the
// initial's share of the name's ink.
void TestDecks::namesFitTheirCards()
{
    QFETCH(QString, language);
    const assets::Catalogue catalogue(language);
    const QString list = language == QLatin1String("en") ? QStringLiteral("kepek")
                                                         : QStringLiteral("kepek/") + language;
    QFont font(QStringLiteral("Liberation Sans"));
    font.setBold(true);
    font.setPixelSize(48);
    const QFontMetricsF metrics(font);
    for (int i = 0; i < assets::kepek::Count; ++i) {
        const QString name = catalogue.faceName(i);
        const QImage face = assets::Catalogue::image(list, i);
        QVERIFY2(!face.isNull(), qPrintable(name));
        // Descenders clear the inner frame line: the two rows above it are plain card.
        for (int y : {81, 82})
            for (int x = 10; x < 64; ++x)
                QVERIFY2(face.pixel(x, y) == face.pixel(37, y),
                         qPrintable(QStringLiteral("%1 at %2, %3").arg(name).arg(x).arg(y)));
        const NameColumns c = nameColumns(face);
        QVERIFY2(
            c.left >= 5 && c.right <= face.width() - 6,
            qPrintable(QStringLiteral("%1 runs from %2 to %3").arg(name).arg(c.left).arg(c.right)));
        QVERIFY2(c.redRight >= c.left, qPrintable(name + QStringLiteral(": no red initial")));
        const double painted = double(c.redRight - c.left + 1) / (c.right - c.left + 1);
        // Ink to ink, from the name's first inked column to the last of its first n letters; the
        // painted share is nearer the initial's than a letter more's or a letter less's (a
        // letter's neighbour may cover its edge, so the shares are not exact).
        const QRectF ink = metrics.tightBoundingRect(name);
        auto share = [&](qsizetype n) {
            return (metrics.tightBoundingRect(name.left(n)).right() - ink.left()) / ink.width();
        };
        const qsizetype initial = catalogue.faceInitial(i).size();
        for (qsizetype other : {initial - 1, initial + 1})
            if (other >= 1 && other < name.size())
                QVERIFY2(qAbs(painted - share(initial)) < qAbs(painted - share(other)),
                         qPrintable(QStringLiteral("%1: red %2 of its ink, its initial %3, %4 "
                                                   "letters %5")
                                        .arg(name)
                                        .arg(painted)
                                        .arg(share(initial))
                                        .arg(other)
                                        .arg(share(other))));
    }
}

void TestDecks::namesAndInitials_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("initial");
    QTest::newRow("English") << "en" << 6 << "Fox"
                             << "F";
    QTest::newRow("English unicorn") << "en" << 0 << "Unicorn"
                                     << "U";
    QTest::newRow("two-letter initial") << "hu" << 18 << "Szarvas"
                                        << "Sz";
    QTest::newRow("one letter before a two-letter one")
        << "hu" << 17 << QString::fromUtf8("Sün") << "S";
    QTest::newRow("letter beyond ASCII")
        << "es" << 15 << QString::fromUtf8("Ñandú") << QString::fromUtf8("Ñ");
    QTest::newRow("no deck: English") << "xx" << 6 << "Fox"
                                      << "F";
    QTest::newRow("off the deck") << "de" << assets::kepek::Count << ""
                                  << "";
    QTest::newRow("before the deck") << "de" << -1 << ""
                                     << "";
}

void TestDecks::namesAndInitials()
{
    QFETCH(QString, language);
    QFETCH(int, index);
    QFETCH(QString, name);
    QFETCH(QString, initial);
    const assets::Catalogue catalogue(language);
    QCOMPARE(catalogue.faceName(index), name);
    QCOMPARE(catalogue.faceInitial(index), initial);
}

// The catalogue of a language hands out that language's faces; the other pictures are shared.
void TestDecks::facesAreTheLanguages()
{
    QFETCH(QString, language);
    const assets::Catalogue catalogue(language);
    const QString list = language == QLatin1String("en") ? QStringLiteral("kepek")
                                                         : QStringLiteral("kepek/") + language;
    for (int i = 0; i < assets::kepek::Count; ++i) {
        const QImage shown = catalogue.kepek().at(i).pixmap(1).toImage();
        const QImage own = assets::Catalogue::image(list, i);
        QCOMPARE(shown.size(), own.size());
        // The key colour is transparent where shown; every other pixel is the language's own.
        const QRgb key = assets::keyColour(own) & 0xffffff;
        for (int y = 0; y < own.height(); y += 3)
            for (int x = 0; x < own.width(); x += 3)
                if ((own.pixel(x, y) & 0xffffff) != key)
                    QCOMPARE(shown.pixel(x, y) & 0xffffff, own.pixel(x, y) & 0xffffff);
    }
}

void TestDecks::skinsDifferInTheirTextsAlone_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("form");
    QTest::addColumn<int>("scale");
    for (const QString &language : assets::Catalogue::deckLanguages()) {
        if (language == QLatin1String("en"))
            continue;
        for (const char *form : assets::SkinNames)
            for (int scale : {1, 2})
                QTest::addRow("%s %s %dx", qPrintable(language), form, scale)
                    << language << QString::fromLatin1(form) << scale;
    }
}

// A language's skin is the English skin with its own texts in the text areas: outside them not a
// pixel differs, inside them something does, and the window the catalogue hands out wears it.
void TestDecks::skinsDifferInTheirTextsAlone()
{
    QFETCH(QString, language);
    QFETCH(QString, form);
    QFETCH(int, scale);
    const QImage english = assets::Catalogue::skinImage(form, scale);
    const QImage own = assets::Catalogue::skinImage(form, scale, language);
    QCOMPARE(own.size(), english.size());
    const QList<QRect> areas = textAreas(form);
    bool textChanged = false;
    for (int y = 0; y < own.height(); ++y)
        for (int x = 0; x < own.width(); ++x) {
            const bool inText = std::any_of(areas.begin(), areas.end(), [&](const QRect &r) {
                return r.contains(x / scale, y / scale);
            });
            if (own.pixel(x, y) == english.pixel(x, y))
                continue;
            QVERIFY2(inText, qPrintable(QStringLiteral("differs at %1, %2").arg(x).arg(y)));
            textChanged = true;
        }
    QCOMPARE(textChanged, !areas.isEmpty());
    const assets::Catalogue catalogue(language);
    QCOMPARE(catalogue.skin(form).pixmap(scale).toImage().convertToFormat(QImage::Format_RGB32),
             own.convertToFormat(QImage::Format_RGB32));
}

// The relative luminance of a colour as a child with deuteranopia sees it (the simulation of
// Vienot, Brettel and Mollon, in linear light).
double deuteranopeLuminance(QRgb px)
{
    auto linear = [](int c) {
        const double v = c / 255.0;
        return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
    };
    const double r = linear(qRed(px)), g = linear(qGreen(px)), b = linear(qBlue(px));
    const double rg = 0.29275 * r + 0.70725 * g;
    const double blue = -0.02234 * r + 0.02234 * g + b;
    return 0.2126 * rg + 0.7152 * rg + 0.0722 * blue;
}

// Every initial is drawn at least two pixels wide in its strokes (the "I" of a long name too),
// and keeps the contrast of text against the card (4.5 to 1) for a child with deuteranopia,
// for whom its red is close to the card's cream in brightness.
void TestDecks::initialsStandOut()
{
    QFETCH(QString, language);
    const assets::Catalogue catalogue(language);
    const QString list = language == QLatin1String("en") ? QStringLiteral("kepek")
                                                         : QStringLiteral("kepek/") + language;
    for (int i = 0; i < assets::kepek::Count; ++i) {
        const QString name = catalogue.faceName(i);
        const QImage face = assets::Catalogue::image(list, i);
        const NameColumns c = nameColumns(face);
        std::vector<int> runs;
        double darkest = 1;
        for (int y = 67; y < face.height() - 4; ++y) {
            int run = 0;
            for (int x = c.left; x <= c.redRight + 1; ++x) {
                if (x <= c.redRight)
                    darkest = std::min(darkest, deuteranopeLuminance(face.pixel(x, y)));
                if (x <= c.redRight && readsRed(face.pixel(x, y))) {
                    ++run;
                } else if (run > 0) {
                    runs.push_back(run);
                    run = 0;
                }
            }
        }
        QVERIFY2(!runs.empty(), qPrintable(name));
        std::sort(runs.begin(), runs.end());
        QVERIFY2(runs[runs.size() / 2] >= 2,
                 qPrintable(QStringLiteral("%1: its initial's strokes %2 pixel wide")
                                .arg(name)
                                .arg(runs[runs.size() / 2])));
        const double card = deuteranopeLuminance(face.pixel(37, 67));
        const double contrast = (card + 0.05) / (darkest + 0.05);
        QVERIFY2(contrast >= 4.5, qPrintable(QStringLiteral("%1: its initial %2 to 1 against the "
                                                            "card, seen with deuteranopia")
                                                 .arg(name)
                                                 .arg(contrast)));
    }
}

// The side panel's captions fit their room (the counter well under them, 80 pixels) at their
// full size, measured as the skin draws them: bold, capitals 12.5 pixels high and every other
// letter a small capital of 9.5. A caption that does not fit is drawn smaller, and below its full
// size a child cannot read it.
void TestDecks::captionsKeepTheirFullSize()
{
    QFETCH(QString, language);
    if (language == QLatin1String("en"))
        QSKIP("the English captions are the skin's own drawing");
    const cataloguefile::Deck deck =
        cataloguefile::readDeck(PAIRLINGS_DECKS_DIR "/" + language.toStdString() + ".txt");
    auto font = [](double pixels) {
        QFont f(QStringLiteral("Liberation Sans"));
        f.setBold(true);
        f.setPointSizeF(pixels * 0.75);
        return f;
    };
    QStringList lines = QString::fromStdString(deck.captions.at("bonus")).split(u'|');
    lines << QString::fromStdString(deck.captions.at("total"));
    for (const QString &line : lines) {
        double width = 0;
        QString run;
        bool capitals = false;
        auto flush = [&] {
            width += QFontMetricsF(font(capitals ? 12.5 : 9.5)).horizontalAdvance(run.toUpper());
            run.clear();
        };
        for (const QChar c : line) {
            if (!run.isEmpty() && c.isUpper() != capitals)
                flush();
            capitals = c.isUpper();
            run += c;
        }
        flush();
        QVERIFY2(width <= 80, qPrintable(QStringLiteral("\"%1\" needs %2 of 80 pixels")
                                             .arg(line)
                                             .arg(width)));
    }
}

QTEST_MAIN(TestDecks)
#include "tst_decks.moc"
