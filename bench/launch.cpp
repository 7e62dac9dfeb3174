// Start-up and memory of one program, measured from outside: the time from launch to its first
// frame on screen, and its peak resident memory.
//
// The first frame is the moment Qt first flushes a window's backing store to the X server. Qt
// reports that itself on its painting log, stamped in seconds to the millisecond on the same
// monotonic clock as ours, so the program under test needs no hook of its own and any two
// programs are measured the same way. Usage: bench_launch SETTLE_MS PROGRAM [ARGS...]
// Prints: first_paint_ms <ms> max_rss_kb <kB>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

double monotonicMs()
{
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

// Reads what the child writes on its error channel for up to ms milliseconds, line by line; the
// pipe must be kept drained or the child would block on a full pipe.
template <typename LineHandler>
bool drain(int fd, std::string &buffer, double untilMs, LineHandler &&onLine)
{
    for (;;) {
        const double left = untilMs - monotonicMs();
        if (left <= 0)
            return true;
        pollfd p{fd, POLLIN, 0};
        if (poll(&p, 1, int(left) + 1) <= 0)
            continue;
        char chunk[4096];
        const ssize_t n = read(fd, chunk, sizeof chunk);
        if (n <= 0)
            return false; // the child closed its end: it has ended
        buffer.append(chunk, std::size_t(n));
        std::size_t end;
        while ((end = buffer.find('\n')) != std::string::npos) {
            if (onLine(buffer.substr(0, end)))
                return true;
            buffer.erase(0, end + 1);
        }
    }
}

} // namespace

int main(int argc, char **argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s SETTLE_MS PROGRAM [ARGS...]\n", argv[0]);
        return 2;
    }
    const double settleMs = std::atof(argv[1]);
    int fds[2];
    if (pipe(fds) != 0)
        return 2;

    const double launched = monotonicMs();
    const pid_t pid = fork();
    if (pid == 0) {
        dup2(fds[1], STDERR_FILENO);
        close(fds[0]);
        close(fds[1]);
        setenv("QT_LOGGING_RULES", "qt.widgets.painting=true", 1);
        setenv("QT_MESSAGE_PATTERN", "%{time boot} %{category} %{message}", 1);
        execv(argv[2], argv + 2);
        _exit(127);
    }
    close(fds[1]);

    std::string buffer;
    double firstPaint = -1;
    const bool running = drain(fds[0], buffer, launched + 20000, [&](const std::string &line) {
        if (line.find("qt.widgets.painting Flushing top level") == std::string::npos) {
            if (line.find("qt.widgets.painting") == std::string::npos)
                std::fprintf(stderr, "%s\n", line.c_str());
            return false;
        }
        firstPaint = std::atof(line.c_str()) * 1e3 - launched; // logged in seconds
        return true;
    });
    // Let it settle: timers tick, the sound output opens, memory reaches its working size.
    if (running)
        drain(fds[0], buffer, monotonicMs() + settleMs, [](const std::string &) { return false; });

    kill(pid, SIGTERM);
    int status = 0;
    rusage usage{};
    wait4(pid, &status, 0, &usage);
    if (firstPaint < 0) {
        std::fprintf(stderr, "%s showed no frame within 20 s\n", argv[2]);
        return 1;
    }
    std::printf("first_paint_ms %.1f max_rss_kb %ld\n", firstPaint, usage.ru_maxrss);
    return 0;
}
