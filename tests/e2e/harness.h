// The real program as the end-to-end tests start it, on any platform: in a home of its own, so a
// test never touches the user's settings, and without a sound server (the game must run
// silently, unless a test names one). Killed, by its process id, when the test is done with it.
#pragma once

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>

namespace e2e {

class GameProcess {
public:
    // platform: QT_QPA_PLATFORM; base: the environment it starts from (a compositor's clients').
    GameProcess(QString binary, const QString &platform,
                QProcessEnvironment base = QProcessEnvironment::systemEnvironment())
        : m_binary(std::move(binary))
    {
        QDir(m_home.path()).mkpath(QStringLiteral(".config"));
        base.insert(QStringLiteral("HOME"), m_home.path());
        base.insert(QStringLiteral("XDG_CONFIG_HOME"), m_home.filePath(QStringLiteral(".config")));
        base.insert(QStringLiteral("QT_QPA_PLATFORM"), platform);
        base.insert(QStringLiteral("PULSE_SERVER"), m_home.filePath(QStringLiteral("no-pulse")));
        m_process.setProcessEnvironment(base);
    }
    ~GameProcess()
    {
        if (m_process.state() != QProcess::NotRunning) {
            m_process.kill();
            m_process.waitForFinished(5000);
        }
    }
    GameProcess(const GameProcess &) = delete;
    GameProcess &operator=(const GameProcess &) = delete;

    QString home() const { return m_home.path(); }
    QString settingsFile() const
    {
        return m_home.filePath(QStringLiteral(".config/Quillbrook/Pairlings.ini"));
    }
    // Before the start: a variable of the program's environment, such as a sound server's address.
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

    // Starts the program; true once the process runs.
    bool startProcess(const QStringList &args = {})
    {
        m_process.start(m_binary, args);
        return m_process.waitForStarted(10000);
    }
    QProcess &process() { return m_process; }
    const QProcess &process() const { return m_process; }

private:
    QString m_binary;
    QTemporaryDir m_home;
    QProcess m_process;
};

} // namespace e2e
