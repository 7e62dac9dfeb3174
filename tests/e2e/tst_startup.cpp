// The real program on a real X server: its shaped window, centred, with 48 card backs, the
// names its windows carry on the desktop, and a dialog window another program destroys.
#include "tests/e2e/e2e.h"

#include "assets/catalogue.h"
#include "game/board.h"
#include "ui/windows/boardlayout.h"

#include <QFileInfo>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// The program's window on the screen that is not its main window (760 x 564); empty if none.
QString otherWindow(const e2e::Program &program)
{
    for (const QString &id : program.windows()) {
        const QString shape =
            e2e::run(QStringLiteral("xdotool"), {QStringLiteral("getwindowgeometry"), id});
        if (!shape.contains(QLatin1String("Geometry: 760x564")))
            return id;
    }
    return {};
}

} // namespace

class TestStartup : public QObject {
    Q_OBJECT
private slots:
    void init();
    void shapedWindowWithTheDealtBoard();
    void exitButtonEndsTheProgram();
    void windowNamesAreTheTitlesAlone();
    void destroyedDialogEndsAsClosed_data();
    void destroyedDialogEndsAsClosed();
    void notASettingsFile_data();
    void notASettingsFile();
};

void TestStartup::init()
{
    if (qEnvironmentVariableIsEmpty("DISPLAY"))
        QSKIP("needs an X server (scripts/test starts one)");
}

void TestStartup::shapedWindowWithTheDealtBoard()
{
    const QColor behind(0, 200, 0);
    auto backdrop = e2e::backdrop(behind);
    e2e::Program program;
    QVERIFY(program.start());
    const QImage shot = e2e::screenshot();
    QVERIFY(!shot.isNull());
    const QPoint origin = e2e::origin();
    auto at = [&](int x, int y) { return QColor(shot.pixel(origin + QPoint(x, y))); };

    // Outside the region the window behind shows; inside the skin is drawn.
    QCOMPARE(at(759, 400), behind);
    QCOMPARE(at(711, 400), behind);
    QCOMPARE(at(759, 563), behind);
    QVERIFY(at(759, 251) != behind);
    QVERIFY(at(0, 27) != behind);
    QVERIFY(at(640, 300) != behind);

    // The 48 backs at their places, their corners showing the board, never the key colour.
    const QImage back = assets::Catalogue::image(QStringLiteral("hatlapok"), 2);
    const QRgb key = assets::keyColour(back) & 0xffffff;
    using game::Board;
    for (int r = 0; r < Board::Rows; ++r) {
        for (int c = 0; c < Board::Columns; ++c) {
            const QPoint card =
                origin + QPoint(ui::boardlayout::cardLeft(c), ui::boardlayout::cardTop(r));
            int matching = 0, compared = 0;
            for (int y = 0; y < 86; y += 3) {
                for (int x = 0; x < 74; x += 3) {
                    const QRgb want = back.pixel(x, y) & 0xffffff;
                    const QRgb got = shot.pixel(card + QPoint(x, y)) & 0xffffff;
                    if (want == key) {
                        QVERIFY2(got != key, "key colour painted at a card corner");
                        continue;
                    }
                    ++compared;
                    matching += got == want;
                }
            }
            QVERIFY2(matching == compared,
                     qPrintable(QStringLiteral("card row %1 column %2: %3 of %4")
                                    .arg(r)
                                    .arg(c)
                                    .arg(matching)
                                    .arg(compared)));
        }
    }
}

void TestStartup::exitButtonEndsTheProgram()
{
    auto backdrop = e2e::backdrop(Qt::black);
    e2e::Program program;
    QVERIFY(program.start());
    e2e::click(e2e::origin() + QPoint(731, 26));
    QVERIFY(program.process().waitForFinished(10000));
    QCOMPARE(program.process().exitStatus(), QProcess::NormalExit);
    QCOMPARE(program.process().exitCode(), 0);
    // Nothing is written at the end of the program.
    QVERIFY(!QFile::exists(program.settingsFile()));
}

// The desktop lists the windows by the names they carry: the dialogs' titles alone, with no
// program name appended to them.
void TestStartup::windowNamesAreTheTitlesAlone()
{
    e2e::Program program;
    QVERIFY(program.start());
    QCOMPARE(program.windowNames(), QStringList{QStringLiteral("Pairlings")});
    e2e::click(e2e::origin() + QPoint(675, 480)); // About
    const QStringList withAbout{QStringLiteral("About..."), QStringLiteral("Pairlings")};
    program.waitForWindows(withAbout);
    QCOMPARE(program.windowNames(), withAbout);
}

void TestStartup::destroyedDialogEndsAsClosed_data()
{
    QTest::addColumn<QPoint>("button"); // on the side panel; none: the dialog comes at start
    QTest::addColumn<QString>("title");
    QTest::addColumn<QByteArray>("settings"); // the file the program starts with, if any

    const QString pairlings = QStringLiteral("Pairlings");
    QTest::newRow("Pause") << QPoint(675, 437) << pairlings << QByteArray();
    QTest::newRow("High scores") << QPoint(675, 350) << QStringLiteral("High Scores")
                                 << QByteArray();
    QTest::newRow("About") << QPoint(675, 480) << QStringLiteral("About...") << QByteArray();
    QTest::newRow("New game") << QPoint(675, 307) << QStringLiteral("Form9") << QByteArray();
    QTest::newRow("the error box over a damaged file")
        << QPoint() << pairlings << QByteArray("[HighScores]\nnev1=A\npont1=@ByteArray(7)\n");
}

// Another program destroys a dialog's window (xdotool windowclose): the dialog ends as the
// system's close would end it, the game goes on, and a dialog opened again shows again.
void TestStartup::destroyedDialogEndsAsClosed()
{
    QFETCH(QPoint, button);
    QFETCH(QString, title);
    QFETCH(QByteArray, settings);
    e2e::Program program;
    if (!settings.isEmpty()) {
        QFile file(program.settingsFile());
        QVERIFY(QDir().mkpath(QFileInfo(file).path()));
        QVERIFY(file.open(QIODevice::WriteOnly) && file.write(settings) == settings.size());
    }
    // The error box stands over the board as soon as the window is up.
    QVERIFY(settings.isEmpty() ? program.start() : program.startMapped());
    const QPoint origin = e2e::origin();
    const QPoint board = origin + QPoint(300, 300); // where no control has a hint
    for (int showing = 0; showing < (button.isNull() ? 1 : 2); ++showing) {
        if (!button.isNull()) {
            e2e::click(origin + button);
            e2e::run(QStringLiteral("xdotool"),
                     {QStringLiteral("mousemove"), QString::number(board.x()),
                      QString::number(board.y())});
        }
        QVERIFY(program.waitForWindows({QStringLiteral("Pairlings"), title}));
        const QString dialog = otherWindow(program);
        QVERIFY(!dialog.isEmpty());
        e2e::run(QStringLiteral("xdotool"), {QStringLiteral("windowclose"), dialog});
        QVERIFY(program.waitForWindows({QStringLiteral("Pairlings")}));
    }

    e2e::click(origin + e2e::cardTopLeft(1) + QPoint(37, 43));
    const QByteArray back = e2e::cardBack();
    QVERIFY(e2e::waitForScreen("a card turned after the dialog", [&](const QImage &shot) {
        return e2e::faceOf(shot, origin, 1) != back;
    }));
    e2e::click(origin + QPoint(731, 26));
    QVERIFY(program.process().waitForFinished(e2e::Patience));
    QCOMPARE(program.process().exitStatus(), QProcess::NormalExit);
    QCOMPARE(program.process().exitCode(), 0);
}

void TestStartup::notASettingsFile_data()
{
    QTest::addColumn<QString>("kind");

    QTest::newRow("a FIFO") << "fifo";
    QTest::newRow("a link to an endless device") << "device link";
    QTest::newRow("a sparse file of 3 GiB") << "huge";
}

// Whatever stands at the settings path, the window comes as over an empty home (how soon and how
// much memory it takes: bench/store-at-start), with the first run's settings, and the thing is
// left as it was: nothing is written at start.
void TestStartup::notASettingsFile()
{
    QFETCH(QString, kind);
    e2e::Program program;
    const QByteArray path = QFile::encodeName(program.settingsFile());
    QVERIFY(QDir().mkpath(QFileInfo(program.settingsFile()).path()));
    if (kind == QLatin1String("fifo")) {
        QCOMPARE(mkfifo(path.constData(), 0600), 0);
    } else if (kind == QLatin1String("device link")) {
        QCOMPARE(symlink("/dev/zero", path.constData()), 0);
    } else {
        QFile huge(program.settingsFile());
        QVERIFY(huge.open(QIODevice::WriteOnly) && huge.write("[Settings]\nSound=0\n") == 19);
        QVERIFY(huge.resize(qint64(3) << 30));
    }
    struct stat before {};
    QCOMPARE(lstat(path.constData(), &before), 0);

    QVERIFY(program.start());
    struct stat after {};
    QCOMPARE(lstat(path.constData(), &after), 0);
    QCOMPARE(after.st_mode, before.st_mode);
    QCOMPARE(after.st_size, before.st_size);
    QCOMPARE(after.st_mtim.tv_nsec, before.st_mtim.tv_nsec);
    QCOMPARE(QDir(QFileInfo(program.settingsFile()).path())
                 .entryList(QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot),
             QStringList{QStringLiteral("Pairlings.ini")});
    e2e::click(e2e::origin() + QPoint(731, 26));
    QVERIFY(program.process().waitForFinished(e2e::Patience));
    QCOMPARE(program.process().exitCode(), 0);
}

QTEST_MAIN(TestStartup)
#include "tst_startup.moc"
