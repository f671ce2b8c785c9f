// korvane-cli palette: a civilization palette from one colour, read back as the game reads one.
#include <gtest/gtest.h>

#include "image/DibImage.h"
#include "image/PictureFile.h"
#include "tests/support/RunCommand.h"
#include "tests/support/ScratchFolder.h"
#include "unit/CivilizationPalette.h"

using namespace korvane;
using namespace korvane::test;

namespace {

// A base palette as the game's: one pixel of entry 7, a ramp that darkens from 0 to 15 through
// red at 7, greys in the odd entries, magenta from 70.
std::string WriteBase(const ScratchFolder& scratch) {
    CDibImage base(1, 1, 8, FORMAT_PCX);
    for (std::uint32_t i = 0; i < 256; ++i) {
        // Magenta is the starting value, so entries 70 to 255 keep it when neither branch below
        // applies.
        std::uint8_t r = 255, g = 0, b = 255;
        if (i < 16) {
            // Entry 0 is 255,120,120, entry 6 is 183,30,30, entry 7 is 171,13,13 and entry 15 is
            // 75,5,5. Every result stays within a byte.
            r = static_cast<std::uint8_t>(255 - i * 12),
            g = b = static_cast<std::uint8_t>(i < 7 ? 120 - i * 15 : 20 - i);
        } else if (i < 70) {
            // Odd entries rise and even ones fall: 17 is grey 34 and 69 is 138, while 16 is grey
            // 223 and 68 is 119.
            r = g = b = static_cast<std::uint8_t>(i % 2 == 1 ? 2 * i : 255 - 2 * i);
        }
        base.SetPaletteColour(i, r, g, b);
    }
    base.Row(0)[0] = 7;
    const std::string path = (scratch / "ntp01.pcx").string();
    // EXPECT and not ASSERT, because ASSERT returns without a value and so cannot be used in a
    // function that returns a string.
    EXPECT_TRUE(base.Save(path.c_str(), FORMAT_PCX)) << base.LastError();
    return path;
}

}  // namespace

// Makes the palette from the base, has info describe it, then loads both files and compares them
// entry by entry. The path in made links the three steps, so each one must succeed before the
// next.
TEST(PaletteCommand, WritesACivilizationPaletteThatInfoReadsAsOne) {
    ScratchFolder scratch("palette-cli");
    const std::string base = WriteBase(scratch), made = (scratch / "ntp32.pcx").string();
    const auto run = RunCommand(
        KORVANE_CLI_PATH, "palette 20,160,150 --base " + ShellQuote(base) + " -o " + ShellQuote(made), scratch.path());
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    EXPECT_NE(run.output.find("civilization palette of 20,160,150 (entry 7)"), std::string::npos) << run.output;

    const auto info = RunCommand(KORVANE_CLI_PATH, "info " + ShellQuote(made), scratch.path());
    ASSERT_EQ(info.exitCode, 0) << info.errors;
    // The newline closes each value: "width: 1\n" does not match a width of 10.
    for (const char* line :
         {"format: pcx\n", "width: 1\n", "height: 1\n", "bit count: 8\n", "palette entries: 256\n"}) {
        EXPECT_NE(info.output.find(line), std::string::npos) << line << info.output;
    }

    const auto picture = ReadPictureFile(made);
    ASSERT_TRUE(picture.ok()) << picture.error();
    const auto basePicture = ReadPictureFile(base);
    ASSERT_TRUE(basePicture.ok());
    EXPECT_EQ(picture.value().PixelIndex(0, 0), 7);
    // The mask leaves the three colour channels and drops the top byte. Entry 7, the one the pixel
    // uses, must be exactly the colour asked for.
    EXPECT_EQ(picture.value().PaletteColour(7) & 0xFFFFFFu, MakeColour(20, 160, 150));
    // Entries outside the tinted set must come through unchanged, so they are compared whole,
    // without the mask.
    for (std::uint32_t i = 0; i < 256; ++i) {
        if (!isTintedEntry(i)) {
            EXPECT_EQ(picture.value().PaletteColour(i), basePicture.value().PaletteColour(i)) << i;
        }
    }
}

TEST(PaletteCommand, RefusesABadColourAndABaseWithoutPalette) {
    ScratchFolder scratch("palette-cli");
    const std::string base = WriteBase(scratch);
    // A 24-bit picture has no palette, which makes it a readable file that still cannot serve as a
    // base.
    CDibImage wide(2, 2, 24, FORMAT_BMP);
    const std::string truecolour = (scratch / "wide.bmp").string();
    ASSERT_TRUE(wide.Save(truecolour.c_str(), FORMAT_BMP));
    struct Case {
        std::string arguments;
        int exitCode;
        std::string message;
    };
    // A colour with two parts and an output equal to the base are refused as arguments with exit
    // 2; a base without a palette is a failure of the file, exit 1, and the message names that
    // file.
    const Case cases[] = {
        {"palette 20,160 --base " + ShellQuote(base) + " -o out.pcx", 2, "R,G,B"},
        {"palette 20,160,150 --base " + ShellQuote(truecolour) + " -o out.pcx", 1, "wide.bmp"},
        {"palette 20,160,150 --base " + ShellQuote(base) + " -o " + ShellQuote(base), 2, "base palette itself"},
    };
    for (const Case& c : cases) {
        const auto run = RunCommand(KORVANE_CLI_PATH, c.arguments, scratch.path());
        EXPECT_EQ(run.exitCode, c.exitCode) << c.arguments << "\n" << run.errors;
        EXPECT_NE(run.errors.find(c.message), std::string::npos) << run.errors;
        // The first two rows give out.pcx as a relative name, so it is looked for in the folder
        // handed to RunCommand.
        EXPECT_FALSE(std::filesystem::exists(scratch / "out.pcx"));
    }
}
