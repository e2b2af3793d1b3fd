#pragma once

#include <deque>
#include <functional>
#include <future>
#include <memory>
#include <mutex>
#include <thread>
#include <type_traits>

namespace platform {

// Pictures decoded on a thread of their own, one after another in the order
// given, while the caller goes on building its window; each result, or the
// error its decode threw, waits in its future until it is first needed.
// Only what is safe off the main thread belongs here: reading files, QImage
// (so TBitmap) and Fontconfig's own set-up (TuneStartUp), never QPixmap, Qt's fonts or
// widgets.
class DecodeAhead {
public:
    DecodeAhead() = default;
    // Waits for the decodes under way; their results nobody took are dropped.
    ~DecodeAhead();
    DecodeAhead(const DecodeAhead &) = delete;
    DecodeAhead &operator=(const DecodeAhead &) = delete;

    // Queues `decode` behind everything given before. The future's get()
    // waits for it and gives its result, or throws what it threw.
    template <typename F> auto Start(F decode) -> std::future<std::invoke_result_t<F &>> {
        using Result = std::invoke_result_t<F &>;
        auto task = std::make_shared<std::packaged_task<Result()>>(std::move(decode));
        std::future<Result> result = task->get_future();
        queue([task] { (*task)(); });
        return result;
    }

private:
    void queue(std::function<void()> job);
    void run();

    std::mutex mutex_;
    std::deque<std::function<void()>> jobs_;
    // Runs while there is work and ends when there is none, so that no
    // thread of ours is left waiting once the window is built.
    std::thread worker_;
    bool running_ = false;
};

} // namespace platform
