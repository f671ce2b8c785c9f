// The batch runner on items whose timing the test controls: what it prints, in which order,
// how many run at once, and which outputs it takes for one file.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <iostream>
#include <mutex>
#include <sstream>
#include <stdexcept>

#include "cli/BatchRunner.h"
#include "cli/MessageBuffer.h"
#include "cli/OutputClashes.h"
#include "cli/SharedStoryboards.h"
#include "image/DibImage.h"
#include "tests/support/AnimationSheet.h"
#include "tests/support/ScratchFolder.h"
#include "tests/support/System.h"

using namespace korvane::cli;
using korvane::CDibImage;
using korvane::FORMAT_BMP;
using korvane::test::ScratchFolder;

namespace {

// Takes over std::cout and std::cerr for as long as it lives.
class CapturedStreams {
public:
    // Calling rdbuf with a buffer installs it and returns the one it replaces, so each initialiser
    // redirects and saves in one step. This relies on out and err being declared above the two
    // pointers: members are built in declaration order, and their buffers must exist by then.
    CapturedStreams() : oldOut_(std::cout.rdbuf(out.rdbuf())), oldErr_(std::cerr.rdbuf(err.rdbuf())) {}
    // The old buffers have to go back before out and err are destroyed, or std::cout and std::cerr
    // would keep pointing at dead ones. As a destructor it also runs when an ASSERT leaves the
    // test early.
    ~CapturedStreams() {
        std::cout.rdbuf(oldOut_);
        std::cerr.rdbuf(oldErr_);
    }
    std::ostringstream out, err;

private:
    std::streambuf* oldOut_;
    std::streambuf* oldErr_;
};

// Item i gets the name "item<i>" and the single output "out<i>", so no two items clash unless a
// test adds outputs of its own.
std::vector<BatchItem> Items(int count) {
    std::vector<BatchItem> items;
    for (int i = 0; i < count; ++i) items.push_back(BatchItem{"item" + std::to_string(i), {"out" + std::to_string(i)}});
    return items;
}

}  // namespace

TEST(BatchRunner, PrintsEachItemWholeInInputOrderWhateverFinishesFirst) {
    // Item 0 waits until every other item has finished, so it finishes last.
    std::mutex mutex;
    std::condition_variable othersDone;
    int finishedOthers = 0;
    bool firstWaitedInVain = false;
    const BatchWork work = [&](std::size_t index, const Console& console) {
        if (index == 0) {
            std::unique_lock lock(mutex);
            // With a predicate, wait_for returns the predicate's last value, so the negation is
            // true only if the others had still not finished after 20 seconds. The time limit
            // makes a runner that takes the items one by one fail the test instead of hanging it.
            firstWaitedInVain = !othersDone.wait_for(lock, std::chrono::seconds(20),
                                                     [&] { return finishedOthers == 4; });
        }
        console.out << "out " << index << '\n';
        console.Warn("note");
        // Counting in a destructor covers every way out of the work, including the throw of item
        // 3. A plain increment before the return would miss that one, the count would stop at 3
        // and item 0 would wait out its full time.
        struct Done {
            std::mutex& mutex;
            std::condition_variable& done;
            int& count;
            std::size_t index;
            ~Done() {
                // Item 0 is the one waiting, so it must not count itself; the 4 it waits for are
                // items 1 to 4.
                if (index == 0) return;
                const std::lock_guard lock(mutex);
                ++count;
                done.notify_all();
            }
        } done{mutex, othersDone, finishedOthers, index};
        // An exception must cost only its own item: its text is expected as an error line under
        // the item's name, after the warning the item had already given.
        if (index == 3) throw std::runtime_error("the disk caught fire");
        // Item 2 fails by status alone and item 3 by its exception, which gives the expected 3
        // written and 2 failed.
        return index == 2 ? 1 : 0;
    };
    CapturedStreams streams;
    const int status = RunBatch(Items(5), BatchSettings{"Testing", "thing", 5, true, {}}, work);
    EXPECT_FALSE(firstWaitedInVain) << "the items did not run side by side";
    EXPECT_EQ(status, 1);
    // Item 0 finishes last and still comes first, so output has to be held back until the items
    // before it are printed. "out 3" is there too: what an item wrote before it threw is kept.
    EXPECT_EQ(streams.out.str(), "out 0\nout 1\nout 2\nout 3\nout 4\n3 things written, 2 failed\n");
    EXPECT_EQ(streams.err.str(),
              "korvane-cli: warning: item0: note\nkorvane-cli: warning: item1: note\n"
              "korvane-cli: warning: item2: note\nkorvane-cli: warning: item3: note\n"
              "korvane-cli: item3: the disk caught fire\nkorvane-cli: warning: item4: note\n");
}

TEST(BatchRunner, NoMoreItemsRunAtOnceThanThereAreJobs) {
    for (const unsigned jobs : {1u, 3u}) {
        std::atomic<int> running = 0, most = 0;
        const BatchWork work = [&](std::size_t, const Console&) {
            const int now = ++running;
            // Raises most to now without a lock. When the exchange fails, seen is reloaded with
            // the current value and the condition is tested again. With now 3 and most 1, a thread
            // that stores 2 in between makes this one retry against 2, while one that stores 3
            // ends the loop.
            for (int seen = most; now > seen && !most.compare_exchange_weak(seen, now);) {
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(5));  // long enough to overlap, if allowed to
            --running;
            return 0;
        };
        CapturedStreams streams;
        EXPECT_EQ(RunBatch(Items(9), BatchSettings{"Testing", "thing", jobs, true, {}}, work), 0);
        // Only the upper bound is exact. Whether three items really overlap is up to the
        // scheduler, so the lower bound asks for no more than 1.
        EXPECT_LE(most, static_cast<int>(jobs));
        EXPECT_GE(most, 1);
        EXPECT_EQ(streams.out.str(), "9 things written, 0 failed\n");
    }
}

TEST(BatchRunner, OneItemRunsAloneAndGivesItsOwnStatus) {
    CapturedStreams streams;
    // A lone item returns its own status, here the 2 of a usage error, where the batch of five
    // above turned its failures into 1. Its message carries no item name, and no closing count is
    // printed.
    const int status = RunBatch(Items(1), BatchSettings{"Testing", "thing", 4, true, {}},
                                [](std::size_t, const Console& console) { return console.UsageError("bad"); });
    EXPECT_EQ(status, 2);
    EXPECT_EQ(streams.out.str(), "");
    EXPECT_EQ(streams.err.str(), "korvane-cli: bad\nRun with --help for more information.\n");
}

TEST(BatchRunner, ClashingOutputsRunNothingAndMakeNoFolder) {
    ScratchFolder scratch("batch-runner");
    std::vector<BatchItem> items = Items(3);
    items[2].outputs.push_back((scratch.path() / "Shared.bmp").string());
    // Same file as item 2's output, spelled with other letter case and through a folder "sub" that
    // does not exist, so comparing the strings would not find the clash.
    items[0].outputs.push_back((scratch.path() / "sub" / ".." / "shared.BMP").string());
    std::atomic<int> ran = 0;
    CapturedStreams streams;
    const int status = RunBatch(items, BatchSettings{"Testing", "thing", 2, true, (scratch.path() / "made").string()},
                                [&](std::size_t, const Console&) { return ++ran, 0; });
    EXPECT_EQ(status, 2);
    EXPECT_EQ(ran, 0);
    EXPECT_FALSE(std::filesystem::exists(scratch.path() / "made"));
    // Only the first line is compared. It names the items in input order, though the path is
    // spelled as item 2 gave it.
    EXPECT_EQ(streams.err.str().substr(0, streams.err.str().find('\n')),
              "korvane-cli: item0 and item2 would both write " + (scratch.path() / "Shared.bmp").string());
}

TEST(OutputKey, NamesOfOneFileMeetAndOthersDoNot) {
    KORVANE_SKIP_ON_WINDOWS("Windows lets only administrators and developer mode make symbolic links");
    ScratchFolder scratch("output-key");
    std::filesystem::create_directories(scratch.path() / "Units");
    std::filesystem::create_directory_symlink(scratch.path() / "Units", scratch.path() / "link");
    const std::string root = scratch.path().string();
    struct Case {
        std::string a, b;
        bool same;
    };
    // None of these files exists, nor does the folder New, so a key must be obtainable for an
    // output not yet written. The link has to be resolved for the third pair to meet, and the last
    // pair shows that the folder counts as well as the file name.
    const Case cases[] = {
        {root + "/Units/A.bmp", root + "/Units/./A.bmp", true},
        {root + "/Units/A.bmp", root + "/Units/New/../A.bmp", true},
        {root + "/Units/A.bmp", root + "/link/A.bmp", true},
        {root + "/Units/A.bmp", root + "/units/a.BMP", true},
        {root + "/Units/A.bmp", root + "/Units/B.bmp", false},
        {root + "/Units/SW/A0000.bmp", root + "/Units/E/A0000.bmp", false},
    };
    for (const Case& c : cases) EXPECT_EQ(OutputKey(c.a) == OutputKey(c.b), c.same) << c.a << " / " << c.b;
}

TEST(MessageBuffer, ReplaysBothStreamsInTheOrderTheyWereWritten) {
    MessageBuffer messages;
    messages.Out() << "first " << 1 << '\n';
    messages.Err() << "second\n";
    messages.Out() << "third\n";
    std::ostringstream both, out, err;
    // Giving one stream for both sides makes the interleaving visible. The second Replay below
    // finds the same messages again, so replaying does not empty the buffer.
    messages.Replay(both, both);
    EXPECT_EQ(both.str(), "first 1\nsecond\nthird\n");
    messages.Replay(out, err);
    EXPECT_EQ(out.str(), "first 1\nthird\n");
    EXPECT_EQ(err.str(), "second\n");
}

TEST(SharedStoryboards, ReadOnceSharedAndLetGoAfterTheLastRow) {
    ScratchFolder scratch("shared-storyboards");
    const std::string missing = (scratch.path() / "missing.bmp").string();
    // The 2 matches the two Acquire calls made for storyboard 0 below.
    SharedStoryboards storyboards({2});
    GridChoice grid;
    std::ostringstream firstErr, secondErr, out;
    {
        // Each call gets an error stream of its own, which shows which of the two reported the
        // failure: both receive status 1, but only the first says why.
        const auto first = storyboards.Acquire(0, missing, grid, Console{out, firstErr, true, {}});
        const auto second = storyboards.Acquire(0, missing, grid, Console{out, secondErr, true, {}});
        EXPECT_EQ(first->status, 1);
        EXPECT_EQ(second->status, 1);
        EXPECT_EQ(second->storyboard, nullptr);
    }
    // rfind with position 0 can match only at the start, so this tests a prefix and leaves the
    // reason after the path open.
    EXPECT_EQ(firstErr.str().rfind("korvane-cli: cannot read " + missing, 0), 0u) << firstErr.str();
    EXPECT_EQ(secondErr.str(), "");

    // A readable storyboard: one picture for both rows, gone once neither holds it.
    CDibImage sheet;
    ASSERT_NO_FATAL_FAILURE(korvane::test::MakeAnimationSheet(sheet));
    const std::string path = (scratch.path() / "Walk.bmp").string();
    ASSERT_TRUE(sheet.Save(path.c_str(), FORMAT_BMP));
    grid.named = {korvane::Orientation::SW, korvane::Orientation::E};
    grid.hint.rows = 2;
    SharedStoryboards readable({2});
    // A weak pointer watches the picture without keeping it alive. It must have expired after the
    // inner block although readable still exists, which proves that readable keeps no reference of
    // its own once both rows are done.
    std::weak_ptr<const Storyboard> seen;
    {
        const auto first = readable.Acquire(0, path, grid, Console{out, firstErr, true, {}});
        ASSERT_EQ(first->status, 0) << firstErr.str();
        seen = first->storyboard;
        const auto second = readable.Acquire(0, path, grid, Console{out, secondErr, true, {}});
        EXPECT_EQ(second->storyboard, first->storyboard);
        EXPECT_FALSE(seen.expired());
    }
    EXPECT_TRUE(seen.expired());
}
