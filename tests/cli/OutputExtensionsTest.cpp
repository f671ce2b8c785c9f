// What an output's extension names is what a command writes: storyboards as BMP, PNG or PCX,
// unit files as FLC, animations as GIF; any other is refused with what the command writes,
// exit 2, nothing written.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "image/DibImage.h"
#include "tests/support/RunCommand.h"
#include "tests/support/TestSheets.h"
#include "tests/support/FrameFolder.h"

using namespace korvane;
using korvane::test::CommandRun;
using korvane::test::ShellQuote;
namespace fs = std::filesystem;

// Sets up one scratch folder with a small unit's frames, a figure sheet and a storyboard, then
// runs a table of CLI commands that differ in the extension of their output. A row with an empty
// refusal must succeed, and its file is loaded back in the format the row names. Any other row
// must fail with that text and leave no file. The storyboard Hop.bmp has to be made before the
// table runs, because the flc and animate rows read it.
TEST(OutputExtensions, NameTheFormatWrittenOrAreRefused) {
    test::FrameFolder unit("extensions");
    for (const char* o : {"SW", "S", "SE", "E", "NE", "N", "NW", "W"}) {
        for (int i = 0; i < 2; ++i) {
            // Each of the eight direction folders gets Hop0000.bmp and Hop0001.bmp, 16 files in
            // all. A failed save ends the test, since the commands below need them.
            ASSERT_TRUE(test::SaveFrame(unit.root() / "Hop" / o / ("Hop000" + std::to_string(i) + ".bmp"),
                                        test::GradientFrame(6, 5, static_cast<std::uint8_t>(i))));
        }
    }
    CDibImage sheet;
    // The painter gives 80 only where x and y are both above 5: (6, 6) is 80, while (5, 6) is 255.
    test::makeSheet(
        sheet, 18, 24, 4, [](int, int, int x, int y) -> std::uint8_t { return x > 5 && y > 5 ? 80 : 255; }, 0);
    ASSERT_TRUE(sheet.Save((unit.root() / "Figure.pcx").string().c_str(), FORMAT_PCX)) << sheet.LastError();
    const auto q = [&unit](const std::string& name) { return ShellQuote((unit.root() / name).string()); };
    const std::string frame = q("Hop/SW/Hop0000.bmp");
    // Both figures come from the same sheet. The string stops before -o so that each multi row can
    // add its own output.
    const std::string multi = "multi --formation Binome --frames 4 --figure 1:" + q("Figure.pcx") +
                              " --figure 2:" + q("Figure.pcx");
    const auto run = [&unit](const std::string& arguments) {
        return korvane::test::RunCommand(KORVANE_CLI_PATH, "-q " + arguments, unit.root());
    };
    ASSERT_EQ(run("single " + frame + " -o " + q("Hop.bmp")).exitCode, 0);

    const struct {
        std::string arguments, output;
        // Refused rows are never loaded, so their FORMAT_BMP only fills the field.
        ImageFormat format;   // read back as this
        std::string refusal;  // empty: written
    } cases[] = {
        {"single " + frame + " -o " + q("out.png"), "out.png", FORMAT_PNG, ""},
        {"single " + frame + " -o " + q("out.pcx"), "out.pcx", FORMAT_PCX, ""},
        {"single " + frame + " -o " + q("out.jpg"), "out.jpg", FORMAT_BMP,
         "out.jpg: a storyboard is written as .bmp, .png or .pcx, not .jpg"},
        {"single " + frame + " -o " + q("out"), "out", FORMAT_BMP,
         "out: a storyboard is written as .bmp, .png or .pcx, and this name has no extension"},
        {multi + " -o " + q("X.pcx"), "X.pcx", FORMAT_PCX, ""},
        {multi + " -o " + q("X.gif"), "X.gif", FORMAT_BMP, "X.gif: a storyboard is written as .bmp, .png or .pcx"},
        {"flc " + q("Hop.bmp") + " -o " + q("Hop2.bmp"), "Hop2.bmp", FORMAT_BMP,
         "Hop2.bmp: a unit animation is written as .flc, not .bmp"},
        {"flc " + q("Hop.bmp") + " -o " + q("Hop.fli"), "Hop.fli", FORMAT_BMP,
         "Hop.fli: a unit animation is written as .flc, not .fli"},
        {"animate " + q("Hop.bmp") + " --orientation SW -o " + q("an.png"), "an.png", FORMAT_BMP,
         "an.png: an animation is written as .gif, not .png"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arguments);
        const CommandRun result = run(c.arguments);
        const fs::path written = unit.root() / c.output;
        if (c.refusal.empty()) {
            ASSERT_EQ(result.exitCode, 0) << result.errors;
            // The row's format is handed to the reader, so this tests what the file holds and not
            // just its name.
            CDibImage picture(written.string().c_str(), c.format);
            EXPECT_FALSE(picture.IsEmpty()) << picture.LastError();
            continue;
        }
        EXPECT_EQ(result.exitCode, 2);
        // A substring is enough, so a row may give only the start of the message, as the X.gif row
        // does.
        EXPECT_NE(result.errors.find(c.refusal), std::string::npos) << result.errors;
        // No two rows share an output name, and the flc row uses Hop2.bmp because Hop.bmp already
        // exists; a file found here can only come from this row's command.
        EXPECT_FALSE(fs::exists(written));
    }
}
