// Frames laid into storyboard cells with their alpha kept.
#include <gtest/gtest.h>

#include "image/DibImage.h"
#include "storyboard/AlphaCells.h"
#include "storyboard/StoryboardGeometry.h"

using namespace korvane;

TEST(AlphaCells, LayingOverMixesByCoverage) {
    const Colour red = MakeColour(200, 0, 0), blue = MakeColour(0, 0, 200);
    struct Case {
        AlphaPixel top, bottom, laid;
    };
    // Where both alphas are 0 the result is a default pixel: no colour survives under zero
    // coverage.
    const Case cases[] = {
        {{red, 255}, {blue, 255}, {red, 255}},
        {{red, 0}, {blue, 255}, {blue, 255}},
        {{red, 0}, {blue, 0}, {}},
        {{red, 128}, {blue, 0}, {red, 128}},
        // Half over opaque: half of each, opaque.
        {{red, 128}, {blue, 255}, {MakeColour(100, 0, 100), 255}},
        // Half over half: three quarters covered, two thirds of it the top's.
        {{red, 128}, {blue, 128}, {MakeColour(134, 0, 66), 192}},
    };
    // For half over half, coverage is 128 + 128 * 127 / 255 = 191.75, so 192. Red keeps 128 /
    // 191.75 of its 200, about 134, and blue the rest, 66.
    for (const Case& c : cases) {
        const AlphaPixel laid = layOver(c.top, c.bottom);
        // The cast makes the alpha print as a number and not as a character.
        EXPECT_EQ(laid, c.laid) << std::hex << laid.colour << std::dec << " " << int{laid.alpha};
    }
}

TEST(AlphaCells, AFrameIsCentredWithItsAlphaAndTheKeyColourIsSeeThrough) {
    // The four pixels cover one case each: partial alpha, the key colour marked opaque, a colour
    // to be replaced, and a colour with alpha 0.
    CDibImage frame(2, 2, 24, FORMAT_PNG);
    frame.CreateAlpha();
    frame.SetPixelColour(0, 0, MakeColour(10, 20, 30));
    frame.SetAlphaAt(0, 0, 77);
    frame.SetPixelColour(1, 0, kMagenta);
    frame.SetAlphaAt(1, 0, 255);
    frame.SetPixelColour(0, 1, MakeColour(1, 2, 3));
    frame.SetAlphaAt(0, 1, 255);
    frame.SetPixelColour(1, 1, MakeColour(40, 50, 60));
    frame.SetAlphaAt(1, 1, 0);
    CDibImage prepared;
    ColourReplacement replacement;
    replacement.fromRed = 1, replacement.fromGreen = 2, replacement.fromBlue = 3;
    replacement.toRed = 9, replacement.toGreen = 9, replacement.toBlue = 9;
    // Centring 2 x 2 in 4 x 4 leaves a margin of (4 - 2) / 2 = 1, so the frame's pixel (0, 0)
    // lands on (1, 1).
    prepareAlphaFrame(frame, FrameSize{4, 4}, CellSize{}, replacement, prepared);
    ASSERT_EQ(prepared.Width(), 4);
    ASSERT_TRUE(prepared.HasAlpha());
    struct Case {
        int x, y;
        Colour colour;
        int alpha;
    };
    // The key colour at (2, 1) had alpha 255 and must come out as 0, while (1, 2) shows the
    // replaced colour with its alpha untouched.
    const Case cases[] = {
        {0, 0, kMagenta, 0}, {1, 1, MakeColour(10, 20, 30), 77}, {2, 1, kMagenta, 0}, {1, 2, MakeColour(9, 9, 9), 255},
        {2, 2, kMagenta, 0},  // alpha 0 keeps no colour
        {3, 3, kMagenta, 0},
    };
    for (const Case& c : cases) {
        // The mask leaves only the three colour bytes to compare.
        EXPECT_EQ(prepared.PixelColour(c.x, c.y) & 0xFFFFFFu, c.colour) << c.x << ", " << c.y;
        EXPECT_EQ(prepared.AlphaAt(c.x, c.y), c.alpha) << c.x << ", " << c.y;
    }

    // In its cell, separators stay opaque black and the last two columns repeat the corner.
    const StoryboardGeometry grid{4, 4, 1, 1};
    CDibImage storyboard;
    std::string error;
    ASSERT_TRUE(allocateAlphaStoryboard(grid, storyboard, error)) << error;
    drawAlphaCell(prepared, grid, 0, 0, false, storyboard);
    EXPECT_EQ(storyboard.AlphaAt(0, 0), 255);
    EXPECT_EQ(storyboard.PixelColour(0, 0) & 0xFFFFFFu, 0u);
    // The separator takes up row and column 0, so the prepared pixel (1, 1) with alpha 77 moves to
    // (2, 2).
    EXPECT_EQ(storyboard.AlphaAt(2, 2), 77);
    EXPECT_EQ(storyboard.AlphaAt(3, 3), 0);
    // The cell covers 1 to 4, which puts the next separator at 5.
    EXPECT_EQ(storyboard.AlphaAt(5, 5), 255);
}
