// The real program on a real X server in each of its languages, chosen by the desktop's locale
// variables: its windows carry that language's texts, and a language the game does not have
// gives today's English game, pixel for pixel; the cards are the language's alphabet deck and the
// side panel paints the language's captions.
#include "tests/e2e/e2e.h"

#include "assets/catalogue.h"
#include "game/board.h"
#include "ui/windows/boardlayout.h"

#include <QApplication>
#include <QScreen>

#include <functional>

namespace {

// The locale variables, all cleared before a case sets its own.
const QStringList LocaleVariables = {QStringLiteral("LANGUAGE"), QStringLiteral("LC_ALL"),
                                     QStringLiteral("LC_MESSAGES"), QStringLiteral("LANG")};

bool waitFor(const std::function<bool()> &condition)
{
    return QTest::qWaitFor(condition, e2e::Patience);
}

QStringList visibleWindowNames(const QProcess &process)
{
    QStringList names;
    const QString ids = e2e::run(QStringLiteral("xdotool"),
                                 {QStringLiteral("search"), QStringLiteral("--onlyvisible"),
                                  QStringLiteral("--pid"), QString::number(process.processId())});
    for (const QString &id : ids.split(u'\n', Qt::SkipEmptyParts))
        names << e2e::run(QStringLiteral("xdotool"), {QStringLiteral("getwindowname"), id});
    names.sort();
    return names;
}

QPoint mainWindowOrigin()
{
    const QRect screen = QApplication::primaryScreen()->geometry();
    return {(screen.width() - 760) / 2, (screen.height() - 564) / 2};
}

// Opens a dialog by its side-panel button and returns the names of the windows then on the
// screen; Enter, on the dialog's first button, closes it again.
QStringList namesWithDialog(e2e::Program &program, QPoint button)
{
    const QPoint origin = mainWindowOrigin();
    e2e::click(origin + button);
    QStringList names;
    waitFor([&] {
        names = visibleWindowNames(program.process());
        return names.size() == 2;
    });
    e2e::run(QStringLiteral("xdotool"), {QStringLiteral("key"), QStringLiteral("Return")});
    waitFor([&] { return visibleWindowNames(program.process()).size() == 1; });
    return names;
}

// The screen with the counters blanked: the bonus counts down by the second, whatever the
// language.
QImage withoutCounters(QImage shot)
{
    const QPoint origin = mainWindowOrigin();
    for (const QRect counter : {QRect(668, 145, 66, 20), QRect(668, 229, 66, 20)})
        for (int y = counter.top(); y <= counter.bottom(); ++y)
            for (int x = counter.left(); x <= counter.right(); ++x)
                shot.setPixel(origin + QPoint(x, y), 0);
    return shot;
}

// The screen once it has settled: the program shows just its windows (no hint), `drawn` finds
// what must be on it, and two looks in a row agree, counters aside. With a reference, the screen
// is waited for until it is the reference (a language the game does not have shows today's
// English game), and returned as it was last seen when it never is.
QImage settledScreen(e2e::Program &program, int windows,
                     const std::function<bool(const QImage &)> &drawn, const QImage &reference)
{
    QImage previous;
    QImage shot;
    e2e::waitForScreen("a settled screen", [&](const QImage &s) {
        if (!drawn(s) || program.windows().size() != windows)
            return false;
        shot = withoutCounters(s);
        if (!reference.isNull())
            return shot == reference;
        const bool same = shot == previous;
        previous = shot;
        return same;
    });
    return shot;
}

// The main window, then the pause dialog and the About box over it, as the player sees them;
// each waited for until it is the reference's picture, when there are references.
QList<QImage> pictures(e2e::Program &program, const QList<QImage> &references = {})
{
    const QPoint origin = mainWindowOrigin();
    const QPoint aside = origin + QPoint(4, 300);
    const auto reference = [&](qsizetype i) { return references.value(i); };
    QList<QImage> shots;
    e2e::run(QStringLiteral("xdotool"),
             {QStringLiteral("mousemove"), QString::number(aside.x()), QString::number(aside.y())});
    shots << settledScreen(
        program, 1, [&](const QImage &shot) { return e2e::boardDealt(shot, origin); },
        reference(0));
    for (const auto &[button, form] : {std::pair{QPoint(675, 437), QStringLiteral("form2")},
                                       std::pair{QPoint(675, 480), QStringLiteral("form7")}}) {
        e2e::click(origin + button);
        waitFor([&] { return visibleWindowNames(program.process()).size() == 2; });
        e2e::run(
            QStringLiteral("xdotool"),
            {QStringLiteral("mousemove"), QString::number(aside.x()), QString::number(aside.y())});
        shots << settledScreen(
            program, 2,
            [&, form = form](const QImage &shot) {
                return e2e::skinShown(shot, form, origin + e2e::dialogPlace(form));
            },
            reference(shots.size()));
        e2e::run(QStringLiteral("xdotool"), {QStringLiteral("key"), QStringLiteral("Return")});
        waitFor([&] { return visibleWindowNames(program.process()).size() == 1; });
    }
    return shots;
}

// Whether the screen shows a picture's pixels inside a rectangle of it, the picture's top left
// corner at `at`; where the picture has its key colour the window behind shows, and is not
// compared (pixel by pixel: a screenshot carries a colour space that comparing whole images
// would count).
bool sameInside(const QImage &shot, QPoint at, const QImage &picture, QRect area)
{
    const QRgb key = assets::keyColour(picture) & 0xffffff;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x) {
            const QRgb want = picture.pixel(x, y) & 0xffffff;
            if (want != key && (shot.pixel(at + QPoint(x, y)) & 0xffffff) != want)
                return false;
        }
    return true;
}

void setLocale(e2e::Program &program, const QStringList &assignments)
{
    for (const QString &name : LocaleVariables)
        program.unsetEnvironment(name);
    for (const QString &assignment : assignments)
        program.setEnvironment(assignment.section(u'=', 0, 0), assignment.section(u'=', 1));
}

} // namespace

class TestLanguages : public QObject {
    Q_OBJECT
private slots:
    void init();
    void windowsSpeakTheDesktopsLanguage_data();
    void windowsSpeakTheDesktopsLanguage();
    void deckAndCaptionsOfTheDesktopsLanguage_data() { windowsSpeakTheDesktopsLanguage_data(); }
    void deckAndCaptionsOfTheDesktopsLanguage();
    void unknownLanguageIsTodaysEnglishGame();
};

void TestLanguages::init()
{
    if (qEnvironmentVariableIsEmpty("DISPLAY"))
        QSKIP("needs an X server (scripts/test starts one)");
}

void TestLanguages::windowsSpeakTheDesktopsLanguage_data()
{
    QTest::addColumn<QStringList>("locale");
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("highScores");
    QTest::addColumn<QString>("about");
    QTest::newRow("de by LANGUAGE") << QStringList{"LANGUAGE=de", "LANG=C.UTF-8"} << "de"
                                    << "Bestenliste" << "Über das Spiel...";
    QTest::newRow("fr by LANG") << QStringList{"LANG=fr_FR.UTF-8"} << "fr" << "Meilleurs scores"
                                << "À propos...";
    QTest::newRow("es by LC_ALL over LANG")
        << QStringList{"LC_ALL=es_ES.UTF-8", "LANG=de_DE.UTF-8"} << "es"
        << "Mejores puntuaciones" << "Acerca del juego...";
    QTest::newRow("it by LC_MESSAGES")
        << QStringList{"LC_MESSAGES=it_IT.UTF-8", "LANG=C"} << "it" << "Classifica"
        << "Informazioni...";
    QTest::newRow("hu first of LANGUAGE")
        << QStringList{"LANGUAGE=pt:hu:de", "LANG=en_US.UTF-8"} << "hu" << "Legjobb eredmények"
        << "Névjegy...";
    QTest::newRow("en by LANG") << QStringList{"LANG=en_GB.UTF-8"} << "en" << "High Scores"
                                << "About...";
    QTest::newRow("unknown gives English") << QStringList{"LANG=xx_YY.UTF-8"} << "en"
                                           << "High Scores" << "About...";
}

void TestLanguages::windowsSpeakTheDesktopsLanguage()
{
    QFETCH(QStringList, locale);
    QFETCH(QString, highScores);
    QFETCH(QString, about);
    e2e::Program program;
    setLocale(program, locale);
    QVERIFY(program.start());
    for (const auto &[button, title] :
         {std::pair{QPoint(675, 350), highScores}, std::pair{QPoint(675, 480), about}}) {
        const QStringList names = namesWithDialog(program, button);
        QVERIFY2(names.size() == 2 && names.contains(title) &&
                     names.contains(QStringLiteral("Pairlings")),
                 qPrintable(names.join(QStringLiteral(" | "))));
    }
}

// The side panel and the high-score table wear the language's texts, and a turned card shows a
// face of the language's deck.
void TestLanguages::deckAndCaptionsOfTheDesktopsLanguage()
{
    QFETCH(QStringList, locale);
    QFETCH(QString, language);
    e2e::Program program;
    setLocale(program, locale);
    QVERIFY(program.start());
    const QPoint origin = mainWindowOrigin();
    const QImage skin = assets::Catalogue::skinImage(QStringLiteral("form1"), 1, language);
    QImage shot;
    const bool captions = waitFor([&] {
        shot = e2e::screenshot();
        return sameInside(shot, origin, skin, QRect(652, 96, 102, 30)) &&
               sameInside(shot, origin, skin, QRect(652, 186, 102, 18));
    });
    QVERIFY2(captions, "the side panel's captions are not the language's");

    const QPoint card =
        origin + QPoint(ui::boardlayout::cardLeft(0), ui::boardlayout::cardTop(0));
    const QImage back = assets::Catalogue::image(QStringLiteral("hatlapok"), 2);
    const QRect face(8, 8, 58, 70);
    e2e::click(card + QPoint(37, 43));
    QVERIFY(waitFor([&] {
        shot = e2e::screenshot();
        return !sameInside(shot, card, back, face);
    }));
    const QString list = language == QLatin1String("en") ? QStringLiteral("kepek")
                                                          : QStringLiteral("kepek/") + language;
    int shown = -1;
    // The card may still be turning: the face is waited for.
    waitFor([&] {
        shot = e2e::screenshot();
        for (int i = 0; i < assets::kepek::Count && shown < 0; ++i)
            if (sameInside(shot, card, assets::Catalogue::image(list, i), face))
                shown = i;
        return shown >= 0;
    });
    QVERIFY2(shown >= 0, "the turned card shows no face of the language's deck");

    // The high-score table, centred over the main window, wears the language's title.
    const QImage table = assets::Catalogue::skinImage(QStringLiteral("form3"), 1, language);
    const QPoint dialog = origin + QPoint((760 - table.width()) / 2, (564 - table.height()) / 2);
    e2e::click(origin + QPoint(675, 350));
    QVERIFY2(waitFor([&] {
                 return sameInside(e2e::screenshot(), dialog, table, QRect(10, 30, 280, 45));
             }),
             "the high-score table's title is not the language's");
    e2e::run(QStringLiteral("xdotool"), {QStringLiteral("key"), QStringLiteral("Return")});
}

void TestLanguages::unknownLanguageIsTodaysEnglishGame()
{
    QList<QImage> english, unknown;
    for (const QStringList &locale :
         {QStringList{"LANG=C"}, QStringList{"LANGUAGE=xx", "LANG=xx_YY.UTF-8"}}) {
        e2e::Program program;
        setLocale(program, locale);
        QVERIFY(program.start());
        (english.isEmpty() ? english : unknown) = pictures(program, english);
    }
    QCOMPARE(unknown.size(), 3);
    for (int i = 0; i < 3; ++i)
        QVERIFY2(unknown.at(i) == english.at(i), qPrintable(QStringLiteral("picture %1").arg(i)));

    // The comparison sees a language: German changes what the same pictures show.
    e2e::Program german;
    setLocale(german, {QStringLiteral("LANGUAGE=de")});
    QVERIFY(german.start());
    const QList<QImage> deutsch = pictures(german);
    QVERIFY(deutsch.at(1) != english.at(1));
    QVERIFY(deutsch.at(2) != english.at(2));
}

QTEST_MAIN(TestLanguages)
#include "tst_languages.moc"
