// Qt's messages while the application object opens its platform: held back, then handed on as
// they came once a screen is there; and the scales a screen can hold the window at. (A platform
// that fails to open, and a scale refused, are seen from outside, in tests/e2e/tst_commandline.)
#include "ui/platform/platformopening.h"

#include <QLoggingCategory>
#include <QTest>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

Q_LOGGING_CATEGORY(lcOpening, "pairlings.test.opening")

struct Seen {
    QtMsgType type;
    QString category;
    QString text;
    friend bool operator==(const Seen &, const Seen &) = default;
};
QList<Seen> seen;

void record(QtMsgType type, const QMessageLogContext &context, const QString &text)
{
    seen.append({type, QString::fromLatin1(context.category), text});
}

} // namespace

class TestPlatformOpening : public QObject {
    Q_OBJECT
private slots:
    void heldMessagesGoOnAsTheyCame();
    void scaleTheScreenCanHold_data();
    void scaleTheScreenCanHold();
};

void TestPlatformOpening::heldMessagesGoOnAsTheyCame()
{
    const QtMessageHandler before = qInstallMessageHandler(record);
    {
        ui::PlatformOpening opening(QStringLiteral("pairlings: cannot open the platform x"));
        qWarning("plain");
        qCInfo(lcOpening) << "with its category";
        QVERIFY(seen.isEmpty());
        QVERIFY(opening.opened());
        qWarning("after");
    }
    qInstallMessageHandler(before);
    const QList<Seen> expected{
        {QtWarningMsg, QStringLiteral("default"), QStringLiteral("plain")},
        {QtInfoMsg, QStringLiteral("pairlings.test.opening"), QStringLiteral("with its category")},
        {QtWarningMsg, QStringLiteral("default"), QStringLiteral("after")}};
    QCOMPARE(seen.size(), expected.size());
    for (qsizetype i = 0; i < expected.size(); ++i)
        QVERIFY2(seen.at(i) == expected.at(i), qPrintable(seen.at(i).text));
}

// The game's window (760 x 564 in its own units) at a scale, on a screen of so many pixels: a
// window larger than its screen is shown, one more than twice its size is refused.
void TestPlatformOpening::scaleTheScreenCanHold_data()
{
    QTest::addColumn<qreal>("ratio");
    QTest::addColumn<QSize>("pixels");
    QTest::addColumn<bool>("holds");
    const qreal nan = std::numeric_limits<qreal>::quiet_NaN();
    const qreal inf = std::numeric_limits<qreal>::infinity();
    QTest::newRow("1 on 1280 x 1024") << 1.0 << QSize(1280, 1024) << true;
    QTest::newRow("2 on 1920 x 1200") << 2.0 << QSize(1920, 1200) << true;
    QTest::newRow("1.5 on a small laptop, taller than the screen")
        << 1.5 << QSize(1366, 768) << true;
    QTest::newRow("0.5") << 0.5 << QSize(1280, 1024) << true;
    QTest::newRow("3 on 1280 x 1024, twice the screen's height")
        << 3.0 << QSize(1280, 1024) << true;
    QTest::newRow("4 on 1280 x 1024") << 4.0 << QSize(1280, 1024) << false;
    QTest::newRow("50") << 50.0 << QSize(1280, 1024) << false;
    QTest::newRow("0") << 0.0 << QSize(1280, 1024) << false;
    QTest::newRow("-1") << -1.0 << QSize(1280, 1024) << false;
    QTest::newRow("nan") << nan << QSize(1280, 1024) << false;
    QTest::newRow("inf") << inf << QSize(1280, 1024) << false;
    QTest::newRow("1e30") << 1e30 << QSize(1280, 1024) << false;
    QTest::newRow("0.001") << 0.001 << QSize(1280, 1024) << true;
    QTest::newRow("1e-9") << 1e-9 << QSize(1280, 1024) << false;
}

void TestPlatformOpening::scaleTheScreenCanHold()
{
    QFETCH(qreal, ratio);
    QFETCH(QSize, pixels);
    QFETCH(bool, holds);
    // As Qt measures the screen in the window's units: at 0 or nan, or near 0, its sums run over
    // (the far corner at the largest number there is).
    const auto corner = [&](int side) {
        const double units = side / ratio;
        return std::isfinite(units) && units > 0 && units < 1e9 ? int(units) - 1
                                                                : std::numeric_limits<int>::max();
    };
    const QRect geometry(QPoint(0, 0), QPoint(corner(pixels.width()), corner(pixels.height())));
    const QString line = ui::unfitScaleLine(ratio, geometry, QSize(760, 564));
    QCOMPARE(line.isEmpty(), holds);
    if (!holds)
        QVERIFY2(line.startsWith(QStringLiteral("pairlings: the screen cannot hold the window at "
                                                "a scale of ")),
                 qPrintable(line));
}

QTEST_MAIN(TestPlatformOpening)
#include "tst_platformopening.moc"
