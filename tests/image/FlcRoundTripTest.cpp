// What the FLC writer stores comes back from the reader exactly, and is laid out as the game's
// unit files are: the palette once, a key frame at each direction's start, deltas between,
// and a ring frame after every direction.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "image/FlcAnimation.h"
#include "image/LittleEndian.h"
#include "tests/support/FileContents.h"
#include "tests/support/FileSizeLimit.h"
#include "tests/support/ScratchFolder.h"

using namespace korvane;

using korvane::test::ReadText;
namespace {

// How the frames of one animation differ; MakeAnimation turns each value into pixels. Identical
// and Everywhere are the extremes for a delta frame, with nothing or every pixel to store, while
// OnePixel and MovingBlock can leave long unchanged stretches to skip.
enum class Change { Identical, Everywhere, OnePixel, MovingBlock };

// framesPerDirection counts the real frames only, since the writer adds the ring frames itself.
// With directions at 0 it is the whole frame count.
struct RoundTrip {
    const char* name;
    std::int32_t width, height;
    std::uint16_t directions;  // 0: a plain animation without a unit record
    std::uint16_t framesPerDirection;
    Change change;
};

// Keep directions at 0, 1 or 8 here: for any other count the layout test expects a mask of 0,
// while MakeAnimation sets 0x01. In the 601 x 3 row, frame 4 changes pixel 4 * 7919 % 1803 = 1025,
// which is row 1, column 424, past the 255 that one byte can count.
const RoundTrip kRoundTrips[] = {
    {"1 x 1, one frame", 1, 1, 0, 1, Change::Identical},
    {"1 x 1 unit, 8 directions", 1, 1, 8, 3, Change::Everywhere},
    {"odd width, one pixel changes", 5, 7, 1, 6, Change::OnePixel},
    {"odd width, everything changes", 17, 15, 8, 4, Change::Everywhere},
    {"3 x 2 identical frames", 3, 2, 8, 2, Change::Identical},
    {"240 x 240, 8 directions, moving", 240, 240, 8, 5, Change::MovingBlock},
    {"240 x 240, 1 direction, one pixel", 240, 240, 1, 4, Change::OnePixel},
    {"240 x 240 plain, everything changes", 240, 240, 0, 3, Change::Everywhere},
    // Rows wider than a column skip byte reaches: a change far to the right of the last one.
    {"wide rows, one pixel", 601, 3, 0, 5, Change::OnePixel},
    {"wide rows, moving", 700, 9, 1, 4, Change::MovingBlock},
};

// Keeps the low eight bits of each draw. The generator comes in by reference, so a further call
// goes on with its sequence instead of repeating it.
std::vector<std::uint8_t> RandomPixels(std::size_t count, std::mt19937& random) {
    std::vector<std::uint8_t> pixels(count);
    for (auto& p : pixels) p = static_cast<std::uint8_t>(random());
    return pixels;
}

// Builds the same animation each time it is given the same case. The frames lie in one flat list,
// direction after direction, and k runs on across them: with 8 directions of 4 frames, k = 9 is
// the second frame of the third direction.
FlcAnimation MakeAnimation(const RoundTrip& c) {
    // The seed comes from the case alone, 5 * 131 + 7 * 7 + 1 = 705 for the 5 x 7 row, and the
    // standard fixes what mt19937 yields, so a failing row fails again with the same pixels.
    std::mt19937 random(c.width * 131 + c.height * 7 + c.directions);
    FlcAnimation a;
    a.width = c.width;
    a.height = c.height;
    a.speedMs = 125;
    // All 256 entries distinct.
    for (int i = 0; i < 256; ++i) {
        // The three channels run differently, so a mix-up on one side of the round trip shows:
        // entry 37 holds 37, 218 and 3, the last being 259 cut to a byte.
        a.palette[i] = {static_cast<std::uint8_t>(i), static_cast<std::uint8_t>(255 - i),
                        static_cast<std::uint8_t>(i * 7), 0};
    }
    const std::size_t pixels = static_cast<std::size_t>(c.width) * c.height;
    // A plain animation counts as one direction; a factor of 0 would leave it without frames.
    const std::size_t directions = c.directions == 0 ? 1 : c.directions;
    const std::size_t count = directions * c.framesPerDirection;
    const std::vector<std::uint8_t> base = RandomPixels(pixels, random);
    for (std::size_t k = 0; k < count; ++k) {
        // Each frame starts from the base, not from the frame before, so a change made in one
        // frame is gone again in the next.
        std::vector<std::uint8_t> frame = base;
        switch (c.change) {
            case Change::Identical: break;
            case Change::Everywhere:
                // Adding k modulo 256 makes every pixel differ from its value in the frame before,
                // so a delta finds nothing to skip.
                for (auto& p : frame) p = static_cast<std::uint8_t>(p + k);
                break;
            case Change::OnePixel:
                // Frame 0 stays the plain base. XOR with a nonzero value always alters the pixel,
                // and the place jumps about: in the 5 x 7 row, frame 1 changes pixel 9 and frame 2
                // pixel 18, so the delta between them has two pixels to store, one restored and
                // one new.
                if (k > 0) frame[(k * 7919) % pixels] ^= 0x5A;
                break;
            case Change::MovingBlock: {
                // The random base is dropped here: a flat background gives long runs around the
                // block.
                std::fill(frame.begin(), frame.end(), 255);
                for (std::int32_t y = 0; y < std::min(c.height, 40); ++y) {
                    for (std::int32_t x = 0; x < std::min(c.width, 30); ++x) {
                        // The block moves one row down and three columns right per frame and wraps
                        // at the edges. In the 700 x 9 row, y = 8 of frame 3 lands on row 11 % 9 =
                        // 2. As the block is never larger than the picture, no two of its pixels
                        // fall on the same place.
                        const std::size_t at = static_cast<std::size_t>((y + k) % c.height) * c.width +
                                               static_cast<std::size_t>((x + 3 * k) % c.width);
                        // x ^ y stays below 64 here, so the values run from 70 to 133 at most and
                        // never meet the background's 255.
                        frame[at] = static_cast<std::uint8_t>(70 + (x ^ y) % 100);
                    }
                }
                break;
            }
        }
        a.frames.push_back(std::move(frame));
    }
    if (c.directions != 0) {
        FlcUnitRecord u;
        u.directions = c.directions;
        u.framesPerDirection = c.framesPerDirection;
        u.left = 3;
        u.top = 4;
        // One direction's playing time at 125 ms a frame, 625 for five frames. The field has 16
        // bits, so a case may have at most 524 frames per direction before the value wraps and
        // differs from what the layout test expects.
        u.animationTime = static_cast<std::uint16_t>(125 * c.framesPerDirection);
        u.directionMask = c.directions == 8 ? 0xFF : 0x01;
        a.unit = u;
    }
    return a;
}

// The frame chunks of a written file: for each, the types of its sub-chunks.
std::vector<std::vector<std::uint16_t>> ChunkTypes(const std::vector<std::uint8_t>& file) {
    std::vector<std::vector<std::uint16_t>> frames;
    // Frame chunks begin after the 128-byte file header and follow each other without gaps. The
    // walk ends when fewer than the 16 bytes of a frame header are left.
    for (std::size_t pos = 128; pos + 16 <= file.size();) {
        const std::uint32_t size = ReadLE<std::uint32_t>(file.data() + pos);
        EXPECT_EQ(ReadLE<std::uint16_t>(file.data() + pos + 4), 0xF1FA);
        EXPECT_GE(size, 16u);
        EXPECT_LE(pos + size, file.size());
        std::vector<std::uint16_t> types;
        const std::uint16_t subChunks = ReadLE<std::uint16_t>(file.data() + pos + 6);
        std::size_t at = pos + 16;
        for (std::uint16_t i = 0; i < subChunks; ++i) {
            // A sub-chunk's size includes its own header, so adding it to the position leads
            // straight to the next one.
            const std::uint32_t bytes = ReadLE<std::uint32_t>(file.data() + at);
            EXPECT_EQ(bytes % 2, 0u) << "sub-chunks are padded to an even size";
            types.push_back(ReadLE<std::uint16_t>(file.data() + at + 4));
            at += bytes;
        }
        EXPECT_EQ(at, pos + size) << "the sub-chunks fill their frame";
        frames.push_back(types);
        pos += size;
    }
    return frames;
}

}  // namespace

// Encodes each case in memory and decodes the result, then compares it field by field. An ASSERT
// that fails ends the whole test, so the rows after it do not run.
TEST(FlcRoundTrip, EveryFrameComesBackExactly) {
    for (const RoundTrip& c : kRoundTrips) {
        SCOPED_TRACE(c.name);
        const FlcAnimation written = MakeAnimation(c);
        const auto encoded = EncodeFlc(written);
        ASSERT_TRUE(encoded) << encoded.error();
        const auto read = DecodeFlc(encoded->data(), encoded->size());
        ASSERT_TRUE(read) << read.error();
        EXPECT_EQ(read->width, written.width);
        EXPECT_EQ(read->height, written.height);
        EXPECT_EQ(read->speedMs, written.speedMs);
        EXPECT_EQ(read->unit, written.unit);
        // front() is reached only when the check fails, and then there is at least one warning to
        // show.
        EXPECT_TRUE(read->warnings.empty()) << read->warnings.front();
        for (int i = 0; i < 256; ++i) {
            EXPECT_EQ(read->palette[i].red, written.palette[i].red) << i;
            EXPECT_EQ(read->palette[i].green, written.palette[i].green) << i;
            EXPECT_EQ(read->palette[i].blue, written.palette[i].blue) << i;
        }
        // The ring frames must not come back as frames. The counts have to agree before the loop
        // below indexes both lists by the same k.
        ASSERT_EQ(read->frames.size(), written.frames.size());
        for (std::size_t k = 0; k < written.frames.size(); ++k) EXPECT_EQ(read->frames[k], written.frames[k]) << k;
    }
}

TEST(FlcRoundTrip, LaidOutAsTheGamesUnitFiles) {
    for (const RoundTrip& c : kRoundTrips) {
        SCOPED_TRACE(c.name);
        const FlcAnimation written = MakeAnimation(c);
        const auto encoded = EncodeFlc(written);
        ASSERT_TRUE(encoded) << encoded.error();
        const std::uint8_t* h = encoded->data();
        EXPECT_EQ(ReadLE<std::uint32_t>(h), encoded->size());
        EXPECT_EQ(ReadLE<std::uint16_t>(h + 4), 0xAF12);
        EXPECT_EQ(ReadLE<std::uint16_t>(h + 6), written.frames.size()) << "ring frames are not counted";
        EXPECT_EQ(ReadLE<std::uint16_t>(h + 8), c.width);
        EXPECT_EQ(ReadLE<std::uint16_t>(h + 10), c.height);
        EXPECT_EQ(ReadLE<std::uint16_t>(h + 12), 8);
        EXPECT_EQ(ReadLE<std::uint16_t>(h + 14), 3);
        EXPECT_EQ(ReadLE<std::uint32_t>(h + 16), 125u);
        EXPECT_EQ(ReadLE<std::uint16_t>(h + 20), 0);
        EXPECT_EQ(ReadLE<std::uint32_t>(h + 80), 128u);
        // The second offset points just behind the first frame chunk, whose own size stands in its
        // first four bytes, at 128. For a single frame that next chunk is already the ring frame.
        EXPECT_EQ(ReadLE<std::uint32_t>(h + 84), 128u + ReadLE<std::uint32_t>(h + 128));
        EXPECT_EQ(ReadLE<std::uint16_t>(h + 0x58), c.directions != 0 ? 28 : 0);
        EXPECT_EQ(ReadLE<std::uint16_t>(h + 0x60), c.directions);
        EXPECT_EQ(ReadLE<std::uint16_t>(h + 0x62), c.directions != 0 ? c.framesPerDirection : 0);
        // The reserved area as every unit file the game loads has it: the direction mask at
        // 0x70 (0x00FF for eight, 0x0001 for one), zero at 0x6E before it.
        EXPECT_EQ(ReadLE<std::uint16_t>(h + 0x64), c.directions != 0 ? 3 : 0);
        EXPECT_EQ(ReadLE<std::uint16_t>(h + 0x66), c.directions != 0 ? 4 : 0);
        EXPECT_EQ(ReadLE<std::uint16_t>(h + 0x68), c.directions != 0 ? 240 : 0);
        EXPECT_EQ(ReadLE<std::uint16_t>(h + 0x6A), c.directions != 0 ? 240 : 0);
        EXPECT_EQ(ReadLE<std::uint16_t>(h + 0x6C), c.directions != 0 ? 125 * c.framesPerDirection : 0);
        EXPECT_EQ(ReadLE<std::uint16_t>(h + 0x70), c.directions == 8 ? 0x00FF : c.directions == 1 ? 0x0001 : 0);
        // Each entry checks two bytes, so 22 to 36 cover bytes 22 to 37, and 0x72 to 0x7E reach
        // the end of the header.
        for (std::size_t zero : {22,   24,   26,   28,   30,   32,   34,   36,   42,   60,   78,
                                 0x5A, 0x5C, 0x5E, 0x6E, 0x72, 0x74, 0x76, 0x78, 0x7A, 0x7C, 0x7E}) {
            EXPECT_EQ(ReadLE<std::uint16_t>(h + zero), 0) << "offset " << zero;
        }
        const auto back = DecodeFlc(encoded->data(), encoded->size());
        ASSERT_TRUE(back) << back.error();
        EXPECT_EQ(back->unit, written.unit) << "the record, its mask among it, is read where it is written";

        const auto frames = ChunkTypes(encoded.value());
        const std::size_t directions = c.directions == 0 ? 1 : c.directions;
        // One ring frame is added per direction: 8 directions of 5 frames give 48 chunks for 40
        // frames.
        ASSERT_EQ(frames.size(), directions * (c.framesPerDirection + 1u));
        for (std::size_t i = 0; i < frames.size(); ++i) {
            SCOPED_TRACE("frame chunk " + std::to_string(i));
            // Each direction takes framesPerDirection + 1 chunks and opens with its key frame:
            // with 5 frames, chunks 0, 6, 12 and so on. The ring frame is the last of its group
            // and counts as a delta.
            const bool key = i % (c.framesPerDirection + 1u) == 0;
            // Type 15 is a whole picture in BYTE_RUN, 7 a delta. Even a frame identical to the one
            // before must carry its delta sub-chunk, as the Identical rows show.
            std::vector<std::uint16_t> expected{static_cast<std::uint16_t>(key ? 15 : 7)};
            // The palette, type 4, comes before the picture in the first chunk and nowhere else.
            if (i == 0) expected.insert(expected.begin(), 4);
            EXPECT_EQ(frames[i], expected);
        }
    }
}

namespace {

// Six frames of 45 pixels each. The messages expected in
// AnimationsThatDisagreeWithThemselvesAreRefused quote these figures, so change both together.
FlcAnimation SmallUnit() { return MakeAnimation({"small unit", 9, 5, 2, 3, Change::MovingBlock}); }

}  // namespace

TEST(FlcFiles, WrittenFileReadsBack) {
    korvane::test::ScratchFolder folder("flc");
    const std::string path = (folder / "Unit.flc").string();
    const FlcAnimation written = SmallUnit();
    const Status saved = WriteFlcFile(path, written);
    ASSERT_TRUE(saved) << saved.error();
    const auto read = ReadFlcFile(path);
    ASSERT_TRUE(read) << read.error();
    EXPECT_EQ(read->frames, written.frames);
    EXPECT_EQ(read->unit, written.unit);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.path()), std::filesystem::directory_iterator()),
              1)
        << "only the file itself is left";
}

// As ReadPictureFile and CDibImage::Save: the reason alone, for the front end to give after the
// file's name, so that no message names the file twice.
TEST(FlcFiles, AFailureIsTheReasonWithoutTheFileName) {
    korvane::test::ScratchFolder folder("flc");
    // A folder that bears the target's name and is not empty stands in the way of the second
    // write.
    std::filesystem::create_directories(folder / "taken.flc" / "inside");
    const std::string missing = (folder / "no" / "Unit.flc").string();
    const std::string taken = (folder / "taken.flc").string();

    const Status intoMissingFolder = WriteFlcFile(missing, SmallUnit());
    ASSERT_FALSE(intoMissingFolder);
    EXPECT_EQ(intoMissingFolder.error(), "No such file or directory");
    const Status ontoFolder = WriteFlcFile(taken, SmallUnit());
    ASSERT_FALSE(ontoFolder);
    EXPECT_EQ(ontoFolder.error(), "Is a directory");

    const auto unreadable = ReadFlcFile(missing);
    ASSERT_FALSE(unreadable);
    EXPECT_EQ(unreadable.error(), "No such file or directory");
    const std::string notFlc = (folder / "text.flc").string();
    // The temporary stream is closed at the end of this statement, so the text is on disk before
    // it is read. Its 16 bytes are far short of a 128-byte header.
    std::ofstream(notFlc) << "not an animation";
    const auto wrongKind = ReadFlcFile(notFlc);
    ASSERT_FALSE(wrongKind);
    EXPECT_EQ(wrongKind.error(), "not an FLC or FLI file: too short for its header");
    // Reading a single frame must refuse the file for the same reason as reading it whole.
    const auto oneFrame = ReadFlcFrameFile(notFlc, 0);
    ASSERT_FALSE(oneFrame);
    EXPECT_EQ(oneFrame.error(), wrongKind.error());
}

TEST(FlcFiles, AWriteThatFailsLeavesTheOldFile) {
    KORVANE_SKIP_WITHOUT_FILE_SIZE_LIMIT();
    korvane::test::ScratchFolder folder("flc");
    const auto target = folder / "Unit.flc";
    std::ofstream(target) << "old";
    // Noise hardly compresses, so two frames of 4096 pixels go well past the limit of 1024 bytes.
    FlcAnimation big = MakeAnimation({"noise", 64, 64, 0, 2, Change::Everywhere});
    // Only the write runs under the limit. The text "saved" stands for success, so a write that
    // unexpectedly works shows up in the comparison below.
    const std::string error = korvane::test::WithFileSizeLimit(1024, [&] {
        const Status saved = WriteFlcFile(target.string(), big);
        return saved ? std::string("saved") : saved.error();
    });
    EXPECT_EQ(error, "cannot write FLC data: File too large");
    EXPECT_EQ(ReadText(target), "old");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.path()), std::filesystem::directory_iterator()),
              1);
}

TEST(FlcFiles, AnimationsThatDisagreeWithThemselvesAreRefused) {
    // One way to spoil a good animation and the exact message it must give. The lambdas capture
    // nothing, which lets them convert to a plain function pointer.
    struct Refusal {
        const char* name;
        void (*damage)(FlcAnimation&);
        const char* error;
    };
    // The order of the encoder's checks matters here: with the width at 0 or 65536 the frames no
    // longer fit the size either, yet the size itself must be named.
    const Refusal refusals[] = {
        {"no frame",
         [](FlcAnimation& a) {
             // The unit record has to go too, or its 2 directions of 3 frames would disagree with
             // the empty list as a second fault.
             a.frames.clear();
             a.unit.reset();
         },
         "an FLC needs at least one frame"},
        {"zero width", [](FlcAnimation& a) { a.width = 0; },
         "FLC pictures are 1 to 65535 pixels wide and high, not 0 x 5"},
        {"too wide", [](FlcAnimation& a) { a.width = 65536; },
         "FLC pictures are 1 to 65535 pixels wide and high, not 65536 x 5"},
        {"short frame", [](FlcAnimation& a) { a.frames[4].pop_back(); },
         "frame 4 holds 44 pixels where 9 x 5 needs 45"},
        {"unit counts other frames", [](FlcAnimation& a) { a.unit->framesPerDirection = 4; },
         "the unit record counts 2 directions of 4 frames, but the animation holds 6"},
        {"unit without directions", [](FlcAnimation& a) { a.unit->directions = 0; },
         "the unit record needs at least one direction and one frame per direction"},
    };
    for (const Refusal& r : refusals) {
        SCOPED_TRACE(r.name);
        FlcAnimation a = SmallUnit();
        r.damage(a);
        const auto encoded = EncodeFlc(a);
        ASSERT_FALSE(encoded);
        EXPECT_EQ(encoded.error(), r.error);
    }
}

// A BYTE_RUN row starts with its packet count while that fits in a byte, and 0 above.
TEST(FlcRoundTrip, KeyFrameRowsCountTheirPacketsUpTo255) {
    // Each packet covers one run of three pixels, so the count is width / 3: 765 gives 255, the
    // last that fits, and 768 gives 256, written as 0.
    const struct {
        std::int32_t width;
        std::uint8_t countByte;
    } rows[] = {{3, 1}, {6, 2}, {765, 255}, {768, 0}, {999, 0}};
    for (const auto& r : rows) {
        SCOPED_TRACE(r.width);
        FlcAnimation a;
        a.width = r.width;
        a.height = 1;
        std::vector<std::uint8_t> row(static_cast<std::size_t>(r.width));
        // The value wraps to 0 at x = 768, but neighbouring runs still differ, so none of them
        // merge.
        for (std::size_t x = 0; x < row.size(); ++x) row[x] = static_cast<std::uint8_t>(x / 3);  // runs of three
        a.frames.push_back(row);
        const auto encoded = EncodeFlc(a);
        ASSERT_TRUE(encoded) << encoded.error();
        // Header, frame header, the palette sub-chunk (778 bytes), the BYTE_RUN's own header.
        const std::size_t rowStart = 128 + 16 + 778 + 6;
        // The type is the last two bytes of the six-byte sub-chunk header, just before the row. If
        // it were not 15, the byte checked next would not be a packet count.
        ASSERT_EQ(ReadLE<std::uint16_t>(encoded->data() + rowStart - 2), 15);
        EXPECT_EQ(encoded.value()[rowStart], r.countByte);
        // The reader has to manage the rows marked 0 as well, where the count byte does not tell
        // how many packets follow.
        const auto read = DecodeFlc(encoded->data(), encoded->size());
        ASSERT_TRUE(read) << read.error();
        EXPECT_EQ(read->frames.front(), row);
    }
}
