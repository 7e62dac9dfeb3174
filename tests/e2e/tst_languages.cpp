// The real program on a real X server in each of its languages, chosen by the desktop's locale
// variables: its windows carry that language's texts, and a language the game does not have
// gives today's English game, pixel for pixel.
#include "tests/e2e/e2e.h"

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

// The screen once it has settled (hints and hover faces done): two looks in a row, a moment
// apart, agree, counters aside. `drawn` says what must be on it first.
QImage settledScreen(const std::function<bool(const QImage &)> &drawn)
{
    QImage previous;
    QImage shot;
    e2e::waitForScreen("a settled screen", [&](const QImage &s) {
        if (!drawn(s))
            return false;
        shot = withoutCounters(s);
        const bool same = shot == previous;
        previous = shot;
        if (!same)
            QTest::qWait(150);
        return same;
    });
    return shot;
}

// The main window, then the pause dialog and the About box over it, as the player sees them.
QList<QImage> pictures(e2e::Program &program)
{
    const QPoint origin = mainWindowOrigin();
    const QPoint aside = origin + QPoint(4, 300);
    QList<QImage> shots;
    e2e::run(QStringLiteral("xdotool"),
             {QStringLiteral("mousemove"), QString::number(aside.x()), QString::number(aside.y())});
    shots << settledScreen([&](const QImage &shot) { return e2e::boardDealt(shot, origin); });
    for (const auto &[button, form] : {std::pair{QPoint(675, 437), QStringLiteral("form2")},
                                       std::pair{QPoint(675, 480), QStringLiteral("form7")}}) {
        e2e::click(origin + button);
        waitFor([&] { return visibleWindowNames(program.process()).size() == 2; });
        e2e::run(
            QStringLiteral("xdotool"),
            {QStringLiteral("mousemove"), QString::number(aside.x()), QString::number(aside.y())});
        shots << settledScreen([&, form = form](const QImage &shot) {
            return e2e::skinShown(shot, form, origin + e2e::dialogPlace(form));
        });
        e2e::run(QStringLiteral("xdotool"), {QStringLiteral("key"), QStringLiteral("Return")});
        waitFor([&] { return visibleWindowNames(program.process()).size() == 1; });
    }
    return shots;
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
    QTest::addColumn<QString>("highScores");
    QTest::addColumn<QString>("about");
    QTest::newRow("de by LANGUAGE") << QStringList{"LANGUAGE=de", "LANG=C.UTF-8"} << "Bestenliste"
                                    << "Über das Spiel...";
    QTest::newRow("fr by LANG") << QStringList{"LANG=fr_FR.UTF-8"} << "Meilleurs scores"
                                << "À propos...";
    QTest::newRow("es by LC_ALL over LANG")
        << QStringList{"LC_ALL=es_ES.UTF-8", "LANG=de_DE.UTF-8"} << "Mejores puntuaciones"
        << "Acerca del juego...";
    QTest::newRow("it by LC_MESSAGES")
        << QStringList{"LC_MESSAGES=it_IT.UTF-8", "LANG=C"} << "Punteggi migliori"
        << "Informazioni...";
    QTest::newRow("hu first of LANGUAGE")
        << QStringList{"LANGUAGE=pt:hu:de", "LANG=en_US.UTF-8"} << "Legjobb eredmények"
        << "Névjegy...";
    QTest::newRow("en by LANG") << QStringList{"LANG=en_GB.UTF-8"} << "High Scores"
                                << "About...";
    QTest::newRow("unknown gives English") << QStringList{"LANG=xx_YY.UTF-8"} << "High Scores"
                                           << "About...";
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

void TestLanguages::unknownLanguageIsTodaysEnglishGame()
{
    QList<QImage> english, unknown;
    for (const QStringList &locale :
         {QStringList{"LANG=C"}, QStringList{"LANGUAGE=xx", "LANG=xx_YY.UTF-8"}}) {
        e2e::Program program;
        setLocale(program, locale);
        QVERIFY(program.start());
        (english.isEmpty() ? english : unknown) = pictures(program);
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
