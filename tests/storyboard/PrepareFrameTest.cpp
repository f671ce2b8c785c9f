/*
 * Checks how a loaded frame becomes the picture that goes into a storyboard cell.
 * prepareLoadedFrame centres the frame on a magenta canvas, swaps one colour for another, padding
 * included, and resamples the canvas to the cell size. The tests draw small frames, mostly with
 * Gradient, run them through that call and read the result back through At. Row 0 is the bottom
 * row throughout. The result image is often used again for the next call, so each call has to
 * replace whatever the previous one left in it.
 */
#include <gtest/gtest.h>

#include "image/DibImage.h"
#include "storyboard/PrepareFrame.h"

using namespace korvane;

namespace {

constexpr Colour kBlack = 0;

// A frame whose pixels all differ: red = x, green = y, blue = 7.
void Gradient(CDibImage& image, std::int32_t w, std::int32_t h) {
    image.Allocate(w, h, 24, FORMAT_BMP);
    for (std::int32_t y = 0; y < h; ++y) {
        for (std::int32_t x = 0; x < w; ++x) {
            // A channel holds 8 bits, so the pixels are all different only while both sides stay
            // within 256. The largest frame here is 64 x 48.
            image.SetPixelColour(x, y, MakeColour(static_cast<std::uint8_t>(x), static_cast<std::uint8_t>(y), 7));
        }
    }
}

// Keeps the three colour channels and drops the top byte, so that nothing stored there can make
// equal colours compare as different.
Colour At(const CDibImage& image, std::int64_t x, std::int64_t y) { return image.PixelColour(x, y) & 0xFFFFFFu; }

}  // namespace

// 64 - 61 and 48 - 45 both leave 3 pixels to share out: 1 goes to the left and below, 2 go to the
// right and above. The frame therefore covers x from 1 to 61 and y from 1 to 45.
TEST(PrepareFrame, CentresWithTheSmallerMarginLeftAndBelow) {
    CDibImage frame, prepared;
    Gradient(frame, 61, 45);
    prepareLoadedFrame(frame, FrameSize{64, 48}, CellSize{64, 48}, ColourReplacement{}, prepared);
    ASSERT_EQ(prepared.Width(), 64);
    ASSERT_EQ(prepared.Height(), 48);
    EXPECT_EQ(prepared.head.biBitCount, 24);
    for (int y = 0; y < 48; ++y) {
        for (int x = 0; x < 64; ++x) {
            const bool inside = x >= 1 && x <= 61 && y >= 1 && y <= 45;
            // Since no two pixels of the gradient are alike, a frame placed one pixel off fails
            // here.
            const Colour expected = inside ? At(frame, x - 1, y - 1) : kMagenta;
            ASSERT_EQ(At(prepared, x, y), expected) << x << "," << y;
        }
    }
}

TEST(PrepareFrame, PaletteFramesGiveTheirColours) {
    CDibImage frame, prepared;
    frame.Allocate(2, 1, 8, FORMAT_BMP);
    // Entries 4 and 9 are used instead of the first two, so that a colour taken by pixel position
    // instead of by index would be wrong.
    frame.SetPaletteColour(4, 10, 20, 30);
    frame.SetPaletteColour(9, 200, 100, 50);
    frame.SetPixelIndex(0, 0, 4);
    frame.SetPixelIndex(1, 0, 9);
    prepareLoadedFrame(frame, FrameSize{2, 1}, CellSize{2, 1}, ColourReplacement{}, prepared);
    EXPECT_EQ(prepared.head.biBitCount, 24);
    EXPECT_EQ(At(prepared, 0, 0), MakeColour(10, 20, 30));
    EXPECT_EQ(At(prepared, 1, 0), MakeColour(200, 100, 50));
}

// The missing frame was never allocated. The other is 9 wide on a canvas of 8 but fits in height,
// so being too large one way is enough: the frame is dropped whole, not cropped.
TEST(PrepareFrame, MissingOrOversizedFramesBecomeKeyColour) {
    CDibImage missing, wide, prepared;
    Gradient(wide, 9, 2);
    for (const CDibImage* frame : {&missing, &wide}) {
        prepareLoadedFrame(*frame, FrameSize{8, 4}, CellSize{8, 4}, ColourReplacement{}, prepared);
        ASSERT_EQ(prepared.Width(), 8);
        for (int y = 0; y < 4; ++y) {
            for (int x = 0; x < 8; ++x) EXPECT_EQ(At(prepared, x, y), kMagenta);
        }
    }
}

TEST(PrepareFrame, SubstitutionIsExactAndReachesThePadding) {
    CDibImage frame, prepared;
    frame.Allocate(2, 1, 24, FORMAT_BMP);
    frame.SetPixelColour(0, 0, MakeColour(255, 0, 254));  // near magenta stays
    frame.SetPixelColour(1, 0, MakeColour(1, 2, 3));
    // The first three numbers are the colour to replace, the last three the new one. Here magenta
    // becomes black.
    ColourReplacement padding{255, 0, 255, 0, 0, 0};
    // The frame is 2 wide on a canvas of 4, so it lies at x = 1 and 2 with one pixel of padding on
    // either side.
    prepareLoadedFrame(frame, FrameSize{4, 1}, CellSize{4, 1}, padding, prepared);
    EXPECT_EQ(At(prepared, 0, 0), kBlack);
    EXPECT_EQ(At(prepared, 1, 0), MakeColour(255, 0, 254));
    EXPECT_EQ(At(prepared, 2, 0), MakeColour(1, 2, 3));
    EXPECT_EQ(At(prepared, 3, 0), kBlack);

    // The other way round: a colour inside the frame is replaced and the padding stays magenta.
    ColourReplacement inside{1, 2, 3, 9, 9, 9};
    prepareLoadedFrame(frame, FrameSize{4, 1}, CellSize{4, 1}, inside, prepared);
    EXPECT_EQ(At(prepared, 0, 0), kMagenta);
    EXPECT_EQ(At(prepared, 2, 0), MakeColour(9, 9, 9));
}

TEST(PrepareFrame, ResamplesToTheNearestCanvasPixel) {
    CDibImage frame, prepared;
    Gradient(frame, 64, 48);
    // 64 x 48 to 32 x 32: sx = 2, sy = 1.5.
    prepareLoadedFrame(frame, FrameSize{64, 48}, CellSize{32, 32}, ColourReplacement{}, prepared);
    ASSERT_EQ(prepared.Width(), 32);
    ASSERT_EQ(prepared.Height(), 32);
    // The fraction is dropped. Row 1 reads 1.5 and takes 1, row 3 reads 4.5 and takes 4, and row
    // 31 reads 46.5 and takes 46.
    EXPECT_EQ(At(prepared, 0, 1), At(frame, 0, 1));
    EXPECT_EQ(At(prepared, 5, 3), At(frame, 10, 4));
    EXPECT_EQ(At(prepared, 31, 31), At(frame, 62, 46));

    // Twice the canvas: every canvas pixel becomes a 2 x 2 block.
    Gradient(frame, 5, 3);
    prepareLoadedFrame(frame, FrameSize{5, 3}, CellSize{10, 6}, ColourReplacement{}, prepared);
    ASSERT_EQ(prepared.Width(), 10);
    for (int y = 0; y < 6; ++y) {
        for (int x = 0; x < 10; ++x) ASSERT_EQ(At(prepared, x, y), At(frame, x / 2, y / 2)) << x << "," << y;
    }

    // 1 x 1 samples the bottom-left canvas pixel, padding included.
    prepareLoadedFrame(frame, FrameSize{7, 5}, CellSize{1, 1}, ColourReplacement{}, prepared);
    ASSERT_EQ(prepared.Width(), 1);
    EXPECT_EQ(At(prepared, 0, 0), kMagenta);
    prepareLoadedFrame(frame, FrameSize{5, 3}, CellSize{1, 1}, ColourReplacement{}, prepared);
    EXPECT_EQ(At(prepared, 0, 0), At(frame, 0, 0));
}

// One side of zero or less is enough to leave the canvas at its own size. The side that is
// positive is then not applied either, as with -4 x 2.
TEST(PrepareFrame, NoResizeForSizesOfZeroOrLess) {
    CDibImage frame, prepared;
    Gradient(frame, 3, 3);
    for (CellSize size : {CellSize{0, 3}, CellSize{3, 0}, CellSize{-4, 2}}) {
        prepareLoadedFrame(frame, FrameSize{3, 3}, size, ColourReplacement{}, prepared);
        EXPECT_EQ(prepared.Width(), 3);
        EXPECT_EQ(prepared.Height(), 3);
    }
}

// A canvas of 0 x 0 has no pixel to sample, not even padding, so the cell gets its full size but
// comes out black instead of magenta.
TEST(PrepareFrame, AnEmptyCanvasResizesToBlack) {
    CDibImage missing, prepared;
    prepareLoadedFrame(missing, FrameSize{0, 0}, CellSize{3, 2}, ColourReplacement{}, prepared);
    ASSERT_EQ(prepared.Width(), 3);
    ASSERT_EQ(prepared.Height(), 2);
    for (int y = 0; y < 2; ++y) {
        for (int x = 0; x < 3; ++x) EXPECT_EQ(At(prepared, x, y), kBlack);
    }
    // The result still holds the 3 x 2 picture from the call above and must be emptied, not left
    // as it was.
    prepareLoadedFrame(missing, FrameSize{0, 0}, CellSize{0, 0}, ColourReplacement{}, prepared);
    EXPECT_TRUE(prepared.IsEmpty());
    EXPECT_EQ(prepared.Width(), 0);
}
