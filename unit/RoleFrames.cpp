/*
 * Judges the pixels of a storyboard's cells and builds from the verdicts one palette and an
 * indexed frame for each direction and column. roleFrames goes over the pixels twice, since an
 * index is known only after the colours have been counted: first it stores a code per pixel while
 * counting and widening one box for all frames, then it turns the codes inside that box into
 * indices. cellRoles and figureBox read through the same CRoleReader, so under equal rules and
 * passes they see the same roles.
 */
#include "unit/RoleFrames.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "image/DibImage.h"
#include "unit/ColourIds.h"

namespace korvane {

namespace {

// A pixel's verdict as one word, so that runs of equal verdicts are looked up once: own colours
// as themselves (24 bits), the rest tagged in the top byte.
constexpr std::uint32_t kCivilizationTag = 0x01000000u;  // | lightness
constexpr std::uint32_t kShadowTag = 0x02000000u;        // | index
constexpr std::uint32_t kSeeThroughCode = 0x03000000u;

// The mask keeps an own colour's top byte zero, so that it cannot be mistaken for a tagged code.
// Shadow index 249 becomes 0x020000F9, and a civilization pixel of lightness 100 becomes
// 0x01000064.
std::uint32_t CodeOf(const PixelVerdict& v) {
    switch (v.role) {
        case PixelRole::Own: return v.colour & 0xFFFFFFu;
        case PixelRole::Civilization: return kCivilizationTag | lightnessOf(v.colour);
        case PixelRole::Shadow: return kShadowTag | v.shadowIndex;
        case PixelRole::SeeThrough: break;
    }
    return kSeeThroughCode;
}

// Reads the cells of the storyboard and its passes, line by line.
class CRoleReader {
public:
    // Holds references only, so all four arguments must outlive the reader.
    CRoleReader(const CDibImage& storyboard, const StoryboardGeometry& grid, const PixelRoleRules& rules,
                const UnitPasses& passes)
        : storyboard_(storyboard), grid_(grid), rules_(rules), passes_(passes) {}

    // The verdicts of line `y` of the cell at (`column`, `rowFromTop`), `width` of them.
    template <class Visit>
    void Line(std::uint32_t column, std::uint32_t rowFromTop, std::uint32_t y, Visit&& visit) const {
        const std::int64_t fromBottom = storyboard_.Height() - 1 -
                                        static_cast<std::int64_t>(grid_.cellTop(rowFromTop) + y);
        const auto left = static_cast<std::int64_t>(grid_.cellLeft(column));
        // Three bytes a pixel, blue first, so the storyboard must be a 24-bit one.
        const std::uint8_t* line = storyboard_.Row(static_cast<std::int32_t>(fromBottom)) + 3 * left;
        const std::uint8_t* alpha = storyboard_.HasAlpha()
                                        ? storyboard_.AlphaPlane() + fromBottom * storyboard_.Width() + left
                                        : nullptr;
        const bool withPasses = passes_.shadow != nullptr || passes_.civilizationMask != nullptr;
        // Runs of one colour and alpha (the see-through ground above all) are judged once.
        Colour lastColour = 0xFFFFFFFFu;
        std::uint8_t lastAlpha = 0;
        PixelVerdict verdict;
        for (std::uint32_t x = 0; x < grid_.cellWidth; ++x) {
            const std::uint8_t* p = line + 3 * x;
            const Colour colour = MakeColour(p[2], p[1], p[0]);
            std::uint8_t a = alpha != nullptr ? alpha[x] : 255;
            // The key colour is see-through even where the alpha plane calls it opaque; alphaAt
            // treats the passes alike.
            if (SameRgb(colour, kMagenta)) a = 0;
            // A pass can change from pixel to pixel under an unchanged storyboard colour, so with
            // passes the last verdict is not reused.
            if (withPasses) {
                std::uint8_t shadow = 0;
                bool masked = false;
                if (passes_.shadow != nullptr) shadow = alphaAt(*passes_.shadow, left + x, fromBottom);
                if (passes_.civilizationMask != nullptr) {
                    masked = !isSeeThroughAlpha(alphaAt(*passes_.civilizationMask, left + x, fromBottom),
                                                rules_.seeThroughBelow);
                }
                verdict = classifyPixel(colour, a, shadow, masked, rules_);
            } else if (colour != lastColour || a != lastAlpha) {
                lastColour = colour;
                lastAlpha = a;
                verdict = classifyPixel(colour, a, 0, false, rules_);
            }
            visit(x, colour, verdict);
        }
    }

private:
    const CDibImage& storyboard_;
    const StoryboardGeometry& grid_;
    const PixelRoleRules& rules_;
    const UnitPasses& passes_;
};

// The box includes its right and bottom ends, hence the + 1 where roleFrames turns it into a size.
void Add(CellBox& box, std::int64_t x, std::int64_t y) {
    box.left = std::min(box.left, x);
    box.right = std::max(box.right, x);
    box.top = std::min(box.top, y);
    box.bottom = std::max(box.bottom, y);
}

}  // namespace

// Outside the picture the answer is 0, so a pass smaller than the storyboard counts as see-through
// beyond its borders. Without an alpha plane, whatever is not the key colour is opaque.
std::uint8_t alphaAt(const CDibImage& picture, std::int64_t x, std::int64_t rowFromBottom) {
    if (x < 0 || rowFromBottom < 0 || x >= picture.Width() || rowFromBottom >= picture.Height()) return 0;
    const Colour colour = picture.PixelColour(static_cast<std::int32_t>(x), static_cast<std::int32_t>(rowFromBottom));
    if (SameRgb(colour, kMagenta)) return 0;
    return picture.HasAlpha() ? picture.AlphaPlane()[rowFromBottom * picture.Width() + x] : 255;
}

// Expects a 24-bit storyboard that holds the whole grid, and direction rows that lie within it:
// the reader computes its pointers from them without asking.
RoleFrames roleFrames(const CDibImage& storyboard, const StoryboardGeometry& grid, const UnitDirections& directions,
                      const std::vector<Colour>& reference, const PixelRoleRules& rules, const UnitPasses& passes) {
    RoleFrames result;
    const CRoleReader reader(storyboard, grid, rules, passes);
    const std::size_t cellPixels = std::size_t{grid.cellWidth} * grid.cellHeight;
    // Frames lie direction by direction: with 10 columns, column 3 of direction 2 is frame 23. The
    // whole cell is stored, as the box is known only after the last pixel.
    std::vector<std::vector<std::uint32_t>> codes(directions.rows.size() * grid.columns,
                                                  std::vector<std::uint32_t>(cellPixels));
    CColourIds ids;
    std::vector<std::uint64_t> counts;
    // Civilization pixels by lightness: how many, and their colours summed, for the entries.
    std::array<std::uint64_t, 256> civilizationCount{};
    // Summed by lightness and not by ramp step, because the steps depend on the lightest and
    // darkest pixel of the whole unit.
    std::array<std::array<std::uint64_t, 3>, 256> civilizationSum{};
    for (std::size_t d = 0; d < directions.rows.size(); ++d) {
        for (std::uint32_t y = 0; y < grid.cellHeight; ++y) {
            for (std::uint32_t column = 0; column < grid.columns; ++column) {
                std::uint32_t* out = codes[d * grid.columns + column].data() + std::size_t{y} * grid.cellWidth;
                // No own colour has this code, so the first own pixel of a line does look up its
                // number.
                std::uint32_t lastOwn = kSeeThroughCode;
                std::uint32_t lastId = 0;
                reader.Line(column, directions.rows[d], y, [&](std::uint32_t x, Colour, const PixelVerdict& v) {
                    const std::uint32_t code = CodeOf(v);
                    out[x] = code;
                    switch (v.role) {
                        // Returns at once so that see-through pixels do not widen the box; shadow
                        // pixels do widen it.
                        case PixelRole::SeeThrough: ++result.counts.seeThrough; return;
                        case PixelRole::Shadow: ++result.counts.shadow; break;
                        case PixelRole::Civilization: {
                            ++result.counts.civilization;
                            const std::uint8_t l = lightnessOf(v.colour);
                            ++civilizationCount[l];
                            civilizationSum[l][0] += RedOf(v.colour);
                            civilizationSum[l][1] += GreenOf(v.colour);
                            civilizationSum[l][2] += BlueOf(v.colour);
                            break;
                        }
                        case PixelRole::Own: {
                            ++result.counts.own;
                            if (code != lastOwn) {
                                lastOwn = code;
                                lastId = ids.IdOf(code);
                                // Numbers are given from 0 without gaps, so a new colour's number
                                // equals the size of counts, and one push keeps counts in step
                                // with ids.Colours().
                                if (lastId == counts.size()) counts.push_back(0);
                            }
                            ++counts[lastId];
                            break;
                        }
                    }
                    Add(result.box, x, y);
                });
            }
        }
    }

    std::vector<ColourCount> histogram;
    histogram.reserve(counts.size());
    // The histogram is in the order of the colour numbers, which lets the second pass look up
    // palette.indices by number.
    for (std::size_t id = 0; id < counts.size(); ++id) histogram.push_back({ids.Colours()[id], counts[id]});
    const UnitPalette palette = makeUnitPalette(histogram, reference);
    result.palette = palette.entries;
    result.reduction = palette.reduction;

    // The ramp is spread over the lightnesses the civilization pixels span; each step's entry
    // shows the mean of its pixels, so that the unit looks as rendered where no civilization
    // paints it.
    std::array<std::uint8_t, 256> civilizationIndex{};
    // At least one civilization pixel is what makes the two searches below stop inside the table.
    if (result.counts.civilization > 0) {
        int darkest = 0, lightest = 255;
        while (civilizationCount[darkest] == 0) ++darkest;
        while (civilizationCount[lightest] == 0) --lightest;
        std::array<std::array<std::uint64_t, 4>, 16> step{};
        for (int l = 0; l < 256; ++l) {
            // With a lightest of 200 and a darkest of 50, lightness 125 takes step (15 * 75 + 75)
            // / 150 = 8. Lightnesses outside the span are clamped to its ends and add only zeros
            // to the sums.
            const std::uint8_t index = civilizationIndexFor(
                static_cast<std::uint8_t>(l), static_cast<std::uint8_t>(lightest), static_cast<std::uint8_t>(darkest));
            civilizationIndex[l] = index;
            for (int c = 0; c < 3; ++c) step[index][c] += civilizationSum[l][c];
            step[index][3] += civilizationCount[l];
        }
        for (std::size_t i = 0; i < step.size(); ++i) {
            const std::uint64_t n = step[i][3];
            // A step without pixels keeps the entry that makeUnitPalette left there, and the
            // division by zero is avoided.
            if (n == 0) continue;
            // Sums are held red, green, blue but the entry starts with blue, so they are taken in
            // reverse. Half of n rounds the mean: 1003 over 4 pixels gives 1005 / 4 = 251.
            result.palette[i] = RgbQuad{static_cast<std::uint8_t>((step[i][2] + n / 2) / n),
                                        static_cast<std::uint8_t>((step[i][1] + n / 2) / n),
                                        static_cast<std::uint8_t>((step[i][0] + n / 2) / n), 0};
        }
    }

    // With nothing visible there is no size to cut frames to: the counts and palette are returned
    // and the frames stay empty.
    if (result.box.empty()) return result;
    const auto width = static_cast<std::size_t>(result.box.right - result.box.left + 1);
    const auto height = static_cast<std::size_t>(result.box.bottom - result.box.top + 1);
    // The frames share one size, so a pixel keeps its place from frame to frame. A box from 10 to
    // 19 is 10 wide.
    result.frames.assign(codes.size(), std::vector<std::uint8_t>(width * height));
    for (std::size_t f = 0; f < codes.size(); ++f) {
        // The starting code and index belong together, so a frame that opens with see-through
        // pixels is right before any lookup.
        std::uint32_t lastCode = kSeeThroughCode;
        std::uint8_t lastIndex = kSeeThroughIndex;
        for (std::size_t y = 0; y < height; ++y) {
            const std::uint32_t* in = codes[f].data() +
                                      (static_cast<std::size_t>(result.box.top) + y) * grid.cellWidth + result.box.left;
            std::uint8_t* out = result.frames[f].data() + y * width;
            for (std::size_t x = 0; x < width; ++x) {
                const std::uint32_t code = in[x];
                if (code != lastCode) {
                    lastCode = code;
                    if (code == kSeeThroughCode) {
                        lastIndex = kSeeThroughIndex;
                    } else if ((code & 0xFF000000u) == kShadowTag) {
                        // The verdict's shadow index is already the palette index, so it needs no
                        // table.
                        lastIndex = static_cast<std::uint8_t>(code & 0xFF);
                    } else if ((code & 0xFF000000u) == kCivilizationTag) {
                        lastIndex = civilizationIndex[code & 0xFF];
                    } else {
                        // This colour was numbered in the first pass, so IdOf finds it again and
                        // adds none; a new number would have no place in palette.indices.
                        lastIndex = palette.indices[ids.IdOf(code)];
                    }
                }
                out[x] = lastIndex;
            }
        }
    }
    return result;
}

std::vector<PixelRole> cellRoles(const CDibImage& storyboard, const StoryboardGeometry& grid, std::uint32_t column,
                                 std::uint32_t rowFromTop, const PixelRoleRules& rules, const UnitPasses& passes) {
    std::vector<PixelRole> roles(std::size_t{grid.cellWidth} * grid.cellHeight, PixelRole::SeeThrough);
    // Whatever the reader could not address is answered with a cell that is see-through
    // throughout, so a caller gets a full-sized result even for a column outside the grid.
    if (storyboard.BitCount() != 24 || column >= grid.columns || rowFromTop >= grid.rows ||
        grid.pictureWidth() > static_cast<std::uint64_t>(storyboard.Width()) ||
        grid.pictureHeight() > static_cast<std::uint64_t>(storyboard.Height())) {
        return roles;
    }
    const CRoleReader reader(storyboard, grid, rules, passes);
    for (std::uint32_t y = 0; y < grid.cellHeight; ++y) {
        reader.Line(column, rowFromTop, y, [&](std::uint32_t x, Colour, const PixelVerdict& v) {
            roles[std::size_t{y} * grid.cellWidth + x] = v.role;
        });
    }
    return roles;
}

// Joins all columns of one row into a single box in cell coordinates. Shadow is left out, so
// unlike the box of roleFrames this one ends where the figure itself does; a row without figure
// pixels leaves the box as it was constructed.
CellBox figureBox(const CDibImage& storyboard, const StoryboardGeometry& grid, std::uint32_t row,
                  const PixelRoleRules& rules, const UnitPasses& passes) {
    CellBox box;
    const CRoleReader reader(storyboard, grid, rules, passes);
    for (std::uint32_t y = 0; y < grid.cellHeight; ++y) {
        for (std::uint32_t column = 0; column < grid.columns; ++column) {
            reader.Line(column, row, y, [&](std::uint32_t x, Colour, const PixelVerdict& v) {
                if (v.role == PixelRole::Own || v.role == PixelRole::Civilization) Add(box, x, y);
            });
        }
    }
    return box;
}

}  // namespace korvane
