// Tiny hand-made flic files, one per chunk kind and one per quirk of the game's own tools,
// decode to the pixels written beside them; ring frames are never shown; a single frame reads
// as an 8-bit picture through the format dispatch.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "image/FlcAnimation.h"
#include "image/LittleEndian.h"
#include "image/PictureFile.h"
#include "tests/image/CodecTestSupport.h"

using namespace korvane;
using korvane::test::FixturePath;

namespace {

using Frame = std::vector<std::uint8_t>;

struct Fixture {
    const char* file;
    std::int32_t width, height;
    std::uint32_t speedMs;
    std::vector<Frame> frames;  // rows from the top
    bool warned = false;
};

const Fixture kFixtures[] = {
    // COLOR_256 packets (skip 1, two colours; skip 3, one colour), then a BYTE_RUN of two 6s.
    {"flc/color-256.flc", 2, 1, 100, {{6, 6}}},
    // FLI: COLOR_64 (0-63 spread over 0-255), speed 7/70 s; a BYTE_RUN literal 0, 1.
    {"flc/color-64.fli", 2, 1, 100, {{0, 1}}},
    // A picture of 7s, then BLACK.
    {"flc/black.flc", 3, 2, 100, {{7, 7, 7, 7, 7, 7}, {0, 0, 0, 0, 0, 0}}},
    // Row 0: literal 1 2 3, then a run of one 9; row 1 (packet count 0, not relied on): four 5s.
    {"flc/byte-run.flc", 4, 2, 100, {{1, 2, 3, 9, 5, 5, 5, 5}}},
    {"flc/copy.flc", 3, 2, 100, {{1, 2, 3, 4, 5, 6}}},
    // 5 x 3 of zeros, then DELTA_FLC: skip one line; last pixel 0x44; a literal word 11 22
    // and a repeated word 33 34; on the next line, skip 2 pixels and repeat 55 66 once.
    {"flc/delta-flc.flc",
     5,
     3,
     100,
     {Frame(15, 0), {0, 0, 0, 0, 0, 0x11, 0x22, 0x33, 0x34, 0x44, 0, 0, 0x55, 0x66, 0}}},
    // FLI (speed 100/70 s) 4 x 3 of zeros, then DELTA_FLI from line 1: skip 1, literal 7 8, a run of one 9;
    // line 2: a run of four 3s.
    {"flc/delta-fli.fli", 4, 3, 1428, {Frame(12, 0), {0, 0, 0, 0, 0, 7, 8, 9, 3, 3, 3, 3}}},
    // A prefix chunk before the first frame; a PSTAMP and an unknown sub-chunk before a BYTE_RUN of 5s.
    {"flc/stamp-and-unknown.flc", 2, 1, 100, {{5, 5}}},
    // The palette sub-chunk's size field is 0xCDCDCDCD; the BYTE_RUN after it still counts.
    {"flc/quirk-palette-size-garbage.flc", 2, 1, 100, {{6, 6}}},
    // Both frames declare one sub-chunk more than they hold.
    {"flc/quirk-one-sub-chunk-too-many.flc", 2, 1, 100, {{6, 6}}},
    // Bytes of no chunk between the header and the first frame, which the header's offset of
    // frame 1 steps over: a run of 4s.
    {"flc/first-frame-after-a-gap.flc", 2, 1, 100, {{4, 4}}},
    // Two directions of one frame, each followed by a ring frame of other pixels (9s, 8s).
    {"flc/unit-ring-per-direction.flc", 2, 1, 100, {{1, 1}, {2, 2}}},
    // Two frames and a trailing ring frame of 9s.
    {"flc/plain-one-ring.flc", 2, 1, 100, {{1, 1}, {2, 2}}},
    // The header counts 5 frames over two frame chunks: both shown, with a warning.
    {"flc/counts-disagree.flc", 2, 1, 100, {{1, 1}, {2, 2}}, true},
    // The color-256 file's first frame, then a second frame that recolours entry 1: one
    // palette holds the whole animation, so that is a warning.
    {"flc/palette-changes.flc", 2, 1, 100, {{6, 6}, {6, 6}}, true},
};

}  // namespace

TEST(FlcDecoder, HandMadeFilesGiveThePixelsTheirCommentsSay) {
    for (const Fixture& f : kFixtures) {
        SCOPED_TRACE(f.file);
        const auto read = ReadFlcFile(FixturePath(f.file));
        ASSERT_TRUE(read) << read.error();
        EXPECT_EQ(read->width, f.width);
        EXPECT_EQ(read->height, f.height);
        EXPECT_EQ(read->speedMs, f.speedMs);
        EXPECT_EQ(read->frames, f.frames);
        EXPECT_EQ(!read->warnings.empty(), f.warned) << (read->warnings.empty() ? "" : read->warnings.front());
    }
}

TEST(FlcDecoder, PalettesOfBothKinds) {
    const auto full = ReadFlcFile(FixturePath("flc/color-256.flc"));
    ASSERT_TRUE(full) << full.error();
    const auto quirk = ReadFlcFile(FixturePath("flc/quirk-palette-size-garbage.flc"));
    ASSERT_TRUE(quirk) << quirk.error();
    const auto changing = ReadFlcFile(FixturePath("flc/palette-changes.flc"));
    ASSERT_TRUE(changing) << changing.error();
    for (const auto* a : {&full.value(), &quirk.value(), &changing.value()}) {
        EXPECT_EQ(a->palette[0].red, 0);
        EXPECT_EQ(a->palette[1].red, 10);
        EXPECT_EQ(a->palette[1].green, 20);
        EXPECT_EQ(a->palette[1].blue, 30);
        EXPECT_EQ(a->palette[2].blue, 60);
        EXPECT_EQ(a->palette[3].red, 0) << "skipped entries keep their colour";
        EXPECT_EQ(a->palette[6].red, 7);
        EXPECT_EQ(a->palette[6].blue, 9);
    }
    const auto sixBits = ReadFlcFile(FixturePath("flc/color-64.fli"));
    ASSERT_TRUE(sixBits) << sixBits.error();
    EXPECT_EQ(sixBits->palette[0].red, 255);
    EXPECT_EQ(sixBits->palette[0].green, 0);
    EXPECT_EQ(sixBits->palette[0].blue, 130);
    EXPECT_EQ(sixBits->palette[1].red, 4);
    EXPECT_EQ(sixBits->palette[1].blue, 12);
}

TEST(FlcDecoder, UnitRecordIsReadFromTheReservedArea) {
    const auto read = ReadFlcFile(FixturePath("flc/unit-ring-per-direction.flc"));
    ASSERT_TRUE(read) << read.error();
    ASSERT_TRUE(read->unit);
    const FlcUnitRecord expected{2, 1, 5, 6, 240, 240, 250, 3};
    EXPECT_EQ(*read->unit, expected);
    const auto plain = ReadFlcFile(FixturePath("flc/plain-one-ring.flc"));
    ASSERT_TRUE(plain) << plain.error();
    EXPECT_FALSE(plain->unit);
    // Unit fields that count 2 x 2 frames where the file shows 3 are left out, with a warning.
    const auto disagreeing = ReadFlcFile(FixturePath("flc/unit-fields-disagree.flc"));
    ASSERT_TRUE(disagreeing) << disagreeing.error();
    EXPECT_FALSE(disagreeing->unit);
    EXPECT_EQ(disagreeing->frames, (std::vector<Frame>{{1, 1}, {2, 2}, {3, 3}}));
    ASSERT_EQ(disagreeing->warnings.size(), 1u);
    EXPECT_EQ(disagreeing->warnings.front(),
              "the unit fields count 2 directions of 2 frames but the file shows 3; they are ignored");
}

// Through the dispatch, as `convert --frame K` and `info` read it.
TEST(FlcDecoder, OneFrameAsAnEightBitPicture) {
    const std::string unit = FixturePath("flc/unit-ring-per-direction.flc");
    for (std::int32_t k : {0, 1}) {
        SCOPED_TRACE(k);
        auto picture = ReadPictureFile(unit, std::nullopt, k);
        ASSERT_TRUE(picture) << picture.error();
        EXPECT_EQ(picture->BitCount(), 8);
        EXPECT_EQ(picture->Width(), 2);
        EXPECT_EQ(picture->info.frameCount, 2) << "ring frames are not counted";
        EXPECT_EQ(picture->PixelIndex(0, 0), k + 1);
    }
    const auto past = ReadPictureFile(unit, std::nullopt, 2);
    ASSERT_FALSE(past);
    EXPECT_EQ(past.error(), "FLC has no frame 2 (it holds 2)");

    // Rows from the top in the file, bottom-up in the picture; the palette is the file's.
    auto delta = ReadPictureFile(FixturePath("flc/delta-flc.flc"), std::nullopt, 1);
    ASSERT_TRUE(delta) << delta.error();
    EXPECT_EQ(delta->PixelIndex(4, 1), 0x44);
    EXPECT_EQ(delta->PixelIndex(2, 0), 0x55);
    auto colours = ReadPictureFile(FixturePath("flc/color-256.flc"));
    ASSERT_TRUE(colours) << colours.error();
    EXPECT_EQ(colours->PixelColour(0, 0), MakeColour(7, 8, 9));
    // A single picture has the palette in force at its frame.
    auto recoloured = ReadPictureFile(FixturePath("flc/palette-changes.flc"), std::nullopt, 1);
    ASSERT_TRUE(recoloured) << recoloured.error();
    EXPECT_EQ(recoloured->PaletteColour(1), MakeColour(99, 98, 97));
    // An FLI is read by its own extension.
    auto fli = ReadPictureFile(FixturePath("flc/color-64.fli"));
    ASSERT_TRUE(fli) << fli.error();
    EXPECT_EQ(fli->PixelColour(0, 0), MakeColour(255, 0, 130));
}

// A paletted picture saved as FLC is a one-frame animation that reads back the same.
TEST(FlcDecoder, PicturesSavedAsFlcReadBack) {
    for (std::int32_t bits : {1, 4, 8}) {
        SCOPED_TRACE(bits);
        CDibImage picture(7, 3, bits, FORMAT_BMP);
        korvane::test::FillPicture(picture);
        const auto bytes = korvane::test::EncodeAs(picture, FORMAT_FLC);
        CDibImage again;
        ASSERT_TRUE(korvane::test::DecodeAs(bytes, FORMAT_FLC, again)) << again.LastError();
        EXPECT_EQ(again.info.frameCount, 1);
        EXPECT_TRUE(korvane::test::SameColours(picture, again));
    }
    CDibImage trueColour(2, 2, 24, FORMAT_BMP);
    CMemoryStream sink;
    EXPECT_FALSE(trueColour.Encode(&sink, FORMAT_FLC));
    EXPECT_EQ(trueColour.LastError(), "FLC holds only paletted pictures (1, 4 or 8 bits)");
}

// Damage inside a frame is drawn as far as it goes, never past its row, its picture or its
// sub-chunk, and is reported as a warning.
TEST(FlcDecoder, DamagedFramesAreDrawnAsFarAsTheyGo) {
    const Frame ones(8, 1);
    const struct {
        const char* file;
        std::vector<Frame> frames;
    } cases[] = {
        {"hostile/flc-truncated-frame.flc", {{1, 2, 3, 4, 0, 0, 0, 0}}},  // the file ends after row 0
        {"hostile/flc-65535-frames-in-200-bytes.flc", {ones}},
        {"hostile/flc-chunk-larger-than-frame.flc", {{3, 3, 3, 3, 4, 4, 4, 4}}},
        {"hostile/flc-byte-run-past-row.flc", {{6, 6, 6, 6, 7, 7, 7, 7}}},  // runs of 100 and 127
        {"hostile/flc-byte-run-stops-at-its-chunk.flc", {{3, 3, 3, 3, 0, 0, 0, 0}}},
        {"hostile/flc-delta-past-row.flc", {ones, {1, 1, 0xAA, 0xBB, 1, 1, 1, 1}}},  // 10 words from x = 2
        {"hostile/flc-delta-past-picture.flc", {ones, ones}},                        // skips 100 lines of 2
        {"hostile/flc-delta-fli-past-picture.fli", {ones, {1, 1, 1, 1, 0, 1, 2, 3}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        const auto read = ReadFlcFile(FixturePath(c.file));
        ASSERT_TRUE(read) << read.error();
        EXPECT_EQ(read->frames, c.frames);
        EXPECT_FALSE(read->warnings.empty());
        // A description that draws every frame meets the same damage, holding no frame.
        const auto described = DescribeFlcFile(FixturePath(c.file), FlcLook::EveryFrame);
        ASSERT_TRUE(described) << described.error();
        EXPECT_EQ(described->warnings, read->warnings);
        EXPECT_EQ(described->frameCount, c.frames.size());
        EXPECT_TRUE(described->pixels.empty());
    }
}

// Frames too many to hold together are each read alone, from the one running picture: ten
// black frames of 64 MiB, and 1,747 black frames of 640 x 480 in 38 KB.
TEST(FlcDecoder, AnyFrameOfALongFlicIsReadAlone) {
    const std::string overCap = FixturePath("hostile/flc-black-frames-over-cap.flc");
    const auto whole = ReadFlcFile(overCap);
    ASSERT_FALSE(whole);
    EXPECT_EQ(whole.error(), "Can't allocate memory");
    const auto last = ReadFlcFrameFile(overCap, 9);
    ASSERT_TRUE(last) << last.error();
    EXPECT_EQ(last->frameCount, 10u);
    EXPECT_EQ(last->pixels.size(), std::size_t{8192} * 8192);
    const auto described = DescribeFlcFile(FixturePath("hostile/flc-1747-black-frames-of-640x480.flc"),
                                           FlcLook::HeaderOnly);
    ASSERT_TRUE(described) << described.error();
    EXPECT_EQ(described->frameCount, 1747u);
    EXPECT_EQ(described->width, 640);
    EXPECT_TRUE(described->warnings.empty());
}

// Played a frame at a time, any frame in any order is the one the whole animation holds; damage
// is told once however often its frame is drawn again.
TEST(FlcDecoder, APlaybackShowsEachFrameAsTheWholeAnimationHoldsIt) {
    FlcAnimation animation;
    animation.width = 3;
    animation.height = 2;
    for (int i = 0; i < 256; ++i) animation.palette[i] = {static_cast<std::uint8_t>(i), 1, 2, 0};
    for (std::uint8_t k = 0; k < 5; ++k) animation.frames.push_back({k, 1, 2, 3, k, static_cast<std::uint8_t>(k * 2)});
    auto bytes = EncodeFlc(animation);
    ASSERT_TRUE(bytes) << bytes.error();
    auto playback = FlcPlayback::Open(bytes.value());
    ASSERT_TRUE(playback) << playback.error();
    EXPECT_EQ(playback->Described().frameCount, 5u);
    EXPECT_EQ(playback->Pixels(), animation.frames[0]);
    EXPECT_EQ(playback->Palette()[7].blue, 7);
    for (const std::size_t k : {3, 1, 4, 4, 0, 2}) {
        SCOPED_TRACE(k);
        ASSERT_TRUE(playback->Show(k));
        EXPECT_EQ(playback->Index(), k);
        EXPECT_EQ(playback->Pixels(), animation.frames[k]);
    }
    EXPECT_FALSE(playback->Show(5));
    EXPECT_EQ(playback->Pixels(), animation.frames[2]);

    for (const char* file : {"hostile/flc-delta-past-row.flc", "hostile/flc-delta-past-picture.flc"}) {
        SCOPED_TRACE(file);
        const auto whole = ReadFlcFile(FixturePath(file));
        ASSERT_TRUE(whole) << whole.error();
        auto damaged = FlcPlayback::OpenFile(FixturePath(file));
        ASSERT_TRUE(damaged) << damaged.error();
        for (const std::size_t k : {1, 0, 1, 0}) ASSERT_TRUE(damaged->Show(k));
        EXPECT_EQ(damaged->Warnings(), whole->warnings);
        EXPECT_EQ(damaged->Pixels(), whole->frames[0]);
    }
    EXPECT_FALSE(FlcPlayback::OpenFile(FixturePath("hostile/flc-not-a-flic.flc")));
}

namespace {

// Eight directions (or one) of `frames` frames of 3 x 2, each frame's pixels its own number.
FlcAnimation NumberedUnit(std::uint16_t directions, std::uint16_t frames) {
    FlcAnimation animation;
    animation.width = 3;
    animation.height = 2;
    for (std::size_t k = 0; k < std::size_t{directions} * frames; ++k) {
        animation.frames.push_back(Frame(6, static_cast<std::uint8_t>(k + 1)));
    }
    FlcUnitRecord unit;
    unit.directions = directions;
    unit.framesPerDirection = frames;
    unit.animationTime = static_cast<std::uint16_t>(125 * frames);
    unit.directionMask = directions == 8 ? 0x00FF : 0x0001;
    animation.unit = unit;
    return animation;
}

// Where each frame chunk of an encoded file starts, and the file's end.
std::vector<std::size_t> FrameStarts(const std::vector<std::uint8_t>& file) {
    std::vector<std::size_t> starts;
    for (std::size_t pos = 128; pos < file.size(); pos += ReadLE<std::uint32_t>(file.data() + pos)) {
        starts.push_back(pos);
    }
    starts.push_back(file.size());
    return starts;
}

}  // namespace

// A plain flic (a leaderhead, a city animation) whose header counts exactly the frames it
// holds, without a ring frame, is sound: nothing to warn about.
TEST(FlcDecoder, APlainFlicThatHoldsWhatItCountsGetsNoWarning) {
    FlcAnimation plain = NumberedUnit(1, 3);
    plain.unit.reset();
    auto bytes = EncodeFlc(plain);
    ASSERT_TRUE(bytes) << bytes.error();
    const auto starts = FrameStarts(bytes.value());
    ASSERT_EQ(starts.size(), 5u) << "three frames and the ring frame";
    for (const bool ring : {true, false}) {
        std::vector<std::uint8_t> file(bytes->begin(),
                                       bytes->begin() + static_cast<std::ptrdiff_t>(starts[ring ? 4 : 3]));
        WriteLE<std::uint32_t>(file.data(), static_cast<std::uint32_t>(file.size()));
        const auto read = DecodeFlc(file.data(), file.size());
        ASSERT_TRUE(read) << read.error();
        EXPECT_EQ(read->frames, plain.frames) << "ring frame " << ring;
        EXPECT_TRUE(read->warnings.empty()) << read->warnings.front();
    }
}

// A unit file that ends too soon shows the directions it holds whole, as directions, never a
// ring frame among the frames, and one warning says what is missing.
TEST(FlcDecoder, AUnitFileCutShortShowsItsWholeDirectionsAndNamesWhatIsMissing) {
    const FlcAnimation unit = NumberedUnit(8, 10);
    auto bytes = EncodeFlc(unit);
    ASSERT_TRUE(bytes) << bytes.error();
    const auto starts = FrameStarts(bytes.value());
    ASSERT_EQ(starts.size(), 8u * 11 + 1);
    const struct {
        const char* name;
        std::size_t end;  // bytes kept
        std::size_t directions;
        std::string warning;
    } cases[] = {
        {"in the middle of frame chunk 51", starts[50] + 20, 4,
         "the file ends after 51 of its 88 frame chunks: 4 of its 8 directions are whole; directions 5 to 8 are "
         "missing, and the 7 of direction 5's frames it holds are left out"},
        {"after a direction's ring frame", starts[77], 7,
         "the file ends after 77 of its 88 frame chunks: 7 of its 8 directions are whole; direction 8 is missing"},
        {"before the last ring frame", starts[87], 8,
         "the file ends after 87 of its 88 frame chunks: every direction is whole, only the last one's ring frame is "
         "missing"},
        {"at the end of a frame of the first direction", starts[6], 0,
         "the file ends after 6 of its 88 frame chunks, before its first direction is whole: 8 directions of 10 "
         "frames are missing, and the 6 frames it holds are shown as one row"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto read = DecodeFlc(bytes->data(), c.end);
        ASSERT_TRUE(read) << read.error();
        ASSERT_EQ(read->warnings.size(), 1u) << read->warnings.back();
        EXPECT_EQ(read->warnings.front(), c.warning);
        if (c.directions == 0) {
            EXPECT_FALSE(read->unit);
            EXPECT_EQ(read->frames, std::vector<Frame>(unit.frames.begin(), unit.frames.begin() + 6));
            continue;
        }
        ASSERT_TRUE(read->unit);
        EXPECT_EQ(read->unit->directions, c.directions);
        EXPECT_EQ(read->unit->framesPerDirection, 10);
        EXPECT_EQ(read->unit->directionMask, 0x00FF) << "as read";
        EXPECT_EQ(read->frames,
                  std::vector<Frame>(unit.frames.begin(),
                                     unit.frames.begin() + static_cast<std::ptrdiff_t>(10 * c.directions)))
            << "whole directions, no ring frame among them";
    }
}

// A unit file with its mask where Korvane once wrote it, at 0x6E, is read and says so.
TEST(FlcDecoder, AMaskBeforeItsPlaceIsReadWithAWarning) {
    auto bytes = EncodeFlc(NumberedUnit(8, 2));
    ASSERT_TRUE(bytes) << bytes.error();
    std::vector<std::uint8_t> file = bytes.value();
    EXPECT_EQ(ReadLE<std::uint16_t>(file.data() + 0x6E), 0);
    EXPECT_EQ(ReadLE<std::uint16_t>(file.data() + 0x70), 0x00FF);
    const auto sound = DecodeFlc(file.data(), file.size());
    ASSERT_TRUE(sound) << sound.error();
    EXPECT_TRUE(sound->warnings.empty());
    EXPECT_EQ(sound->unit->directionMask, 0x00FF);
    WriteLE<std::uint16_t>(file.data() + 0x6E, 0x00FF);
    WriteLE<std::uint16_t>(file.data() + 0x70, 0);
    const auto old = DecodeFlc(file.data(), file.size());
    ASSERT_TRUE(old) << old.error();
    ASSERT_TRUE(old->unit);
    EXPECT_EQ(old->unit->directionMask, 0);
    ASSERT_EQ(old->warnings.size(), 1u);
    EXPECT_NE(old->warnings.front().find("the direction mask stands at byte 0x6E"), std::string::npos);
    EXPECT_EQ(old->frames.size(), 16u);
}

// A unit file cut inside its first frame still opens: that frame, drawn as far as it goes.
TEST(FlcDecoder, AUnitFileCutInItsFirstFrameShowsWhatThereIs) {
    auto bytes = EncodeFlc(NumberedUnit(8, 3));
    ASSERT_TRUE(bytes) << bytes.error();
    const auto read = DecodeFlc(bytes->data(), 128 + 16 + 778 + 8);
    ASSERT_TRUE(read) << read.error();
    EXPECT_EQ(read->frames.size(), 1u);
    EXPECT_FALSE(read->unit);
    EXPECT_FALSE(read->warnings.empty());
}
