/*
 * Checks GIF reading and writing through CDibImage and CGifAnimationWriter. The decoder tests load
 * fixture files or hand-written byte arrays and compare the finished picture, while the encoder
 * and writer tests write into memory and decode the result again, so they rely on the decoder
 * being right. info.frameIndex is an input that has to be set before a load, whereas
 * info.frameCount, info.frameDelay and info.backgroundIndex are read back afterwards. A decoded
 * image is the whole screen as it looks once that image has been drawn over the earlier ones, not
 * the image's own rectangle. Pictures count y from the bottom, GIF positions count from the top,
 * and many expectations below turn on that difference.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "tests/image/CodecTestSupport.h"
#include "image/DibImage.h"
#include "image/GifAnimationWriter.h"
#include "image/GifCodec.h"

using namespace korvane;
using namespace korvane::test;

namespace {

const Colour kRed = MakeColour(255, 0, 0), kGreen = MakeColour(0, 255, 0), kBlue = MakeColour(0, 0, 255),
             kYellow = MakeColour(255, 255, 0);
// The order matters: a colour's position here is the number that the expected grids use, so 0 is
// red, 1 green, 2 blue and 3 yellow.
const Colour kFour[] = {kRed, kGreen, kBlue, kYellow};

// Loads image `frame` of a fixture.
bool LoadFrame(const std::string& name, std::int32_t frame, CDibImage& image) {
    // The index counts from zero and must be in place before Load, which uses it to decide which
    // image to build.
    image.info.frameIndex = frame;
    return image.Load(FixturePath("gif/" + name).c_str(), FORMAT_GIF);
}

// The rows of a picture from the top, each pixel as an index into `colours` (-1: none of them).
std::vector<std::vector<int>> RowsAsIndices(const CDibImage& image, const std::vector<Colour>& colours) {
    std::vector<std::vector<int>> rows;
    // Row y = 0 is the bottom of the picture, so counting down puts the top row first in the
    // result.
    for (std::int32_t y = image.Height() - 1; y >= 0; --y) {
        std::vector<int>& row = rows.emplace_back();
        for (std::int32_t x = 0; x < image.Width(); ++x) {
            // The mask drops the fourth byte, so only red, green and blue are compared. If a
            // colour is listed twice, its first position is returned.
            const auto at = std::find(colours.begin(), colours.end(), image.PixelColour(x, y) & 0xFFFFFF);
            row.push_back(at == colours.end() ? -1 : static_cast<int>(at - colours.begin()));
        }
    }
    return rows;
}

}  // namespace

TEST(GifDecoder, BothVersionsTransparencyDelayAndInterlacing) {
    const std::vector<Colour> four(std::begin(kFour), std::end(kFour));
    // Both files hold this same picture, written top row first as positions in kFour.
    const std::vector<std::vector<int>> grid = {{0, 1, 2, 3}, {3, 2, 1, 0}, {0, 0, 3, 3}};
    for (const char* name : {"gif87a-global-table.gif", "gif89a-transparent-delay-comment.gif"}) {
        SCOPED_TRACE(name);
        CDibImage image;
        ASSERT_TRUE(LoadFrame(name, 0, image)) << image.LastError();
        // Four entries would need only 2 bits per pixel, but the picture comes out with 4.
        EXPECT_EQ(image.BitCount(), 4);  // a table of four entries
        EXPECT_EQ(image.info.frameCount, 1);
        EXPECT_EQ(RowsAsIndices(image, four), grid);
    }
    CDibImage image;
    ASSERT_TRUE(LoadFrame("gif89a-transparent-delay-comment.gif", 0, image));
    EXPECT_EQ(image.info.backgroundIndex, 2);
    EXPECT_EQ(image.info.frameDelay, 7);

    ASSERT_TRUE(LoadFrame("interlaced.gif", 0, image)) << image.LastError();
    ASSERT_EQ(image.Height(), 10);
    const auto rows = RowsAsIndices(image, four);
    // An interlaced GIF of ten rows stores them in the order 0, 8, 4, 2, 6, 1, 3, 5, 7, 9. A
    // decoder that kept the stored order would show row 8 second, with colour 8 % 4 = 0 where 1 is
    // expected.
    for (int r = 0; r < 10; ++r) EXPECT_EQ(rows[r], std::vector<int>(3, r % 4)) << "row " << r << " from the top";
}

// An LZW table is full at 4096 codes. An encoder may then send a clear code or carry on with
// 12-bit codes, in which case the decoder must keep reading without adding entries. The two
// fixtures cover both ways.
TEST(GifDecoder, TwelveBitCodesWithAndWithoutAClearOnAFullTable) {
    for (const char* name : {"twelve-bit-codes.gif", "deferred-clear.gif"}) {
        SCOPED_TRACE(name);
        CDibImage image;
        ASSERT_TRUE(LoadFrame(name, 0, image)) << image.LastError();
        ASSERT_EQ(image.BitCount(), 8);
        ASSERT_EQ(image.Width(), 64);
        for (int y = 0; y < 64; ++y) {
            for (int x = 0; x < 64; ++x) {
                // The same formula describes the pixels of both fixtures, with y counted from the
                // top. For x = 1, y = 2 it gives 31 + 34 + 14 + 3 = 82.
                const int expected = (x * x * 31 + y * 17 + x * y * 7 + (x ^ y)) & 0xFF;
                // 63 - y turns the row counted from the top into the picture's row counted from
                // the bottom.
                ASSERT_EQ(image.PixelIndex(x, 63 - y), expected) << x << "," << y;
            }
        }
        EXPECT_EQ(image.PaletteColour(5), MakeColour(5, 35, 250));
    }
}

TEST(GifDecoder, LaterImagesAreDrawnOverEarlierOnes) {
    // Two images with local tables; the second, 2 x 2 at (1, 1), sees through its index 0.
    CDibImage image;
    ASSERT_TRUE(LoadFrame("local-tables-two-frames.gif", 0, image)) << image.LastError();
    EXPECT_EQ(image.info.frameCount, 2);
    EXPECT_EQ(image.BitCount(), 1);
    EXPECT_EQ(image.info.frameDelay, 5);
    ASSERT_TRUE(LoadFrame("local-tables-two-frames.gif", 1, image)) << image.LastError();
    EXPECT_EQ(image.BitCount(), 24);  // the second table lacks the first image's colour
    EXPECT_EQ(image.info.frameDelay, 9);
    const Colour a = MakeColour(10, 20, 30), b = MakeColour(7, 8, 9);
    // The second image covers columns 1 and 2 of rows 1 and 2. Its pixels at (1, 1) and (2, 2)
    // have the see-through index and keep the first image's colour, so only (2, 1) and (1, 2)
    // change.
    const std::vector<std::vector<int>> expected = {{0, 0, 0, 0}, {0, 0, 1, 0}, {0, 1, 0, 0}, {0, 0, 0, 0}};
    EXPECT_EQ(RowsAsIndices(image, {a, b}), expected);

    // Disposal: leave, back to the background (yellow), back to the previous state.
    const std::vector<Colour> four(std::begin(kFour), std::end(kFour));
    // Only the top row is listed. Image 1 puts green on the left two pixels, and its disposal
    // turns them yellow before image 2 draws blue on the middle two: 3, 2, 2, 0. Undoing image 2
    // restores 3, 3, 0, 0, and image 3 then adds yellow at the right: 3, 3, 0, 3.
    const std::vector<int> frames[] = {{0, 0, 0, 0}, {1, 1, 0, 0}, {3, 2, 2, 0}, {3, 3, 0, 3}};
    for (int k = 0; k < 4; ++k) {
        ASSERT_TRUE(LoadFrame("disposal.gif", k, image)) << image.LastError();
        EXPECT_EQ(image.info.frameCount, 4);
        EXPECT_EQ(RowsAsIndices(image, four)[0], frames[k]) << "image " << k;
    }
}

TEST(GifDecoder, PixelsWithoutAColourOfTheirOwnImageTakeTheFilesOwn) {
    // The second image draws (0, 0) with a local table whose entry 0 is green; (1, 0), cleared
    // by the first image's disposal, shows the background entry of the global table: black.
    CDibImage image;
    ASSERT_TRUE(LoadFrame("background-from-global-table.gif", 1, image)) << image.LastError();
    EXPECT_EQ(image.PixelColour(0, 0) & 0xFFFFFF, kRed);
    EXPECT_EQ(image.PixelColour(1, 0) & 0xFFFFFF, MakeColour(0, 0, 0));

    // Without any table the indices are grey levels.
    ASSERT_TRUE(LoadFrame("no-colour-table.gif", 0, image)) << image.LastError();
    ASSERT_EQ(image.Width(), 4);
    // Each pair is a column and the grey expected there; index 100, for example, must become (100,
    // 100, 100).
    for (const auto& [x, level] : {std::pair{0, 0}, std::pair{1, 100}, std::pair{2, 200}, std::pair{3, 255}}) {
        const auto l = static_cast<std::uint8_t>(level);
        EXPECT_EQ(image.PixelColour(x, 0) & 0xFFFFFF, MakeColour(l, l, l)) << "x " << x;
    }
}

TEST(GifDecoder, KeepsTheVersionItRead) {
    // A version other than 87a and 89a is read all the same, as other readers do.
    for (const auto& [name, version] :
         {std::pair{"gif87a-global-table.gif", "87a"}, std::pair{"gif89a-transparent-delay-comment.gif", "89a"},
          std::pair{"version-85a.gif", "85a"}}) {
        CDibImage image;
        ASSERT_TRUE(LoadFrame(name, 0, image)) << name << ": " << image.LastError();
        EXPECT_EQ(image.info.version, version) << name;
        EXPECT_EQ(image.Width(), 4) << name;
    }
}

TEST(GifDecoder, DamagedFilesFailWithTheirMessage) {
    // The arrays follow the GIF layout: six bytes of signature and version, seven of screen
    // descriptor, then the blocks. In the cut table, 0x81 announces 2^(1+1) = 4 entries, or 12
    // bytes, and only 3 follow. frameCount is what info must report after the failure: 1 where the
    // file gets as far as an image descriptor, 0 where it ends or is refused before one.
    const struct {
        const char* name;
        Bytes bytes;
        const char* error;
        std::int32_t frameCount;
    } cases[] = {
        {"no signature", {'G', 'I', 'F', '9', '9', 'a', 1, 0, 1, 0, 0, 0, 0}, "Not a GIF", 0},
        {"screen cut short", {'G', 'I', 'F', '8', '9', 'a', 1, 0}, "Not a GIF", 0},
        {"global table cut short", {'G', 'I', 'F', '8', '9', 'a', 1, 0, 1, 0, 0x81, 0, 0, 1, 2, 3}, "corrupted GIF", 0},
        {"no image", {'G', 'I', 'F', '8', '9', 'a', 1, 0, 1, 0, 0, 0, 0, ';'}, "GIF holds no image", 0},
        {"LZW code size 12",
         {'G', 'I', 'F', '8', '9', 'a', 1, 0, 1, 0, 0, 0, 0, 0x2C, 0, 0, 0, 0, 1, 0, 1, 0, 0, 12, 0, ';'},
         "corrupted GIF: LZW code size out of range",
         1},
        {"screen of 65535 x 65535",
         {'G', 'I', 'F', '8', '9', 'a', 0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0x2C, 0, 0, 0, 0, 1, 0, 1, 0, 0, 2, 0, ';'},
         "Can't allocate memory",
         1},
    };
    for (const auto& c : cases) {
        // The target is 2 pixels wide and none of the files describes a screen of that width, so
        // the width check below shows that a failed decode left the old picture in place.
        CDibImage image(2, 2, 8, FORMAT_BMP);
        EXPECT_FALSE(DecodeAs(c.bytes, FORMAT_GIF, image)) << c.name;
        EXPECT_EQ(image.LastError(), c.error) << c.name;
        EXPECT_EQ(image.info.frameCount, c.frameCount) << c.name;
        EXPECT_EQ(image.Width(), 2) << c.name;
    }
    CDibImage image;
    // The file holds images 0 to 3, so 4 is the first index past the end. The count is still
    // reported, which lets a caller choose a valid index.
    EXPECT_FALSE(LoadFrame("disposal.gif", 4, image));
    EXPECT_EQ(image.LastError(), "GIF has no image 4 (it holds 4)");
    EXPECT_EQ(image.info.frameCount, 4);
}

TEST(GifDecoder, DataThatStopsEarlyKeepsWhatItHolds) {
    // The 4 x 3 picture without its last bytes: the rows it reached are there, the rest
    // shows the background (entry 0).
    CDibImage image;
    // This fixture lies in the hostile directory, so LoadFrame, which looks under gif/, cannot
    // fetch it.
    ASSERT_TRUE(image.Load(FixturePath("hostile/gif-data-stops-early.gif").c_str(), FORMAT_GIF)) << image.LastError();
    ASSERT_EQ(image.Width(), 4);
    // y = 2 is the top row of three. GIF data starts there, so these pixels come before the point
    // where the data stops.
    EXPECT_EQ(image.PixelColour(0, 2), kRed);
    EXPECT_EQ(image.PixelColour(1, 2), kGreen);
}

TEST(GifEncoder, RoundTripsPalettedPicturesWithTransparencyAndDelay) {
    for (int bits : {1, 4, 8}) {
        for (auto [w, h] : SweepSizes()) {
            SCOPED_TRACE(std::to_string(bits) + " bits, " + std::to_string(w) + "x" + std::to_string(h));
            CDibImage source(w, h, bits, FORMAT_BMP);
            FillPicture(source, static_cast<std::uint32_t>(w * 3 + h));
            // backgroundIndex carries the see-through index into the file and back. 1 is the
            // highest index a 1-bit palette has, so the same value is valid at all three depths.
            source.info.backgroundIndex = 1;
            source.info.frameDelay = 12;
            CDibImage loaded;
            ASSERT_TRUE(DecodeAs(EncodeAs(source, FORMAT_GIF), FORMAT_GIF, loaded)) << loaded.LastError();
            EXPECT_EQ(loaded.BitCount(), bits);
            EXPECT_EQ(loaded.info.frameCount, 1);
            EXPECT_EQ(loaded.info.backgroundIndex, 1);
            EXPECT_EQ(loaded.info.frameDelay, 12);
            // The whole colour table must survive, including entries that no pixel uses.
            EXPECT_EQ(std::memcmp(loaded.Palette(), source.Palette(), source.PaletteBytes()), 0);
            for (int y = 0; y < h; ++y) {
                for (int x = 0; x < w; ++x)
                    ASSERT_EQ(loaded.PixelIndex(x, y), source.PixelIndex(x, y)) << x << "," << y;
            }
        }
    }
}

TEST(GifEncoder, LongDataFillsTheCodeTableAndStartsAfresh) {
    // 160 x 160 of 256 colours in a pattern with few repeats: many more strings than 4096.
    CDibImage source(160, 160, 8, FORMAT_BMP);
    FillPicture(source);
    for (int y = 0; y < 160; ++y) {
        for (int x = 0; x < 160; ++x)
            source.SetPixelIndex(x, y, static_cast<std::uint32_t>((x * x * 13 + y * y * 7 + x * y) >> 2));
    }
    CDibImage loaded;
    ASSERT_TRUE(DecodeAs(EncodeAs(source, FORMAT_GIF), FORMAT_GIF, loaded)) << loaded.LastError();
    // Comparing raw memory works because a row of 160 one-byte pixels is already a multiple of
    // four bytes, so there is no row padding that could differ.
    ASSERT_EQ(std::memcmp(loaded.Bits(), source.Bits(), source.head.biSizeImage), 0);
}

TEST(GifEncoder, TwentyFourBitPicturesBecomeAMosaicOfExactTiles) {
    // A tile of 17 x 15 has 255 pixels and so at most 255 colours, which fit one GIF table without
    // loss. The sizes lie on, just past and far from the tile edges.
    for (auto [w, h] : {std::pair{1, 1}, std::pair{17, 15}, std::pair{18, 16}, std::pair{35, 31}, std::pair{5, 40}}) {
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
        CDibImage source(w, h, 24, FORMAT_BMP);
        FillPicture(source, static_cast<std::uint32_t>(w));
        const Bytes file = EncodeAs(source, FORMAT_GIF);
        CDibImage loaded;
        ASSERT_TRUE(DecodeAs(file, FORMAT_GIF, loaded)) << loaded.LastError();
        // Both divisions round up. 35 x 31 gives (51 / 17) * (45 / 15) = 9 tiles, 18 x 16 gives 2
        // * 2 = 4, and 17 x 15 gives exactly 1.
        const int tiles = ((w + 16) / 17) * ((h + 14) / 15);
        ASSERT_EQ(loaded.info.frameCount, tiles);
        // Each tile is an image of its own, so the full picture is complete only at the last one.
        // The first decode was needed to learn the count.
        loaded.info.frameIndex = tiles - 1;
        ASSERT_TRUE(DecodeAs(file, FORMAT_GIF, loaded)) << loaded.LastError();
        EXPECT_TRUE(SameColours(loaded, source));
    }
}

TEST(GifEncoder, WithoutAStreamItCannotOpen) {
    CDibImage image(2, 2, 8, FORMAT_BMP);
    EXPECT_FALSE(image.Encode(nullptr, FORMAT_GIF));
    EXPECT_EQ(image.LastError(), "Can't open GIF for writing");
    ShortWriteStream full(10);
    EXPECT_FALSE(image.Encode(&full, FORMAT_GIF));
    EXPECT_EQ(image.LastError(), "cannot write GIF data");
}

TEST(GifAnimationWriter, FramesKeepTheirPalettesDelaysAndTransparency) {
    CMemoryStream stream;
    CGifAnimationWriter writer(&stream, 6, 4);
    CDibImage first(6, 4, 8, FORMAT_BMP), second(2, 2, 8, FORMAT_BMP), third(6, 4, 1, FORMAT_BMP);
    FillPicture(first, 1);
    // Every entry gets a different blue value, so a decoded colour reveals which index it came
    // from.
    for (std::uint32_t i = 0; i < 256; ++i) second.SetPaletteColour(i, 9, 9, static_cast<std::uint8_t>(i));
    second.SetPixelIndex(0, 0, 5);  // the rest stays 0, the see-through index
    third.SetPaletteColour(1, 255, 255, 255);
    third.SetPixelIndex(3, 2, 1);
    // The settings are the delay, the see-through index (-1 for none), the left and top position
    // counted from the top left of the screen, and whether the frame lies over the earlier ones.
    ASSERT_TRUE(writer.AddFrame(first, {4, -1, 0, 0}));
    ASSERT_TRUE(writer.AddFrame(second, {8, 0, 3, 1, true}));
    ASSERT_TRUE(writer.AddFrame(third, {15, -1, 0, 0}));
    ASSERT_TRUE(writer.Finish()) << writer.LastError();
    const Bytes file(stream.Data(), stream.Data() + stream.Size());
    EXPECT_NE(std::search(file.begin(), file.end(), std::begin("NETSCAPE2.0"), std::end("NETSCAPE2.0") - 1),
              file.end());

    CDibImage image;
    ASSERT_TRUE(DecodeAs(file, FORMAT_GIF, image)) << image.LastError();
    EXPECT_EQ(image.info.frameCount, 3);
    EXPECT_EQ(image.info.frameDelay, 4);
    EXPECT_TRUE(SameColours(image, first));

    // The second frame covers (3, 1) to (4, 2) from the top: one pixel of its own colour
    // (its bottom left), the first frame showing through the others.
    image.info.frameIndex = 1;
    ASSERT_TRUE(DecodeAs(file, FORMAT_GIF, image)) << image.LastError();
    EXPECT_EQ(image.info.frameDelay, 8);
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 6; ++x) {
            // The frame's two rows are 1 and 2 from the top, which are y = 2 and y = 1 in a screen
            // four high. Its bottom left pixel, index 5, therefore lands at (3, 1) with the colour
            // (9, 9, 5).
            const Colour expected = x == 3 && y == 1 ? MakeColour(9, 9, 5) : first.PixelColour(x, y);
            EXPECT_EQ(image.PixelColour(x, y) & 0xFFFFFF, expected & 0xFFFFFF) << x << "," << y;
        }
    }

    image.info.frameIndex = 2;
    ASSERT_TRUE(DecodeAs(file, FORMAT_GIF, image)) << image.LastError();
    EXPECT_EQ(image.info.frameDelay, 15);
    // The third frame is opaque and covers the whole screen, so nothing of the first two may
    // remain.
    EXPECT_TRUE(SameColours(image, third));
}

TEST(GifAnimationWriter, SeeThroughPixelsShowTheBackgroundUnlessAFrameLiesOverTheOnesBefore) {
    // Opaque red, then blue at the top left over see-through; twice, the second time laid over
    // the red frame. Every frame covers the screen.
    CMemoryStream stream;
    CGifAnimationWriter writer(&stream, 3, 2);
    CDibImage red(3, 2, 1, FORMAT_BMP), spot(3, 2, 1, FORMAT_BMP);
    red.SetPaletteColour(0, 255, 0, 0);
    spot.SetPaletteColour(1, 0, 0, 255);
    spot.SetPixelIndex(0, 1, 1);
    // The file ends up with four images: red at 0 and 2, the spot at 1 without the overlay setting
    // and at 3 with it.
    for (const bool over : {false, true}) {
        ASSERT_TRUE(writer.AddFrame(red, {}));
        GifFrameSettings settings;
        settings.transparentIndex = 0;
        settings.overEarlierFrames = over;
        ASSERT_TRUE(writer.AddFrame(spot, settings));
    }
    ASSERT_TRUE(writer.Finish()) << writer.LastError();
    const Bytes file(stream.Data(), stream.Data() + stream.Size());
    // The red frame that is cleared for a see-through one names a see-through index none of its
    // pixels use: readers that clear to a colour of the frame's own table then clear to nothing.
    CDibImage first;
    ASSERT_TRUE(DecodeAs(file, FORMAT_GIF, first)) << first.LastError();
    EXPECT_TRUE(SameColours(first, red));
    // Red's pixels all have index 0, so a see-through index that none of them uses has to be 1 or
    // more.
    EXPECT_GE(first.info.backgroundIndex, 1);
    for (const int frame : {1, 3}) {
        SCOPED_TRACE("frame " + std::to_string(frame));
        CDibImage image;
        image.info.frameIndex = frame;
        ASSERT_TRUE(DecodeAs(file, FORMAT_GIF, image)) << image.LastError();
        EXPECT_EQ(image.PixelColour(0, 1) & 0xFFFFFF, kBlue);
        for (const auto& [x, y] : {std::pair{1, 1}, std::pair{2, 1}, std::pair{0, 0}, std::pair{2, 0}}) {
            if (frame == 1) {
                // Here the index is compared, not the colour: the pixel must be see-through
                // itself, whatever colour that palette entry holds.
                EXPECT_EQ(static_cast<std::int32_t>(image.PixelIndex(x, y)), image.info.backgroundIndex)
                    << x << "," << y;
            } else {
                EXPECT_EQ(image.PixelColour(x, y) & 0xFFFFFF, kRed) << x << "," << y;
            }
        }
    }
}

TEST(GifAnimationWriter, RefusesWhatItCannotWrite) {
    CMemoryStream stream;
    CDibImage truecolour(2, 2, 24, FORMAT_BMP), paletted(4, 4, 8, FORMAT_BMP);
    {
        CGifAnimationWriter writer(&stream, 4, 4);
        EXPECT_FALSE(writer.AddFrame(truecolour, {}));
        EXPECT_EQ(writer.LastError(), "animation frames must be pictures of at most 8 bits");
    }
    {
        CGifAnimationWriter writer(&stream, 4, 4);
        // Four columns starting at x = 1 would need a screen five wide, and this one has four.
        EXPECT_FALSE(writer.AddFrame(paletted, {10, -1, 1, 0}));
        EXPECT_EQ(writer.LastError(), "animation frame does not fit on the screen");
    }
    {
        CGifAnimationWriter writer(&stream, 4, 4);
        EXPECT_FALSE(writer.Finish());
        EXPECT_EQ(writer.LastError(), "an animation needs at least one frame");
    }
    // The constructor accepts a null stream; the error is reported by the first AddFrame.
    CGifAnimationWriter writer(nullptr, 4, 4);
    EXPECT_FALSE(writer.AddFrame(paletted, {}));
    EXPECT_EQ(writer.LastError(), "Can't open GIF for writing");
}
