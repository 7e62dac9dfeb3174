// The settings store on a real file in a throw-away folder: what the reads of a start-up cost,
// what one save of the table costs, and how long a write waits for a lock that another writer
// holds before it gives up with the error. Prints medians; nothing is asserted.
#include "game/highscores.h"
#include "game/platformerror.h"
#include "game/settings.h"
#include "store/regini.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QLockFile>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <functional>

namespace {

double medianMs(int runs, const std::function<void()> &run)
{
    QList<double> times;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer clock;
        clock.start();
        run();
        times.append(double(clock.nsecsElapsed()) / 1e6);
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("Pairlings.ini"));
    store::RegIni ini(file);
    game::HighScoreList table;
    ini.WriteText(game::SettingsKey, QStringLiteral("Lastuser"), QStringLiteral("Zoë"));
    ini.WriteFlag(game::SettingsKey, QStringLiteral("Sound"), true);
    int score = 400;
    const auto save = [&] { table.InsertHighScore(QStringLiteral("Kid"), ++score, ini); };
    for (int i = 0; i < 10; ++i)
        save();

    const double startUp = medianMs(51, [&] {
        game::HighScoreList loaded;
        loaded.LoadHighScores(ini);
        ini.ReadFlag(game::SettingsKey, QStringLiteral("Sound"), true);
    });
    const double oneSave = medianMs(51, save);
    QLockFile holder(file + QStringLiteral(".lock"));
    holder.lock();
    const double givesUp = medianMs(3, [&] {
        try {
            ini.WriteFlag(game::SettingsKey, QStringLiteral("Sound"), false);
        } catch (const game::PlatformError &) {
        }
    });
    std::printf("store: start-up reads %.2f ms, one save of the table %.2f ms, "
                "a held lock given up after %.0f ms\n",
                startUp, oneSave, givesUp);
    return 0;
}
