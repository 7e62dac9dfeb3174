// Another process on the same store, for the tests that need one:
//   store_writer INIFILE             saves the high-score table over and over until it is killed
//                                    (records "Kid N", one point above the best each time);
//   store_writer INIFILE NAME COUNT  inserts COUNT records "NAME 1" ... with scores 1001 ... as a
//                                    second instance of the game would, then ends;
//   store_writer --hold-lock INIFILE takes the store's lock and holds it until it is killed.
// Each mode prints "ready" once it has saved (or locked) for the first time.
#include "game/highscores.h"
#include "game/platformerror.h"
#include "store/regini.h"

#include <QCoreApplication>
#include <QLockFile>
#include <QThread>

#include <cstdio>
#include <cstdlib>

namespace {

void ready()
{
    std::fputs("ready\n", stdout);
    std::fflush(stdout);
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    if (args.size() == 2 && args[0] == QLatin1String("--hold-lock")) {
        QLockFile lock(args[1] + QStringLiteral(".lock"));
        if (!lock.tryLock(0))
            return 1;
        ready();
        for (;;)
            QThread::sleep(60);
    }
    if (args.size() != 1 && args.size() != 3) {
        std::fprintf(stderr, "usage: store_writer INIFILE [NAME COUNT] | --hold-lock INIFILE\n");
        return 2;
    }
    store::RegIni ini(args[0]);
    try {
        game::HighScoreList table;
        table.LoadHighScores(ini);
        if (args.size() == 3) {
            const int count = args[2].toInt();
            for (int n = 1; n <= count; ++n) {
                table.InsertHighScore(QStringLiteral("%1 %2").arg(args[1]).arg(n), 1000 + n, ini);
                if (n == 1)
                    ready();
            }
            return 0;
        }
        // Every save rewrites all twenty values; the test waits for the first one to finish.
        qint32 score = table.records().first().Score;
        const auto saveNext = [&] {
            ++score;
            table.InsertHighScore(QStringLiteral("Kid %1").arg(score), score, ini);
        };
        saveNext();
        ready();
        for (;;)
            saveNext();
    } catch (const game::PlatformError &error) {
        std::fprintf(stderr, "%s\n", error.what());
        return 1;
    }
}
