/*
 * Lays the frames of a unit file out as a grid picture, one direction per row, in 8-bit indices or
 * 24-bit colours. The header fields first become a layout, which places the stored frame on its
 * canvas, and the layout with the options becomes a grid. Both steps are shared by the cheap check
 * on a description and by the full conversion. The conversion then measures the visible pixels,
 * refuses a cell that would cut any off, fills the picture with the separator colour and writes
 * every cell over it. What no cell covers is left as the separator lines.
 */
#include "unit/UnitToStoryboard.h"

#include <algorithm>
#include <cstring>
#include <limits>

#include "storyboard/StoryboardGrid.h"
#include "unit/UnitPalette.h"

namespace korvane {

namespace {

// Where the frames lie, whatever the file says of itself.
struct Layout {
    std::uint32_t directions = 1, framesPerDirection = 0;
    // Signed and 64 bits wide, because later steps subtract a cell from the canvas and the frame's
    // offset from a position, and both results may be negative.
    std::int64_t canvasWidth = 0, canvasHeight = 0;
    std::int64_t left = 0, top = 0;  // of the stored frame on the canvas
};

// From what the header says alone: a file is checked so before any frame is decoded.
Result<Layout> LayoutOf(std::int32_t width, std::int32_t height, std::size_t frameCount,
                        const std::optional<FlcUnitRecord>& record) {
    if (width <= 0 || height <= 0 || frameCount == 0) return Failure{"it holds no picture"};
    Layout layout;
    layout.framesPerDirection = static_cast<std::uint32_t>(frameCount);
    layout.canvasWidth = width;
    layout.canvasHeight = height;
    if (!record) return layout;
    const FlcUnitRecord& unit = *record;
    // The product is taken in 64 bits so that it cannot wrap round to a matching count. 8
    // directions of 4 frames need exactly 32 frames. The picture loop relies on this when it
    // computes a frame's position.
    if (unit.directions == 0 || unit.framesPerDirection == 0 ||
        std::uint64_t{unit.directions} * unit.framesPerDirection != frameCount) {
        return Failure{"its header counts " + std::to_string(unit.directions) + " directions of " +
                       std::to_string(unit.framesPerDirection) + " frames, but it holds " + std::to_string(frameCount) +
                       " frames"};
    }
    if (unit.directions > kMostStoryboardRows) {
        return Failure{"it has " + std::to_string(unit.directions) + " directions; a storyboard holds at most " +
                       std::to_string(kMostStoryboardRows)};
    }
    layout.directions = unit.directions;
    layout.framesPerDirection = unit.framesPerDirection;
    layout.left = unit.left;
    layout.top = unit.top;
    // A canvas that does not hold the frame is as large as it must be.
    layout.canvasWidth = std::max<std::int64_t>(unit.canvasWidth, layout.left + width);
    // A frame 40 lines high at top 80 on a canvas of 100 makes the canvas 120 high, which also
    // moves the centre that cells are cut around.
    layout.canvasHeight = std::max<std::int64_t>(unit.canvasHeight, layout.top + height);
    return layout;
}

Result<Layout> LayoutOf(const FlcAnimation& animation) {
    // Negative sizes become 0 before the cast, which would otherwise turn them into huge unsigned
    // numbers. The other LayoutOf refuses such sizes when no frame has failed here already.
    const std::uint64_t pixels = std::uint64_t(std::max(animation.width, 0)) *
                                 std::uint64_t(std::max(animation.height, 0));
    for (const auto& frame : animation.frames) {
        // VisibleExtent and the cell writer index frames by width and height without checking the
        // length again, so every frame must have exactly this many pixels.
        if (frame.size() != pixels)
            return Failure{"its frames are not all " + std::to_string(animation.width) + " x " +
                           std::to_string(animation.height) + " pixels"};
    }
    return LayoutOf(animation.width, animation.height, animation.frames.size(), animation.unit);
}

// The grid of the cells the options ask for, refused when the storyboard could not be held.
Result<StoryboardGeometry> GridOf(const Layout& layout, const UnitStoryboardOptions& options) {
    if (options.depth != 8 && options.depth != 24) {
        return Failure{"a storyboard has 8 or 24 bits per pixel, not " + std::to_string(options.depth)};
    }
    const std::int64_t cellWidth = options.cellWidth.value_or(static_cast<std::uint32_t>(layout.canvasWidth));
    const std::int64_t cellHeight = options.cellHeight.value_or(static_cast<std::uint32_t>(layout.canvasHeight));
    if (cellWidth < 1 || cellHeight < 1) return Failure{"a cell is at least 1 x 1 pixels"};
    const StoryboardGeometry grid{static_cast<std::uint32_t>(cellWidth), static_cast<std::uint32_t>(cellHeight),
                                  layout.framesPerDirection, layout.directions};
    // Computed in 64 bits and held to the signed 32-bit range, since the picture is allocated with
    // sizes of that type.
    const std::uint64_t width = grid.pictureWidth(), height = grid.pictureHeight();
    constexpr std::uint64_t kLargest = std::numeric_limits<std::int32_t>::max();
    if (width > kLargest || height > kLargest || BlockBytesFor(width, height, options.depth) == 0) {
        return Failure{"Can't allocate memory for a storyboard of " + std::to_string(width) + " x " +
                       std::to_string(height) + " pixels"};
    }
    return grid;
}

// First and last visible column (or line) of every frame together; first > last when none is.
struct Extent {
    std::int64_t first = std::numeric_limits<std::int64_t>::max(), last = -1;
};

// Takes the extent over all frames together, because every cell of the grid has one size and one
// position on the canvas. Positions count from the stored frame's corner, not the canvas's. Call
// it only after LayoutOf has accepted the animation, as the width is a divisor here.
void VisibleExtent(const FlcAnimation& animation, Extent& across, Extent& down) {
    const auto width = static_cast<std::size_t>(animation.width);
    for (const auto& frame : animation.frames) {
        for (std::size_t at = 0; at < frame.size(); ++at) {
            if (isSeeThroughIndex(frame[at])) continue;
            const auto x = static_cast<std::int64_t>(at % width), y = static_cast<std::int64_t>(at / width);
            across.first = std::min(across.first, x);
            across.last = std::max(across.last, x);
            down.first = std::min(down.first, y);
            down.last = std::max(down.last, y);
        }
    }
}

// The cell's first canvas column (or line) when centred.
std::int64_t CentredStart(std::int64_t canvas, std::int64_t cell) { return (canvas - cell) / 2; }

// With a canvas of 100 and a cell of 40 the start is 30, so columns 30 to 69 are held. A cell
// larger than the canvas starts below 0: canvas 5 and cell 8 give -1, as the division rounds
// towards zero.
bool Holds(std::int64_t canvas, std::int64_t cell, std::int64_t first, std::int64_t last) {
    const std::int64_t start = CentredStart(canvas, cell);
    return first > last || (first >= start && last < start + cell);
}

// The smallest centred cell that holds canvas columns first .. last.
std::int64_t SmallestHolding(std::int64_t canvas, std::int64_t first, std::int64_t last) {
    // Growing the cell by one never drops a column it already held, so the first size that fits is
    // the smallest. For columns 20 to 69 of a canvas of 100 that is 59, which starts at 20, while
    // 58 would start at 21.
    std::int64_t cell = 1;
    while (!Holds(canvas, cell, first, last)) ++cell;
    return cell;
}

// The index the black separators take in an 8-bit storyboard: an entry that is black already,
// else one no frame uses, made black.
std::uint8_t SeparatorIndex(const FlcAnimation& animation, CDibImage& picture, std::vector<std::string>& warnings) {
    RgbQuad* palette = picture.Palette();
    // Entry 255 is left out of all three searches, since a separator drawn with it would be
    // see-through. A black entry is taken even when frames use it too.
    for (std::uint32_t i = 0; i < kSeeThroughIndex; ++i) {
        if (palette[i].red == 0 && palette[i].green == 0 && palette[i].blue == 0) return static_cast<std::uint8_t>(i);
    }
    std::array<bool, 256> used{};
    for (const auto& frame : animation.frames) {
        for (const std::uint8_t index : frame) used[index] = true;
    }
    for (std::uint32_t i = 0; i < kSeeThroughIndex; ++i) {
        if (used[i]) continue;
        // flc --like gives it the original's colour back.
        palette[i] = RgbQuad{0, 0, 0, 0};
        return static_cast<std::uint8_t>(i);
    }
    std::uint32_t darkest = 0;
    for (std::uint32_t i = 1; i < kSeeThroughIndex; ++i) {
        const auto level = [&](std::uint32_t k) { return palette[k].red + palette[k].green + palette[k].blue; };
        // Compares the plain sum of red, green and blue. On a tie the lower entry stays.
        if (level(i) < level(darkest)) darkest = i;
    }
    warnings.push_back("the palette has no black and no entry to spare, so the separator lines are drawn in entry " +
                       std::to_string(darkest) +
                       ", the darkest; give the grid with --cell when reading the storyboard");
    return static_cast<std::uint8_t>(darkest);
}

}  // namespace

// Runs the same two checks as unitToStoryboard but has no pixels to look at, so a grid returned
// here can still be refused there for cutting off part of the unit.
Result<StoryboardGeometry> unitStoryboardGrid(const FlcFrame& described, const UnitStoryboardOptions& options) {
    const auto layout = LayoutOf(described.width, described.height, described.frameCount, described.unit);
    if (!layout) return Failure{layout.error()};
    return GridOf(layout.value(), options);
}

Result<UnitStoryboard> unitToStoryboard(const FlcAnimation& animation, const UnitStoryboardOptions& options) {
    const auto layout = LayoutOf(animation);
    if (!layout) return Failure{layout.error()};
    const auto grid = GridOf(layout.value(), options);
    if (!grid) return Failure{grid.error()};
    const std::int64_t cellWidth = grid->cellWidth, cellHeight = grid->cellHeight;

    Extent across, down;
    VisibleExtent(animation, across, down);
    const std::int64_t firstX = layout->left + across.first, lastX = layout->left + across.last;
    const std::int64_t firstY = layout->top + down.first, lastY = layout->top + down.last;
    if (!Holds(layout->canvasWidth, cellWidth, firstX, lastX) ||
        !Holds(layout->canvasHeight, cellHeight, firstY, lastY)) {
        // The larger of the two sizes is named for each axis, so an axis that already fits keeps
        // the size asked for and only the one that cuts is raised.
        return Failure{"a cell of " + std::to_string(cellWidth) + " x " + std::to_string(cellHeight) +
                       " would cut off part of the unit; the smallest that holds all of it is " +
                       std::to_string(std::max(cellWidth, SmallestHolding(layout->canvasWidth, firstX, lastX))) +
                       " x " +
                       std::to_string(std::max(cellHeight, SmallestHolding(layout->canvasHeight, firstY, lastY)))};
    }

    UnitStoryboard result;
    result.grid = grid.value();
    CDibImage& picture = result.picture;
    const bool indexed = options.depth == 8;
    std::uint8_t separator = 0;
    if (!indexed) {
        // Black from the start: the separators need no drawing.
        std::string error;
        if (!allocateStoryboard(result.grid, picture, error)) return Failure{error};
    } else {
        const std::uint64_t width = result.grid.pictureWidth(), height = result.grid.pictureHeight();
        constexpr std::uint64_t kLargest = std::numeric_limits<std::int32_t>::max();
        if (width > kLargest || height > kLargest ||
            picture.Allocate(static_cast<std::int32_t>(width), static_cast<std::int32_t>(height), 8, FORMAT_BMP) ==
                nullptr) {
            return Failure{"Can't allocate memory for a storyboard of " + std::to_string(width) + " x " +
                           std::to_string(height) + " pixels"};
        }
        picture.LoadPalette(animation.palette.data(), 256);
        // The palette has to be loaded first, because this searches the picture's own entries and
        // may blacken one. The fill below needs the index it returns.
        separator = SeparatorIndex(animation, picture, result.warnings);
        for (std::int32_t y = 0; y < picture.Height(); ++y) std::memset(picture.Row(y), separator, picture.RowBytes());
    }
    const std::int64_t cellStartX = CentredStart(layout->canvasWidth, cellWidth);
    const std::int64_t cellStartY = CentredStart(layout->canvasHeight, cellHeight);
    const std::size_t frameWidth = static_cast<std::size_t>(animation.width);
    std::uint64_t magentaShown = 0;  // visible pixels a 24-bit storyboard would take for see-through
    // Writes one cell line (from the top); a pixel of the stored frame, or see-through.
    auto writeLine = [&](std::uint32_t column, std::uint32_t row, std::int64_t y, const std::uint8_t* frame) {
        const std::int64_t fromTop = static_cast<std::int64_t>(result.grid.cellTop(row)) + y;
        // Rows of the picture are counted from the bottom: the top line, where fromTop is 0, is
        // row Height() - 1.
        std::uint8_t* line = picture.Row(static_cast<std::int32_t>(picture.Height() - 1 - fromTop));
        const std::int64_t frameY = cellStartY + y - layout->top;
        const bool inFrame = frameY >= 0 && frameY < animation.height;
        for (std::int64_t x = 0; x < cellWidth; ++x) {
            const std::int64_t frameX = cellStartX + x - layout->left;
            std::uint8_t index = kSeeThroughIndex;
            if (inFrame && frameX >= 0 && frameX < animation.width) {
                index = frame[static_cast<std::size_t>(frameY) * frameWidth + static_cast<std::size_t>(frameX)];
            }
            const auto at = static_cast<std::size_t>(result.grid.cellLeft(column) + x);
            if (indexed) {
                line[at] = index;
            } else {
                // Index 255 becomes magenta whatever colour the palette holds there. Another entry
                // that happens to be magenta is written unchanged but counted, as the two can no
                // longer be told apart in the picture.
                const RgbQuad& c = animation.palette[index];
                const Colour colour = isSeeThroughIndex(index) ? kMagenta : MakeColour(c.red, c.green, c.blue);
                if (!isSeeThroughIndex(index) && isSeeThroughColour(colour)) ++magentaShown;
                // Three bytes a pixel, in the order blue, green, red.
                line[3 * at] = BlueOf(colour);
                line[3 * at + 1] = GreenOf(colour);
                line[3 * at + 2] = RedOf(colour);
            }
        }
    };
    for (std::uint32_t row = 0; row < layout->directions; ++row) {
        for (std::uint32_t column = 0; column < layout->framesPerDirection; ++column) {
            // Frames are stored direction after direction. With 4 frames per direction, row 2 and
            // column 1 take frame 9.
            const auto& frame = animation.frames[std::size_t{row} * layout->framesPerDirection + column];
            for (std::int64_t y = 0; y < cellHeight; ++y) writeLine(column, row, y, frame.data());
        }
    }
    // Only the 24-bit branch counts these pixels, so an 8-bit storyboard never carries this
    // warning.
    if (magentaShown > 0) {
        result.warnings.push_back(std::to_string(magentaShown) +
                                  (magentaShown == 1 ? " visible pixel is" : " visible pixels are") +
                                  " magenta, which a storyboard of colours takes for see-through: they would vanish "
                                  "from a unit made from it; an 8-bit storyboard keeps them");
    }
    return result;
}

}  // namespace korvane
