/*
 * Measures start-up on request: an event filter on the application waits for the first paint
 * event, then a zero timer prints the time and quits.
 */
#include "platform/firstframe.h"

#include <QCoreApplication>
#include <QEvent>
#include <QTimer>
#include <cstdio>
#include <ctime>

namespace platform {

namespace {

class FirstFrameWatch : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override {
        if (event->type() == QEvent::Paint && !seen_) {
            // Set at once, so further paints before the timer fires queue no second report.
            seen_ = true;
            // A zero timer fires once the whole frame, this paint included, has
            // been painted and flushed to the window system.
            QTimer::singleShot(0, this, [] {
                timespec now{};
                clock_gettime(CLOCK_REALTIME, &now);
                // Seconds and nanoseconds become microseconds: 2 s and 5000 ns give 2000005.
                std::printf("first-frame-us %lld\n",
                            static_cast<long long>(now.tv_sec) * 1000000 + now.tv_nsec / 1000);
                std::fflush(stdout);
                QCoreApplication::quit();
            });
        }
        return QObject::eventFilter(watched, event);
    }

private:
    bool seen_ = false;
};

} // namespace

void WatchFirstFrame() {
    if (qEnvironmentVariableIntValue("PROJECT1_BENCH_FIRST_FRAME") != 1)
        return;
    QCoreApplication *app = QCoreApplication::instance();
    // The application is the parent and so deletes the filter.
    if (app)
        app->installEventFilter(new FirstFrameWatch(app));
}

} // namespace platform
