/*
 * Lets the first Acquire for an index do the read while later ones sleep on a condition variable
 * until its entry is marked done. Each caller then copies the outcome into its lease. The lease's
 * destructor counts the entry down.
 */
#include "cli/SharedStoryboards.h"

namespace korvane::cli {

SharedStoryboards::SharedStoryboards(const std::vector<std::size_t>& rows) : entries_(rows.size()) {
    for (std::size_t i = 0; i < rows.size(); ++i) entries_[i].remaining = rows[i];
}

std::unique_ptr<SharedStoryboards::Lease> SharedStoryboards::Acquire(std::size_t index, const std::string& path,
                                                                     const GridChoice& grid, const Console& console) {
    auto lease = std::make_unique<Lease>(*this, index);
    std::unique_lock lock(mutex_);
    Entry& entry = entries_[index];
    if (!entry.started) {
        entry.started = true;
        // Reading without the mutex lets other storyboards be acquired or released meanwhile;
        // `started` already keeps a second reader out.
        lock.unlock();
        auto storyboard = std::make_shared<Storyboard>();
        const int status = LoadStoryboard(path, grid, *storyboard, console);
        lock.lock();
        entry.status = status;
        if (status == 0) entry.storyboard = std::move(storyboard);
        entry.done = true;
        read_.notify_all();
    } else {
        read_.wait(lock, [&] { return entry.done; });
    }
    lease->status = entry.status;
    lease->storyboard = entry.storyboard;
    return lease;
}

void SharedStoryboards::Release(std::size_t index) {
    const std::lock_guard lock(mutex_);
    Entry& entry = entries_[index];
    // With two rows, the first release leaves 1 and the second drops the entry's pointer.
    if (entry.remaining > 0 && --entry.remaining == 0) entry.storyboard.reset();
}

}  // namespace korvane::cli
