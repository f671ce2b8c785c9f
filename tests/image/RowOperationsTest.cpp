// The row operations against the per-pixel calls they stand for, on random pictures of every
// depth and of awkward sizes, with rectangles and spans that reach past every edge.
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "image/DibImage.h"
#include "image/NearestSampling.h"
#include "image/RowOperations.h"

using namespace korvane;

namespace {

struct Shape {
    std::int32_t width, height;
};
// The widths make rows end inside a byte and inside the four-byte unit that bitmap rows are padded
// to. For example, 33 pixels at 1 bit need five bytes, padded to eight, and at 24 bits 99 bytes,
// padded to 100.
const Shape kShapes[] = {{1, 1}, {2, 3}, {7, 5}, {13, 1}, {1, 9}, {33, 17}, {240, 240}};
const std::uint16_t kDepths[] = {1, 4, 8, 24};

// Source of every random choice in these tests. All draws come from one seeded generator, so a run
// repeats exactly with the same library, and adding or removing one draw changes every picture and
// rectangle that follows it.
class RandomPictures {
public:
    explicit RandomPictures(std::uint32_t seed) : random_(seed) {}

    // Both ends are included, and low must not exceed high. Callers that pass size - 1 therefore
    // need a size of at least one.
    std::int64_t pick(std::int64_t low, std::int64_t high) {
        return std::uniform_int_distribution<std::int64_t>(low, high)(random_);
    }

    Colour colour() {
        // The key colour, and colours one step from it, turn up often.
        switch (pick(0, 5)) {
            // The key and its near neighbour each come up once in six draws. The neighbour differs
            // only in blue, 254 against 255, so a loose comparison with the key shows up.
            case 0: return kMagenta;
            case 1: return MakeColour(255, 0, 254);
            // Half of these colours carry 0xAB above the 24 bits of red, green and blue, so an
            // operation that lets the top byte influence its result disagrees with the reference.
            default: return static_cast<Colour>(pick(0, 0xFFFFFF)) | (pick(0, 1) ? 0xAB000000u : 0);
        }
    }

    // Random pixels; a palette with repeated entries; sometimes a background of its own.
    void fill(CDibImage& image, Shape shape, std::uint16_t depth) {
        // ASSERT_NE returns only from the function that holds it, so this helper must return void,
        // and a failed allocation skips the rest of fill but not the caller's next step.
        ASSERT_NE(image.Allocate(shape.width, shape.height, depth, FORMAT_BMP), nullptr);
        for (std::uint32_t k = 0; k < image.head.biClrUsed; ++k) {
            // From the fourth entry on, one in four copies an earlier entry, so a colour can
            // belong to several indexes and both ways of writing must choose the same one. The
            // test k > 2 also keeps k - 1 from wrapping round at zero.
            const Colour c = k > 2 && pick(0, 3) == 0 ? image.PaletteColour(static_cast<std::uint32_t>(pick(0, k - 1)))
                                                      : colour();
            image.SetPaletteColour(k, RedOf(c), GreenOf(c), BlueOf(c), static_cast<std::uint8_t>(pick(0, 1)));
        }
        for (std::int32_t y = 0; y < shape.height; ++y) {
            for (std::int32_t x = 0; x < shape.width; ++x) {
                if (image.head.biClrUsed != 0) {
                    // The upper limit is the last palette entry, so no pixel refers to an index
                    // beyond the palette.
                    image.SetPixelIndex(x, y, static_cast<std::uint32_t>(pick(0, image.head.biClrUsed - 1)));
                } else {
                    image.SetPixelColour(x, y, colour());
                }
            }
        }
        if (pick(0, 2) == 0) image.info.backgroundColour = colour();
        if (pick(0, 2) == 0) image.info.backgroundIndex = static_cast<std::int32_t>(pick(0, 3));
    }

    // A span or rectangle that may start before and end past the picture.
    std::int64_t start(std::int32_t size) { return pick(-3, size + 1); }
    // Zero is possible and gives an empty span. For a width of 7, start -3 with length 11 covers
    // columns -3 to 7 and so passes both edges at once.
    std::int64_t length(std::int32_t size) { return pick(0, size + 4); }

private:
    std::mt19937 random_;
};

// Calls `check` with a random picture of every shape and depth.
template <class Check>
void ForEachPicture(std::uint32_t seed, Check check) {
    // One generator serves the whole sweep and is handed to the check as well, so the draws a
    // check makes also decide the pictures after it.
    RandomPictures random(seed);
    for (const Shape shape : kShapes) {
        for (const std::uint16_t depth : kDepths) {
            CDibImage image;
            random.fill(image, shape, depth);
            check(image, shape, depth, random);
        }
    }
}

// Same size, depth, palette and pixels: the blocks agree byte for byte.
void ExpectSameBlock(const CDibImage& got, const CDibImage& want, const std::string& what) {
    // The sizes are compared first because the memcmp below reads got.BlockSize() bytes from both
    // blocks and would run past a smaller one.
    ASSERT_EQ(got.BlockSize(), want.BlockSize()) << what;
    ASSERT_EQ(std::memcmp(got.Block(), want.Block(), static_cast<std::size_t>(got.BlockSize())), 0) << what;
}

// A targetDepth of 0 leaves out the second depth: a fill of 7 by 5 pixels at 4 bits reads "fill on
// 7x5 at 4 bits", and a copy into 24 bits ends in "at 4 into 24 bits".
std::string Describe(const char* operation, Shape shape, std::uint16_t depth, std::uint16_t targetDepth = 0) {
    return std::string(operation) + " on " + std::to_string(shape.width) + "x" + std::to_string(shape.height) + " at " +
           std::to_string(depth) + (targetDepth != 0 ? " into " + std::to_string(targetDepth) : "") + " bits";
}

}  // namespace

TEST(RowOperations, ReadAndWriteSpansMatchPixelCalls) {
    ForEachPicture(7, [](const CDibImage& image, Shape shape, std::uint16_t depth, RandomPictures& random) {
        for (int round = 0; round < 12; ++round) {
            // y runs from the row just below the picture to the row just past the last, so whole
            // spans can lie outside.
            const std::int64_t x = random.start(shape.width), y = random.pick(-1, shape.height);
            const std::int64_t count = random.length(shape.width);
            // The extra byte stays 0xEE unless the read goes too far, and it keeps the buffer from
            // being empty when count is 0. With count 5 there are 16 bytes, and byte 15 is the
            // guard.
            std::vector<std::uint8_t> bgr(static_cast<std::size_t>(3 * count) + 1, 0xEE);
            ReadColourSpan(image, x, y, count, bgr.data());
            for (std::int64_t i = 0; i < count; ++i) {
                const Colour want = image.PixelColour(x + i, y);
                // The span stores blue, green, red and has no place for the top byte, so that byte
                // is masked off the expected colour.
                ASSERT_EQ((MakeColour(bgr[3 * i + 2], bgr[3 * i + 1], bgr[3 * i])), want & 0xFFFFFFu)
                    << Describe("read", shape, depth) << " at " << x + i << "," << y;
            }
            ASSERT_EQ(bgr.back(), 0xEE) << "wrote past the span";

            // Both pictures start as equal copies of the untouched source, so rounds do not build
            // on each other and a difference can only come from the writes.
            CDibImage written(image, true, false, false), reference(image, true, false, false);
            for (std::int64_t i = 0; i < count; ++i) {
                const Colour c = random.colour();
                // The buffer drops the top byte of c while SetPixelColour receives all of it, so
                // equal blocks also require that this byte does not change what is stored.
                bgr[3 * i] = BlueOf(c), bgr[3 * i + 1] = GreenOf(c), bgr[3 * i + 2] = RedOf(c);
                reference.SetPixelColour(x + i, y, c);
            }
            WriteColourSpan(written, x, y, count, bgr.data());
            ExpectSameBlock(written, reference, Describe("write", shape, depth));
        }
    });
}

TEST(RowOperations, FillAndReplaceMatchPixelCalls) {
    ForEachPicture(11, [](const CDibImage& image, Shape shape, std::uint16_t depth, RandomPictures& random) {
        for (int round = 0; round < 6; ++round) {
            const std::int64_t x = random.start(shape.width), y = random.start(shape.height);
            const std::int64_t w = random.length(shape.width), h = random.length(shape.height);
            const Colour colour = random.colour();
            // A colour the picture holds, so something is replaced; sometimes to itself.
            const Colour from = image.PixelColour(random.pick(0, shape.width - 1), random.pick(0, shape.height - 1));
            // Replacing a colour by itself need not leave the block alone: if a repeated palette
            // entry makes SetPixelColour store another index, ReplaceColour has to store that
            // index too.
            const Colour to = random.pick(0, 3) == 0 ? from : random.colour();

            CDibImage filled(image, true, false, false), reference(image, true, false, false);
            FillRect(filled, x, y, w, h, colour);
            // The loops do no clipping. They visit the coordinates outside the picture as well and
            // leave those to SetPixelColour, which makes its edge handling the rule for FillRect.
            for (std::int64_t r = y; r < y + h; ++r) {
                for (std::int64_t c = x; c < x + w; ++c) reference.SetPixelColour(c, r, colour);
            }
            ExpectSameBlock(filled, reference, Describe("fill", shape, depth));

            CDibImage replaced(image, true, false, false), replacedReference(image, true, false, false);
            ReplaceColour(replaced, x, y, w, h, from, to);
            for (std::int64_t r = y; r < y + h; ++r) {
                for (std::int64_t c = x; c < x + w; ++c) {
                    // Each pixel is visited once, so a replaced pixel is not tested again. The
                    // read is made outside the picture too, where it may also match from.
                    if (SameRgb(replacedReference.PixelColour(c, r), from)) replacedReference.SetPixelColour(c, r, to);
                }
            }
            ExpectSameBlock(replaced, replacedReference, Describe("replace", shape, depth));
        }
    });
}

namespace {

// Calls `check` with a random source of every shape and depth, copied into a random target of
// 24 and of 8 bits, with and without the key colour; `what` names the case.
template <class Check>
void ForEachCopy(std::uint32_t seed, Check check) {
    // Each of the 28 source pictures (seven shapes at four depths) meets two targets, each with
    // and without the key, which makes 112 calls of check.
    ForEachPicture(seed, [&](const CDibImage& source, Shape shape, std::uint16_t depth, RandomPictures& random) {
        for (const std::uint16_t targetDepth : {std::uint16_t{24}, std::uint16_t{8}}) {
            const Shape targetShape{static_cast<std::int32_t>(random.pick(1, 40)),
                                    static_cast<std::int32_t>(random.pick(1, 40))};
            CDibImage target;
            random.fill(target, targetShape, targetDepth);
            // Both passes get the same target, so a check has to work on copies of it.
            for (const bool keyed : {false, true}) {
                check(source, shape, target, targetShape, keyed, random,
                      Describe(keyed ? "keyed copy" : "copy", shape, depth, targetDepth));
            }
        }
    });
}

}  // namespace

TEST(RowOperations, CopiesMatchPixelCallsWithAndWithoutKeyColour) {
    ForEachCopy(13, [](const CDibImage& source, Shape shape, const CDibImage& target, Shape targetShape, bool keyed,
                       RandomPictures& random, const std::string& what) {
        // The source and target corners are drawn independently. With sx = -2 and tx = 3, target
        // column 3 takes source column -2, which is outside, and source column 0 lands in target
        // column 5.
        const std::int64_t sx = random.start(shape.width), sy = random.start(shape.height);
        const std::int64_t tx = random.start(targetShape.width), ty = random.start(targetShape.height);
        const std::int64_t w = random.length(shape.width), h = random.length(shape.height);
        CDibImage copied(target, true, false, false), reference(target, true, false, false);
        CopyRect(source, sx, sy, w, h, copied, tx, ty, keyed);
        for (std::int64_t j = 0; j < h; ++j) {
            for (std::int64_t i = 0; i < w; ++i) {
                const Colour p = source.PixelColour(sx + i, sy + j);
                // A keyed pixel leaves the target as it was. The test comes after the read, so a
                // source position outside the picture is skipped too when it reads as the key
                // colour.
                if (keyed && SameRgb(p, kMagenta)) continue;
                reference.SetPixelColour(tx + i, ty + j, p);
            }
        }
        ExpectSameBlock(copied, reference, what);
    });
}

TEST(RowOperations, SampledCopiesMatchPixelCallsWithAndWithoutKeyColour) {
    ForEachCopy(17, [](const CDibImage& source, Shape shape, const CDibImage& target, Shape targetShape, bool keyed,
                       RandomPictures& random, const std::string& what) {
        // Tables as a resample makes them (rising, rows repeated when enlarging), or any
        // indexes at all, some outside the source.
        const bool resample = random.pick(0, 1) == 0;
        // Builds the table for one axis: entry i is the source column or row shown at offset i.
        // The length can be 0 or up to four more than the target, so empty tables and copies past
        // the edge both occur.
        auto table = [&](std::int32_t sourceSize, std::int32_t targetSize) {
            std::vector<std::int32_t> entries;
            if (resample) {
                NearestTable(entries, sourceSize, static_cast<std::int32_t>(random.pick(0, targetSize + 4)));
            } else {
                entries.resize(static_cast<std::size_t>(random.pick(0, targetSize + 4)));
                // These entries may fall, repeat or lie up to two positions outside the source on
                // either side, so CopySampled cannot rely on rising or valid indexes.
                for (std::int32_t& e : entries) e = static_cast<std::int32_t>(random.pick(-2, sourceSize + 1));
            }
            return entries;
        };
        const std::vector<std::int32_t> columns = table(shape.width, targetShape.width);
        const std::vector<std::int32_t> rows = table(shape.height, targetShape.height);
        const std::int64_t tx = random.start(targetShape.width), ty = random.start(targetShape.height);
        CDibImage copied(target, true, false, false), reference(target, true, false, false);
        CopySampled(source, columns, rows, copied, tx, ty, keyed);
        for (std::size_t j = 0; j < rows.size(); ++j) {
            for (std::size_t i = 0; i < columns.size(); ++i) {
                // The tables are applied independently, so columns {0, 0, 1} show source column 0
                // twice in every row.
                const Colour p = source.PixelColour(columns[i], rows[j]);
                if (keyed && SameRgb(p, kMagenta)) continue;
                // The casts keep the sums signed, as tx and ty can be as low as -3.
                reference.SetPixelColour(tx + static_cast<std::int64_t>(i), ty + static_cast<std::int64_t>(j), p);
            }
        }
        ExpectSameBlock(copied, reference, "sampled " + what);
    });
}

TEST(RowOperations, EmptyPicturesReadTheirBackgroundAndTakeNoWrites) {
    CDibImage empty;
    empty.info.backgroundColour = MakeColour(1, 2, 3);
    std::uint8_t bgr[6] = {};
    ReadColourSpan(empty, 0, 0, 2, bgr);
    // Two pixels of background come back as blue, green, red, hence 3, 2, 1 twice. The extra
    // parentheses keep the commas in the braces from splitting the macro's arguments.
    EXPECT_EQ((std::vector<std::uint8_t>(bgr, bgr + 6)), (std::vector<std::uint8_t>{3, 2, 1, 3, 2, 1}));
    FillRect(empty, 0, 0, 5, 5, kMagenta);
    // The empty picture is source and target at once, and must still be empty afterwards.
    CopyRect(empty, 0, 0, 5, 5, empty, 0, 0, false);
    EXPECT_TRUE(empty.IsEmpty());
}

TEST(RowOperations, EnsureShapeKeepsTheBlockOnlyForTheSameShape) {
    CDibImage image(4, 3, 24, FORMAT_BMP);
    const std::uint8_t* block = image.Block();
    ASSERT_TRUE(EnsureShape(image, 4, 3, 32));  // stored as 24 bits: the same shape
    EXPECT_EQ(image.Block(), block);
    // The pixel count is still 12, but the row layout differs: 4 by 3 needs 36 bytes, while 3 by 4
    // needs 48, since each nine-byte row is padded to twelve. The address is not compared, because
    // a new block may reuse the old one.
    ASSERT_TRUE(EnsureShape(image, 3, 4, 24));
    EXPECT_EQ(image.Width(), 3);
    EXPECT_EQ(image.Height(), 4);
    // A size of zero fails and also gives up the former picture, so a caller cannot go on using it
    // after false.
    EXPECT_FALSE(EnsureShape(image, 0, 4, 24));
    EXPECT_TRUE(image.IsEmpty());
}
