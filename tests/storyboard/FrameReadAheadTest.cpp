#include <gtest/gtest.h>

#include "image/DibImage.h"
#include "storyboard/FileNames.h"
#include "storyboard/FrameReadAhead.h"
#include "tests/support/FrameFolder.h"

using namespace korvane;
using korvane::test::FrameFolder;
using korvane::test::SaveFrame;
using korvane::test::SolidFrame;

TEST(FrameReadAhead, HandsOverEveryFrameInOrderWhateverTheWorkers) {
    // Frame i of S is i + 1 pixels wide; frame 4 is missing, frame 6 is no picture at all.
    FrameFolder unit("read-ahead");
    for (int i = 0; i < 12; ++i) {
        const std::string name = "S/Foot" + paddedNumber(i, 4) + ".png";
        if (i == 6) unit.touch(name);
        if (i == 4 || i == 6) continue;
        ASSERT_TRUE(
            SaveFrame(unit.root() / name, SolidFrame(i + 1, 2, MakeColour(static_cast<std::uint8_t>(i), 0, 0))));
    }
    const FrameSource source{unit.base(""), "Foot", 0, kPngFrames};
    std::vector<FrameRef> order;
    for (std::uint32_t i = 0; i < 12; ++i) order.push_back({Orientation::S, i});
    for (const unsigned threads : {0u, 1u, 3u, 20u}) {
        SCOPED_TRACE(threads);
        FrameReadAhead ahead(source, order, threads);
        for (std::size_t k = 0; k < order.size(); ++k) {
            CDibImage frame;
            UnreadableFrame unreadable;
            ahead.take(k, frame, &unreadable);
            // Only the file that is there is named; a missing one is only missing.
            EXPECT_EQ(unreadable.path, k == 6 ? unit.root() / "S/Foot0006.png" : "") << k;
            EXPECT_EQ(unreadable.reason.empty(), k != 6) << k;
            if (k == 4 || k == 6) {
                EXPECT_TRUE(frame.IsEmpty()) << k;
                continue;
            }
            ASSERT_EQ(frame.Width(), static_cast<std::int32_t>(k + 1)) << k;
            EXPECT_EQ(frame.PixelColour(0, 0), MakeColour(static_cast<std::uint8_t>(k), 0, 0));
        }
    }
    // Stopping before every frame was taken joins the workers without waiting for the rest.
    FrameReadAhead early(source, order, 3);
    CDibImage first;
    early.take(0, first);
    EXPECT_EQ(first.Width(), 1);
}
