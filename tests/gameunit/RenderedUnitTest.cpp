// A unit as renderers leave it (RGBA frames with a shadow, soft edges and a shield of the key
// colour, off the frame's centre) made into the game's unit: every pixel in its palette range,
// the unit on its feet, and the same file by every route.
#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <set>

#include "image/PictureFile.h"
#include "storyboard/SingleUnitRequest.h"
#include "storyboard/UnitSource.h"
#include "tests/support/RenderedUnit.h"
#include "tests/support/ScratchFolder.h"
#include "unit/StoryboardToUnit.h"
#include "unit/UnitDrawing.h"

using namespace korvane;
using namespace korvane::test;

namespace {

// Frames per direction. The material is written with this count and IndexAt finds frames by it, so
// the two cannot drift apart.
constexpr std::uint32_t kFrames = 2;

struct Made {
    UnitExport exported;
    CellPoint cellOnCanvas;  // where the cell's top left lies on the canvas
};

UnitExportOptions RedKeyed() {
    UnitExportOptions options;
    // The key is the shield's own red, so its lighter and darker shades are found by their hue.
    options.roles.civilizationKey = CivilizationKey{kShieldRed, kDefaultCivilizationTolerance};
    return options;
}

// Takes the source through the steps in turn: read it and any passes, find the directions, measure
// the feet if asked, convert. The checks are EXPECT because ASSERT needs a function returning
// void; after a failed read or conversion the result comes back with its unit unfilled.
Made MakeUnit(const std::string& source, UnitExportOptions options, bool feet, const std::string& shadowPass = {},
              const std::string& mask = {}) {
    Made made;
    auto read = readUnitSource(source);
    EXPECT_TRUE(read.ok()) << read.error();
    if (!read) return made;
    const UnitSourceStoryboard& storyboard = read.value();
    // Declared out here because passes keeps plain pointers into them until storyboardToUnit has
    // run.
    std::optional<UnitSourceStoryboard> shadow, masked;
    UnitPasses passes;
    if (!shadowPass.empty()) {
        auto pass = readUnitPass(shadowPass, storyboard);
        EXPECT_TRUE(pass.ok()) << pass.error();
        shadow = std::move(pass.value());
        passes.shadow = &shadow->picture;
        // The pointer brings the pixels and the flag tells the rules that a pass is there, so they
        // are set together.
        options.roles.shadowPass = true;
    }
    if (!mask.empty()) {
        auto pass = readUnitPass(mask, storyboard);
        EXPECT_TRUE(pass.ok()) << pass.error();
        masked = std::move(pass.value());
        passes.civilizationMask = &masked->picture;
        options.roles.civilizationMask = true;
    }
    const auto directions = unitDirections(storyboard.grid.rows, storyboard.rows);
    EXPECT_TRUE(directions.ok()) << directions.error();
    if (feet) {
        // Runs after the pass flags are set, so the feet are measured under the same role rules as
        // the conversion uses.
        const auto anchor = feetAnchor(storyboard.picture, storyboard.grid, directions.value(), options.roles, passes);
        EXPECT_TRUE(anchor.ok()) << anchor.error();
        options.anchor = anchor.value();
    }
    auto exported = storyboardToUnit(storyboard.picture, storyboard.grid, directions.value(), options, passes);
    EXPECT_TRUE(exported.ok()) << exported.error();
    if (!exported) return made;
    made.exported = std::move(exported.value());
    const std::int64_t half = kUnitCanvasSize / 2;
    // The anchor lands on the canvas centre: with a canvas of 240 and an anchor of 60, 40 the
    // cell's top left is at 60, 80. Without an anchor the cell itself is centred.
    made.cellOnCanvas = options.anchor
                            ? CellPoint{half - options.anchor->x, half - options.anchor->y}
                            : CellPoint{(kUnitCanvasSize - kRenderedSize) / 2, (kUnitCanvasSize - kRenderedSize) / 2};
    return made;
}

// The index the unit shows at cell pixel (x, y) of frame `frame` of direction `direction`.
std::uint8_t IndexAt(const Made& made, std::uint32_t direction, std::uint32_t frame, std::int64_t x, std::int64_t y) {
    const FlcAnimation& a = made.exported.animation;
    // The frames hold only the box that starts at unit->left, unit->top on the canvas, so a cell
    // pixel goes to the canvas first and then into the box.
    const std::int64_t cx = made.cellOnCanvas.x + x - a.unit->left, cy = made.cellOnCanvas.y + y - a.unit->top;
    // Outside the box nothing was stored, which reads as see-through; without this a negative
    // column would land on a pixel of the row before.
    if (cx < 0 || cy < 0 || cx >= a.width || cy >= a.height) return kSeeThroughIndex;
    return a.frames.at(direction * kFrames + frame).at(static_cast<std::size_t>(cy * a.width + cx));
}

// Every pixel of the material but the cells' last two columns, which repeat a corner.
template <class Visit>
void ForEachPixel(Visit&& visit) {
    for (std::uint32_t d = 0; d < 8; ++d) {
        for (std::uint32_t f = 0; f < kFrames; ++f) {
            for (std::int32_t y = 0; y < kRenderedSize; ++y) {
                for (std::int32_t x = 0; x < kRenderedSize - 2; ++x) visit(d, f, x, y, RenderedAt(x, y, d, f));
            }
        }
    }
}

// Encoding lets two units be compared as whole files and not pixel by pixel. A failed encoding
// gives an empty vector, and two of those would compare equal, so the failure is reported here.
std::vector<std::uint8_t> Bytes(const UnitExport& exported) {
    auto bytes = EncodeFlc(exported.animation);
    EXPECT_TRUE(bytes.ok()) << bytes.error();
    return bytes.ok() ? bytes.value() : std::vector<std::uint8_t>{};
}

// The frames are written once for the suite and shared, so a test may add files to the folder
// under other names but must leave the frames as they are.
class RenderedUnit : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        folder_ = new ScratchFolder("rendered");
        frames_ = WriteRenderedUnit(folder_->path(), "Hoplite", kFrames);
    }
    static void TearDownTestSuite() {
        delete folder_;
        folder_ = nullptr;
    }
    // The storyboard `single` builds of the frames at `path`; keeping alpha exactly for a PNG.
    static bool BuildStoryboard(const std::string& path, bool keepsAlpha) {
        SingleUnitChoices choices;
        choices.background = chosenFrameSource(frames_).value();
        choices.outputPath = path;
        // The request is worked out from the choices and a scan of the frames. Callers vary only
        // the output path, so its .png or .bmp ending decides whether alpha is kept.
        const SingleUnitRequestVerdict verdict = singleUnitRequest(choices, scanUnit(choices.background));
        EXPECT_EQ(verdict.request.keepAlpha, keepsAlpha);
        return buildSingleUnitStoryboard(verdict.request).written;
    }
    static inline ScratchFolder* folder_ = nullptr;
    static inline std::string frames_;
};

}  // namespace

TEST_F(RenderedUnit, ShadowShieldAndEdgesFindTheirRangesAndTheUnitStandsOnItsFeet) {
    ASSERT_FALSE(frames_.empty());
    const Made made = MakeUnit(frames_, RedKeyed(), true);
    ASSERT_TRUE(made.exported.rolesRead);
    std::size_t shadows = 0;
    // The map sorts by lightness, which the walk from dark to light further down relies on.
    std::map<std::uint8_t, std::set<std::uint8_t>> shieldIndices;  // by lightness
    std::set<std::uint8_t> civilizationSteps;
    // An ASSERT inside this lambda leaves the lambda only, so the walk goes on with the next pixel
    // after a failure.
    ForEachPixel([&](std::uint32_t d, std::uint32_t f, std::int32_t x, std::int32_t y, const RenderedPixel& p) {
        const std::uint8_t index = IndexAt(made, d, f, x, y);
        SCOPED_TRACE(::testing::Message() << "direction " << d << " frame " << f << " at " << x << ", " << y);
        if (kCivilizationColours.contains(index)) civilizationSteps.insert(index);
        // Nothing but the shadow (and the darkest of the figure's translucent rim) is shadow.
        if (kShadowColours.contains(index)) {
            EXPECT_TRUE(p.part == RenderedPart::Shadow || p.part == RenderedPart::Edge);
        }
        switch (p.part) {
            case RenderedPart::Nothing: EXPECT_EQ(index, kSeeThroughIndex); break;
            case RenderedPart::Shadow:
                ++shadows;
                ASSERT_TRUE(kShadowColours.contains(index)) << int{index};
                // A whole step is allowed where rounding alone needs half: at the upper end
                // density 255 is drawn at 240, 15 off.
                EXPECT_LE(std::abs(shadowAlpha(index) - p.shadowDensity), 16) << int{index};
                break;
            case RenderedPart::Shield:
                ASSERT_LE(index, 15);
                shieldIndices[lightnessOf(p.colour)].insert(index);
                break;
            case RenderedPart::Body: EXPECT_TRUE(kFreeUnitColours.contains(index)) << int{index}; break;
            case RenderedPart::Edge:
                // Where no shadow lies beneath, the edge is cut at half coverage.
                if (p.shadowDensity == 0) {
                    EXPECT_EQ(index == kSeeThroughIndex, p.alpha < 128) << int{p.alpha};
                }
                break;
        }
    });
    EXPECT_GT(shadows, 1000u);
    // Lighter shield pixels never take a darker step than darker ones, and the whole ramp is used.
    int darkestSoFar = -1;
    for (const auto& [lightness, indices] : shieldIndices) {
        EXPECT_LE(*indices.rbegin(), 15);
        if (darkestSoFar >= 0) {
            // The highest index at this lightness may not exceed the lowest at the lightness
            // before, which is darker. If the darker one used 9 and 10, this one may use 9 at
            // most; sharing the border step is allowed.
            EXPECT_LE(*indices.rbegin(), darkestSoFar) << "lightness " << int{lightness};
        }
        darkestSoFar = *indices.begin();
    }
    EXPECT_EQ(civilizationSteps.size(), 16u);
    EXPECT_EQ(made.exported.roles.civilization > 0 && made.exported.roles.shadow > 0, true);

    // The figure (every index below 224) of the first direction: centred across, feet 6 px low.
    const FlcAnimation& a = made.exported.animation;
    // If no figure pixel were found, lowest would stay at -1 and fail its check; the middle would
    // not show it, as (240 - 1 + 1) / 2 is 120.
    std::int64_t left = 240, right = -1, lowest = -1;
    for (std::uint32_t f = 0; f < kFrames; ++f) {
        for (std::int32_t y = 0; y < a.height; ++y) {
            for (std::int32_t x = 0; x < a.width; ++x) {
                // Shadow and see-through pixels are left out: a shadow reaching to one side would
                // pull the middle off and could sink the lowest row.
                if (a.frames[f][static_cast<std::size_t>(y * a.width + x)] >= 224) continue;
                left = std::min<std::int64_t>(left, x + a.unit->left);
                right = std::max<std::int64_t>(right, x + a.unit->left);
                lowest = std::max<std::int64_t>(lowest, y + a.unit->top);
            }
        }
    }
    // The pixels cover left up to right + 1, so the middle counts that extra edge: columns 100 to
    // 139 give 240 / 2 = 120.
    EXPECT_NEAR(static_cast<double>(left + right + 1) / 2, 120, 1);
    EXPECT_NEAR(static_cast<double>(lowest), 120 + kFeetBelowCentre, 1);
    // And the rule measured what the material holds.
    const RenderedFeet feet = RenderedFeetOf(kFrames);
    // This time the feet come from the material and are moved by the cell's offset, so the anchor
    // is checked apart from the finished pixels.
    EXPECT_NEAR(static_cast<double>(made.cellOnCanvas.x + feet.middle), 120, 1);
    EXPECT_NEAR(static_cast<double>(made.cellOnCanvas.y + feet.lowest), 120 + kFeetBelowCentre, 1);
}

TEST_F(RenderedUnit, EdgesAreCutAtTheThresholdOrKeptOnTheMatte) {
    const Colour grass = MakeColour(60, 110, 40);
    struct Case {
        const char* what;
        EdgeRule edges;
    };
    const Case cases[] = {
        {"cut at 128", {128, std::nullopt}},
        {"cut at 200", {200, std::nullopt}},
        {"on a matte", {kDefaultSeeThroughAlpha, grass}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        UnitExportOptions options;
        options.roles.edges = c.edges;
        const Made made = MakeUnit(frames_, options, false);
        const auto& palette = made.exported.animation.palette;
        ForEachPixel([&](std::uint32_t d, std::uint32_t f, std::int32_t x, std::int32_t y, const RenderedPixel& p) {
            if (p.part != RenderedPart::Edge || p.shadowDensity != 0) return;
            const std::uint8_t index = IndexAt(made, d, f, x, y);
            EXPECT_EQ(index == kSeeThroughIndex, p.alpha < c.edges.threshold) << x << ", " << y;
            if (!c.edges.matte || index == kSeeThroughIndex) return;
            // The kept colour is the pixel laid on the matte, within what the reduction allows.
            const Colour want = blendOnMatte(p.colour, p.alpha, grass);
            const RgbQuad got = palette[index];
            // The three channel differences are added, so 40 is the budget for all of them
            // together: 15 + 15 + 10 just passes.
            EXPECT_LE(std::abs(got.red - RedOf(want)) + std::abs(got.green - GreenOf(want)) +
                          std::abs(got.blue - BlueOf(want)),
                      40)
                << x << ", " << y;
        });
    }
}

TEST_F(RenderedUnit, APngStoryboardAndTheFrameFoldersGiveTheSameFile) {
    const std::string png = (folder_->path() / "Hoplite.png").string();
    ASSERT_TRUE(BuildStoryboard(png, true));
    // Cells see-through, separators opaque black.
    const auto written = readStoryboardWithAlpha(png);
    ASSERT_TRUE(written.ok()) << written.error();
    const CDibImage& picture = written.value();
    ASSERT_TRUE(picture.HasAlpha());
    EXPECT_EQ(picture.AlphaAt(0, 0), 255);
    EXPECT_EQ(picture.PixelColour(0, 0) & 0xFFFFFFu, 0u);
    EXPECT_EQ(picture.AlphaAt(2, 2), 0);

    // Both placements are compared, as the feet are measured afresh on each route and have to
    // agree as well.
    for (const bool feet : {false, true}) {
        const auto fromFrames = Bytes(MakeUnit(frames_, RedKeyed(), feet).exported);
        const auto fromPng = Bytes(MakeUnit(png, RedKeyed(), feet).exported);
        EXPECT_FALSE(fromFrames.empty());
        EXPECT_EQ(fromFrames, fromPng) << (feet ? "on its feet" : "centred");
    }
}

TEST_F(RenderedUnit, ABmpStoryboardGivesTheUnitItAlwaysGave) {
    const std::string bmp = (folder_->path() / "Hoplite.bmp").string();
    ASSERT_TRUE(BuildStoryboard(bmp, false));
    const Made made = MakeUnit(bmp, {}, false);
    // The BMP was built without alpha, so no roles are read from its pixels and the colours alone
    // make the unit.
    EXPECT_FALSE(made.exported.rolesRead);
    // Read as every storyboard was read before: the picture, its lines, the colours alone.
    auto picture = ReadPictureFile(bmp);
    ASSERT_TRUE(picture.ok());
    std::string error;
    const auto grid = readStoryboardGrid(picture.value(), {}, error);
    ASSERT_TRUE(grid) << error;
    const auto before = storyboardToUnit(picture.value(), grid->geometry, unitDirections(8, {}).value(), {});
    ASSERT_TRUE(before.ok());
    EXPECT_EQ(Bytes(made.exported), Bytes(before.value()));
}

TEST_F(RenderedUnit, AShadowPassAndAMaskPassTakeTheRolesTheirPixelsShow) {
    // The layers are written apart but describe the same frames, so RenderedAt without a layer
    // still says which pixels of the result should be shadow.
    const std::string figure = WriteRenderedUnit(folder_->path() / "passes", "Figure", kFrames,
                                                 RenderedLayers::FigureOnly);
    const std::string shadow = WriteRenderedUnit(folder_->path() / "passes", "Shadow", kFrames,
                                                 RenderedLayers::ShadowOnly);
    const std::string mask = WriteRenderedUnit(folder_->path() / "passes", "Mask", kFrames, RenderedLayers::ShieldMask);
    ASSERT_FALSE(figure.empty() || shadow.empty() || mask.empty());
    // The options are left at their defaults: no key colour is set, so the shield can reach the
    // ramp only through the mask, and MakeUnit turns on the pass flags itself.
    const Made made = MakeUnit(figure, {}, false, shadow, mask);
    ForEachPixel([&](std::uint32_t d, std::uint32_t f, std::int32_t x, std::int32_t y, const RenderedPixel& p) {
        const std::uint8_t index = IndexAt(made, d, f, x, y);
        if (p.part == RenderedPart::Shadow) {
            ASSERT_TRUE(kShadowColours.contains(index)) << x << ", " << y;
            EXPECT_LE(std::abs(shadowAlpha(index) - p.shadowDensity), 16);
        }
        // A mask can only claim pixels the figure keeps: below alpha 128 they are cut, whatever
        // the mask says.
        if (RenderedAt(x, y, d, f, RenderedLayers::ShieldMask).part == RenderedPart::Shield &&
            RenderedAt(x, y, d, f, RenderedLayers::FigureOnly).alpha >= 128) {
            EXPECT_LE(index, 15) << x << ", " << y;
        }
    });
}

TEST_F(RenderedUnit, AnAnchorOffTheCanvasAndALikeOriginalAreRefusedSayingWhy) {
    auto read = readUnitSource(frames_);
    ASSERT_TRUE(read.ok());
    const auto directions = unitDirections(8, read.value().rows).value();
    // Centred, the box of what is not see-through says where the unit's pixels lie in the cell.
    const auto centred = storyboardToUnit(read.value().picture, read.value().grid, directions, {});
    ASSERT_TRUE(centred.ok());
    const std::int64_t boxLeft = centred.value().animation.unit->left - (kUnitCanvasSize - kRenderedSize) / 2;
    const std::int64_t boxTop = centred.value().animation.unit->top - (kUnitCanvasSize - kRenderedSize) / 2;
    UnitExportOptions options;
    // Puts the cell's top left at 120 - 200 = -80 and 120 - 170 = -50, so the box sticks out by 80
    // - boxLeft and 50 - boxTop, as the message must say.
    options.anchor = CellPoint{200, 170};
    const auto refused = storyboardToUnit(read.value().picture, read.value().grid, directions, options);
    ASSERT_FALSE(refused.ok());
    EXPECT_EQ(refused.error(), "standing on the anchor 200, 170, the unit would reach " +
                                   std::to_string(200 - 120 - boxLeft) + " px past the left edge and " +
                                   std::to_string(170 - 120 - boxTop) +
                                   " px past the top edge of the 240 x 240 canvas");
    // Nor is a unit made like an original: its palette is not what the roles give.
    UnitExportOptions like;
    // Taken from a unit that was just converted with the same picture and grid, so what differs
    // from that accepted call is the like option alone.
    like.like = unitOriginalOf(centred.value().animation);
    const auto unlike = storyboardToUnit(read.value().picture, read.value().grid, directions, like);
    ASSERT_FALSE(unlike.ok());
    EXPECT_NE(unlike.error().find("--like is for a storyboard that unflc wrote"), std::string::npos);
    // One that keeps everything on the canvas is taken.
    options.anchor = CellPoint{60, 40};
    EXPECT_TRUE(storyboardToUnit(read.value().picture, read.value().grid, directions, options).ok());
}
