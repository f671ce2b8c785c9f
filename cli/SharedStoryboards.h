#pragma once
// The storyboards of a batch that animates several rows of each: a storyboard is read once, by
// the first of its rows to run, and shared read-only by the others, so rows built side by side
// hold one picture between them, and one that cannot be read is reported once, not per row.
// It is let go once its last row is done, so memory still follows the jobs running.
#include <condition_variable>
#include <cstddef>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "cli/Console.h"
#include "cli/StoryboardOptions.h"

namespace korvane::cli {

class SharedStoryboards {
public:
    // `rows[i]`: how many items will read storyboard i.
    explicit SharedStoryboards(const std::vector<std::size_t>& rows);

    // One item's hold on a storyboard, given up when it goes.
    class Lease {
    public:
        Lease(SharedStoryboards& owner, std::size_t index) : owner_(owner), index_(index) {}
        ~Lease() { owner_.Release(index_); }
        Lease(const Lease&) = delete;
        Lease& operator=(const Lease&) = delete;

        int status = 0;  // 0: `storyboard` is there; else the exit status of the failed read
        std::shared_ptr<const Storyboard> storyboard;

    private:
        SharedStoryboards& owner_;
        std::size_t index_;
    };

    // Storyboard `index`, read from `path` by the first caller, which reports a failure on its
    // console; later callers wait for that read and get its outcome without a message.
    std::unique_ptr<Lease> Acquire(std::size_t index, const std::string& path, const GridChoice& grid,
                                   const Console& console);

private:
    struct Entry {
        std::shared_ptr<const Storyboard> storyboard;
        int status = 0;
        bool started = false, done = false;
        std::size_t remaining = 0;
    };
    void Release(std::size_t index);

    std::mutex mutex_;
    std::condition_variable read_;
    std::vector<Entry> entries_;
};

}  // namespace korvane::cli
