/*
 * Checks how Cossacks frames are cut out of larger pictures and turned into Civ III frames, from
 * finding the marker pixel to writing a whole unit. Pictures are drawn so that a pixel's colour
 * names its source position, which lets a test work out the expected colour of a cut pixel by
 * arithmetic. The marker search feeds the cut, the preview joins the two and adds an outline, and
 * the conversion runs them over S, SW, W, NW and N, mirroring SW, W and NW into SE, E and NE. Rows
 * count from the bottom, so "under the marker" means a smaller y.
 */
#include <gtest/gtest.h>

#include <cctype>
#include <fstream>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/ConverterTestSupport.h"
#include "converters/CossacksConverter.h"
#include "tests/support/FileSizeLimit.h"
#include "tests/support/System.h"

using namespace korvane;
using namespace korvane::test;

namespace {

constexpr Colour kRed = MakeColour(255, 0, 0);

// A colour naming a source position; never the marker, never black.
Colour positionColour(int x, int y, int tag = 0) {
    // One is added to each channel so that position (0, 0) becomes (1, 1, 1) and black is left to
    // mean outside the source. A channel is one byte, so coordinates and tags must stay below 255:
    // 255 would wrap to 0, and larger values would repeat earlier positions.
    return MakeColour(static_cast<std::uint8_t>(x + 1), static_cast<std::uint8_t>(y + 1),
                      static_cast<std::uint8_t>(tag + 1));
}

std::set<std::pair<int, int>> redPixels(const CDibImage& frame) {
    std::set<std::pair<int, int>> red;
    for (int y = 0; y < frame.Height(); ++y) {
        for (int x = 0; x < frame.Width(); ++x) {
            // Positions drawn with positionColour below 255 have a green of at least 1, so exact
            // red can come only from the preview's outline.
            if (rgbOf(frame, x, y) == kRed) red.insert({x, y});
        }
    }
    return red;
}

}  // namespace

// In a picture 5 high the top row is y = 4, and y = 0 is the bottom row that the search leaves
// out.
struct MarkerCase {
    const char* what;
    std::vector<std::pair<int, int>> markers;  // buffer coordinates in a 6 x 5 picture
    bool found;
    // Read only when found is true, so the cases without a marker can leave it empty.
    std::pair<int, int> expected;
};
// GoogleTest calls PrintTo when it prints a parameter, so a failure shows the description instead
// of raw bytes.
void PrintTo(const MarkerCase& c, std::ostream* out) { *out << c.what; }

class CossacksMarker : public ::testing::TestWithParam<MarkerCase> {};

TEST_P(CossacksMarker, ScansColumnsFromTheLeftAndEachFromTheTop) {
    const MarkerCase c = GetParam();
    CDibImage source;
    drawPicture(source, 6, 5, [](int x, int y) { return positionColour(x, y); });
    // Markers are set after the picture is drawn, because drawing it later would paint over them.
    for (auto [x, y] : c.markers) source.SetPixelColour(x, y, kCossacksMarker);
    const auto marker = findCossacksMarker(source);
    // This must be an ASSERT: if a marker is expected and none is found, the test has to stop
    // before the empty optional is dereferenced.
    ASSERT_EQ(marker.has_value(), c.found) << c.what;
    if (c.found) {
        EXPECT_EQ(marker->x, c.expected.first) << c.what;
        EXPECT_EQ(marker->y, c.expected.second) << c.what;
    }
}

// In the first case (1, 1) wins over (3, 4) although it lies lower, because column order comes
// before height. In the second, (2, 3) wins over (2, 1) because a column is read downwards from y
// = 4.
INSTANTIATE_TEST_SUITE_P(
    Cases, CossacksMarker,
    ::testing::Values(MarkerCase{"leftmost column wins", {{3, 4}, {1, 1}}, true, {1, 1}},
                      MarkerCase{"upper one wins in a column", {{2, 1}, {2, 3}}, true, {2, 3}},
                      MarkerCase{"top row, last column", {{5, 4}}, true, {5, 4}},
                      MarkerCase{"bottom row is never looked at", {{0, 0}, {4, 0}}, false, {}},
                      MarkerCase{"bottom row skipped, later column found", {{0, 0}, {5, 1}}, true, {5, 1}},
                      MarkerCase{"no marker", {}, false, {}}),
    [](const ::testing::TestParamInfo<MarkerCase>& info) {
        std::string name = info.param.what;
        for (char& c : name) {
            // GoogleTest allows letters, digits and underscores in these names, so "no marker"
            // becomes "no_marker". The cast matters because isalnum is undefined for negative char
            // values. Descriptions must still differ after the replacement.
            if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
        }
        return name;
    });

TEST(CossacksMarker, NearMissColourIsNoMarker) {
    CDibImage source;
    drawPicture(source, 4, 4, [](int, int) { return MakeColour(140, 200, 91); });
    EXPECT_FALSE(findCossacksMarker(source).has_value());
}

TEST(CossacksCut, FrameStartsUnderTheMarkerAndReadsBeyondAsOutOfRange) {
    CDibImage source;
    drawPicture(source, 30, 20, [](int x, int y) { return positionColour(x, y); });
    struct Case {
        MarkerPosition marker;
        int width, height;
    };
    // Column 5, row 3 from the top; then near the bottom right, so the frame runs off the picture.
    for (const Case c : {Case{{5, 16}, 12, 12}, Case{{24, 5}, 10, 12}}) {
        CDibImage frame;
        ASSERT_TRUE(cutCossacksFrame(source, c.marker, c.width, c.height, frame));
        ASSERT_EQ(frame.Width(), c.width);
        ASSERT_EQ(frame.Height(), c.height);
        ASSERT_EQ(frame.BitCount(), 24);
        for (int j = 0; j < c.height; ++j) {
            for (int i = 0; i < c.width; ++i) {
                // Frame row j from the bottom; its top row (j = height - 1) is the row under the marker.
                const int sx = static_cast<int>(c.marker.x) + i;
                const int sy = static_cast<int>(c.marker.y) - (c.height - j);
                // The second case runs off two sides of the 30 x 20 picture: i = 6 gives sx = 30,
                // and j = 0 gives sy = 5 - 12 = -7. Such pixels must come out black. The first
                // case covers x 5 to 16 and y 4 to 15 and stays inside.
                const Colour expected = source.Contains(sx, sy) ? positionColour(sx, sy) : 0;
                ASSERT_EQ(rgbOf(frame, i, j), expected) << i << "," << j;
            }
        }
    }
}

TEST(CossacksCut, SizeWithoutPixelsIsRefused) {
    CDibImage source(8, 8, 24, FORMAT_BMP);
    CDibImage frame;
    // The marker lies inside the 8 x 8 source and the height is positive, which leaves the zero
    // width as the thing to refuse.
    EXPECT_FALSE(cutCossacksFrame(source, {0, 7}, 0, 120, frame));
    EXPECT_TRUE(frame.IsEmpty());
}

TEST(CossacksPreview, CutWithOutlineOrNothingWithoutMarker) {
    CDibImage chosen;
    // The remainder by 200 keeps the channels within a byte in a picture 300 wide and high.
    drawPicture(chosen, 300, 300, [](int x, int y) { return positionColour(x % 200, y % 200, 7); });
    chosen.SetPixelColour(10, 250, kCossacksMarker);
    CDibImage frame;
    ASSERT_TRUE(cossacksPreviewFrame(chosen, 200, 100, frame));
    // The cut covers x 10 to 209 and y 150 to 249, wholly inside the picture, so the 380 red
    // pixels are the outline and nothing else.
    EXPECT_EQ(redPixels(frame).size(), 380u);
    // The frame's top left pixel comes from (10, 249), straight under the marker at (10, 250), and
    // the outline leaves it alone.
    EXPECT_EQ(rgbOf(frame, 0, 99), positionColour(10, 249 % 200, 7));

    CDibImage plain;
    drawPicture(plain, 50, 50, [](int x, int y) { return positionColour(x, y); });
    // The same frame still holds the earlier cut here, so finding it empty afterwards shows that a
    // failed preview clears its output.
    EXPECT_FALSE(cossacksPreviewFrame(plain, 20, 20, frame));
    EXPECT_TRUE(frame.IsEmpty());
}

namespace {

constexpr int kSourceWidth = 40, kSourceHeight = 30, kFinal = 10;

// Steps of ten leave room for frame indexes 0 to 9, so tag plus index names one source file.
int tagOf(Orientation o) { return static_cast<int>(o) * 10; }

// Source frame `index` of `o`: every pixel names its place, the marker sits at a place that
// depends on the frame so that a wrong file or a wrong cut shows.
MarkerPosition markerOf(Orientation o, int index) { return {3 + index + static_cast<int>(o), 25 - index}; }

bool writeSource(const std::string& path, Orientation o, int index, bool withMarker = true) {
    const MarkerPosition m = markerOf(o, index);
    return writeBmp(path, kSourceWidth, kSourceHeight, [&](int x, int y) {
        // The marker replaces the colour of its own pixel. The cut starts one row lower, so the
        // marker's colour never belongs to an expected frame.
        if (withMarker && x == m.x && y == m.y) return kCossacksMarker;
        return positionColour(x, y, tagOf(o) + index);
    });
}

// The orientation passed in is the one the frame was drawn for, not the folder it was written to:
// a file in SE is checked against SW with mirrored set. The ASSERTs leave only this function, so
// the calling test carries on with its next file.
void expectConvertedFrame(const std::string& path, Orientation source, int index, bool mirrored) {
    CDibImage frame(path.c_str(), FORMAT_BMP);
    ASSERT_EQ(frame.Width(), kFinal) << path;
    ASSERT_EQ(frame.Height(), kFinal) << path;
    const MarkerPosition m = markerOf(source, index);
    for (int j = 0; j < kFinal; ++j) {
        for (int i = 0; i < kFinal; ++i) {
            // Mirroring swaps columns and leaves rows alone: at i = 0 the expected colour is that
            // of source column 9 of the cut.
            const int column = mirrored ? kFinal - 1 - i : i;
            const Colour expected = positionColour(static_cast<int>(m.x) + column, static_cast<int>(m.y) - kFinal + j,
                                                   tagOf(source) + index);
            ASSERT_EQ(rgbOf(frame, i, j), expected) << path << " " << i << "," << j;
        }
    }
}

}  // namespace

TEST(CossacksConversion, WritesFiveOrientationsAndThreeMirrorsAndSkipsWhatItCannotUse) {
    ScratchFolder dir("cossacks");
    const std::string unit = dir / "Knight";
    // Folder and file names in another letter case are found all the same.
    ASSERT_TRUE(writeSource(unit + "/s/Knight0000.bmp", Orientation::S, 0));
    ASSERT_TRUE(writeSource(unit + "/s/KNIGHT0001.BMP", Orientation::S, 1));
    for (Orientation o : {Orientation::SW, Orientation::W, Orientation::NW}) {
        for (int index = 0; index < 2; ++index) {
            // NW frame 1 is written without its marker, so it can be read but not cut.
            ASSERT_TRUE(writeSource(unit + "/" + orientationName(o) + "/Knight000" + std::to_string(index) + ".bmp", o,
                                    index, !(o == Orientation::NW && index == 1)));
        }
    }
    ASSERT_TRUE(writeSource(unit + "/N/Knight0000.bmp", Orientation::N, 0));  // frame 1 is missing

    CossacksParameters parameters = cossacksParametersFromChosenFile(unit + "/SW/Knight0001.bmp");
    EXPECT_EQ(parameters.source.baseFolder, unit + "/");
    EXPECT_EQ(parameters.source.prefix, "Knight");
    // The count is 2 although N holds a single frame, so a gap in one orientation does not shorten
    // the others.
    ASSERT_EQ(parameters.frameCount, 2u);
    parameters.width = parameters.height = kFinal;

    std::size_t shown = 0, lastDone = 0, lastTotal = 0;
    const ConversionReport report = convertCossacksFrames(
        parameters,
        [&](std::size_t done, std::size_t total) {
            lastDone = done;
            lastTotal = total;
        },
        [&](const CDibImage& frame) {
            ++shown;
            EXPECT_EQ(frame.Width(), kFinal);
        });
    // Progress counts source frames, five orientations times two, including those skipped. The
    // frame callback ran 8 times, once for each source frame that could be cut and not again for
    // its mirror.
    EXPECT_EQ(lastDone, 10u);
    EXPECT_EQ(lastTotal, 10u);
    EXPECT_EQ(shown, 8u);

    const std::string out = unit + "/CivIII/";
    struct Written {
        const char* folder;
        Orientation source;
        bool mirrored;
    };
    const Written expectations[] = {{"S", Orientation::S, false},  {"SW", Orientation::SW, false},
                                    {"SE", Orientation::SW, true}, {"W", Orientation::W, false},
                                    {"E", Orientation::W, true},   {"NW", Orientation::NW, false},
                                    {"NE", Orientation::NW, true}, {"N", Orientation::N, false}};
    std::size_t files = 0;
    for (const Written& w : expectations) {
        for (int index = 0; index < 2; ++index) {
            const std::string path = out + w.folder + "/Knight000" + std::to_string(index) + ".bmp";
            // A source frame that fails takes its mirror with it, so NW frame 1 is absent from
            // both NW and NE.
            const bool skipped = index == 1 && (w.source == Orientation::NW || w.source == Orientation::N);
            ASSERT_EQ(fs::exists(path), !skipped) << path;
            if (skipped) continue;
            ++files;
            expectConvertedFrame(path, w.source, index, w.mirrored);
        }
    }
    // Thirteen files: two each in S, SW, SE, W and E, and one each in NW, NE and N.
    EXPECT_EQ(report.written.size(), files);
    // NW frame 1 would have given two files but is reported once, under its source path, because
    // it failed before anything was written.
    ASSERT_EQ(report.skipped.size(), 2u);
    EXPECT_EQ(korvane::test::NativeText(report.skipped[0].path),
              korvane::test::NativeText(unit + "/NW/Knight0001.bmp"));
    EXPECT_NE(report.skipped[0].reason.find("marker"), std::string::npos);
    EXPECT_EQ(korvane::test::NativeText(report.skipped[1].path), korvane::test::NativeText(unit + "/N/Knight0001.bmp"));
    EXPECT_NE(report.skipped[1].reason.find("cannot read"), std::string::npos);
}

TEST(CossacksConversion, PngSourceFramesAreReadAndWrittenAsBmpFrames) {
    ScratchFolder dir("cossacks-png");
    const std::string unit = dir / "Knight";
    for (Orientation o : {Orientation::S, Orientation::SW, Orientation::W, Orientation::NW, Orientation::N}) {
        const std::string bmp = unit + "/" + orientationName(o) + "/Knight0000.bmp";
        ASSERT_TRUE(writeSource(bmp, o, 0));
        CDibImage picture(bmp.c_str(), FORMAT_BMP);
        // The BMP goes away before the PNG is saved, so the conversion has nothing but the PNG to
        // find.
        fs::remove(bmp);
        ASSERT_TRUE(picture.Save((unit + "/" + orientationName(o) + "/Knight0000.png").c_str(), FORMAT_PNG));
    }
    CossacksParameters parameters = cossacksParametersFromChosenFile(unit + "/SW/Knight0000.png");
    ASSERT_EQ(parameters.frameCount, 1u);
    parameters.width = parameters.height = kFinal;
    const ConversionReport report = convertCossacksFrames(parameters, nullptr, nullptr);
    // The message is evaluated only if the check fails, which means skipped has an entry and
    // front() is valid.
    EXPECT_TRUE(report.skipped.empty()) << report.skipped.front().reason;
    EXPECT_EQ(report.written.size(), 8u);
    expectConvertedFrame(unit + "/CivIII/S/Knight0000.bmp", Orientation::S, 0, false);
    expectConvertedFrame(unit + "/CivIII/NE/Knight0000.bmp", Orientation::NW, 0, true);
}

TEST(CossacksConversion, UnwritableFrameIsReportedAndTheRestGoesOn) {
    ScratchFolder dir("cossacks-unwritable");
    const std::string unit = dir / "Pike";
    for (Orientation o : kCossacksOrientations) {
        ASSERT_TRUE(writeSource(unit + "/" + orientationName(o) + "/Pike0000.bmp", o, 0));
    }
    fs::create_directories(unit + "/CivIII/E/Pike0000.bmp");  // a folder where the mirror of W goes
    CossacksParameters parameters = cossacksParametersFromChosenFile(unit + "/S/Pike0000.bmp");
    parameters.width = parameters.height = kFinal;
    const ConversionReport report = convertCossacksFrames(parameters);
    // Seven of eight: W itself is written and just its mirror fails. A failed write is reported
    // under the output path, unlike a source that cannot be used.
    EXPECT_EQ(report.written.size(), 7u);
    ASSERT_EQ(report.skipped.size(), 1u);
    EXPECT_EQ(korvane::test::NativeText(report.skipped[0].path),
              korvane::test::NativeText(unit + "/CivIII/E/Pike0000.bmp"));
    EXPECT_TRUE(fs::exists(unit + "/CivIII/NE/Pike0000.bmp"));
}

TEST(CossacksConversion, AFullDiskIsGivenAsTheReasonForEveryFrameAndOlderFramesStay) {
    KORVANE_SKIP_WITHOUT_FILE_SIZE_LIMIT();
    ScratchFolder dir("cossacks-full");
    const std::string unit = dir / "Pike";
    for (Orientation o : kCossacksOrientations) {
        ASSERT_TRUE(writeSource(unit + "/" + orientationName(o) + "/Pike0000.bmp", o, 0));
    }
    fs::create_directories(unit + "/CivIII/S");
    // The temporary stream closes at the end of this statement, so the old content is on disk
    // before the conversion starts.
    std::ofstream(unit + "/CivIII/S/Pike0000.bmp") << "an older frame";
    CossacksParameters parameters = cossacksParametersFromChosenFile(unit + "/S/Pike0000.bmp");
    parameters.width = parameters.height = kFinal;
    const std::string outcome = WithFileSizeLimit(0, [&] {
        const ConversionReport report = convertCossacksFrames(parameters);
        // A set folds equal reasons into one, so the text below shows a single reason only if the
        // skipped frames agree on it.
        std::set<std::string> reasons;
        for (const SkippedFile& skipped : report.skipped) reasons.insert(skipped.reason);
        std::string text = std::to_string(report.written.size()) + " written, " +
                           std::to_string(report.skipped.size()) + " skipped:";
        for (const std::string& reason : reasons) text += " " + reason;
        return text;
    });
    // Eight, not five: failed writes are counted per output file, mirrors included.
    EXPECT_EQ(outcome, "0 written, 8 skipped: cannot write: cannot write BMP data: File too large");
    std::ifstream kept(unit + "/CivIII/S/Pike0000.bmp");
    std::string content;
    std::getline(kept, content);
    // The old content survives only if the converter leaves the existing file untouched until the
    // new data has been written.
    EXPECT_EQ(content, "an older frame");
}
