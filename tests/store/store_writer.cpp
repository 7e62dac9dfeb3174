// Another process on the same store, for the tests that need one:
//   store_writer INIFILE             saves the high-score table over and over until it is killed
//                                    (records "Kid N", one point above the best each time);
//   store_writer INIFILE NAME COUNT [STEP FIRST]
//                                    inserts COUNT records "NAME 1" ... with scores FIRST,
//                                    FIRST + STEP, ... (1001, 1002, ...) as another instance of
//                                    the game would (those that reach its table), then ends;
//   store_writer --hold-lock INIFILE takes the store's lock and holds it until it is killed;
//   store_writer --default-store     prints the per-user store's file ("file: NAME") and
//                                    switches the sound off in it, printing the error if any.
// Each mode prints "ready" once it has saved (or locked) for the first time.
#include "game/highscores.h"
#include "game/platformerror.h"
#include "game/settings.h"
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
    if (args == QStringList{QStringLiteral("--default-store")}) {
        store::RegIni ini;
        std::printf("file: %s\n", qPrintable(ini.fileName()));
        try {
            ini.WriteFlag(game::SettingsKey, QStringLiteral("Sound"), false);
        } catch (const game::PlatformError &error) {
            std::printf("%s\n", error.what());
            return 1;
        }
        return 0;
    }
    if (args.size() != 1 && args.size() != 3 && args.size() != 5) {
        std::fprintf(stderr, "usage: store_writer INIFILE [NAME COUNT [STEP FIRST]] | --hold-lock "
                             "INIFILE | --default-store\n");
        return 2;
    }
    store::RegIni ini(args[0]);
    try {
        game::HighScoreList table;
        table.LoadHighScores(ini);
        if (args.size() >= 3) {
            const int count = args[2].toInt();
            const int step = args.size() == 5 ? args[3].toInt() : 1;
            const int first = args.size() == 5 ? args[4].toInt() : 1001;
            // As the game does: a score that does not reach the table it knows is not entered.
            for (int n = 1; n <= count; ++n) {
                const qint32 score = first + (n - 1) * step;
                if (table.qualifies(score))
                    table.InsertHighScore(QStringLiteral("%1 %2").arg(args[1]).arg(n), score, ini);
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
