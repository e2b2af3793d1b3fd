// The game's window, built from the program's own libraries, played by a
// script for the benchmarks. Run from data/, where the game finds its pictures.
//
//   play_probe damage    what the X server repaints while a turn is played:
//                        the damage of the window, read on a connection of
//                        its own, after the first card, during the pause after
//                        the second (what the player sees for the pause) and
//                        after it; once for a miss
//                        and once for a found pair, two players on a 9x4 board.
//   play_probe pause     the processor time the program takes during the pause
//                        after a miss (two players, 1000 ms), the window
//                        waiting in its event loop; five misses.
//   play_probe new       starts a new game, prints "ready", then stays idle.
//   play_probe end       plays a game to its end, closes the box that announces
//                        it, prints "ready", then stays idle.
#include "platform/widgets/dialogs.h"
#include "platform/widgets/turngate.h"
#include "test_clock.h"
#include "window/unit1.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QRegion>
#include <QTest>
#include <X11/Xlib.h>
#include <X11/extensions/Xdamage.h>
#include <cstdio>
#include <sys/resource.h>
#include <utility>

// Xlib names mouse buttons by macros that clash with the window's controls.
#undef Button1
#undef Button2
#undef Button3

namespace {

struct Watch {
    Display *dpy = nullptr;
    int damageEvent = 0;

    // Waits for the game's drawing to reach the server, then prints and
    // forgets every rectangle it damaged so far.
    void report(const char *when) {
        QCoreApplication::processEvents();
        QTest::qSleep(150);
        XSync(dpy, False);
        QRegion region;
        int count = 0;
        while (XPending(dpy)) {
            XEvent ev;
            XNextEvent(dpy, &ev);
            if (ev.type != damageEvent + XDamageNotify)
                continue;
            const auto &d = reinterpret_cast<const XDamageNotifyEvent &>(ev);
            region += QRect(d.area.x, d.area.y, d.area.width, d.area.height);
            ++count;
        }
        long long pixels = 0;
        QString rects;
        for (const QRect &r : region) {
            pixels += qlonglong(r.width()) * r.height();
            rects +=
                QStringLiteral(" %1x%2+%3+%4").arg(r.width()).arg(r.height()).arg(r.x()).arg(r.y());
        }
        std::printf("  %-34s %3d events, %7lld px:%s\n", when, count, pixels, qPrintable(rects));
    }
};

QPoint cellCentre(std::pair<int, int> cell) {
    return {cell.second * TPlocha::Bunka + 50, cell.first * TPlocha::Bunka + 50};
}

// Two free cells whose ids are equal (a pair) or differ (a miss).
std::pair<std::pair<int, int>, std::pair<int, int>> twoCells(const TPlocha &p, bool pair) {
    for (int a = 0; a < TPlocha::Vyska * p.Sirka; ++a)
        for (int b = a + 1; b < TPlocha::Vyska * p.Sirka; ++b) {
            const TZaznam &x = p.Karty[a / p.Sirka][a % p.Sirka];
            const TZaznam &y = p.Karty[b / p.Sirka][b % p.Sirka];
            if (!x.Najdene && !y.Najdene && (x.Oznacenie == y.Oznacenie) == pair)
                return {{a / p.Sirka, a % p.Sirka}, {b / p.Sirka, b % p.Sirka}};
        }
    std::abort();
}

// Qt's own dialogs and boxes, but messages only noted while `quiet`.
struct ProbePrompts : platform::QtPrompts {
    bool quiet = false;
    QStringList messages;
    void ShowMessage(const QString &text) override {
        if (quiet)
            messages << text;
        else
            QtPrompts::ShowMessage(text);
    }
};

void click(TForm1 &form, std::pair<int, int> cell) {
    QTest::mouseClick(form.Image4, Qt::LeftButton, {}, cellCentre(cell));
}

// Finds every pair in turn, the pause skipped, until the game ends.
void playToTheEnd(TForm1 &form, ProbePrompts &prompts) {
    prompts.quiet = true; // the box that announces the end
    {
        const InstantPauses pauses;
        while (form.Plocha) {
            const auto [first, second] = twoCells(*form.Plocha, true);
            click(form, first);
            click(form, second);
            QCoreApplication::processEvents();
        }
    }
    prompts.quiet = false;
    std::printf("game over: %s\n", qPrintable(prompts.messages.join(QStringLiteral(" | "))));
}

int damage(TForm1 &form) {
    form.RadioButton2->setChecked(true); // two players: no computer's turn in between
    form.RadioButton8->setChecked(true); // 9x4
    form.Button1->click();
    QTest::qWait(300);

    Watch watch;
    watch.dpy = XOpenDisplay(nullptr);
    int damageError = 0;
    if (!watch.dpy || !XDamageQueryExtension(watch.dpy, &watch.damageEvent, &damageError))
        return 2;
    XDamageCreate(watch.dpy, form.winId(), XDamageReportRawRectangles);
    XSync(watch.dpy, False);
    {
        const InstantPauses pauses([&](int) { watch.report("second card, during the pause"); });
        for (const bool pair : {false, true}) {
            const auto [first, second] = twoCells(*form.Plocha, pair);
            std::printf("%s (cells %d,%d and %d,%d):\n", pair ? "found pair" : "miss", first.first,
                        first.second, second.first, second.second);
            watch.report("before");
            click(form, first);
            watch.report("first card");
            click(form, second);
            watch.report("after the pause");
        }
    }
    XCloseDisplay(watch.dpy);
    return 0;
}

// Processor time of the whole process, every thread, in milliseconds.
double processorMs() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    auto ms = [](const timeval &t) { return t.tv_sec * 1000.0 + t.tv_usec / 1000.0; };
    return ms(usage.ru_utime) + ms(usage.ru_stime);
}

int pause(TForm1 &form) {
    form.RadioButton2->setChecked(true); // two players: the pause alone
    form.Button1->click();
    QTest::qWait(300);
    double cpuAt = 0;
    QElapsedTimer wall;
    QObject::connect(form.turnGate, &platform::TTurnGate::pauseBegun, [&] {
        cpuAt = processorMs();
        wall.start();
    });
    QObject::connect(form.turnGate, &platform::TTurnGate::pauseEnded, [&] {
        std::printf("pause: %lld ms, processor %.1f ms\n", static_cast<long long>(wall.elapsed()),
                    processorMs() - cpuAt);
    });
    for (int i = 0; i < 5 && form.Plocha; ++i) {
        const auto [first, second] = twoCells(*form.Plocha, false);
        click(form, first);
        click(form, second);
        QTest::qWait(100);
    }
    return 0;
}

// Once idle, names every event that reaches an object on the main thread, so
// that a wake-up there can be told to be the game's own or Qt's.
struct IdleLog : QObject {
    QElapsedTimer since;
    bool eventFilter(QObject *receiver, QEvent *event) override {
        if (receiver->thread() == thread())
            std::fprintf(stderr, "idle-event %.1f s: type %d to %s \"%s\"\n",
                         since.elapsed() / 1000.0, int(event->type()),
                         receiver->metaObject()->className(), qPrintable(receiver->objectName()));
        return false;
    }
};

} // namespace

int main(int argc, char *argv[]) {
    QApplication app(argc, argv);
    const QString mode = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString();
    ProbePrompts prompts;
    TForm1 form(prompts);
    QApplication::setWindowIcon(form.windowIcon());
    form.show();
    if (!QTest::qWaitForWindowExposed(&form))
        return 2;
    if (mode == QLatin1String("damage"))
        return damage(form);
    if (mode == QLatin1String("pause"))
        return pause(form);
    if (mode == QLatin1String("new") || mode == QLatin1String("end"))
        form.Button1->click();
    if (mode == QLatin1String("end"))
        playToTheEnd(form, prompts);
    else if (mode != QLatin1String("new")) {
        std::fprintf(stderr, "usage: play_probe damage|pause|new|end\n");
        return 64;
    }
    QTest::qWait(500); // every paint done
    IdleLog log;
    log.since.start();
    app.installEventFilter(&log);
    std::printf("ready\n");
    std::fflush(stdout);
    return QApplication::exec();
}
