// korvane-cli convert and info on every format they take, as a user runs them.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "image/DibImage.h"
#include "tests/support/RunCommand.h"
#include "tests/support/ScratchFolder.h"

using namespace korvane;
using namespace korvane::test;

namespace {

// Runs convert, info and unflc on fixture files and on pictures made in a scratch folder, and
// judges them by exit code, by the text on either stream and by pixels loaded back. Most
// conversions end in a BMP so that CDibImage can check the result independently of the format
// under test. Fixture returns a path already quoted for the shell: it is joined into an argument
// string as it stands and does not suit a call that opens the file itself.
std::string Fixture(const std::string& relative) {
    return ShellQuote(std::string(KORVANE_FIXTURES_DIR) + "/" + relative);
}

// A plain, case-sensitive substring search. Where a whole value matters, the expected text must
// include the line's end, since "frames: 2" is also found in "frames: 20".
bool Contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

}  // namespace

// Each format out and back: the extension picks the format, and the pixels survive.
TEST(ConvertCommand, EveryFormatFromItsExtension) {
    ScratchFolder dir("convert");
    CDibImage source(9, 5, 8, FORMAT_BMP);
    for (int i = 0; i < 256; ++i)
        source.SetPaletteColour(i, static_cast<std::uint8_t>(i), 0, static_cast<std::uint8_t>(255 - i));
    for (int y = 0; y < 5; ++y) {
        // The index is at most 8 * 20 + 4 = 164, and since y stays below 20 no two of the 45
        // pixels share one. With a different colour in each palette entry, a shifted, flipped or
        // swapped pixel shows.
        for (int x = 0; x < 9; ++x) source.SetPixelIndex(x, y, static_cast<std::uint32_t>(x * 20 + y));
    }
    const std::string bmp = (dir.path() / "in.bmp").string();
    ASSERT_TRUE(source.Save(bmp.c_str(), FORMAT_BMP));
    for (const char* extension : {"gif", "tga", "ico", "pcx", "png", "flc"}) {
        SCOPED_TRACE(extension);
        const std::string out = (dir.path() / (std::string("out.") + extension)).string();
        const std::string back = (dir.path() / (std::string("back-") + extension + ".bmp")).string();
        // Two runs for each format: the first tests its writer, the second its reader, and the BMP
        // at the end is compared with the source.
        CommandRun run = RunCli(dir.path(), "convert " + ShellQuote(bmp) + " " + ShellQuote(out));
        ASSERT_EQ(run.exitCode, 0) << run.errors;
        run = RunCli(dir.path(), "convert " + ShellQuote(out) + " " + ShellQuote(back));
        ASSERT_EQ(run.exitCode, 0) << run.errors;
        CDibImage loaded(back.c_str(), FORMAT_BMP);
        // The width must be right before the loops below read pixels by position.
        ASSERT_EQ(loaded.Width(), 9);
        for (int y = 0; y < 5; ++y) {
            // Colours are compared and not palette indexes, so a format may reorder its palette or
            // store more bits per pixel and still pass.
            for (int x = 0; x < 9; ++x) ASSERT_EQ(loaded.PixelColour(x, y), source.PixelColour(x, y)) << x << "," << y;
        }
    }
    // WBMP takes only two-colour pictures and says so.
    const CommandRun run = RunCli(dir.path(),
                                  "convert " + ShellQuote(bmp) + " " + ShellQuote((dir.path() / "x.wbmp").string()));
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(Contains(run.errors, "Can't save this image as WBMP")) << run.errors;
    // Reading has no such limit: a WBMP converts to BMP without complaint.
    EXPECT_EQ(
        RunCli(dir.path(), "convert " + Fixture("wbmp/10x2.wbmp") + " " + ShellQuote((dir.path() / "w.bmp").string()))
            .exitCode,
        0);
}

// Images count from 0. The GIF holds 4, so 0 to 3 exist and 4 is the first one refused, with exit
// 1 because only the file can tell. A frame of -1 is wrong for any file and is refused as an
// argument, exit 2.
TEST(ConvertCommand, FramePicksOneImageOfAnAnimationOrIcon) {
    ScratchFolder dir("convert-frame");
    const std::string out = (dir.path() / "frame.bmp").string();
    CommandRun run = RunCli(dir.path(), "convert --frame 2 " + Fixture("gif/disposal.gif") + " " + ShellQuote(out));
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    CDibImage frame(out.c_str(), FORMAT_BMP);
    EXPECT_EQ(frame.PixelColour(1, 0), MakeColour(0, 0, 255));  // image 2 draws blue over x 1 and 2

    run = RunCli(dir.path(),
                 "convert --frame 1 " + Fixture("ico/4bit-mask-and-32bit-alpha.ico") + " " + ShellQuote(out));
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    // The width identifies the icon's second image, the one that frame 1 asks for. The output path
    // is the one the GIF run used, so this run has to overwrite it.
    EXPECT_EQ(CDibImage(out.c_str(), FORMAT_BMP).Width(), 2);

    run = RunCli(dir.path(), "convert --frame 4 " + Fixture("gif/disposal.gif") + " " + ShellQuote(out));
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(Contains(run.errors, "GIF has no image 4 (it holds 4)")) << run.errors;
    EXPECT_EQ(RunCli(dir.path(), "convert --frame -1 " + Fixture("gif/disposal.gif") + " " + ShellQuote(out)).exitCode,
              2);

    // Frames of a unit file are counted without its ring frames: frame 1 is direction 2's first.
    run = RunCli(dir.path(), "convert --frame 1 " + Fixture("flc/unit-ring-per-direction.flc") + " " + ShellQuote(out));
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    CDibImage unitFrame(out.c_str(), FORMAT_BMP);
    // The frame stays an 8-bit picture, which is what lets the next line check a palette index and
    // not a colour.
    EXPECT_EQ(unitFrame.BitCount(), 8);
    EXPECT_EQ(unitFrame.PixelIndex(1, 0), 2);
    // The file has two frames once its rings are left out, so 2 is one past the end. If ring
    // frames were counted, this number could exist.
    run = RunCli(dir.path(), "convert --frame 2 " + Fixture("flc/unit-ring-per-direction.flc") + " " + ShellQuote(out));
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(Contains(run.errors, "FLC has no frame 2 (it holds 2)")) << run.errors;
}

TEST(ConvertCommand, AlphaThresholdSetsWhichPixelsOfAPngBecomeMagenta) {
    // rgba8.png: red, green, blue at alpha 255, 0, 127 on top; (1,2,3), (4,5,6), (7,8,9) at 128, 200, 1.
    ScratchFolder dir("convert-alpha");
    const std::string out = (dir.path() / "out.bmp").string();
    struct Case {
        const char* option;
        // Rows count from the bottom: blueOnTop is pixel (2, 1) in the upper row and belowLeft is
        // pixel (0, 0).
        Colour blueOnTop, belowLeft;
    };
    // A pixel turns magenta when its alpha is below the threshold. With no option, 127 is cut and
    // 128 is kept, so the default acts as 128. At 1, both are kept; at 129, both are cut.
    for (const Case& c : {Case{"", kMagenta, MakeColour(1, 2, 3)},
                          Case{" --alpha-threshold 1", MakeColour(0, 0, 255), MakeColour(1, 2, 3)},
                          Case{" --alpha-threshold 129", kMagenta, kMagenta}}) {
        SCOPED_TRACE(c.option);
        const CommandRun run = RunCli(
            dir.path(), "convert" + std::string(c.option) + " " + Fixture("png/rgba8.png") + " " + ShellQuote(out));
        ASSERT_EQ(run.exitCode, 0) << run.errors;
        const CDibImage converted(out.c_str(), FORMAT_BMP);
        // 24 bits leave no room for alpha, so the key colour is the only way the BMP can mark a
        // see-through pixel.
        ASSERT_EQ(converted.BitCount(), 24);
        EXPECT_EQ(converted.PixelColour(1, 1), kMagenta);  // alpha 0 is see-through at every threshold
        EXPECT_EQ(converted.PixelColour(2, 1), c.blueOnTop);
        EXPECT_EQ(converted.PixelColour(0, 0), c.belowLeft);
    }
    // Alpha is a byte and ends at 255, so 256 is refused as an argument, before the picture
    // matters.
    const CommandRun outOfRange = RunCli(
        dir.path(), "convert --alpha-threshold 256 " + Fixture("png/rgba8.png") + " " + ShellQuote(out));
    EXPECT_EQ(outOfRange.exitCode, 2);

    // A damaged PNG is named with libpng's reason.
    const CommandRun damaged = RunCli(dir.path(),
                                      "convert " + Fixture("hostile/png-bad-crc.png") + " " + ShellQuote(out));
    EXPECT_EQ(damaged.exitCode, 1);
    EXPECT_TRUE(Contains(damaged.errors, "png-bad-crc.png: corrupted PNG: IDAT: CRC error")) << damaged.errors;
}

// The cursor is first converted to a BMP, and that BMP is then the source of the two refused
// conversions, so the first run must succeed.
TEST(ConvertCommand, ReadsCursorsAsIconsButWritesNone) {
    ScratchFolder dir("convert-cursor");
    const std::string out = (dir.path() / "arrow.bmp").string();
    CommandRun run = RunCli(dir.path(), "convert " + Fixture("ico/hotspot-3-2.cur") + " " + ShellQuote(out));
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    EXPECT_EQ(CDibImage(out.c_str(), FORMAT_BMP).PixelColour(1, 0), MakeColour(6, 5, 4));

    // Its encoder writes icons, which have no hot spot: a file named as a cursor would not be one.
    for (const std::string& target : {ShellQuote((dir.path() / "arrow.cur").string()),
                                      "--to cur " + ShellQuote((dir.path() / "arrow.x").string())}) {
        // The two targets ask for a cursor in different ways, one by the extension and one by --to
        // with a name ending in .x. Both must be refused with the same message.
        run = RunCli(dir.path(), "convert " + ShellQuote(out) + " " + target);
        EXPECT_EQ(run.exitCode, 2) << target;
        EXPECT_TRUE(Contains(run.errors, "writes icons (ico), not cursors")) << run.errors;
    }
    // Refusing must not leave an empty or partial file under the cursor's name.
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "arrow.cur"));
}

// The table covers files that info describes with exit 0. The runs after it cover a format it does
// not read, the help text, and files that are damaged or contradict themselves.
TEST(InfoCommand, CountsTheImagesOfAnimationsAndIcons) {
    ScratchFolder dir("info");
    const struct {
        std::string arguments;
        // One unbroken piece of the output, so an entry with several lines also fixes their order
        // and that nothing comes between them. In the resolution entry, 3780 pixels per metre
        // times 0.0254 is 96.01, shown as 96 dpi. The unit mask 0x0003 has two bits set, as many
        // as the file has directions.
        std::string expected;
    } cases[] = {
        {Fixture("gif/disposal.gif"), "frames: 4"},
        {Fixture("ico/4bit-mask-and-32bit-alpha.ico"), "frames: 2"},
        {"--format tga " + Fixture("tga/truecolour-24-top-left.tga"), "width: 3"},
        {Fixture("wbmp/200x1-two-byte-width.wbmp"), "width: 200"},
        {Fixture("png/rgb8.png"), "resolution: 96 x 96 dpi (3780 x 3780 pixels per metre)"},
        {Fixture("png/palette4.png"), "bit count: 4"},
        {Fixture("ico/hotspot-3-2.cur"), "format: cur\n"},
        {"--format CUR " + Fixture("ico/hotspot-3-2.cur"), "frames: 1"},
        {Fixture("gif/gif87a-global-table.gif"), "format: gif\nversion: 87a\n"},
        {Fixture("gif/version-85a.gif"), "version: 85a\n"},
        {Fixture("flc/plain-one-ring.flc"), "frames: 2\nspeed: 100 ms per frame\n"},
        {Fixture("flc/unit-ring-per-direction.flc"),
         "frames: 2\nspeed: 100 ms per frame\nunit directions: 2\nunit frames per direction: 1\n"
         "unit canvas: 240 x 240\nunit left, top: 5, 6\nunit animation time: 250 ms\nunit direction mask: 0x0003 (at "
         "byte 0x70)\n"},
    };
    for (const auto& c : cases) {
        const CommandRun run = RunCli(dir.path(), "info " + c.arguments);
        EXPECT_EQ(run.exitCode, 0) << c.arguments << run.errors;
        EXPECT_TRUE(Contains(run.output, c.expected)) << c.arguments << "\n" << run.output;
    }
    // The file is a GIF, so the refusal comes from the format named in the option and not from the
    // contents.
    const CommandRun run = RunCli(dir.path(), "info --format wmf " + Fixture("gif/disposal.gif"));
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(Contains(run.errors, "Korvane does not read metafiles")) << run.errors;

    // The formats offered are those read: FLI files, never metafiles.
    const CommandRun help = RunCli(dir.path(), "info --help");
    EXPECT_TRUE(Contains(help.output, "flc, cur or fli")) << help.output;
    EXPECT_FALSE(Contains(help.output, "wmf")) << help.output;

    // A PNG is described from the chunks before its pixels: a picture damaged past them is
    // still described, one whose header chunks claim gigabytes is refused as damaged.
    const CommandRun damagedPixels = RunCli(dir.path(), "info " + Fixture("hostile/png-bad-crc.png"));
    // Here info succeeds on the very file that convert refuses for its bad checksum.
    EXPECT_EQ(damagedPixels.exitCode, 0) << damagedPixels.errors;
    EXPECT_TRUE(Contains(damagedPixels.output, "format: png\n")) << damagedPixels.output;
    const CommandRun hugeChunk = RunCli(dir.path(), "info " + Fixture("hostile/png-scal-chunk-of-1-gib.png"));
    // This damage lies in a chunk that info does read, so the file fails instead of being
    // described.
    EXPECT_EQ(hugeChunk.exitCode, 1);
    EXPECT_TRUE(Contains(hugeChunk.errors, "corrupted PNG: sCAL: chunk data is too large")) << hugeChunk.errors;

    // What the FLC reader accepted although the file disagrees with itself goes to stderr.
    const CommandRun disagreeing = RunCli(dir.path(), "info " + Fixture("flc/counts-disagree.flc"));
    EXPECT_EQ(disagreeing.exitCode, 0) << disagreeing.errors;
    // The count reported is that of the frame chunks found, 2, and not the 5 that the header
    // claims.
    EXPECT_TRUE(Contains(disagreeing.output, "frames: 2")) << disagreeing.output;
    // The disagreement is a warning and not a failure: the exit code stays 0 and the description
    // on standard output is complete.
    EXPECT_TRUE(Contains(disagreeing.errors, "warning:")) << disagreeing.errors;
    EXPECT_TRUE(Contains(disagreeing.errors, "the header counts 5 frames but the file holds 2 frame chunks"))
        << disagreeing.errors;
}

// A flic is read a frame at a time: a long one whose frames together pass the picture cap
// opens for info and convert, and unflc refuses its storyboard from the header. What a frame's
// damage is, is said by info (every frame), convert (the frames up to the one it writes) and
// unflc alike, each chunk named by where it starts.
TEST(FlicCommands, ReadAFrameAtATimeAndSayTheDamageTheyMeet) {
    ScratchFolder dir("flic");
    const std::string longFlic = Fixture("hostile/flc-1747-black-frames-of-640x480.flc");
    CommandRun run = RunCli(dir.path(), "info " + longFlic);
    EXPECT_EQ(run.exitCode, 0) << run.errors;
    EXPECT_TRUE(Contains(run.output, "width: 640\nheight: 480\n")) << run.output;
    EXPECT_TRUE(Contains(run.output, "frames: 1747\n")) << run.output;
    const std::string last = ShellQuote((dir.path() / "last.bmp").string());
    // Frames count from 0, so 1746 is the last of the 1747, the one that makes convert go through
    // the whole file.
    run = RunCli(dir.path(), "convert --frame 1746 " + longFlic + " " + last);
    EXPECT_EQ(run.exitCode, 0) << run.errors;
    EXPECT_EQ(CDibImage((dir.path() / "last.bmp").string().c_str(), FORMAT_BMP).Width(), 640);
    run = RunCli(dir.path(), "unflc " + longFlic + " -o " + ShellQuote((dir.path() / "long.bmp").string()));
    EXPECT_EQ(run.exitCode, 1);
    // The size follows from the layout: each frame takes its 640 pixels plus one line, and one
    // more line closes the row, so 1747 * 641 + 1 = 1119828. The height is 480 plus a line above
    // and below, 482.
    EXPECT_TRUE(Contains(run.errors, "Can't allocate memory for a storyboard of 1119828 x 482 pixels")) << run.errors;

    const std::string damaged = Fixture("hostile/flc-delta-past-row.flc");
    // The full line is expected, with the file name, the byte where the chunk starts and the frame
    // number, so a warning that names another chunk does not count.
    const std::string warning =
        "flc-delta-past-row.flc: the frame chunk at byte 156 (frame 1): damaged DELTA_FLC data, "
        "drawn as far as it goes\n";
    const struct {
        std::string arguments;
        // False only for convert without --frame: it writes frame 0 and never reaches the damage
        // in frame 1.
        bool warned;
    } cases[] = {
        {"info " + damaged, true},
        {"convert --frame 1 " + damaged + " " + ShellQuote((dir.path() / "one.bmp").string()), true},
        {"convert " + damaged + " " + ShellQuote((dir.path() / "zero.bmp").string()), false},
        {"unflc " + damaged + " -o " + ShellQuote((dir.path() / "all.bmp").string()), true},
    };
    for (const auto& c : cases) {
        // The warnings are expected even under -q, which therefore must not silence them.
        run = RunCli(dir.path(), "-q " + c.arguments);
        // Damage inside a frame does not fail the command: the frame is drawn as far as its data
        // goes, and the exit code is 0 in all four rows.
        EXPECT_EQ(run.exitCode, 0) << c.arguments << "\n" << run.errors;
        // Comparing the two truth values checks both ways: the warning must be there when the
        // frame is read and must be absent when it is not.
        EXPECT_EQ(Contains(run.errors, warning), c.warned) << c.arguments << "\n" << run.errors;
    }
}
