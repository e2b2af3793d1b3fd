#include "platform/core/decodeahead.h"

namespace platform {

DecodeAhead::~DecodeAhead() {
    // The worker leaves only with the queue empty; nothing is queued any more.
    if (worker_.joinable())
        worker_.join();
}

void DecodeAhead::queue(std::function<void()> job) {
    const std::lock_guard lock(mutex_);
    jobs_.push_back(std::move(job));
    if (running_)
        return;
    // A worker that found the queue empty has nothing left to do but end.
    if (worker_.joinable())
        worker_.join();
    // The new worker takes the lock only once this call has let it go.
    worker_ = std::thread([this] { run(); });
    running_ = true;
}

void DecodeAhead::run() {
    for (;;) {
        std::function<void()> job;
        {
            const std::lock_guard lock(mutex_);
            if (jobs_.empty()) {
                running_ = false;
                return;
            }
            job = std::move(jobs_.front());
            jobs_.pop_front();
        }
        // A packaged task: what the decode throws goes to its future.
        job();
    }
}

} // namespace platform
