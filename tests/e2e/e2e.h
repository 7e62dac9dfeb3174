// End-to-end helpers: the real program on a real X server, seen only through screenshots and
// driven only through X input, as a player would.
#pragma once

#include <QDir>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QWidget>

#include <memory>

namespace e2e {

inline QString run(const QString &program, const QStringList &args)
{
    QProcess p;
    p.start(program, args);
    p.waitForFinished(20000);
    return QString::fromLocal8Bit(p.readAllStandardOutput()).trimmed();
}

inline QImage screenshot()
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("shot.png"));
    run(QStringLiteral("import"), {QStringLiteral("-window"), QStringLiteral("root"), file});
    return QImage(file).convertToFormat(QImage::Format_RGB32);
}

// A plain window of one colour that covers the screen behind the program, so what shows through
// the program's cut-outs is known.
inline std::unique_ptr<QWidget> backdrop(QColor colour)
{
    auto w = std::make_unique<QWidget>(nullptr, Qt::FramelessWindowHint);
    w->setAutoFillBackground(true);
    QPalette pal = w->palette();
    pal.setColor(QPalette::Window, colour);
    w->setPalette(pal);
    w->setGeometry(w->screen()->geometry());
    w->show();
    QTest::qWait(300);
    return w;
}

// The real program in a home of its own, so the test never touches the user's settings.
class Program {
public:
    Program()
    {
        QDir(m_home.path()).mkpath(QStringLiteral(".config"));
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("HOME"), m_home.path());
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), m_home.filePath(QStringLiteral(".config")));
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        // No sound server for these tests: the game must run silently.
        env.insert(QStringLiteral("PULSE_SERVER"), m_home.filePath(QStringLiteral("no-pulse")));
        m_process.setProcessEnvironment(env);
        m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    }
    ~Program()
    {
        if (m_process.state() != QProcess::NotRunning) {
            m_process.kill();
            m_process.waitForFinished(5000);
        }
    }

    QString home() const { return m_home.path(); }
    // Before start(): a variable of the program's environment, such as a sound server's address.
    void setEnvironment(const QString &name, const QString &value)
    {
        QProcessEnvironment env = m_process.processEnvironment();
        env.insert(name, value);
        m_process.setProcessEnvironment(env);
    }
    void unsetEnvironment(const QString &name)
    {
        QProcessEnvironment env = m_process.processEnvironment();
        env.remove(name);
        m_process.setProcessEnvironment(env);
    }
    QString settingsFile() const
    {
        return m_home.filePath(QStringLiteral(".config/Quillbrook/Pairlings.ini"));
    }

    // Starts the program and waits until its window is mapped.
    bool start()
    {
        m_process.start(QStringLiteral(PAIRLINGS_BINARY), {});
        if (!m_process.waitForStarted(10000))
            return false;
        for (int i = 0; i < 200; ++i) {
            const QString ids =
                run(QStringLiteral("xdotool"),
                    {QStringLiteral("search"), QStringLiteral("--onlyvisible"),
                     QStringLiteral("--pid"), QString::number(m_process.processId())});
            if (!ids.isEmpty()) {
                QTest::qWait(500); // let it paint
                return true;
            }
            QTest::qWait(50);
        }
        return false;
    }
    QProcess &process() { return m_process; }

private:
    QTemporaryDir m_home;
    QProcess m_process;
};

inline void click(QPoint at, int button = 1)
{
    run(QStringLiteral("xdotool"),
        {QStringLiteral("mousemove"), QString::number(at.x()), QString::number(at.y()),
         QStringLiteral("click"), QString::number(button)});
}

} // namespace e2e
