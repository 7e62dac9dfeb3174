// Saves the high-score table over and over until it is killed: the crash test's victim.
#include "store/highscores.h"
#include "store/regini.h"
#include "store/platformerror.h"

#include <QCoreApplication>

#include <cstdio>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: store_writer INIFILE\n");
        return 2;
    }
    store::RegIni ini(QString::fromLocal8Bit(argv[1]));
    try {
        store::HighScoreList table;
        table.LoadHighScores(ini);
        // Every save rewrites all twenty values; the test waits for the first one to finish.
        qint32 score = table.records().first().Score;
        const auto saveNext = [&] {
            ++score;
            table.InsertHighScore(QStringLiteral("Kid %1").arg(score), score, ini);
        };
        saveNext();
        std::fputs("saved\n", stdout);
        std::fflush(stdout);
        for (;;)
            saveNext();
    } catch (const store::PlatformError &error) {
        std::fprintf(stderr, "%s\n", error.what());
        return 1;
    }
}
