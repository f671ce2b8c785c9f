/*
 * Turns a 24-bit picture into a paletted one in two passes over its pixels. The first counts the
 * distinct colours, from which the palette is chosen; the second replaces each pixel with the
 * index of its nearest palette entry. The see-through colour stays out of both the counting and
 * the matching and takes index 0 when it occurs. The result is built in a separate picture and
 * handed to the target only once complete, so a failure leaves the target's pixels alone.
 */
#include "image/PalettedCopy.h"

#include <algorithm>
#include <unordered_map>
#include <vector>

#include "image/ColourQuantiser.h"

namespace korvane {

namespace {

constexpr std::size_t kPaletteEntries = 256;

Colour PixelAt(const std::uint8_t* row, std::int32_t x) {
    const std::uint8_t* p = row + 3 * static_cast<std::size_t>(x);
    // Rows store blue, green, red, hence the reversed order.
    return MakeColour(p[2], p[1], p[0]);
}

}  // namespace

bool MakePalettedCopy(const CDibImage& source, std::optional<Colour> seeThrough, CDibImage& target,
                      PalettedCopyReport& report) {
    report = PalettedCopyReport{};
    if (source.IsEmpty() || source.BitCount() != 24 || source.head.biClrUsed != 0) {
        target.SetLastError("only 24-bit pictures are given a palette");
        return false;
    }
    const std::int32_t width = source.Width(), height = source.Height();
    std::unordered_map<Colour, std::uint64_t> counts;
    bool hasSeeThrough = false;
    for (std::int32_t y = 0; y < height; ++y) {
        const std::uint8_t* row = source.Row(y);
        for (std::int32_t x = 0; x < width; ++x) {
            const Colour c = PixelAt(row, x);
            // See-through pixels are left out of the histogram, so however many there are, they
            // don't pull the palette towards their colour.
            if (seeThrough && SameRgb(c, *seeThrough)) {
                hasSeeThrough = true;
            } else {
                ++counts[c];
            }
        }
    }
    // The most frequent colours first, so that palettes come out the same on every run.
    std::vector<ColourCount> histogram;
    histogram.reserve(counts.size());
    for (const auto& [colour, count] : counts) histogram.push_back({colour, count});
    std::sort(histogram.begin(), histogram.end(), [](const ColourCount& a, const ColourCount& b) {
        // Equal counts are ordered by colour value, because the map's iteration order is
        // unspecified and would otherwise leak into the palette.
        return a.count != b.count ? a.count > b.count : a.colour < b.colour;
    });
    report.colours = histogram.size();
    const std::size_t offset = hasSeeThrough ? 1 : 0;
    // With 256 other colours, the picture is exact if nothing is see-through, but reduced if
    // something is, since only 255 entries remain.
    const std::size_t room = kPaletteEntries - offset;
    report.reduced = histogram.size() > room;
    const std::vector<Colour> palette = MedianCutPalette(histogram, room);

    const std::size_t entries = palette.size() + offset;
    // The see-through entry counts too: two colours alone fit 1 bit, but with a see-through one
    // they make 3 entries and need 4 bits. From 17 entries on it takes 8.
    const std::int32_t bits = entries <= 2 ? 1 : entries <= 16 ? 4 : 8;
    CDibImage copy;
    if (copy.Allocate(width, height, bits, FORMAT_BMP) == nullptr) {
        target.SetLastError("Can't allocate memory");
        return false;
    }
    if (hasSeeThrough) {
        copy.SetPaletteColour(0, RedOf(*seeThrough), GreenOf(*seeThrough), BlueOf(*seeThrough));
        report.transparentIndex = 0;
    }
    for (std::size_t i = 0; i < palette.size(); ++i) {
        copy.SetPaletteColour(static_cast<std::uint32_t>(i + offset), RedOf(palette[i]), GreenOf(palette[i]),
                              BlueOf(palette[i]));
    }
    CNearestColour nearest(palette);
    for (std::int32_t y = 0; y < height; ++y) {
        const std::uint8_t* row = source.Row(y);
        for (std::int32_t x = 0; x < width; ++x) {
            const Colour c = PixelAt(row, x);
            const bool clear = seeThrough && SameRgb(c, *seeThrough);
            // Palette positions are shifted by the offset, as the entries were when stored above,
            // so an opaque colour very close to the see-through one still can't land on index 0.
            copy.SetPixelIndex(x, y, clear ? 0u : static_cast<std::uint32_t>(nearest.IndexOf(c) + offset));
        }
    }
    // The GIF encoder writes a picture's background index as its see-through colour.
    copy.info.backgroundIndex = report.transparentIndex;
    target.TakeOver(copy);
    return true;
}

}  // namespace korvane
