// Qt's messages while the application object opens its platform: held back, then handed on as
// they came once a screen is there. (A platform that fails to open is seen from outside, in
// tests/e2e/tst_commandline.)
#include "ui/platform/platformopening.h"

#include <QLoggingCategory>
#include <QTest>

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

QTEST_MAIN(TestPlatformOpening)
#include "tst_platformopening.moc"
