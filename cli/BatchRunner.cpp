/*
 * Runs a command's inputs side by side while their messages come out in input order. RunBatch does
 * a lone item on the calling thread; for several it refuses clashing outputs, makes the output
 * folder and starts threads running Work. These take indexes from a shared Pool, collect each
 * item's messages in a buffer and store it with the status in that item's slot. The calling thread
 * waits on the pool, replays finished slots in order and redraws the progress line.
 */
#include "cli/BatchRunner.h"

#include <algorithm>
#include <condition_variable>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <iostream>
#include <memory>
#include <mutex>
#include <system_error>
#include <thread>

#include "cli/MessageBuffer.h"
#include "cli/OutputClashes.h"
#include "cli/ProgressBar.h"
#include "image/CountedNoun.h"
#include "image/WriteFailure.h"
#include "platform/Processors.h"
#include "platform/native/NativePath.h"

namespace korvane::cli {

namespace {

// More threads than any desktop has processors only cost memory.
constexpr unsigned kMostJobs = 1024;

// Nothing may leave a worker thread: an exception there would end the whole process and
// every other unit with it.
int RunGuarded(const BatchWork& work, std::size_t index, const Console& console, const std::string& label) {
    // std::bad_alloc derives from std::exception, so its handler has to come first or the general
    // one would take it.
    try {
        return work(index, console);
    } catch (const std::bad_alloc&) {
        return console.Fail(label + ": Can't allocate memory");
    } catch (const std::exception& e) {
        return console.Fail(label + ": " + e.what());
    } catch (...) {
        return console.Fail(label + ": an unexpected failure");
    }
}

// One slot per item, at the item's own index. messages is null until done is set, so look at done
// first.
struct Finished {
    std::unique_ptr<MessageBuffer> messages;
    int status = 0;
    bool done = false;
};

// What the workers share with the thread that prints, under one lock.
struct Pool {
    // Guards the fields below. A worker holds it to take an index or store a result, not while an
    // item runs.
    std::mutex mutex;
    std::condition_variable changed;
    std::vector<Finished> finished;
    std::size_t next = 0;         // the next item to take
    std::size_t lastStarted = 0;  // the item the progress line names
    std::size_t doneCount = 0;
    std::size_t events = 0;  // starts and ends, so the printer knows when to look
};

void Work(Pool& pool, const std::vector<BatchItem>& items, const BatchWork& work) {
    for (;;) {
        std::size_t index = 0;
        {
            const std::lock_guard lock(pool.mutex);
            if (pool.next == items.size()) return;
            index = pool.next++;
            pool.lastStarted = index;
            ++pool.events;
        }
        pool.changed.notify_one();
        auto messages = std::make_unique<MessageBuffer>();
        const Console console{messages->Out(), messages->Err(), true, items[index].label};
        const int status = RunGuarded(work, index, console, items[index].label);
        {
            const std::lock_guard lock(pool.mutex);
            pool.finished[index] = Finished{std::move(messages), status, true};
            ++pool.doneCount;
            ++pool.events;
        }
        pool.changed.notify_one();
    }
}

int RefuseClashes(const std::vector<BatchItem>& items, const std::vector<OutputClash>& clashes) {
    for (const OutputClash& clash : clashes) {
        Fail(items[clash.first].label + " and " + items[clash.second].label + " would both write " + clash.output);
    }
    return UsageError("nothing was written; give each input an output of its own");
}

}  // namespace

void AddJobsOption(CLI::App& command, unsigned& jobs) {
    command.add_option("--jobs", jobs, "Inputs built at once (default: one per processor; 1 builds them in turn)")
        ->check(CLI::Range(1u, kMostJobs));
}

unsigned JobsAtOnce(const BatchSettings& settings, std::size_t items) {
    if (items <= 1) return 1;
    // With 3 items and 8 jobs this gives 3; with 20 items and 8 jobs, 8.
    return static_cast<unsigned>(
        std::min<std::size_t>(settings.jobs > 0 ? settings.jobs : AvailableProcessors(), items));
}

int RunBatch(const std::vector<BatchItem>& items, const BatchSettings& settings, const BatchWork& work) {
    if (items.empty()) return 0;
    if (items.size() == 1) {
        const Console console{std::cout, std::cerr, settings.quiet, {}};
        return RunGuarded(work, 0, console, items.front().label);
    }
    if (const auto clashes = FindOutputClashes(items); !clashes.empty()) return RefuseClashes(items, clashes);
    if (!settings.outputFolder.empty()) {
        if (Status made = MakeFolders(settings.outputFolder); !made) {
            return Fail("cannot write " + DisplayPath(settings.outputFolder) + ": " + made.error());
        }
    }

    // Drawn before any work starts, so that the line is there however fast the units go by.
    ProgressBar progress(settings.progressLabel, static_cast<std::int64_t>(items.size()), settings.quiet);
    progress.SetDetail("0/" + std::to_string(items.size()) + " " + items.front().label);
    progress.Update(0);

    // Declared before workers, so it is destroyed after them: a jthread joins in its destructor,
    // and the threads use this pool until then.
    Pool pool;
    pool.finished.resize(items.size());
    const std::size_t wanted = JobsAtOnce(settings, items.size());
    std::vector<std::jthread> workers;
    for (std::size_t k = 0; k < wanted; ++k) {
        try {
            workers.emplace_back([&pool, &items, &work] { Work(pool, items, work); });
        } catch (const std::system_error&) {
            break;  // fewer threads than asked for still finish the batch
        }
    }
    // With no thread at all the calling thread does the whole batch here; the loop below then
    // finds each slot done and prints without waiting.
    if (workers.empty()) Work(pool, items, work);

    std::size_t printed = 0, failed = 0, seen = 0;
    std::unique_lock lock(pool.mutex);
    while (printed < items.size()) {
        // Comparing events with seen catches changes made while the lock was released for
        // printing, whose notifications found nobody waiting.
        pool.changed.wait(lock, [&] { return pool.events != seen || pool.finished[printed].done; });
        seen = pool.events;
        std::vector<Finished> ready;
        // Takes only the unbroken run of finished items. If items 1 and 2 are done but 0 is not,
        // nothing is taken; once 0 is done, all three go out together.
        while (printed < items.size() && pool.finished[printed].done)
            ready.push_back(std::move(pool.finished[printed++]));
        const std::size_t done = pool.doneCount;
        const std::size_t current = pool.lastStarted;
        // Printing happens without the lock, so slow output doesn't hold up workers; done, current
        // and ready are copies taken for that purpose.
        lock.unlock();
        if (!ready.empty()) progress.Clear();
        for (const Finished& item : ready) {
            item.messages->Replay(std::cout, std::cerr);
            if (item.status != 0) ++failed;
        }
        if (done < items.size()) {
            progress.SetDetail(std::to_string(done) + "/" + std::to_string(items.size()) + " " + items[current].label);
            progress.Update(static_cast<std::int64_t>(done));
        }
        lock.lock();
    }
    // Must be released before the join below: a worker still needs the lock to see that no item is
    // left, so joining while holding it would deadlock.
    lock.unlock();
    workers.clear();
    progress.Clear();
    if (!settings.noun.empty()) {
        std::cout << Counted(items.size() - failed, settings.noun) << " written, " << failed << " failed" << std::endl;
    }
    return failed > 0 ? kExitFailure : 0;
}

}  // namespace korvane::cli
