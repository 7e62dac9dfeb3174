// The real program on a real X server: its shaped window, centred, with 48 card backs, and the
// names its windows carry on the desktop.
#include "tests/e2e/e2e.h"

#include "assets/catalogue.h"
#include "game/board.h"

class TestStartup : public QObject {
    Q_OBJECT
private slots:
    void init();
    void shapedWindowWithTheDealtBoard();
    void exitButtonEndsTheProgram();
    void windowNamesAreTheTitlesAlone();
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
            const QPoint card = origin + QPoint(Board::cardLeft(c), Board::cardTop(r));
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

QTEST_MAIN(TestStartup)
#include "tst_startup.moc"
