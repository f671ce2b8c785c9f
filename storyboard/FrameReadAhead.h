#pragma once
// Frames read ahead of the drawing on worker threads. Decompressing PNG frames is most of what
// a build from them costs, and every frame is a file of its own, so other cores can read the
// next frames while this one is drawn. Frames are handed over in the order they were listed;
// only a few are held at a time, so memory stays bounded whatever the unit's size.
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

#include "image/DibImage.h"
#include "storyboard/FrameSource.h"
#include "storyboard/Orientation.h"

namespace korvane {

struct FrameRef {
    Orientation orientation;
    std::uint32_t index;
};

class FrameReadAhead {
public:
    // Reads `order` of `source` with up to `threads` workers (0: none, every take reads itself).
    FrameReadAhead(const FrameSource& source, std::vector<FrameRef> order, unsigned threads);
    ~FrameReadAhead();  // stops and joins the workers
    FrameReadAhead(const FrameReadAhead&) = delete;
    FrameReadAhead& operator=(const FrameReadAhead&) = delete;

    // Frame `k` of the order as loadFrame gives it (empty when its file is missing or unreadable),
    // `unreadable` filled as loadFrame fills it. Frames are taken in order, each once.
    void take(std::size_t k, CDibImage& frame, UnreadableFrame* unreadable = nullptr);

    // Workers worth starting for a unit's frames: PNG frames only, up to a few cores.
    static unsigned threadsFor(const FrameSource& source);

private:
    void work();

    struct Slot {
        CDibImage frame;
        UnreadableFrame unreadable;
        bool ready = false;
    };

    const FrameSource source_;
    const std::vector<FrameRef> order_;
    std::vector<Slot> slots_;
    std::size_t window_ = 0;   // frames read but not yet taken, at most
    std::size_t claimed_ = 0;  // next frame a worker reads
    std::size_t taken_ = 0;    // frames handed over
    bool stopping_ = false;
    std::mutex mutex_;
    std::condition_variable readyChanged_, roomChanged_;
    std::vector<std::thread> workers_;
};

}  // namespace korvane
