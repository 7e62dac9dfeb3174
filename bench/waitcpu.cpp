// Processor time of the wait after a mismatch: the event loop's Delay(1000), which must sleep
// between events rather than spin. Prints one line per run: wait_cpu_ms <ms> wall_ms <ms>.
#include "ui/platform/eventloop.h"

#include <QApplication>
#include <QElapsedTimer>

#include <sys/resource.h>

#include <cstdio>
#include <cstdlib>

namespace {

double cpuMs()
{
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return double(u.ru_utime.tv_sec + u.ru_stime.tv_sec) * 1e3 +
           double(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e3;
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const int runs = argc > 1 ? std::atoi(argv[1]) : 7;
    ui::EventLoop loop;
    loop.Delay(200); // the first round of events sets up the connection to the display
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer wall;
        const double before = cpuMs();
        wall.start();
        loop.Delay(1000);
        const qint64 elapsed = wall.elapsed();
        std::printf("wait_cpu_ms %.3f wall_ms %lld\n", cpuMs() - before, qint64(elapsed));
    }
    return 0;
}
