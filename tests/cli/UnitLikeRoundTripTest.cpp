// A unit file taken apart with unflc and put back together with flc --like gives the game the
// same unit: one case for each byte layout the game's own unit files were found to use.
#include <gtest/gtest.h>

#include <fstream>

#include "image/FlcAnimation.h"
#include "image/LittleEndian.h"
#include "tests/support/RunCommand.h"
#include "tests/support/ScratchFolder.h"

using namespace korvane;
using korvane::test::CommandRun;
using korvane::test::RunCli;
using korvane::test::ScratchFolder;
using korvane::test::ShellQuote;

namespace {

struct SurveyCase {
    const char* name;
    std::uint16_t directions, frames;
    std::uint32_t speedMs;
    std::uint16_t animationTime;  // 0: speed x frames, as most files have it
    bool magentaAt252;            // a shadow entry holding magenta, with pixels on it
    bool black255;                // the see-through entry holding black
    bool oddByteRun;              // key frames of odd size without their pad byte
    bool blackEntry;              // an entry of 0 .. 254 is black (else unflc must make one)
    std::int32_t margin;          // see-through pixels around the figure inside the stored box
};

const SurveyCase kSurveyCases[] = {
    {"magenta_at_252", 8, 5, 125, 0, true, false, false, true, 2},
    {"entry_255_black", 8, 4, 100, 0, false, true, false, true, 1},
    {"odd_sized_byte_runs", 8, 3, 125, 0, false, false, true, false, 0},
    {"fastest_speed", 8, 6, 10, 0, false, false, false, false, 3},
    {"attack_speed", 8, 7, 66, 0, true, true, true, false, 1},
    {"run_speed", 8, 5, 83, 0, false, false, true, true, 0},
    {"animation_time_of_its_own", 8, 4, 125, 512, false, false, false, false, 2},
    {"one_direction", 1, 9, 125, 0, true, false, true, false, 1},
    {"one_direction_black_255", 1, 2, 66, 140, false, true, false, true, 0},
};

// A figure of civilization colours, own colours, smoke and shadow (magenta at 252 among them
// when asked) that moves with the frame, in a box on the canvas with a see-through margin.
FlcAnimation SurveyUnit(const SurveyCase& c, std::int32_t extraRows = 0) {
    FlcAnimation a;
    const std::int32_t figureWidth = 23, figureHeight = 31;
    a.width = figureWidth + 2 * c.margin + 4;  // 4: the figure moves right by up to 4 pixels
    a.height = figureHeight + 2 * c.margin + 2 + extraRows;
    a.speedMs = c.speedMs;
    for (std::size_t i = 0; i < 256; ++i) {
        // No entry is black but where the case puts one.
        a.palette[i] = RgbQuad{static_cast<std::uint8_t>((i * 37) % 256), static_cast<std::uint8_t>(255 - i),
                               static_cast<std::uint8_t>(i), 0};
    }
    a.palette[255] = c.black255 ? RgbQuad{0, 0, 0, 0} : RgbQuad{255, 0, 255, 0};
    if (c.magentaAt252) a.palette[252] = RgbQuad{255, 0, 255, 0};
    if (c.blackEntry) a.palette[17] = RgbQuad{0, 0, 0, 0};
    for (std::uint32_t d = 0; d < c.directions; ++d) {
        for (std::uint32_t k = 0; k < c.frames; ++k) {
            std::vector<std::uint8_t> frame(static_cast<std::size_t>(a.width) * a.height, 255);
            const std::int32_t left = c.margin + static_cast<std::int32_t>(k % 5), top = c.margin + (k % 2 ? 2 : 0);
            for (std::int32_t y = 0; y < figureHeight; ++y) {
                for (std::int32_t x = 0; x < figureWidth; ++x) {
                    std::uint8_t index = static_cast<std::uint8_t>(70 + (x * 3 + y + d * 11 + k) % 150);
                    if (y < 6) index = static_cast<std::uint8_t>((x + d) % 64);         // civilization colours
                    if (y > 24) index = static_cast<std::uint8_t>(240 + (x + k) % 15);  // shadow
                    if (x < 3 && y > 8 && y < 20) index = static_cast<std::uint8_t>(224 + y % 16);  // smoke
                    if ((x + y) % 13 == 0) index = 255;                                             // holes
                    frame[static_cast<std::size_t>(top + y) * a.width + left + x] = index;
                }
            }
            if (c.oddByteRun) frame[static_cast<std::size_t>(top) * a.width + left + 1] = 252;
            a.frames.push_back(std::move(frame));
        }
    }
    FlcUnitRecord u;
    u.directions = c.directions;
    u.framesPerDirection = c.frames;
    u.left = static_cast<std::uint16_t>(120 - a.width / 2);
    u.top = static_cast<std::uint16_t>(126 - a.height);
    u.animationTime = c.animationTime != 0 ? c.animationTime : static_cast<std::uint16_t>(c.speedMs * c.frames);
    u.directionMask = c.directions == 8 ? 0x00FF : 0x0001;
    a.unit = u;
    return a;
}

// The bytes of one BYTE_RUN picture of `width` x `height`, walked by its packets.
std::size_t ByteRunLength(const std::uint8_t* data, std::int32_t width, std::int32_t height) {
    std::size_t at = 0;
    for (std::int32_t y = 0; y < height; ++y) {
        ++at;  // the row's packet count
        for (std::int32_t x = 0; x < width;) {
            const auto count = static_cast<std::int8_t>(data[at++]);
            at += count > 0 ? 1 : static_cast<std::size_t>(-count);
            x += count > 0 ? count : -count;
        }
    }
    return at;
}

// What most of the game's files do: a BYTE_RUN of odd length without the pad byte writers add.
// Returns how many sub-chunks lost theirs.
std::size_t DropByteRunPads(std::vector<std::uint8_t>& file, std::int32_t width, std::int32_t height) {
    std::size_t dropped = 0;
    for (std::size_t frame = 128; frame < file.size();) {
        std::uint32_t frameBytes = ReadLE<std::uint32_t>(file.data() + frame);
        const std::uint16_t subChunks = ReadLE<std::uint16_t>(file.data() + frame + 6);
        std::size_t at = frame + 16;
        for (std::uint16_t i = 0; i < subChunks; ++i) {
            const std::uint32_t bytes = ReadLE<std::uint32_t>(file.data() + at);
            if (ReadLE<std::uint16_t>(file.data() + at + 4) == 15 &&
                ByteRunLength(file.data() + at + 6, width, height) + 6 < bytes) {
                file.erase(file.begin() + static_cast<std::ptrdiff_t>(at + bytes - 1));
                WriteLE<std::uint32_t>(file.data() + at, bytes - 1);
                WriteLE<std::uint32_t>(file.data() + frame, --frameBytes);
                ++dropped;
                at += bytes - 1;
            } else {
                at += bytes;
            }
        }
        frame += frameBytes;
    }
    WriteLE<std::uint32_t>(file.data(), static_cast<std::uint32_t>(file.size()));
    WriteLE<std::uint32_t>(file.data() + 84, 128 + ReadLE<std::uint32_t>(file.data() + 128));
    return dropped;
}

class UnitLikeRoundTrip : public ::testing::TestWithParam<SurveyCase> {
protected:
    ScratchFolder scratch{"unit-like"};
    CommandRun Run(const std::string& arguments) { return RunCli(scratch.path(), "-q " + arguments); }
    std::string Q(const std::string& name) const { return ShellQuote((scratch / name).string()); }
};

}  // namespace

TEST_P(UnitLikeRoundTrip, UnflcThenFlcLikeGivesTheGameTheSameUnit) {
    const SurveyCase& c = GetParam();
    FlcAnimation original = SurveyUnit(c);
    auto bytes = EncodeFlc(original);
    ASSERT_TRUE(bytes) << bytes.error();
    if (c.oddByteRun && DropByteRunPads(bytes.value(), original.width, original.height) == 0) {
        // A see-through row more takes an odd number of bytes in every key frame.
        original = SurveyUnit(c, 1);
        bytes = EncodeFlc(original);
        ASSERT_TRUE(bytes) << bytes.error();
        ASSERT_GT(DropByteRunPads(bytes.value(), original.width, original.height), 0u);
    }
    {
        std::ofstream out(scratch / "Unit.flc", std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes->data()), static_cast<std::streamsize>(bytes->size()));
    }

    CommandRun run = Run("unflc " + Q("Unit.flc") + " -o " + Q("Unit.bmp"));
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    EXPECT_EQ(run.errors, "") << "the file is sound";
    const std::string said = std::to_string(c.directions) + (c.directions == 1 ? " direction" : " directions") +
                             " of " + std::to_string(c.frames) + " frames at " + std::to_string(c.speedMs) +
                             " ms a frame written to";
    EXPECT_NE(run.output.find(said), std::string::npos) << run.output;

    run = Run("flc " + Q("Unit.bmp") + " --like " + Q("Unit.flc") + " -o " + Q("Again.flc"));
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    EXPECT_EQ(run.errors, "");
    EXPECT_NE(run.output.find("with the original's palette"), std::string::npos) << run.output;

    const auto first = ReadFlcFile((scratch / "Unit.flc").string());
    const auto again = ReadFlcFile((scratch / "Again.flc").string());
    ASSERT_TRUE(first) << first.error();
    ASSERT_TRUE(again) << again.error();
    EXPECT_TRUE(first->warnings.empty()) << first->warnings.front();
    EXPECT_EQ(first->frames, original.frames);
    EXPECT_EQ(again->speedMs, c.speedMs);
    ASSERT_TRUE(again->unit);
    EXPECT_EQ(*again->unit, *original.unit) << "directions, frames, place, canvas, animation time and mask";
    EXPECT_EQ(again->width, original.width);
    EXPECT_EQ(again->height, original.height);
    EXPECT_EQ(again->frames, original.frames) << "the same indices on the canvas";
    for (std::size_t i = 0; i < 256; ++i) {
        const RgbQuad &a = again->palette[i], &o = original.palette[i];
        EXPECT_TRUE(a.red == o.red && a.green == o.green && a.blue == o.blue) << "palette entry " << i;
    }

    // Through a storyboard of colours the same holds while no visible pixel is magenta: each
    // colour finds its entry in the original's palette again.
    run = Run("unflc " + Q("Unit.flc") + " --depth 24 -o " + Q("Unit24.bmp"));
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    if (c.magentaAt252) {
        EXPECT_NE(run.errors.find("visible pixels are magenta"), std::string::npos) << run.errors;
        return;
    }
    run = Run("flc " + Q("Unit24.bmp") + " --like " + Q("Unit.flc") + " -o " + Q("Again24.flc"));
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    const auto again24 = ReadFlcFile((scratch / "Again24.flc").string());
    ASSERT_TRUE(again24) << again24.error();
    EXPECT_EQ(again24->frames, original.frames);
    EXPECT_EQ(*again24->unit, *original.unit);
    EXPECT_EQ(again24->speedMs, c.speedMs);
    for (std::size_t i = 0; i < 256; ++i) {
        const RgbQuad &a = again24->palette[i], &o = original.palette[i];
        EXPECT_TRUE(a.red == o.red && a.green == o.green && a.blue == o.blue) << "palette entry " << i;
    }
}

INSTANTIATE_TEST_SUITE_P(TheGamesFiles, UnitLikeRoundTrip, ::testing::ValuesIn(kSurveyCases),
                         [](const ::testing::TestParamInfo<SurveyCase>& info) { return info.param.name; });

TEST(UnitLike, TheOriginalIsNamedWhenItCannotBeReadAndPaletteAndLikeDoNotGoTogether) {
    ScratchFolder scratch("unit-like-refused");
    const auto run = [&](const std::string& arguments) { return RunCli(scratch.path(), "-q " + arguments); };
    const std::string missing = (scratch / "Gone.flc").string();
    CommandRun refused = run("flc x.bmp --like " + ShellQuote(missing));
    EXPECT_EQ(refused.exitCode, 1);
    EXPECT_NE(refused.errors.find(missing), std::string::npos) << refused.errors;
    refused = run("flc x.bmp --like " + ShellQuote(missing) + " --palette p.pcx");
    EXPECT_EQ(refused.exitCode, 2);
    EXPECT_NE(refused.errors.find("give --palette or --like, not both"), std::string::npos) << refused.errors;
}
