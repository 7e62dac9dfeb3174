// The program's command line, run as a user runs it: answers that need no display, and a clear
// one-line refusal, with exit status 1, when no display can be opened.
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

namespace {

// A display number no X server answers on, in this moment.
QString freeXDisplay()
{
    for (int n = 400;; ++n) {
        if (!QFile::exists(QStringLiteral("/tmp/.X11-unix/X%1").arg(n)) &&
            !QFile::exists(QStringLiteral("/tmp/.X%1-lock").arg(n)))
            return QStringLiteral(":%1").arg(n);
    }
}

} // namespace

class TestCommandLine : public QObject {
    Q_OBJECT
private slots:
    void answers_data();
    void answers();
};

void TestCommandLine::answers_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QStringList>("env"); // NAME=value sets, NAME alone unsets
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("out"); // a regular expression matched against the whole output
    QTest::addColumn<QString>("err");

    const QStringList noDisplay{QStringLiteral("DISPLAY"), QStringLiteral("WAYLAND_DISPLAY"),
                                QStringLiteral("QT_QPA_PLATFORM")};
    const QString version = QStringLiteral("pairlings " PAIRLINGS_VERSION "\n");
    const QString help = QStringLiteral("Usage: pairlings \\[options\\]\n.*-h, --help.*"
                                        "-v, --version.*");
    const QString x = freeXDisplay();

    QTest::newRow("--version without a display")
        << QStringList{QStringLiteral("--version")} << noDisplay << 0
        << QRegularExpression::escape(version) << QString();
    QTest::newRow("-v") << QStringList{QStringLiteral("-v")} << noDisplay << 0
                        << QRegularExpression::escape(version) << QString();
    QTest::newRow("--help without a display")
        << QStringList{QStringLiteral("--help")} << noDisplay << 0 << help << QString();
    QTest::newRow("-h beside Qt's own options")
        << QStringList{QStringLiteral("-platform"), QStringLiteral("offscreen"),
                       QStringLiteral("-style=fusion"), QStringLiteral("-h")}
        << noDisplay << 0 << help << QString();
    QTest::newRow("an unknown option")
        << QStringList{QStringLiteral("--fullscreen")} << noDisplay << 1 << QString()
        << QStringLiteral("pairlings: Unknown option 'fullscreen'.\n");
    QTest::newRow("an argument") << QStringList{QStringLiteral("game.ini")} << noDisplay << 1
                                 << QString()
                                 << QStringLiteral("pairlings: Unexpected argument 'game.ini'.\n");
    QTest::newRow("no display at all")
        << QStringList{} << noDisplay << 1 << QString()
        << QStringLiteral("pairlings: cannot open the X display \\(DISPLAY is not set\\)\n");
    QTest::newRow("an X display nobody answers on")
        << QStringList{} << (QStringList{QStringLiteral("DISPLAY=") + x} + noDisplay.mid(1)) << 1
        << QString() << QStringLiteral("pairlings: cannot open the X display %1\n").arg(x);
    QTest::newRow("-display names one nobody answers on")
        << QStringList{QStringLiteral("-display"), x} << noDisplay << 1 << QString()
        << QStringLiteral("pairlings: cannot open the X display %1\n").arg(x);
    QTest::newRow("a Wayland session whose compositor is gone, and no X server")
        << QStringList{}
        << QStringList{QStringLiteral("DISPLAY=") + x, QStringLiteral("WAYLAND_DISPLAY=wayland-9"),
                       QStringLiteral("QT_QPA_PLATFORM")}
        << 1 << QString()
        << QStringLiteral("pairlings: cannot open the Wayland display wayland-9 nor the X "
                          "display %1\n")
               .arg(x);
    QTest::newRow("Wayland asked for by name, no compositor")
        << QStringList{}
        << QStringList{QStringLiteral("QT_QPA_PLATFORM=wayland"),
                       QStringLiteral("WAYLAND_DISPLAY=wayland-9")}
        << 1 << QString()
        << QStringLiteral("pairlings: cannot open the Wayland display wayland-9\n");
}

void TestCommandLine::answers()
{
    QFETCH(QStringList, args);
    QFETCH(QStringList, env);
    QFETCH(int, status);
    QFETCH(QString, out);
    QFETCH(QString, err);

    QTemporaryDir home;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("HOME"), home.path());
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), home.filePath(QStringLiteral(".config")));
    // A runtime folder of its own, where no compositor listens.
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), home.path());
    for (const QString &e : env) {
        const qsizetype equals = e.indexOf(QLatin1Char('='));
        if (equals < 0)
            environment.remove(e);
        else
            environment.insert(e.left(equals), e.mid(equals + 1));
    }
    QProcess program;
    program.setProcessEnvironment(environment);
    program.start(QStringLiteral(PAIRLINGS_BINARY), args);
    QVERIFY(program.waitForFinished(20000));
    const QString stdOut = QString::fromLocal8Bit(program.readAllStandardOutput());
    const QString stdErr = QString::fromLocal8Bit(program.readAllStandardError());
    QCOMPARE(program.exitStatus(), QProcess::NormalExit); // an abort would be a crash
    QCOMPARE(program.exitCode(), status);
    auto whole = [](const QString &re) {
        return QRegularExpression(QRegularExpression::anchoredPattern(re),
                                  QRegularExpression::DotMatchesEverythingOption);
    };
    QVERIFY2(whole(out).match(stdOut).hasMatch(), qPrintable(stdOut));
    QVERIFY2(whole(err).match(stdErr).hasMatch(), qPrintable(stdErr));
}

QTEST_GUILESS_MAIN(TestCommandLine)
#include "tst_commandline.moc"
