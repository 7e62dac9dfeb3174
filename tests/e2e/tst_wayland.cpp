// The real program on a real Wayland compositor (a private headless weston), seen through the
// compositor's own screenshots: no key colour anywhere, the desktop through every cut-out of the
// main window, of a dialog and of a hint, and the hint next to the pointer.
#include "assets/catalogue.h"
#include "tests/e2e/harness.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLibraryInfo>
#include <QProcess>
#include <QRegion>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <cstring>
#include <functional>
#include <memory>
#include <optional>

namespace {

// Where the hint stands relative to the pointer on X11, away from the screen's edges.
const QPoint HintOffset(2, 16);
// How far the hint may stand from there under a compositor that places it itself.
constexpr int HintTolerance = 20;
// The compositor's panel runs along the top with a clock in it; what lies there may change
// between two screenshots.
constexpr int PanelHeight = 40;

QImage resourceImage(const QString &path)
{
    return QImage(path).convertToFormat(QImage::Format_RGB32);
}

QRegion shapeOf(const QString &form)
{
    QFile file(QStringLiteral(":/assets/regions/%1.rgn").arg(form));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return assets::regionFromData(file.readAll());
}

QRgb rgb(const QImage &image, QPoint at)
{
    return image.pixel(at) & 0xffffff;
}

// Where a skin stands in a screenshot: the top-left corner of the one place where a patch of the
// skin that no control covers shows pixel for pixel.
std::optional<QPoint> findSkin(const QImage &shot, const QImage &skin, QRect patch)
{
    const QRgb first = rgb(skin, patch.topLeft());
    for (int y = 0; y < shot.height(); ++y) {
        for (int x = 0; x < shot.width(); ++x) {
            if (rgb(shot, {x, y}) != first)
                continue;
            const QPoint origin = QPoint(x, y) - patch.topLeft();
            bool same = true;
            for (int py = patch.top(); same && py <= patch.bottom(); ++py)
                for (int px = patch.left(); same && px <= patch.right(); ++px)
                    same = shot.valid(origin + QPoint(px, py)) &&
                           rgb(shot, origin + QPoint(px, py)) == rgb(skin, {px, py});
            if (same)
                return origin;
        }
    }
    return std::nullopt;
}

int keyColouredPixels(const QImage &shot)
{
    int count = 0;
    for (int y = 0; y < shot.height(); ++y)
        for (int x = 0; x < shot.width(); ++x) {
            const QRgb c = rgb(shot, {x, y});
            count += c == 0xfd00fd || c == 0xff00ff;
        }
    return count;
}

// Pixels of a window's rectangle outside its shape that differ from what lay there before the
// window came, leaving out the panel and whatever `skip` names.
int coveredCutOutPixels(const QImage &shot, const QImage &before, QPoint origin,
                        const QRegion &shape, QSize size,
                        const std::function<bool(QPoint)> &skip = {})
{
    int covered = 0;
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x) {
            const QPoint at = origin + QPoint(x, y);
            if (shape.contains(QPoint(x, y)) || !shot.valid(at) || at.y() < PanelHeight ||
                (skip && skip(at)))
                continue;
            covered += rgb(shot, at) != rgb(before, at);
        }
    return covered;
}

// A private headless weston: its own runtime folder and socket, stopped by its process id.
class Weston {
public:
    ~Weston()
    {
        if (m_process.state() != QProcess::NotRunning) {
            m_process.terminate();
            if (!m_process.waitForFinished(5000)) {
                m_process.kill();
                m_process.waitForFinished(5000);
            }
        }
    }

    bool start()
    {
        QFile::setPermissions(m_runtime.path(),
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        m_socket = QStringLiteral("pairlings-%1").arg(QCoreApplication::applicationPid());
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), m_runtime.path());
        env.remove(QStringLiteral("WAYLAND_DISPLAY"));
        env.remove(QStringLiteral("DISPLAY"));
        m_process.setProcessEnvironment(env);
        m_process.setStandardOutputFile(m_runtime.filePath(QStringLiteral("weston.log")));
        m_process.setStandardErrorFile(m_runtime.filePath(QStringLiteral("weston.log")),
                                       QIODevice::Append);
        m_process.start(QStringLiteral("weston"),
                        {QStringLiteral("--backend=headless-backend.so"),
                         QStringLiteral("--use-pixman"), QStringLiteral("--debug"),
                         QStringLiteral("--no-config"), QStringLiteral("--socket=") + m_socket,
                         QStringLiteral("--width=1280"), QStringLiteral("--height=1024")});
        if (!m_process.waitForStarted(10000))
            return false;
        return QTest::qWaitFor([this] { return QFile::exists(m_runtime.filePath(m_socket)); },
                               10000);
    }

    QProcessEnvironment clientEnvironment() const
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), m_runtime.path());
        env.insert(QStringLiteral("WAYLAND_DISPLAY"), m_socket);
        env.remove(QStringLiteral("DISPLAY"));
        return env;
    }

    // The whole output, as the compositor draws it.
    QImage screenshot() const
    {
        QTemporaryDir dir;
        QProcess shooter;
        shooter.setWorkingDirectory(dir.path());
        shooter.setProcessEnvironment(clientEnvironment());
        shooter.start(QStringLiteral("weston-screenshooter"), {});
        if (!shooter.waitForFinished(5000)) {
            shooter.kill();
            shooter.waitForFinished(5000);
            return {};
        }
        const QStringList files = QDir(dir.path()).entryList({QStringLiteral("*.png")});
        if (files.isEmpty())
            return {};
        return QImage(dir.filePath(files.first())).convertToFormat(QImage::Format_RGB32);
    }

    QString log() const
    {
        QFile file(m_runtime.filePath(QStringLiteral("weston.log")));
        return file.open(QIODevice::ReadOnly) ? QString::fromLocal8Bit(file.readAll()) : QString();
    }

private:
    QTemporaryDir m_runtime;
    QString m_socket;
    QProcess m_process;
};

// The game on that compositor, driven through the scripted program's input on its standard input.
class Program : public e2e::GameProcess {
public:
    explicit Program(const Weston &weston)
        : GameProcess(QStringLiteral(PAIRLINGS_SCRIPTED_BINARY), QStringLiteral("wayland"),
                      weston.clientEnvironment())
    {
        process().setProcessChannelMode(QProcess::SeparateChannels);
        process().setReadChannel(QProcess::StandardOutput);
    }

    bool start()
    {
        return startProcess() &&
               QTest::qWaitFor([this] { return ask(QStringLiteral("visible Form1")) == u"yes"; },
                               10000);
    }

    // One command, and its answer.
    QString ask(const QString &command)
    {
        if (process().state() != QProcess::Running)
            return QStringLiteral("error: not running");
        process().write((command + QLatin1Char('\n')).toUtf8());
        process().waitForBytesWritten(5000);
        while (!process().canReadLine()) {
            if (!process().waitForReadyRead(5000))
                return QStringLiteral("error: no answer");
        }
        return QString::fromUtf8(process().readLine()).trimmed();
    }

    bool waitUntil(const QString &question, const QString &answer)
    {
        return QTest::qWaitFor([&] { return ask(question) == answer; }, 30000);
    }

    QString errors() { return QString::fromLocal8Bit(process().readAllStandardError()); }
};

} // namespace

class TestWayland : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void mainWindowShowsTheDesktopThroughItsCutOuts();
    void dialogShowsWhatLiesBehindItsCutOuts();
    void hintStandsNextToThePointer();

private:
    // Screenshots until `found` finds what it looks for in one.
    QImage shootUntil(const std::function<bool(const QImage &)> &found);

    std::unique_ptr<Weston> m_weston;
    std::unique_ptr<Program> m_program;
    QImage m_desktop;
    QPoint m_main;
};

void TestWayland::initTestCase()
{
    for (const char *tool : {"weston", "weston-screenshooter"})
        if (QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty())
            QSKIP(qPrintable(QStringLiteral("%1 is not installed (scripts/test installs it)")
                                 .arg(QString::fromLatin1(tool))));
    const QString plugin = QLibraryInfo::path(QLibraryInfo::PluginsPath) +
                           QStringLiteral("/platforms/libqwayland-generic.so");
    if (!QFile::exists(plugin))
        QSKIP("Qt's Wayland platform is not installed (scripts/test installs qt6-wayland)");

    m_weston = std::make_unique<Weston>();
    QVERIFY2(m_weston->start(), qPrintable(m_weston->log()));
    // The desktop shell draws the background a moment after the compositor starts; the desktop
    // is what two screenshots in a row agree on below the panel.
    QImage previous;
    m_desktop = shootUntil([&previous](const QImage &shot) {
        bool same = previous.size() == shot.size();
        for (int y = PanelHeight; same && y < shot.height(); ++y)
            same = std::memcmp(previous.constScanLine(y), shot.constScanLine(y),
                               size_t(shot.bytesPerLine())) == 0;
        previous = shot;
        return same && rgb(shot, {shot.width() / 2, shot.height() / 2}) != 0;
    });
    QVERIFY2(!m_desktop.isNull(), qPrintable(m_weston->log()));

    m_program = std::make_unique<Program>(*m_weston);
    QVERIFY2(m_program->start(), qPrintable(m_program->errors()));
}

QImage TestWayland::shootUntil(const std::function<bool(const QImage &)> &found)
{
    // A compositor that stops answering would otherwise hold the test until its time runs out.
    // A busy machine only makes it look longer: the deadline is for a screen that never shows it.
    int unanswered = 0;
    const QDeadlineTimer deadline(30000);
    while (!deadline.hasExpired() && unanswered < 2) {
        const QImage shot = m_weston->screenshot();
        unanswered = shot.isNull() ? unanswered + 1 : 0;
        if (!shot.isNull() && found(shot))
            return shot;
        QTest::qWait(250);
    }
    return {};
}

void TestWayland::mainWindowShowsTheDesktopThroughItsCutOuts()
{
    const QImage skin = resourceImage(QStringLiteral(":/assets/skins/form1.bmp"));
    const QRegion shape = shapeOf(QStringLiteral("form1"));
    QVERIFY(!skin.isNull() && !shape.isEmpty());
    // The painted title on the side panel: skin, and no control over it.
    const QRect title(648, 40, 96, 48);
    std::optional<QPoint> at;
    const QImage shot =
        shootUntil([&](const QImage &s) { return bool(at = findSkin(s, skin, title)); });
    QVERIFY2(at, "the main window's skin is nowhere on the screen");
    m_main = *at;

    QCOMPARE(keyColouredPixels(shot), 0);
    // The lower part of the right edge is narrower; the desktop shows there, and at every other
    // point of the window's rectangle outside its shape.
    QVERIFY(!shape.contains(QPoint(711, 400)));
    QCOMPARE(rgb(shot, m_main + QPoint(711, 400)), rgb(m_desktop, m_main + QPoint(711, 400)));
    QCOMPARE(coveredCutOutPixels(shot, m_desktop, m_main, shape, skin.size()), 0);
    // The skin's own edge is drawn where the shape begins.
    for (QPoint edge : {QPoint(0, 27), QPoint(759, 251), QPoint(709, 400)})
        QCOMPARE(rgb(shot, m_main + edge), rgb(skin, edge));
}

void TestWayland::dialogShowsWhatLiesBehindItsCutOuts()
{
    QVERIFY(!m_main.isNull());
    const QImage before = m_weston->screenshot();
    QVERIFY(!before.isNull());
    // Pause, clicked as a player would.
    QCOMPARE(m_program->ask(QStringLiteral("click Form1/LMDMMButton3 20 20")),
             QStringLiteral("ok"));
    QVERIFY(m_program->waitUntil(QStringLiteral("visible form2"), QStringLiteral("yes")));

    const QImage skin = resourceImage(QStringLiteral(":/assets/skins/form2.bmp"));
    const QRegion shape = shapeOf(QStringLiteral("form2"));
    // Bare plaque to the right of the text, with no control over it.
    const QRect plaque(240, 100, 40, 20);
    std::optional<QPoint> at;
    const QImage shot =
        shootUntil([&](const QImage &s) { return bool(at = findSkin(s, skin, plaque)); });
    QVERIFY2(at, "the pause dialog's skin is nowhere on the screen");
    // Where the compositor put it: a Wayland program cannot place its own windows.
    qInfo("pause dialog at %d,%d from the main window's corner (centred would be 230,192)",
          at->x() - m_main.x(), at->y() - m_main.y());

    QCOMPARE(keyColouredPixels(shot), 0);
    // Through the dialog's cut-outs (its top row, its curved corners) shows what lay there: the
    // desktop or the main window. The side panel is left out: its buttons, hint and counter change
    // with the click.
    const QRect sidePanel(m_main + QPoint(634, 0), QSize(126, 564));
    QCOMPARE(coveredCutOutPixels(shot, before, *at, shape, skin.size(),
                                 [&](QPoint p) { return sidePanel.contains(p); }),
             0);

    QCOMPARE(m_program->ask(QStringLiteral("click form2/Button1")), QStringLiteral("ok"));
    QVERIFY(m_program->waitUntil(QStringLiteral("visible form2"), QStringLiteral("no")));
    QVERIFY2(!shootUntil([&](const QImage &s) { return !findSkin(s, skin, plaque); }).isNull(),
             "the pause dialog stayed on the screen after Resume");
}

void TestWayland::hintStandsNextToThePointer()
{
    QVERIFY(!m_main.isNull());
    // The pointer first rests on bare skin, then on the sound switch, which has a hint and no
    // hover face: between the two screenshots only the hint and the counting bonus change.
    QCOMPARE(m_program->ask(QStringLiteral("move Form1/CoolForm1 700 125")), QStringLiteral("ok"));
    QVERIFY(m_program->waitUntil(QStringLiteral("visible LMDShapeHint1"), QStringLiteral("no")));
    // Whatever the pointer's way there changed on the screen has been drawn once two
    // screenshots in a row agree, the bonus aside.
    const QRect bonus(m_main + QPoint(668, 145), QSize(66, 20));
    QImage previous;
    const QImage before = shootUntil([&](const QImage &shot) {
        bool same = previous.size() == shot.size();
        for (int y = PanelHeight; same && y < shot.height(); ++y)
            for (int x = 0; same && x < shot.width(); ++x)
                same = bonus.contains(x, y) || rgb(shot, {x, y}) == rgb(previous, {x, y});
        previous = shot;
        return same;
    });
    QVERIFY(!before.isNull());
    const QPoint pointer(655 + 20, 373 + 20);
    QCOMPARE(m_program->ask(QStringLiteral("move Form1/Image3 20 20")), QStringLiteral("ok"));
    QVERIFY(m_program->waitUntil(QStringLiteral("visible LMDShapeHint1"), QStringLiteral("yes")));

    QRect changed;
    const QImage shot = shootUntil([&](const QImage &s) {
        changed = QRect();
        for (int y = PanelHeight; y < s.height(); ++y)
            for (int x = 0; x < s.width(); ++x)
                if (rgb(s, {x, y}) != rgb(before, {x, y}) && !bonus.contains(x, y))
                    changed |= QRect(x, y, 1, 1);
        return !changed.isEmpty();
    });
    QVERIFY2(!shot.isNull(), "no hint appeared on the screen");
    QCOMPARE(keyColouredPixels(shot), 0);

    const QPoint expected = m_main + pointer + HintOffset;
    const QPoint off = changed.topLeft() - expected;
    QVERIFY2(std::abs(off.x()) <= HintTolerance && std::abs(off.y()) <= HintTolerance,
             qPrintable(QStringLiteral("hint at %1,%2, expected near %3,%4")
                            .arg(changed.x())
                            .arg(changed.y())
                            .arg(expected.x())
                            .arg(expected.y())));
    // A small note, not a window the compositor filled in.
    QVERIFY(changed.width() < 150 && changed.height() < 40);
    // Its rounded corner and the gaps of its dotted shadow let the screen beneath through.
    QCOMPARE(rgb(shot, changed.topLeft()), rgb(before, changed.topLeft()));
    QCOMPARE(rgb(shot, changed.bottomRight()), rgb(before, changed.bottomRight()));
    int through = 0;
    for (int x = changed.left() + 12; x < changed.right() - 8; ++x)
        through += rgb(shot, {x, changed.bottom() - 1}) == rgb(before, {x, changed.bottom() - 1});
    QVERIFY(through > 10);
}

QTEST_MAIN(TestWayland)
#include "tst_wayland.moc"
