/*
 * Turns a storyboard picture into a unit's animation, one cropped frame of palette indices per
 * cell of the rows taken. After checking grid, frame count and speed, the export goes one of three
 * ways: 8-bit indices are kept, pixels are read by their roles, or colours are counted and reduced
 * to a palette. Each way leaves a box around the visible pixels and the frames cut to it. The
 * shared end places that box on the canvas and fills the unit record. The box must be complete
 * before a frame is cut, as all frames share its size.
 */
#include "unit/StoryboardToUnit.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <limits>

#include "image/CountedNoun.h"
#include "image/DibImage.h"
#include "storyboard/Orientation.h"
#include "unit/ColourIds.h"

namespace korvane {

namespace {

// A unit file counts its frames, ring frames included, in 16 bits.
constexpr std::uint32_t kMostUnitFrameChunks = 65535;

// The box of the visible pixels, in cell coordinates from the top left.
struct Box {
    // Starts inside out, so the first pixel added sets all four edges through min and max alone.
    // Until then width and height mean nothing, which is why callers ask empty() before they use
    // them.
    std::int64_t left = std::numeric_limits<std::int64_t>::max(), top = left, right = -1, bottom = -1;
    bool empty() const { return right < left; }
    void add(std::int64_t x, std::int64_t y) {
        left = std::min(left, x);
        right = std::max(right, x);
        top = std::min(top, y);
        bottom = std::max(bottom, y);
    }
    // Two points are enough for a line: whatever lies between `first` and `last` is inside the box
    // they span.
    void addRun(std::int64_t first, std::int64_t last, std::int64_t y) {
        add(first, y);
        add(last, y);
    }
};

// Where each line of a cell starts in the picture (8 or 24 bits), lines counted from the
// cell's top.
class CCellLines {
public:
    CCellLines(const CDibImage& picture, const StoryboardGeometry& grid) : picture_(picture), grid_(grid) {}

    const std::uint8_t* Line(std::uint32_t column, std::uint32_t rowFromTop, std::uint32_t y) const {
        const std::uint64_t fromTop = grid_.cellTop(rowFromTop) + y;
        const std::uint8_t* line = picture_.Row(static_cast<std::int32_t>(picture_.Height() - 1 - fromTop));
        return line + grid_.cellLeft(column) * (picture_.BitCount() / 8);
    }

private:
    // Both are held by reference and must outlive this object.
    const CDibImage& picture_;
    const StoryboardGeometry& grid_;
};

// A 24-bit pixel lies in memory as blue, green, red, while MakeColour takes red first.
Colour ColourAt(const std::uint8_t* pixel) { return MakeColour(pixel[2], pixel[1], pixel[0]); }

// Where the run of pixels equal to pixel `x` of a line ends: sprites paint in runs, so a
// colour is looked up once per run rather than once per pixel. A 24-bit run is followed pixel
// by pixel at first, which short runs of shading like best; once it has lasted eight pixels
// (the see-through ground above all) it is compared eight pixels, three words, at a time.
std::size_t RunEnd(const std::uint8_t* line, std::size_t x, std::size_t width, std::uint32_t bytesPerPixel) {
    const std::uint8_t* first = line + x * bytesPerPixel;
    std::size_t end = x + 1;
    if (bytesPerPixel == 1) {
        while (end < width && line[end] == first[0]) ++end;
        return end;
    }
    // Two bytes are compared as one number and the third alone. The copies go through memcpy
    // because a pixel may start at an odd address, and they read no byte past the pixel.
    std::uint16_t pair;
    std::memcpy(&pair, first, 2);
    auto sameAsFirst = [&](std::size_t at) {
        const std::uint8_t* p = line + at * 3;
        std::uint16_t next;
        std::memcpy(&next, p, 2);
        return next == pair && p[2] == first[2];
    };
    for (; end < width && end < x + 8; ++end) {
        if (!sameAsFirst(end)) return end;
    }
    // Eight pixels of three bytes fill three 64-bit words exactly, so each block starts on a pixel
    // boundary and one fixed pattern matches every block.
    std::uint8_t eight[24];
    for (int i = 0; i < 24; i += 3) std::memcpy(eight + i, first, 3);
    std::uint64_t pattern[3];
    std::memcpy(pattern, eight, 24);
    // A block that differs is left uncounted, and the loop after this one finds the exact pixel.
    // With x = 0, width 30 and a run that ends at 19, the first loop reaches 8, one block takes it
    // to 16, the next block differs, and single steps stop at 19.
    for (; end + 8 <= width; end += 8) {
        std::uint64_t next[3];
        std::memcpy(next, line + end * 3, 24);
        if (((next[0] ^ pattern[0]) | (next[1] ^ pattern[1]) | (next[2] ^ pattern[2])) != 0) break;
    }
    while (end < width && sameAsFirst(end)) ++end;
    return end;
}

// Every line of every cell of the rows a unit takes: `visit(line, y)`. A picture line is read
// from end to end before the next, which is what the memory likes best.
template <class Visit>
void ForEachCellLine(const CCellLines& cells, const StoryboardGeometry& grid, const UnitDirections& directions,
                     Visit&& visit) {
    // Rows come in the order of `directions.rows`. The visitor gets line y of every column before
    // line y + 1 of the first, so the lines of neighbouring cells are interleaved and only totals,
    // such as a box or counts, can be kept between calls.
    for (const std::uint32_t row : directions.rows) {
        for (std::uint32_t y = 0; y < grid.cellHeight; ++y) {
            for (std::uint32_t column = 0; column < grid.columns; ++column) visit(cells.Line(column, row, y), y);
        }
    }
}

// The pixels of `box` in every cell, as indices: direction by direction, frames in order.
template <class IndexOf>
std::vector<std::vector<std::uint8_t>> CropFrames(const CCellLines& cells, const StoryboardGeometry& grid,
                                                  const UnitDirections& directions, const Box& box,
                                                  std::uint32_t bytesPerPixel, IndexOf&& indexOf) {
    // `box` must not be empty: the inverted edges of an empty one would give a nonsensical size
    // here. Both ends are included, hence the + 1.
    const auto width = static_cast<std::size_t>(box.right - box.left + 1);
    const auto height = static_cast<std::size_t>(box.bottom - box.top + 1);
    std::vector<std::vector<std::uint8_t>> frames(directions.rows.size() * grid.columns,
                                                  std::vector<std::uint8_t>(width * height));
    for (std::size_t direction = 0; direction < directions.rows.size(); ++direction) {
        for (std::size_t y = 0; y < height; ++y) {
            for (std::uint32_t column = 0; column < grid.columns; ++column) {
                const std::uint8_t* line = cells.Line(
                                               column, directions.rows[direction],
                                               static_cast<std::uint32_t>(box.top + static_cast<std::int64_t>(y))) +
                                           box.left * bytesPerPixel;
                // Frames are numbered by the position of the direction in `directions.rows`, not
                // by storyboard row. With 10 columns, column 3 of the third direction taken is
                // frame 23.
                std::uint8_t* out = frames[direction * grid.columns + column].data() + y * width;
                for (std::size_t x = 0; x < width;) {
                    // The line pointer already stands at the box's left edge and `width` is the
                    // box's, so a run is cut off at the right edge. `indexOf` is asked once for
                    // the whole run and so must depend on the pixel's value alone, not on its
                    // place.
                    const std::size_t end = RunEnd(line, x, width, bytesPerPixel);
                    std::memset(out + x, indexOf(line + x * bytesPerPixel), end - x);
                    x = end;
                }
            }
        }
    }
    return frames;
}

// How far a box of canvas pixels reaches past the canvas's edges, in words; empty when it fits.
std::string offCanvas(std::int64_t left, std::int64_t top, std::int64_t right, std::int64_t bottom) {
    // Right and bottom are the last pixels covered, so they are measured against the last canvas
    // pixel. A left of -3 with all else inside gives "3 px past the left edge"; a distance of zero
    // or less adds no words.
    const std::int64_t last = kUnitCanvasSize - 1;
    std::string words;
    const auto add = [&words](std::int64_t by, const char* edge) {
        if (by <= 0) return;
        words += (words.empty() ? "" : " and ") + std::to_string(by) + " px past the " + edge + " edge";
    };
    add(-left, "left");
    add(right - last, "right");
    add(-top, "top");
    add(bottom - last, "bottom");
    return words;
}

// Only 8- and 24-bit pixels are read directly; the few storyboards of 1 or 4 bits are widened.
Result<CDibImage> Readable(const CDibImage& storyboard) {
    // Makes a 24-bit copy of the same size, pixel by pixel through the colour calls, so the line
    // readers can work on it. The one failure is an allocation that gives no memory.
    CDibImage wide;
    if (wide.Allocate(storyboard.Width(), storyboard.Height(), 24, FORMAT_BMP) == nullptr) {
        return Failure{"Can't allocate memory"};
    }
    for (std::int32_t y = 0; y < storyboard.Height(); ++y) {
        for (std::int32_t x = 0; x < storyboard.Width(); ++x) wide.SetPixelColour(x, y, storyboard.PixelColour(x, y));
    }
    return wide;
}

// The original's frame box in cell coordinates, when it lies in the cell and holds `visible`;
// otherwise `visible` itself, with a warning.
Box BoxLike(const UnitOriginal& like, const Box& visible, const StoryboardGeometry& grid, std::int64_t cellLeft,
            std::int64_t cellTop, std::vector<std::string>& warnings) {
    // With no unit record there is no frame to match, and with no visible pixel there is nothing
    // to hold, so neither case warns.
    if (!like.unit || visible.empty()) return visible;
    const FlcUnitRecord& u = *like.unit;
    Box box;
    // The record places its frame on the canvas, so the cell's own place is taken off. With the
    // cell at 20, a frame at 50 that is 40 wide covers cell columns 30 to 69.
    box.left = std::int64_t{u.left} - cellLeft;
    box.top = std::int64_t{u.top} - cellTop;
    box.right = box.left + like.width - 1;
    box.bottom = box.top + like.height - 1;
    // The cell's place was worked out for a canvas of kUnitCanvasSize, so on another canvas the
    // subtraction above compares unlike positions and the frame is not taken.
    const bool sameCanvas = u.canvasWidth == kUnitCanvasSize && u.canvasHeight == kUnitCanvasSize;
    if (sameCanvas && box.left >= 0 && box.top >= 0 && box.right < std::int64_t{grid.cellWidth} &&
        box.bottom < std::int64_t{grid.cellHeight} && box.left <= visible.left && box.top <= visible.top &&
        box.right >= visible.right && box.bottom >= visible.bottom) {
        return box;
    }
    warnings.push_back("the visible pixels no longer fit the original's frame of " + std::to_string(like.width) +
                       " x " + std::to_string(like.height) + " at " + std::to_string(u.left) + ", " +
                       std::to_string(u.top) + " on its " + std::to_string(u.canvasWidth) + " x " +
                       std::to_string(u.canvasHeight) + " canvas, so the frames are cropped to their own box");
    return visible;
}

// How many entries the frames use hold another colour in `original`, which --like writes.
std::size_t EntriesThatDiffer(const std::array<bool, 256>& used, const std::array<RgbQuad, 256>& own,
                              const std::array<RgbQuad, 256>& original) {
    std::size_t differ = 0;
    for (std::size_t i = 0; i < used.size(); ++i) {
        const bool same = own[i].red == original[i].red && own[i].green == original[i].green &&
                          own[i].blue == original[i].blue;
        // The fourth byte of an entry is not compared, and the see-through entry is passed over
        // since its colour is not shown.
        if (used[i] && !isSeeThroughIndex(static_cast<std::uint8_t>(i)) && !same) ++differ;
    }
    return differ;
}

}  // namespace

// Chooses between the role reading and the plain ways in storyboardToUnit. An 8-bit storyboard
// answers no even when passes or rules are given, because its indices are kept as they are.
bool readsPixelRoles(const CDibImage& storyboard, const UnitExportOptions& options, const UnitPasses& passes) {
    if (storyboard.BitCount() == 8) return false;
    return storyboard.HasAlpha() || readsMoreThanColours(options.roles) || passes.shadow != nullptr ||
           passes.civilizationMask != nullptr;
}

// Finds the cell point that storyboardToUnit puts on the canvas's middle. The box spans all frames
// of the first direction, so one anchor serves the whole action and the figure does not jump
// between frames. Columns 10 to 21 give x = 16. Taking kFeetBelowCentre off the lowest figure line
// makes that line land so far below the middle.
Result<CellPoint> feetAnchor(const CDibImage& storyboard, const StoryboardGeometry& grid,
                             const UnitDirections& directions, const PixelRoleRules& rules, const UnitPasses& passes) {
    if (directions.rows.empty() || storyboard.BitCount() != 24 || grid.cellWidth == 0 || grid.cellHeight == 0 ||
        grid.pictureWidth() > static_cast<std::uint64_t>(storyboard.Width()) ||
        grid.pictureHeight() > static_cast<std::uint64_t>(storyboard.Height())) {
        return Failure{"its grid does not fit the picture"};
    }
    const CellBox box = figureBox(storyboard, grid, directions.rows.front(), rules, passes);
    if (box.empty()) {
        return Failure{
            "its first direction shows no figure to stand on its feet: every pixel is see-through or shadow"};
    }
    // The figure's middle, rounded, on the canvas's middle column.
    return CellPoint{(box.left + box.right + 1) / 2, box.bottom - kFeetBelowCentre};
}

std::optional<std::string> unitSpeedRefusal(std::uint64_t ms) {
    // An empty answer means the speed is accepted. Both limits are included, and 0 is refused.
    if (ms >= 1 && ms <= kSlowestUnitSpeedMs) return std::nullopt;
    return "a frame lasts from 1 to " + std::to_string(kSlowestUnitSpeedMs) + " ms, not " + std::to_string(ms);
}

// Takes what an export can borrow from an original: size, speed, palette and unit record. The
// frames are left behind.
UnitOriginal unitOriginalOf(const FlcAnimation& animation) {
    UnitOriginal original;
    original.width = animation.width;
    original.height = animation.height;
    original.speedMs = animation.speedMs;
    original.palette = animation.palette;
    original.unit = animation.unit;
    return original;
}

namespace {

// Frames of nothing but see-through pixels: a cell left empty, a frame numbered from 1 read
// from 0, which the game would show as nothing. Named by their cell in the storyboard.
std::vector<std::string> BlankFramesWarnings(const std::vector<std::vector<std::uint8_t>>& frames,
                                             const UnitDirections& directions, std::uint32_t columns) {
    std::vector<std::string> cells;
    for (std::size_t k = 0; k < frames.size(); ++k) {
        const auto& frame = frames[k];
        if (!std::all_of(frame.begin(), frame.end(), [](std::uint8_t index) { return isSeeThroughIndex(index); }))
            continue;
        // Frame k is turned back into its cell: with 10 columns, frame 23 belongs to the third
        // direction taken, column 4 as people count. The row is looked up in `directions.rows`,
        // since the rows taken need not be in storyboard order.
        const std::uint32_t row = directions.rows[k / columns];
        const std::string name = directions.rows.size() == kOrientationCount
                                     ? std::string(" (") + orientationName(kStoryboardOrder[row]) + ")"
                                     : std::string();
        cells.push_back("row " + std::to_string(row + 1) + name + " column " + std::to_string(k % columns + 1));
    }
    if (cells.empty()) return {};
    // Long lists are cut: ten blank cells give eight names and "and 2 more", in one single
    // warning.
    constexpr std::size_t kNamed = 8;
    std::string list;
    for (std::size_t i = 0; i < cells.size() && i < kNamed; ++i) list += (i == 0 ? "" : ", ") + cells[i];
    if (cells.size() > kNamed) list += " and " + std::to_string(cells.size() - kNamed) + " more";
    return {Counted(cells.size(), "frame") + (cells.size() == 1 ? " has" : " have") +
            " no visible pixel, so the game shows nothing there: " + list};
}

}  // namespace

Result<UnitExport> storyboardToUnit(const CDibImage& storyboard, const StoryboardGeometry& grid,
                                    const UnitDirections& directions, const UnitExportOptions& options,
                                    const UnitPasses& passes) {
    // An anchored cell may be larger than the canvas: only what it shows must fit.
    const bool anchored = options.anchor.has_value();
    // The size limit without an anchor does two jobs: a centred cell fits the canvas whole, and
    // the centring subtraction further down cannot drop below zero.
    if (grid.cellWidth == 0 || grid.cellHeight == 0 ||
        (!anchored && (grid.cellWidth > kUnitCanvasSize || grid.cellHeight > kUnitCanvasSize))) {
        return Failure{"its cells are " + std::to_string(grid.cellWidth) + " x " + std::to_string(grid.cellHeight) +
                       " pixels, but a unit's frames are from 1 x 1 to " + std::to_string(kUnitCanvasSize) + " x " +
                       std::to_string(kUnitCanvasSize)};
    }
    // The test for no directions has to come before max_element, whose result could not be read on
    // an empty list. It also makes the division in the next message possible.
    if (storyboard.IsEmpty() || grid.pictureWidth() > static_cast<std::uint64_t>(storyboard.Width()) ||
        grid.pictureHeight() > static_cast<std::uint64_t>(storyboard.Height()) || directions.rows.empty() ||
        *std::max_element(directions.rows.begin(), directions.rows.end()) >= grid.rows) {
        return Failure{"its grid does not fit the picture"};
    }
    // Each direction costs one chunk more than its frames, the ring frame. Eight directions allow
    // 65535 / 8 - 1 = 8190 columns: 8 x 8191 is 65528, while one more column gives 65536 and is
    // refused. The product is taken in 64 bits so that it can't wrap below the limit.
    const std::uint64_t chunks = std::uint64_t{directions.rows.size()} * (std::uint64_t{grid.columns} + 1);
    if (grid.columns == 0 || chunks > kMostUnitFrameChunks) {
        return Failure{"it has " + std::to_string(grid.columns) + " frames per direction; a unit file of " +
                       std::to_string(directions.rows.size()) +
                       (directions.rows.size() == 1 ? " direction" : " directions") + " holds from 1 to " +
                       std::to_string(kMostUnitFrameChunks / directions.rows.size() - 1)};
    }
    // Points into `options` and is null without an original; the later steps test it for that.
    const UnitOriginal* like = options.like ? &*options.like : nullptr;
    // A unit made like its original takes the original's palette, which rendered frames, read
    // by their pixels' roles, do not keep to.
    if (like && readsPixelRoles(storyboard, options, passes)) {
        return Failure{
            "its pixels are read by their alpha or by palette-range rules, which a unit made like its "
            "original does not take: --like is for a storyboard that unflc wrote"};
    }
    // The original's speed is used unless one was asked for, and it goes through the same check.
    const std::uint32_t speedMs = like && !options.speedGiven ? like->speedMs : options.speedMs;
    if (const auto refused = unitSpeedRefusal(speedMs)) {
        return Failure{*refused + (like && !options.speedGiven ? ", the original's speed" : "")};
    }
    // Cells are centred on the canvas, or stand on their anchor; the stored frames are the box
    // inside it.
    const std::int64_t half = kUnitCanvasSize / 2;
    // An anchored cell is shifted until its anchor lies on the canvas's middle, so its left or top
    // may be negative here. That is allowed as long as the visible box ends up inside.
    const std::int64_t cellLeft = anchored ? half - options.anchor->x : (kUnitCanvasSize - grid.cellWidth) / 2;
    const std::int64_t cellTop = anchored ? half - options.anchor->y : (kUnitCanvasSize - grid.cellHeight) / 2;

    UnitExport result;
    std::vector<std::vector<std::uint8_t>> frames;
    Box box;
    CDibImage widened;
    // `picture` is either the storyboard itself or the widened copy, which is declared out here so
    // that it lives until the frames are cut.
    const CDibImage* picture = &storyboard;
    if (storyboard.BitCount() != 8 && storyboard.BitCount() != 24) {
        auto wide = Readable(storyboard);
        if (!wide) return Failure{wide.error()};
        widened.TakeOver(wide.value());
        picture = &widened;
    }
    if (storyboard.BitCount() == 8) {
        // Indices are kept as they are, magenta ones too: only index 255 is see-through.
        const RgbQuad* palette = storyboard.Palette();
        // Stops at the number of colours the header gives, so no entry beyond them is read from
        // the picture's palette.
        for (std::uint32_t i = 0; i < 256 && i < storyboard.head.biClrUsed; ++i) {
            const RgbQuad& q = palette[i];
            result.animation.palette[i] = RgbQuad{q.blue, q.green, q.red, 0};
        }
        std::array<bool, 256> used{};
        const CCellLines cells(storyboard, grid);
        // One pass over all cells gathers both the indices in use and the box. A line with no
        // visible pixel keeps first at -1 and leaves the box alone.
        ForEachCellLine(cells, grid, directions, [&](const std::uint8_t* line, std::uint32_t y) {
            std::int64_t first = -1, last = -1;
            for (std::uint32_t x = 0; x < grid.cellWidth; ++x) {
                used[line[x]] = true;
                if (isSeeThroughIndex(line[x])) continue;
                if (first < 0) first = x;
                last = x;
            }
            if (first >= 0) box.addRun(first, last, y);
        });
        if (like) {
            box = BoxLike(*like, box, grid, cellLeft, cellTop, result.warnings);
            // Must run before the original's palette replaces the storyboard's own just below, or
            // the two would be the same and nothing would be counted.
            if (const std::size_t differ = EntriesThatDiffer(used, result.animation.palette, like->palette)) {
                result.warnings.push_back(std::to_string(differ) +
                                          (differ == 1 ? " palette entry the frames use holds another colour"
                                                       : " palette entries the frames use hold other colours") +
                                          " than in the original, whose colours are written");
            }
            result.animation.palette = like->palette;
            result.originalPalette = true;
        }
        if (!box.empty()) {
            frames = CropFrames(cells, grid, directions, box, 1, [](const std::uint8_t* p) { return *p; });
        }
        result.ownPalette = true;
        // The last entry, index 255, is left out because see-through is not a colour of the unit.
        result.reduction.colours = static_cast<std::size_t>(std::count(used.begin(), used.end() - 1, true));
    } else if (readsPixelRoles(storyboard, options, passes)) {
        // Roles are read from `picture`, which has 24 bits by now, though the choice of this way
        // was made on the storyboard as given.
        RoleFrames read = roleFrames(*picture, grid, directions, options.reference, options.roles, passes);
        result.animation.palette = read.palette;
        result.reduction = read.reduction;
        result.rolesRead = true;
        result.roles = read.counts;
        // With an empty box the frames are not taken over, and the shared end makes its own
        // one-pixel frames.
        if (!read.box.empty()) {
            box.left = read.box.left, box.top = read.box.top, box.right = read.box.right, box.bottom = read.box.bottom;
            frames = std::move(read.frames);
        }
    } else {
        // First pass: every visible colour gets an id and its pixels are counted. `counts` runs
        // parallel to the ids, which works because a new colour's id is the next number in line.
        CColourIds ids;
        std::vector<std::uint64_t> counts;
        const CCellLines cells(*picture, grid);
        const std::uint32_t width = grid.cellWidth;
        ForEachCellLine(cells, grid, directions, [&](const std::uint8_t* line, std::uint32_t y) {
            std::int64_t first = -1, last = -1;
            for (std::uint32_t x = 0; x < width;) {
                const std::uint8_t* pixel = line + 3 * x;
                const auto end = static_cast<std::uint32_t>(RunEnd(line, x, width, 3));
                if (!isSeeThroughColour(ColourAt(pixel))) {
                    const std::uint32_t id = ids.IdOf(ColourAt(pixel));
                    if (id == counts.size()) counts.push_back(0);
                    // A whole run is added at once: one from column 4 up to but not including 9
                    // adds 5.
                    counts[id] += end - x;
                    if (first < 0) first = x;
                    last = end - 1;
                }
                x = end;
            }
            if (first >= 0) box.addRun(first, last, y);
        });
        std::vector<ColourCount> histogram;
        histogram.reserve(counts.size());
        for (std::size_t id = 0; id < counts.size(); ++id) histogram.push_back({ids.Colours()[id], counts[id]});
        std::vector<Colour> likeReference;
        // The original's colours serve as reference only when the options bring none.
        if (like && options.reference.empty()) {
            for (const RgbQuad& q : like->palette) likeReference.push_back(MakeColour(q.red, q.green, q.blue));
        }
        const UnitPalette palette = makeUnitPalette(histogram,
                                                    likeReference.empty() ? options.reference : likeReference);
        result.animation.palette = palette.entries;
        if (like) {
            // makeUnitPalette chose this entry without knowing the original, so the original's
            // see-through colour is put back.
            result.animation.palette[kSeeThroughIndex] = like->palette[kSeeThroughIndex];
            box = BoxLike(*like, box, grid, cellLeft, cellTop, result.warnings);
        }
        result.reduction = palette.reduction;
        std::vector<std::uint8_t> indexOfId = palette.indices;
        // The key colour was kept out of the histogram and so has no index yet. Its id is asked
        // for only now, so that it comes after the visible colours, and one more element gives it
        // the see-through index. Without that, the lookup below would read past the end.
        const std::uint32_t seeThrough = ids.IdOf(kMagenta);
        if (seeThrough == indexOfId.size()) indexOfId.push_back(kSeeThroughIndex);
        if (!box.empty()) {
            frames = CropFrames(cells, grid, directions, box, 3,
                                [&](const std::uint8_t* p) { return indexOfId[ids.IdOf(ColourAt(p))]; });
        }
    }

    // Nothing of the unit may fall off the canvas where its anchor stands it.
    if (anchored && !box.empty()) {
        // Also what keeps the 16-bit frame position below valid: a negative left or top has been
        // refused before it is narrowed. A centred cell needs no such test, as it fits whole.
        if (const std::string off = offCanvas(cellLeft + box.left, cellTop + box.top, cellLeft + box.right,
                                              cellTop + box.bottom);
            !off.empty()) {
            return Failure{"standing on the anchor " + std::to_string(options.anchor->x) + ", " +
                           std::to_string(options.anchor->y) + ", the unit would reach " + off + " of the " +
                           std::to_string(kUnitCanvasSize) + " x " + std::to_string(kUnitCanvasSize) + " canvas"};
        }
    }
    FlcAnimation& animation = result.animation;
    FlcUnitRecord unit;
    if (box.empty()) {
        // A file needs a picture of one pixel at least: the canvas's middle one, see-through.
        result.warnings.push_back("every frame is see-through");
        animation.width = animation.height = 1;
        unit.left = unit.top = kUnitCanvasSize / 2;
        // The number of frames stays directions times columns, so the unit record below holds for
        // this case too.
        animation.frames.assign(directions.rows.size() * grid.columns, std::vector<std::uint8_t>(1, kSeeThroughIndex));
    } else {
        animation.width = static_cast<std::int32_t>(box.right - box.left + 1);
        animation.height = static_cast<std::int32_t>(box.bottom - box.top + 1);
        // From cell to canvas coordinates: with the cell at 20 and the box starting at column 30,
        // the frame is stored at 50.
        unit.left = static_cast<std::uint16_t>(cellLeft + box.left);
        unit.top = static_cast<std::uint16_t>(cellTop + box.top);
        animation.frames = std::move(frames);
        for (std::string& warning : BlankFramesWarnings(animation.frames, directions, grid.columns))
            result.warnings.push_back(std::move(warning));
    }
    animation.speedMs = speedMs;
    // The chunk limit checked at the start keeps both counts within 16 bits.
    unit.directions = static_cast<std::uint16_t>(directions.rows.size());
    unit.framesPerDirection = static_cast<std::uint16_t>(grid.columns);
    unit.canvasWidth = unit.canvasHeight = kUnitCanvasSize;
    // One direction's playing time, multiplied in 64 bits and then capped: 100 ms for 10 frames
    // gives 1000, while a product of 70000 is written as 65535 instead of wrapping.
    unit.animationTime = static_cast<std::uint16_t>(
        std::min<std::uint64_t>(std::uint64_t{speedMs} * grid.columns, std::numeric_limits<std::uint16_t>::max()));
    unit.directionMask = directions.mask;
    // A few of the game's files carry an animation time of their own, and a mask is kept as read.
    if (like && like->unit) {
        // The original's time is kept only while frame count and speed are both unchanged, since
        // otherwise it would describe another animation.
        if (like->unit->framesPerDirection == grid.columns && like->speedMs == speedMs) {
            unit.animationTime = like->unit->animationTime;
        }
        // A mask is tied to its number of directions, so it is kept only when that number is the
        // same. A zero mask is passed over for the one worked out from the directions.
        if (like->unit->directions == unit.directions && like->unit->directionMask != 0) {
            unit.directionMask = like->unit->directionMask;
        }
    }
    // The record is copied in last, after its final change.
    animation.unit = unit;
    return result;
}

}  // namespace korvane
