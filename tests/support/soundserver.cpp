// The private sound servers of the tests.
#include "tests/support/soundserver.h"

#include <QProcess>

namespace testing {

// Runs the script and blocks until it ends, folding a failed start, a timeout and a crash into -1.
int serverScript(const QStringList &args, QString *output)
{
    QProcess script;
    script.setProcessChannelMode(output ? QProcess::MergedChannels : QProcess::ForwardedChannels);
    script.start(QStringLiteral(PAIRLINGS_SOUNDSERVER), args);
    if (!script.waitForFinished(30000)) {
        // Reaps the killed process before script is destroyed; output stays untouched here.
        script.kill();
        script.waitForFinished(2000);
        return -1;
    }
    if (output)
        *output = QString::fromLocal8Bit(script.readAll());
    return script.exitStatus() == QProcess::NormalExit ? script.exitCode() : -1;
}

} // namespace testing
