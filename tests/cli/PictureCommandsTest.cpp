// korvane-cli convert and info on every format they take, as a user runs them.
#include <gtest/gtest.h>

#include <string>

#include "image/DibImage.h"
#include "tests/support/RunCommand.h"
#include "tests/support/ScratchFolder.h"

using namespace korvane;
using namespace korvane::testing;

namespace {

CommandRun RunCli(const ScratchFolder& dir, const std::string& arguments) {
    return RunCommand(KORVANE_CLI_PATH, arguments, dir.path());
}

std::string Fixture(const std::string& relative) {
    return ShellQuote(std::string(KORVANE_FIXTURES_DIR) + "/" + relative);
}

bool Contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

}  // namespace

// Each format out and back: the extension picks the format, and the pixels survive.
TEST(ConvertCommand, EveryFormatFromItsExtension) {
    ScratchFolder dir("convert");
    CDibImage source(9, 5, 8, FORMAT_BMP);
    for (int i = 0; i < 256; ++i)
        source.SetPaletteColour(i, static_cast<std::uint8_t>(i), 0, static_cast<std::uint8_t>(255 - i));
    for (int y = 0; y < 5; ++y) {
        for (int x = 0; x < 9; ++x) source.SetPixelIndex(x, y, static_cast<std::uint32_t>(x * 20 + y));
    }
    const std::string bmp = (dir.path() / "in.bmp").string();
    ASSERT_TRUE(source.Save(bmp.c_str(), FORMAT_BMP));
    for (const char* extension : {"gif", "tga", "ico", "pcx", "flc"}) {
        SCOPED_TRACE(extension);
        const std::string out = (dir.path() / (std::string("out.") + extension)).string();
        const std::string back = (dir.path() / (std::string("back-") + extension + ".bmp")).string();
        CommandRun run = RunCli(dir, "convert " + ShellQuote(bmp) + " " + ShellQuote(out));
        ASSERT_EQ(run.exitCode, 0) << run.errors;
        run = RunCli(dir, "convert " + ShellQuote(out) + " " + ShellQuote(back));
        ASSERT_EQ(run.exitCode, 0) << run.errors;
        CDibImage loaded(back.c_str(), FORMAT_BMP);
        ASSERT_EQ(loaded.Width(), 9);
        for (int y = 0; y < 5; ++y) {
            for (int x = 0; x < 9; ++x) ASSERT_EQ(loaded.PixelColour(x, y), source.PixelColour(x, y)) << x << "," << y;
        }
    }
    // WBMP takes only two-colour pictures and says so.
    const CommandRun run = RunCli(dir,
                                  "convert " + ShellQuote(bmp) + " " + ShellQuote((dir.path() / "x.wbmp").string()));
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(Contains(run.errors, "Can't save this image as WBMP")) << run.errors;
    EXPECT_EQ(RunCli(dir, "convert " + Fixture("wbmp/10x2.wbmp") + " " + ShellQuote((dir.path() / "w.bmp").string()))
                  .exitCode,
              0);
}

TEST(ConvertCommand, FramePicksOneImageOfAnAnimationOrIcon) {
    ScratchFolder dir("convert-frame");
    const std::string out = (dir.path() / "frame.bmp").string();
    CommandRun run = RunCli(dir, "convert --frame 2 " + Fixture("gif/disposal.gif") + " " + ShellQuote(out));
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    CDibImage frame(out.c_str(), FORMAT_BMP);
    EXPECT_EQ(frame.PixelColour(1, 0), MakeColour(0, 0, 255));  // image 2 draws blue over x 1 and 2

    run = RunCli(dir, "convert --frame 1 " + Fixture("ico/4bit-mask-and-32bit-alpha.ico") + " " + ShellQuote(out));
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    EXPECT_EQ(CDibImage(out.c_str(), FORMAT_BMP).Width(), 2);

    run = RunCli(dir, "convert --frame 4 " + Fixture("gif/disposal.gif") + " " + ShellQuote(out));
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(Contains(run.errors, "GIF has no image 4 (it holds 4)")) << run.errors;
    EXPECT_EQ(RunCli(dir, "convert --frame -1 " + Fixture("gif/disposal.gif") + " " + ShellQuote(out)).exitCode, 2);

    // Frames of a unit file are counted without its ring frames: frame 1 is direction 2's first.
    run = RunCli(dir, "convert --frame 1 " + Fixture("flc/unit-ring-per-direction.flc") + " " + ShellQuote(out));
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    CDibImage unitFrame(out.c_str(), FORMAT_BMP);
    EXPECT_EQ(unitFrame.BitCount(), 8);
    EXPECT_EQ(unitFrame.PixelIndex(1, 0), 2);
    run = RunCli(dir, "convert --frame 2 " + Fixture("flc/unit-ring-per-direction.flc") + " " + ShellQuote(out));
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(Contains(run.errors, "FLC has no frame 2 (it holds 2)")) << run.errors;
}

TEST(InfoCommand, CountsTheImagesOfAnimationsAndIcons) {
    ScratchFolder dir("info");
    const struct {
        std::string arguments;
        std::string expected;
    } cases[] = {
        {Fixture("gif/disposal.gif"), "frames: 4"},
        {Fixture("ico/4bit-mask-and-32bit-alpha.ico"), "frames: 2"},
        {"--format tga " + Fixture("tga/truecolour-24-top-left.tga"), "width: 3"},
        {Fixture("wbmp/200x1-two-byte-width.wbmp"), "width: 200"},
        {Fixture("flc/plain-one-ring.flc"), "frames: 2\nspeed: 100 ms per frame\n"},
        {Fixture("flc/unit-ring-per-direction.flc"),
         "frames: 2\nspeed: 100 ms per frame\nunit directions: 2\nunit frames per direction: 1\n"
         "unit canvas: 240 x 240\nunit left, top: 5, 6\nunit animation time: 250 ms\nunit direction mask: 0x3\n"},
    };
    for (const auto& c : cases) {
        const CommandRun run = RunCli(dir, "info " + c.arguments);
        EXPECT_EQ(run.exitCode, 0) << c.arguments << run.errors;
        EXPECT_TRUE(Contains(run.output, c.expected)) << c.arguments << "\n" << run.output;
    }
    const CommandRun run = RunCli(dir, "info --format wmf " + Fixture("gif/disposal.gif"));
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(Contains(run.errors, "Korvane does not read metafiles")) << run.errors;

    // What the FLC reader accepted although the file disagrees with itself goes to stderr.
    const CommandRun disagreeing = RunCli(dir, "info " + Fixture("flc/counts-disagree.flc"));
    EXPECT_EQ(disagreeing.exitCode, 0) << disagreeing.errors;
    EXPECT_TRUE(Contains(disagreeing.output, "frames: 2")) << disagreeing.output;
    EXPECT_TRUE(Contains(disagreeing.errors, "warning:")) << disagreeing.errors;
    EXPECT_TRUE(Contains(disagreeing.errors, "the header counts 5 frames but the file holds 2 frame chunks"))
        << disagreeing.errors;
}
