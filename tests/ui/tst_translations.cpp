// The game in each of its languages: which language a desktop gets, that the build has every
// language it ships, and that every translated text fits its control and the dialog's skin as the
// English does, measured with the controls' own fonts.
#include "assets/catalogue.h"
#include "ui/controls/nameedit.h"
#include "ui/controls/readonlytextbox.h"
#include "ui/controls/shadowlabel.h"
#include "ui/controls/skin.h"
#include "ui/platform/language.h"
#include "ui/windows/dialogs.h"
#include "ui/windows/spoken.h"

#include <QApplication>
#include <QFileInfo>
#include <QFontMetrics>
#include <QLibraryInfo>
#include <QPushButton>
#include <QTest>
#include <QTranslator>

#include <memory>

namespace {

// The languages the game ships besides English, the language of its source texts.
const QStringList Shipped = {QStringLiteral("de"), QStringLiteral("es"), QStringLiteral("fr"),
                             QStringLiteral("hu"), QStringLiteral("it")};

// Room a push button's text needs around it: the frame and a few pixels of air on each side.
constexpr int ButtonPadding = 10;
// A text stays this far inside the dialog's panel and off any other control.
constexpr int Clearance = 3;

std::vector<std::unique_ptr<ui::SkinnedDialog>> makeDialogs(QWidget *mainWindow,
                                                            const assets::Catalogue &catalogue)
{
    std::vector<std::unique_ptr<ui::SkinnedDialog>> all;
    all.push_back(std::make_unique<ui::TForm2>(mainWindow, catalogue));
    all.push_back(std::make_unique<ui::TForm3>(mainWindow, catalogue));
    all.push_back(std::make_unique<ui::TForm4>(mainWindow, catalogue));
    all.push_back(std::make_unique<ui::TForm5>(mainWindow, catalogue));
    all.push_back(std::make_unique<ui::TForm6>(mainWindow, catalogue));
    all.push_back(std::make_unique<ui::TForm7>(mainWindow, catalogue));
    all.push_back(std::make_unique<ui::TForm9>(mainWindow, catalogue));
    return all;
}

// The left and right edges of the dialog's inner panel along a row: where the panel's colour,
// found at the dialog's middle, gives way to the frame.
std::pair<int, int> panelAt(const ui::SkinnedDialog &dialog, int y)
{
    const QImage skin = dialog.CoolForm1->picture().pixmap(1).toImage();
    const QColor panel = skin.pixelColor(skin.width() / 2, y);
    auto isPanel = [&](int x) {
        const QColor c = skin.pixelColor(x, y);
        return std::abs(c.red() - panel.red()) + std::abs(c.green() - panel.green()) +
                   std::abs(c.blue() - panel.blue()) <
               60;
    };
    int left = skin.width() / 2;
    while (left > 0 && isPanel(left - 1))
        --left;
    int right = skin.width() / 2;
    while (right + 1 < skin.width() && isPanel(right + 1))
        ++right;
    return {left, right};
}

// Where each line of a label puts ink, in the dialog's coordinates, placed in the label as it
// paints them: trailing spaces (room left for a number laid over them) put none.
QList<QRect> inkOfLines(const ui::ShadowLabel &label)
{
    const QFontMetrics metrics(label.font());
    const QStringList lines = label.text().split(u'\n');
    QList<QRect> ink;
    for (int i = 0; i < lines.size(); ++i) {
        const int full = metrics.horizontalAdvance(lines.at(i));
        int left = label.x() + 1;
        if (label.alignment() & Qt::AlignHCenter)
            left += (label.width() - 3 - full) / 2;
        const int baseline = label.y() + i * metrics.height() + metrics.ascent();
        // The letters' own ink, and their shadow a pixel to the right and below.
        ink << metrics.tightBoundingRect(lines.at(i).trimmed())
                   .translated(left, baseline)
                   .adjusted(0, 0, 1, 1);
    }
    return ink;
}

QString describe(const QWidget &w)
{
    return w.window()->objectName() + u'/' + w.objectName();
}

} // namespace

class TestTranslations : public QObject {
    Q_OBJECT
private slots:
    void chooseLanguage_data();
    void chooseLanguage();
    void buildHasEveryShippedLanguage();

    void textsFitTheirControls_data();
    void textsFitTheirControls();
    void countsTakeTheirPluralForm_data();
    void countsTakeTheirPluralForm();
    void offeredNameIsStoredAsTheDefault_data();
    void offeredNameIsStoredAsTheDefault();
    // Last: it leaves the German translations installed.
    void installingALanguageBringsQtsOwnTexts();

private:
    void labelsFit(const ui::SkinnedDialog &dialog, const QMap<QString, int> &englishLines);
    static void buttonsFit(const ui::SkinnedDialog &dialog);
    static void boxesFit(const ui::SkinnedDialog &dialog);
    static void everyCharacterIsInTheFont(const QWidget &control, const QString &text);
};

void TestTranslations::chooseLanguage_data()
{
    QTest::addColumn<QStringList>("desktop");
    QTest::addColumn<QString>("chosen");
    const QStringList have = Shipped;
    QTest::newRow("German desktop") << QStringList{"de-DE", "de"} << "de";
    QTest::newRow("underscore form") << QStringList{"hu_HU"} << "hu";
    QTest::newRow("upper case") << QStringList{"FR"} << "fr";
    QTest::newRow("first known wins") << QStringList{"pt-BR", "pt", "it-IT", "es"} << "it";
    QTest::newRow("English before a known one") << QStringList{"en-GB", "de"} << "en";
    QTest::newRow("unknown language") << QStringList{"xx-YY", "xx"} << "en";
    QTest::newRow("C locale") << QStringList{"C"} << "en";
    QTest::newRow("nothing") << QStringList{} << "en";
}

void TestTranslations::chooseLanguage()
{
    QFETCH(QStringList, desktop);
    QFETCH(QString, chosen);
    QCOMPARE(ui::chooseLanguage(desktop, Shipped), chosen);
}

void TestTranslations::buildHasEveryShippedLanguage()
{
    QCOMPARE(ui::availableLanguages(), Shipped);
    // A language is its texts and its deck of cards: neither comes without the other.
    QStringList decks = assets::Catalogue::deckLanguages();
    decks.removeAll(QStringLiteral("en"));
    decks.sort();
    QCOMPARE(decks, Shipped);
}

void TestTranslations::textsFitTheirControls_data()
{
    QTest::addColumn<QString>("language");
    // English first: the measure must pass for the texts the windows were drawn around.
    QTest::newRow("en") << QStringLiteral("en");
    for (const QString &code : Shipped)
        QTest::newRow(qPrintable(code)) << code;
}

void TestTranslations::textsFitTheirControls()
{
    QFETCH(QString, language);
    const assets::Catalogue catalogue;
    QWidget mainWindow;
    mainWindow.resize(760, 564);
    QMap<QString, int> englishLines;
    for (const auto &dialog : makeDialogs(&mainWindow, catalogue))
        for (const auto *label : dialog->findChildren<ui::ShadowLabel *>())
            englishLines[describe(*label)] = int(label->text().count(u'\n')) + 1;

    QTranslator translator;
    if (language != u"en") {
        QVERIFY(translator.load(QStringLiteral("pairlings_") + language, QStringLiteral(":/i18n")));
        QVERIFY(QCoreApplication::installTranslator(&translator));
    }
    for (const auto &dialog : makeDialogs(&mainWindow, catalogue)) {
        // Shown, so that the text box has laid out its scroll bar and its page.
        dialog->show();
        labelsFit(*dialog, englishLines);
        if (QTest::currentTestFailed())
            return;
        buttonsFit(*dialog);
        if (QTest::currentTestFailed())
            return;
        boxesFit(*dialog);
        if (QTest::currentTestFailed())
            return;
    }
    QCoreApplication::removeTranslator(&translator);
}

void TestTranslations::countsTakeTheirPluralForm_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<int>("count");
    QTest::addColumn<QString>("row");
    QTest::addColumn<QString>("bonus");
    QTest::newRow("en 1") << "en" << 1 << "3. Mia, 1 point"
                          << "The unicorn brings 1 bonus point!";
    QTest::newRow("en 2") << "en" << 2 << "3. Mia, 2 points"
                          << "The unicorn brings 2 bonus points!";
    QTest::newRow("en 0") << "en" << 0 << "3. Mia, 0 points"
                          << "The unicorn brings 0 bonus points!";
    QTest::newRow("de 1") << "de" << 1 << "3. Mia, 1 Punkt"
                          << "Das Einhorn bringt 1 Bonuspunkt!";
    QTest::newRow("de 433") << "de" << 433 << "3. Mia, 433 Punkte"
                            << "Das Einhorn bringt 433 Bonuspunkte!";
    // French counts nothing and one alike.
    QTest::newRow("fr 0") << "fr" << 0 << QString::fromUtf8("3. Mia, 0 point")
                          << QString::fromUtf8(
                                 "La licorne apporte 0 point de bonus\u00a0!");
    QTest::newRow("fr 2") << "fr" << 2 << QString::fromUtf8("3. Mia, 2 points")
                          << QString::fromUtf8(
                                 "La licorne apporte 2 points de bonus\u00a0!");
    QTest::newRow("es 1") << "es" << 1 << "3. Mia, 1 punto"
                          << QString::fromUtf8(
                                 "\u00a1El unicornio trae 1 punto extra!");
    QTest::newRow("it 1") << "it" << 1 << "3. Mia, 1 punto"
                          << "L'unicorno porta 1 punto bonus!";
    QTest::newRow("it 5") << "it" << 5 << "3. Mia, 5 punti"
                          << "L'unicorno porta 5 punti bonus!";
    // Hungarian names a counted thing in the singular whatever the count.
    QTest::newRow("hu 1") << "hu" << 1 << "3. Mia, 1 pont"
                          << QString::fromUtf8("Az egyszarv\u00fa 1 b\u00f3nuszpontot hoz!");
    QTest::newRow("hu 7") << "hu" << 7 << "3. Mia, 7 pont"
                          << QString::fromUtf8("Az egyszarv\u00fa 7 b\u00f3nuszpontot hoz!");
}

// A number that counts points reads in its plural form, English's "1 point" too, and a name
// that looks like a placeholder stays as typed.
void TestTranslations::countsTakeTheirPluralForm()
{
    QFETCH(QString, language);
    QFETCH(int, count);
    QFETCH(QString, row);
    QFETCH(QString, bonus);
    QTranslator translator;
    QVERIFY(translator.load(QStringLiteral("pairlings_") + language, QStringLiteral(":/i18n")));
    QVERIFY(QCoreApplication::installTranslator(&translator));
    QCOMPARE(ui::spoken::highScoreRow(3, QStringLiteral("Mia"), count), row);
    QCOMPARE(ui::spoken::unicornBonus(count), bonus);
    QCOMPARE(ui::spoken::highScoreRow(3, QStringLiteral("%n %1"), count),
             QString(row).replace(QStringLiteral("Mia"), QStringLiteral("%n %1")));
    QCoreApplication::removeTranslator(&translator);
}

void TestTranslations::offeredNameIsStoredAsTheDefault_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("offered");
    QTest::newRow("en") << "en" << "Anonymous";
    QTest::newRow("de") << "de" << "Anonym";
    QTest::newRow("fr") << "fr" << "Anonyme";
    QTest::newRow("hu") << "hu" << QString::fromUtf8("N\u00e9vtelen");
}

// The default name is offered, and shown in the table, in the game's words, but stored as the
// default itself when confirmed unchanged, so the next game, in whatever language, offers its
// own words; a name typed is stored as typed.
void TestTranslations::offeredNameIsStoredAsTheDefault()
{
    QFETCH(QString, language);
    QFETCH(QString, offered);
    QTranslator translator;
    if (language != u"en") {
        QVERIFY(translator.load(QStringLiteral("pairlings_") + language, QStringLiteral(":/i18n")));
        QVERIFY(QCoreApplication::installTranslator(&translator));
    }
    const assets::Catalogue catalogue(language);
    QWidget mainWindow;
    ui::TForm4 form4(&mainWindow, catalogue);
    form4.setName(QStringLiteral("Anonymous"));
    QCOMPARE(form4.Edit1->text(), offered);
    QCOMPARE(form4.name(), QStringLiteral("Anonymous"));
    form4.Edit1->setText(offered + QStringLiteral("2"));
    QCOMPARE(form4.name(), offered + QStringLiteral("2"));
    // A name once typed and offered again is the player's own.
    form4.setName(offered);
    QCOMPARE(form4.name(), offered);

    ui::TForm3 form3(&mainWindow, catalogue);
    form3.fillTable({{QStringLiteral("Anonymous"), 120}, {offered + QStringLiteral("2"), 90}});
    QCOMPARE(form3.findChild<ui::ShadowLabel *>(QStringLiteral("name1"))->text(), offered);
    QCOMPARE(form3.findChild<ui::ShadowLabel *>(QStringLiteral("name2"))->text(),
             offered + QStringLiteral("2"));
    QCoreApplication::removeTranslator(&translator);
}

// Each message keeps the English number of lines, stays inside the panel and off every other
// control; a number laid over a line's trailing spaces does not touch that line's last letter.
void TestTranslations::labelsFit(const ui::SkinnedDialog &dialog,
                                 const QMap<QString, int> &englishLines)
{
    const auto labels = dialog.findChildren<ui::ShadowLabel *>();
    for (const ui::ShadowLabel *label : labels) {
        if (label->maximumTextWidth() > 0)
            continue; // the high-score table's names, ranks and scores: not translated
        everyCharacterIsInTheFont(*label, label->text());
        const QString where = describe(*label);
        QVERIFY2(int(label->text().count(u'\n')) + 1 == englishLines.value(where),
                 qPrintable(where + QStringLiteral(": ") + label->text()));
        for (const QRect &line : inkOfLines(*label)) {
            const auto [left, right] = panelAt(dialog, line.center().y());
            QVERIFY2(line.left() >= left + Clearance && line.right() <= right - Clearance,
                     qPrintable(QStringLiteral("%1 runs off the panel %2..%3: %4..%5")
                                    .arg(where)
                                    .arg(left)
                                    .arg(right)
                                    .arg(line.left())
                                    .arg(line.right())));
            for (const QWidget *other : dialog.findChildren<QWidget *>()) {
                if (other == label || other == dialog.CoolForm1 || other->parent() != &dialog)
                    continue;
                QRect theirs = other->geometry();
                if (const auto *number = qobject_cast<const ui::ShadowLabel *>(other))
                    theirs = inkOfLines(*number).value(0);
                QVERIFY2(!line.adjusted(-Clearance, 0, Clearance, 0).intersects(theirs),
                         qPrintable(QStringLiteral("%1 %2,%3 %4x%5 touches %6 %7,%8 %9x%10")
                                        .arg(where)
                                        .arg(line.x())
                                        .arg(line.y())
                                        .arg(line.width())
                                        .arg(line.height())
                                        .arg(describe(*other))
                                        .arg(theirs.x())
                                        .arg(theirs.y())
                                        .arg(theirs.width())
                                        .arg(theirs.height())));
            }
        }
    }
}

void TestTranslations::buttonsFit(const ui::SkinnedDialog &dialog)
{
    for (const QPushButton *button : dialog.findChildren<QPushButton *>()) {
        everyCharacterIsInTheFont(*button, button->text());
        const int needed = button->fontMetrics().horizontalAdvance(button->text()) + ButtonPadding;
        QVERIFY2(needed <= button->width(),
                 qPrintable(QStringLiteral("%1 \"%2\" needs %3 of its %4 pixels")
                                .arg(describe(*button), button->text())
                                .arg(needed)
                                .arg(button->width())));
        // A button widened for its text stays on the panel and off the other buttons.
        const auto [left, right] = panelAt(dialog, button->geometry().center().y());
        QVERIFY2(button->x() >= left + Clearance && button->geometry().right() <= right - Clearance,
                 qPrintable(describe(*button)));
        for (const QPushButton *other : dialog.findChildren<QPushButton *>())
            QVERIFY2(other == button ||
                         !other->geometry().adjusted(-Clearance, 0, Clearance, 0).intersects(
                             button->geometry()),
                     qPrintable(describe(*button) + QStringLiteral(" touches ") + describe(*other)));
    }
}

void TestTranslations::installingALanguageBringsQtsOwnTexts()
{
    QVERIFY(!ui::installTranslations(QStringLiteral("en")));
    QVERIFY(!ui::installTranslations(QStringLiteral("xx")));
    QCOMPARE(QCoreApplication::translate("QLineEdit", "&Undo"), QStringLiteral("&Undo"));

    QVERIFY(ui::installTranslations(QStringLiteral("de")));
    QCOMPARE(QCoreApplication::translate("ui::TForm6", "Quit"), QStringLiteral("Aufhören"));
    // The name box's menu, from Qt's own translations: a package of their own, which the game's
    // package recommends and its build asks for only when it runs the tests.
    if (!QFileInfo::exists(QLibraryInfo::path(QLibraryInfo::TranslationsPath) +
                           QStringLiteral("/qtbase_de.qm")))
        QSKIP("Qt's own German texts are not installed (package qt6-translations-l10n)");
    QCOMPARE(QCoreApplication::translate("QLineEdit", "&Undo"), QStringLiteral("&Rückgängig"));
}

// The name offered in the name box fits the box and its typing limit; the About box's lines after
// its paragraph (version, maker, place) each keep to one line.
void TestTranslations::boxesFit(const ui::SkinnedDialog &dialog)
{
    if (const auto *name = dialog.findChild<ui::NameEdit *>()) {
        everyCharacterIsInTheFont(*name, name->text());
        QVERIFY2(name->text().size() <= 15, qPrintable(name->text()));
        QVERIFY2(name->fontMetrics().horizontalAdvance(name->text()) + ButtonPadding <=
                     name->width(),
                 qPrintable(name->text()));
    }
    if (const auto *about = dialog.findChild<ui::ReadOnlyTextBox *>()) {
        const QStringList lines = about->toPlainText().split(u'\n');
        QCOMPARE(lines.size(), 4);
        everyCharacterIsInTheFont(*about, about->toPlainText());
        for (const QString &line : lines.mid(1))
            QVERIFY2(about->fontMetrics().horizontalAdvance(line) <
                         about->viewport()->width() - 2 * int(about->document()->documentMargin()),
                     qPrintable(line));
    }
}

// The dialogs' fonts borrow no glyph from another font.
void TestTranslations::everyCharacterIsInTheFont(const QWidget &control, const QString &text)
{
    const QFontMetrics metrics(control.font());
    for (const char32_t c : text.toUcs4())
        if (c != U'\n')
            QVERIFY2(metrics.inFontUcs4(c),
                     qPrintable(describe(control) + QStringLiteral(": ") + text));
}

QTEST_MAIN(TestTranslations)
#include "tst_translations.moc"
