#include "storyboard/FrameReadAhead.h"

#include <algorithm>
#include <system_error>

namespace korvane {

namespace {

// Beyond this the disk and the drawing thread, not decompression, set the pace.
constexpr unsigned kMostWorkers = 4;
// Frames each worker may have read ahead of the drawing.
constexpr std::size_t kFramesPerWorker = 2;

}  // namespace

unsigned FrameReadAhead::threadsFor(const FrameSource& source) {
    // BMP frames are read faster than a thread could hand them over.
    if (frameFormat(source) != FORMAT_PNG) return 0;
    const unsigned cores = std::thread::hardware_concurrency();
    return std::min(kMostWorkers, cores > 1 ? cores - 1 : 0u);
}

FrameReadAhead::FrameReadAhead(const FrameSource& source, std::vector<FrameRef> order, unsigned threads)
    : source_(source), order_(std::move(order)), slots_(order_.size()) {
    threads = static_cast<unsigned>(std::min<std::size_t>(threads, order_.size()));
    window_ = std::size_t{threads} * kFramesPerWorker;
    for (unsigned t = 0; t < threads; ++t) {
        try {
            workers_.emplace_back([this] { work(); });
        } catch (const std::system_error&) {
            break;  // no more threads to be had: the ones started, or take itself, read the rest
        }
    }
}

FrameReadAhead::~FrameReadAhead() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = true;
    }
    roomChanged_.notify_all();
    for (std::thread& worker : workers_) worker.join();
}

void FrameReadAhead::work() {
    for (;;) {
        std::size_t k = 0;
        {
            std::unique_lock<std::mutex> lock(mutex_);
            roomChanged_.wait(lock,
                              [this] { return stopping_ || claimed_ >= order_.size() || claimed_ < taken_ + window_; });
            if (stopping_ || claimed_ >= order_.size()) return;
            k = claimed_++;
        }
        CDibImage frame;
        UnreadableFrame unreadable;
        loadFrame(source_, order_[k].orientation, order_[k].index, frame, &unreadable);
        {
            std::lock_guard<std::mutex> lock(mutex_);
            slots_[k].frame.TakeOver(frame);
            slots_[k].unreadable = std::move(unreadable);
            slots_[k].ready = true;
        }
        readyChanged_.notify_all();
    }
}

void FrameReadAhead::take(std::size_t k, CDibImage& frame, UnreadableFrame* unreadable) {
    if (k >= order_.size()) return;
    std::unique_lock<std::mutex> lock(mutex_);
    if (workers_.empty() || (k >= claimed_ && !slots_[k].ready)) {
        // Nobody reads this one: read it here, and let the workers go on past it.
        claimed_ = std::max(claimed_, k + 1);
        taken_ = k + 1;
        lock.unlock();
        roomChanged_.notify_all();
        loadFrame(source_, order_[k].orientation, order_[k].index, frame, unreadable);
        return;
    }
    readyChanged_.wait(lock, [this, k] { return slots_[k].ready; });
    frame.TakeOver(slots_[k].frame);
    if (unreadable != nullptr) *unreadable = std::move(slots_[k].unreadable);
    taken_ = k + 1;
    lock.unlock();
    roomChanged_.notify_all();
}

}  // namespace korvane
