/*
 * Reads a finished storyboard back: finds its grid, names its rows, cuts out its cells and
 * resolves their transparency. readStoryboardGrid settles each direction from the caller's hint
 * or, failing that, from separator lines found in the pixels, and a geometry of that kind tells
 * cutCell where a cell lies. rowOrientations matches rows, from the top, to orientations. keyAlpha
 * and layOnBackground are alternatives: each drops the alpha plane when it has used it, so the
 * second of them called on a picture finds nothing to do.
 */
#include "storyboard/StoryboardGrid.h"

#include <algorithm>

#include "image/DibImage.h"

namespace korvane {

namespace {

// Which pixel columns (or rows) are one colour from end to end.
struct FullLines {
    // Rows are indexed in buffer order, from the bottom up. The grid search does not mind, because
    // evenly spaced lines that include both edges fall in the same places from either end.
    std::vector<bool> columns, rows;
};

FullLines findFullLines(const CDibImage& picture, Colour colour) {
    const std::int32_t width = picture.Width(), height = picture.Height();
    FullLines lines{std::vector<bool>(static_cast<std::size_t>(width), false),
                    std::vector<bool>(static_cast<std::size_t>(height), false)};
    // Storyboards are mostly 24-bit and large: their bytes are read directly.
    const bool direct = picture.BitCount() == 24;
    auto matches = [&](const std::uint8_t* row, std::int32_t x, std::int32_t y) {
        // A 24-bit pixel is three bytes in the order blue, green, red.
        const std::size_t at = 3 * static_cast<std::size_t>(x);
        return SameRgb(direct ? MakeColour(row[at + 2], row[at + 1], row[at]) : picture.PixelColour(x, y), colour);
    };
    // Only the columns that were full so far are looked at again, and a row only up to its
    // first other pixel: a storyboard's cells soon leave nothing but its separators to check.
    std::vector<std::int32_t> columns(static_cast<std::size_t>(width));
    for (std::int32_t x = 0; x < width; ++x) columns[static_cast<std::size_t>(x)] = x;
    for (std::int32_t y = 0; y < height; ++y) {
        const std::uint8_t* row = picture.Row(y);
        bool full = true;
        std::size_t kept = 0;
        for (const std::int32_t x : columns) {
            if (matches(row, x, y)) {
                // Survivors are packed to the front of the vector while it is being read. That
                // works because kept never runs ahead of the element being read, and the resize
                // waits until the loop is over.
                columns[kept++] = x;
            } else {
                full = false;
            }
        }
        columns.resize(kept);
        // The loop above saw only the columns still in the running, so the row is checked again
        // across its whole width. Without this, a row whose only other pixel lies in a column
        // already dropped would pass as full.
        for (std::int32_t x = 0; full && x < width; ++x) full = matches(row, x, y);
        lines.rows[static_cast<std::size_t>(y)] = full;
    }
    for (const std::int32_t x : columns) lines.columns[static_cast<std::size_t>(x)] = true;
    return lines;
}

// One direction of the grid: `length` pixels holding `count` cells of `cell` pixels.
struct Axis {
    std::uint32_t cell = 0, count = 0;
};

const char* axisWord(bool horizontal) { return horizontal ? "width" : "height"; }

// The axis from what the caller gave; nothing when the caller gave nothing for it.
std::optional<Axis> axisFromHint(std::uint32_t length, std::optional<std::uint32_t> cell,
                                 std::optional<std::uint32_t> count, bool horizontal, std::string& error) {
    // The length must be at least 1 or this wraps; readStoryboardGrid refuses empty pictures
    // first. For 31 pixels the span is 30, and a cell of 9 makes a step of 10 and so 3 cells.
    const std::uint64_t span = length - 1;  // every cell and the separator before it
    if (cell) {
        const std::uint64_t step = std::uint64_t{*cell} + 1;
        if (span % step != 0 || (count && span / step != *count)) {
            error = "a cell " + std::string(axisWord(horizontal)) + " of " + std::to_string(*cell) +
                    (count ? " with " + std::to_string(*count) + (horizontal ? " columns" : " rows") : std::string()) +
                    " does not fit a picture " + std::to_string(length) + " pixels " + axisWord(horizontal) +
                    " (cells and their separators must fill it exactly)";
            return std::nullopt;
        }
        return Axis{*cell, static_cast<std::uint32_t>(span / step)};
    }
    if (count) {
        // Zero is tested first because the remainder would otherwise divide by it. A span of 30
        // with 3 cells gives 30 / 3 - 1 = 9 pixels per cell.
        if (*count == 0 || span % *count != 0) {
            error = std::to_string(*count) + (horizontal ? " columns" : " rows") + " do not fit a picture " +
                    std::to_string(length) + " pixels " + axisWord(horizontal) +
                    " (cells and their separators must fill it exactly)";
            return std::nullopt;
        }
        return Axis{static_cast<std::uint32_t>(span / *count - 1), *count};
    }
    // The error is left untouched here, which is how the caller tells a missing hint from one that
    // does not fit.
    return std::nullopt;
}

// The finest spacing whose every line is a full line; cells at least one pixel across.
std::optional<Axis> axisFromLines(const std::vector<bool>& lines, std::uint32_t mostCells) {
    const std::uint64_t span = lines.size() - 1;
    // If every line is full the picture is one flat colour, and any spacing would match, so no
    // grid is read from it.
    if (span < 2 || std::all_of(lines.begin(), lines.end(), [](bool line) { return line; })) return std::nullopt;
    // Steps are tried from the smallest, so the first match is the finest. With full lines at 0,
    // 10, 20 and 30, the steps 2, 3, 5 and 6 divide the span of 30 but meet a line that is not
    // full; 10 fits and gives 3 cells of 9 pixels.
    for (std::uint64_t step = 2; step <= span; ++step) {
        if (span % step != 0 || span / step > mostCells) continue;
        bool all = true;
        for (std::uint64_t at = 0; all && at <= span; at += step) all = lines[at];
        if (all) return Axis{static_cast<std::uint32_t>(step - 1), static_cast<std::uint32_t>(span / step)};
    }
    return std::nullopt;
}

}  // namespace

std::optional<GridReading> readStoryboardGrid(const CDibImage& picture, const GridHint& hint, std::string& error) {
    // The text doubles as the sign of a failed hint below, so one left over from an earlier call
    // must not survive.
    error.clear();
    const std::int32_t width = picture.Width(), height = picture.Height();
    const std::string size = std::to_string(width) + " x " + std::to_string(height);
    if (picture.IsEmpty() || width < 1 || height < 1) {
        error = "the picture is empty";
        return std::nullopt;
    }
    const auto across = axisFromHint(static_cast<std::uint32_t>(width), hint.cellWidth, hint.columns, true, error);
    if (!across && !error.empty()) return std::nullopt;
    const auto down = axisFromHint(static_cast<std::uint32_t>(height), hint.cellHeight, hint.rows, false, error);
    if (!down && !error.empty()) return std::nullopt;
    // This limits rows that come from the hint; rows found from lines are limited inside
    // axisFromLines.
    if (down && down->count > kMostStoryboardRows) {
        error = "a picture of " + size + " pixels would have " + std::to_string(down->count) +
                " rows with that grid; a storyboard has at most 8";
        return std::nullopt;
    }
    // With both directions settled by the hint, no pixel is looked at, so the reading carries no
    // separator colour.
    if (across && down) return GridReading{{across->cell, down->cell, across->count, down->count}, 0, false};

    // Black is tried before magenta, and whatever the hint left open must be found in one and the
    // same colour. A direction the hint did settle is kept as it is.
    for (const Colour separator : {MakeColour(0, 0, 0), kMagenta}) {
        const FullLines lines = findFullLines(picture, separator);
        const auto columns = across ? across : axisFromLines(lines.columns, UINT32_MAX);
        const auto rows = down ? down : axisFromLines(lines.rows, kMostStoryboardRows);
        if (columns && rows)
            return GridReading{{columns->cell, rows->cell, columns->count, rows->count}, separator, true};
    }
    error = "a picture of " + size + " pixels shows no grid of black or magenta separator lines";
    return std::nullopt;
}

// With no names given, only a storyboard of all the orientations can be matched, in the standard
// order. Otherwise there must be one name per row, without repeats, and the caller's order is kept
// with the first name for the top row.
std::optional<std::vector<Orientation>> rowOrientations(std::uint32_t rows, const std::vector<Orientation>& named,
                                                        std::string& error) {
    if (named.empty()) {
        if (rows == kOrientationCount)
            return std::vector<Orientation>(kStoryboardOrder.begin(), kStoryboardOrder.end());
        error = "the storyboard has " + std::to_string(rows) + (rows == 1 ? " row" : " rows") +
                ", not eight; name its orientations from the top (for example SW,E,W)";
        return std::nullopt;
    }
    if (named.size() != rows) {
        error = std::to_string(named.size()) + " orientations named for a storyboard of " + std::to_string(rows) +
                (rows == 1 ? " row" : " rows");
        return std::nullopt;
    }
    OrientationSet seen;
    for (const Orientation o : named) {
        if (seen.contains(o)) {
            error = std::string("orientation ") + orientationName(o) + " is named twice";
            return std::nullopt;
        }
        seen.insert(o);
    }
    return named;
}

bool cutCell(const CDibImage& picture, const StoryboardGeometry& geometry, std::uint32_t column,
             std::uint32_t rowFromTop, CDibImage& cell) {
    // The row is checked before it is subtracted from geometry.rows below, where a row out of
    // range would wrap around.
    if (column >= geometry.columns || rowFromTop >= geometry.rows ||
        cell.Allocate(static_cast<std::int32_t>(geometry.cellWidth), static_cast<std::int32_t>(geometry.cellHeight), 24,
                      FORMAT_BMP) == nullptr) {
        return false;
    }
    const std::int64_t left = static_cast<std::int64_t>(geometry.cellLeft(column));
    // Buffer rows run from the bottom up, so the row number is turned over. With 8 rows of height
    // 9, the top row is number 7 from the bottom and starts at buffer row 7 * 10 + 1 = 71.
    const std::int64_t bottom = static_cast<std::int64_t>(geometry.cellBottom(geometry.rows - 1 - rowFromTop));
    for (std::int64_t y = 0; y < geometry.cellHeight; ++y) {
        for (std::int64_t x = 0; x < geometry.cellWidth; ++x) {
            cell.SetPixelColour(x, y, picture.PixelColour(left + x, bottom + y));
        }
    }
    // A storyboard that keeps its frames' transparency hands it on with each cell.
    if (picture.HasAlpha() && cell.CreateAlpha()) {
        for (std::int64_t y = 0; y < geometry.cellHeight; ++y) {
            for (std::int64_t x = 0; x < geometry.cellWidth; ++x) {
                cell.SetAlphaAt(x, y, picture.AlphaAt(left + x, bottom + y));
            }
        }
    }
    return true;
}

// Turns graded transparency into the key colour. With a threshold of 128, a pixel of alpha 127
// becomes magenta and one of 128 keeps its colour and counts as solid. A picture without alpha is
// left unchanged.
void keyAlpha(CDibImage& picture, std::int32_t threshold) {
    if (!picture.HasAlpha()) return;
    for (std::int32_t y = 0; y < picture.Height(); ++y) {
        for (std::int32_t x = 0; x < picture.Width(); ++x) {
            if (picture.AlphaAt(x, y) < threshold) picture.SetPixelColour(x, y, kMagenta);
        }
    }
    picture.DropAlpha();
}

// Blends each pixel over one flat colour according to its alpha. The bytes are written directly,
// three to a pixel, so a picture of another depth is left as it is and keeps its alpha.
void layOnBackground(CDibImage& picture, Colour background) {
    if (!picture.HasAlpha() || picture.BitCount() != 24) return;
    for (std::int32_t y = 0; y < picture.Height(); ++y) {
        std::uint8_t* p = picture.Row(y);
        for (std::int32_t x = 0; x < picture.Width(); ++x, p += 3) {
            const int a = picture.AlphaAt(x, y);
            const auto mix = [a](std::uint8_t over, std::uint8_t under) {
                // Adding 127 rounds to the nearest value instead of down: 200 over 0 with alpha 1
                // gives (200 + 127) / 255 = 1, not 0. Alpha 255 returns the upper colour exactly
                // and alpha 0 the background.
                return static_cast<std::uint8_t>((over * a + under * (255 - a) + 127) / 255);
            };
            p[0] = mix(p[0], BlueOf(background));
            p[1] = mix(p[1], GreenOf(background));
            p[2] = mix(p[2], RedOf(background));
        }
    }
    // The plane goes only after the loop, which reads it for every pixel; the colours now hold the
    // blended result.
    picture.DropAlpha();
}

}  // namespace korvane
