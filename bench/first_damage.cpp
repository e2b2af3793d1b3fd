// Starts a program and watches it from the X server: the time from the fork
// to the first damage of any of its top-level windows (its first pixels on
// the screen), the time until its windows stay unchanged for a while (the
// first frame complete), and its peak memory from wait4 once it is ended.
//
// Usage: first_damage [-q quiet-ms] [-t timeout-ms] [-s] program [args...]
// Prints: first-damage-ms N settled-ms N max-rss-kB N damaged-px N
// With -s, then a line "thread tid name on-cpu-ms runqueue-ms" for every
// thread the program has at its first damage: the scheduler's own figures of
// how long each ran and how long it waited for a processor until then.
// Exit status 0, or 2 when no damage came before the timeout.
#include <X11/Xlib.h>
#include <X11/extensions/Xdamage.h>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <dirent.h>
#include <poll.h>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

double nowMs() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

// A window may be gone before its damage object is made: not an error here.
int ignoreErrors(Display *, XErrorEvent *) {
    return 0;
}

// Every thread of `pid` as "name on-cpu-ms runqueue-ms" from the scheduler's
// own accounting, appended to `log`.
void threadTimes(pid_t pid, std::string &log) {
    const std::string tasks = "/proc/" + std::to_string(pid) + "/task";
    DIR *dir = opendir(tasks.c_str());
    if (!dir)
        return;
    while (const dirent *entry = readdir(dir)) {
        if (entry->d_name[0] == '.')
            continue;
        const std::string task = tasks + "/" + entry->d_name;
        char name[64] = "?";
        unsigned long long run = 0, wait = 0;
        if (FILE *f = std::fopen((task + "/comm").c_str(), "r")) {
            if (std::fscanf(f, "%63[^\n]", name) != 1)
                name[0] = 0;
            std::fclose(f);
        }
        if (FILE *f = std::fopen((task + "/schedstat").c_str(), "r")) {
            if (std::fscanf(f, "%llu %llu", &run, &wait) != 2)
                run = wait = 0;
            std::fclose(f);
        }
        for (char *c = name; *c; ++c)
            if (*c == ' ')
                *c = '_';
        char line[160];
        std::snprintf(line, sizeof line, "thread %s %s %.3f %.3f\n", entry->d_name, name,
                      double(run) / 1e6, double(wait) / 1e6);
        log += line;
    }
    closedir(dir);
}

} // namespace

int main(int argc, char **argv) {
    int quietMs = 300;
    int timeoutMs = 30000;
    bool threads = false;
    std::string threadLog;
    int opt;
    while ((opt = getopt(argc, argv, "+q:t:s")) != -1) {
        if (opt == 'q')
            quietMs = std::atoi(optarg);
        else if (opt == 't')
            timeoutMs = std::atoi(optarg);
        else if (opt == 's')
            threads = true;
        else
            return 64;
    }
    if (optind >= argc) {
        std::fprintf(stderr,
                     "usage: first_damage [-q quiet-ms] [-t timeout-ms] [-s] program [args...]\n");
        return 64;
    }
    Display *dpy = XOpenDisplay(nullptr);
    if (!dpy) {
        std::fprintf(stderr, "first_damage: cannot open the display\n");
        return 2;
    }
    int damageEvent = 0, damageError = 0;
    if (!XDamageQueryExtension(dpy, &damageEvent, &damageError)) {
        std::fprintf(stderr, "first_damage: the X server has no DAMAGE extension\n");
        return 2;
    }
    XSetErrorHandler(ignoreErrors);
    // Every window created on the root is reported, before it can be drawn.
    XSelectInput(dpy, DefaultRootWindow(dpy), SubstructureNotifyMask);
    XSync(dpy, False);

    const double start = nowMs();
    const pid_t child = fork();
    if (child < 0)
        return 2;
    if (child == 0) {
        close(ConnectionNumber(dpy));
        execvp(argv[optind], argv + optind);
        _exit(127);
    }

    double first = -1, last = -1;
    long long area = 0;
    pollfd fd{ConnectionNumber(dpy), POLLIN, 0};
    for (;;) {
        while (XPending(dpy)) {
            XEvent ev;
            XNextEvent(dpy, &ev);
            if (ev.type == CreateNotify) {
                XDamageCreate(dpy, ev.xcreatewindow.window, XDamageReportRawRectangles);
                XFlush(dpy);
            } else if (ev.type == damageEvent + XDamageNotify) {
                const auto &d = reinterpret_cast<const XDamageNotifyEvent &>(ev);
                last = nowMs();
                if (first < 0) {
                    first = last;
                    if (threads)
                        threadTimes(child, threadLog);
                }
                area += (long long)d.area.width * d.area.height;
            }
        }
        const double t = nowMs();
        if (first >= 0 && t - last >= quietMs)
            break;
        if (t - start >= timeoutMs)
            break;
        int waitMs = first >= 0 ? int(last + quietMs - t) + 1 : int(start + timeoutMs - t) + 1;
        int st;
        if (first < 0 && waitpid(child, &st, WNOHANG) == child) {
            std::fprintf(stderr, "first_damage: %s ended before its first frame\n", argv[optind]);
            return 2;
        }
        poll(&fd, 1, waitMs < 50 ? waitMs : 50);
    }
    kill(child, SIGTERM);
    int status = 0;
    rusage usage{};
    wait4(child, &status, 0, &usage);
    if (first < 0) {
        std::fprintf(stderr, "first_damage: no damage within %d ms\n", timeoutMs);
        return 2;
    }
    std::printf("first-damage-ms %.3f settled-ms %.3f max-rss-kB %ld damaged-px %lld\n",
                first - start, last - start, usage.ru_maxrss, area);
    std::fputs(threadLog.c_str(), stdout);
    return 0;
}
