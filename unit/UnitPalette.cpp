#include "unit/UnitPalette.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

namespace korvane {

namespace {

RgbQuad QuadOf(Colour colour) { return RgbQuad{BlueOf(colour), GreenOf(colour), RedOf(colour), 0}; }
Colour ColourOf(const RgbQuad& quad) { return MakeColour(quad.red, quad.green, quad.blue); }

double DistanceBetween(Colour a, Colour b) {
    const double dr = RedOf(a) - RedOf(b), dg = GreenOf(a) - GreenOf(b), db = BlueOf(a) - BlueOf(b);
    return std::sqrt(dr * dr + dg * dg + db * db);
}

// The entry each colour of the reference keeps: where it stands more than once, the lowest of
// its unreserved entries, so that a unit's own colour never turns into a civilization colour
// merely because a civilization colour happens to look the same.
std::unordered_map<Colour, std::uint8_t> ReferenceEntries(const std::vector<Colour>& reference) {
    std::unordered_map<Colour, std::uint8_t> entries;
    const std::size_t count = std::min<std::size_t>(reference.size(), kSeeThroughIndex);
    for (std::size_t i = 0; i < count; ++i) {
        const auto index = static_cast<std::uint8_t>(i);
        const auto [known, fresh] = entries.try_emplace(reference[i] & 0xFFFFFFu, index);
        if (!fresh && !kUnitColours.contains(known->second) && kUnitColours.contains(index)) known->second = index;
    }
    return entries;
}

// Beyond this many colours the quantiser works on the means of 32 x 32 x 32 boxes of colours,
// so that a storyboard of millions of colours costs no more than one of tens of thousands.
constexpr std::size_t kMostQuantisedColours = std::size_t{1} << 15;

std::vector<ColourCount> Coarse(const std::vector<ColourCount>& colours) {
    struct Sum {
        std::uint64_t red = 0, green = 0, blue = 0, count = 0;
    };
    std::vector<Sum> boxes(std::size_t{1} << 15);
    for (const ColourCount& c : colours) {
        Sum& box = boxes[(RedOf(c.colour) >> 3) << 10 | (GreenOf(c.colour) >> 3) << 5 | BlueOf(c.colour) >> 3];
        box.red += RedOf(c.colour) * c.count;
        box.green += GreenOf(c.colour) * c.count;
        box.blue += BlueOf(c.colour) * c.count;
        box.count += c.count;
    }
    std::vector<ColourCount> coarse;
    for (const Sum& box : boxes) {
        if (box.count == 0) continue;
        auto mean = [&box](std::uint64_t sum) { return static_cast<std::uint8_t>((sum + box.count / 2) / box.count); };
        coarse.push_back({MakeColour(mean(box.red), mean(box.green), mean(box.blue)), box.count});
    }
    return coarse;
}

}  // namespace

UnitPalette makeUnitPalette(const std::vector<ColourCount>& histogram, const std::vector<Colour>& reference) {
    UnitPalette result;
    for (std::size_t i = 0; i < reference.size() && i < result.entries.size(); ++i) {
        result.entries[i] = QuadOf(reference[i]);
    }
    result.entries[kSeeThroughIndex] = QuadOf(kMagenta);
    result.indices.assign(histogram.size(), kSeeThroughIndex);

    const auto kept = ReferenceEntries(reference);
    std::array<bool, 256> taken{};
    std::vector<ColourCount> unmatched;
    std::vector<std::size_t> positions;  // of each unmatched colour in the histogram
    std::uint64_t visiblePixels = 0;
    for (std::size_t at = 0; at < histogram.size(); ++at) {
        const Colour colour = histogram[at].colour & 0xFFFFFFu;
        if (colour == kMagenta) continue;
        ++result.reduction.colours;
        visiblePixels += histogram[at].count;
        if (const auto match = kept.find(colour); match != kept.end()) {
            result.indices[at] = match->second;
            taken[match->second] = true;
        } else {
            unmatched.push_back({colour, histogram[at].count});
            positions.push_back(at);
        }
    }
    std::vector<std::uint8_t> free;
    for (std::uint32_t i = kFreeUnitColours.first; i <= kFreeUnitColours.last; ++i) {
        if (!taken[i]) free.push_back(static_cast<std::uint8_t>(i));
    }

    if (unmatched.size() <= free.size()) {
        // The most frequent colours first, so that a storyboard gives the same file whatever
        // order its colours were counted in.
        std::vector<std::size_t> order(unmatched.size());
        for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
        std::sort(order.begin(), order.end(), [&unmatched](std::size_t a, std::size_t b) {
            const ColourCount &x = unmatched[a], &y = unmatched[b];
            return x.count != y.count ? x.count > y.count : x.colour < y.colour;
        });
        for (std::size_t i = 0; i < order.size(); ++i) {
            result.entries[free[i]] = QuadOf(unmatched[order[i]].colour);
            result.indices[positions[order[i]]] = free[i];
        }
        return result;
    }

    const std::vector<ColourCount>& quantised = unmatched.size() > kMostQuantisedColours ? Coarse(unmatched)
                                                                                         : unmatched;
    std::vector<Colour> chosen = MedianCutPalette(quantised, free.size());
    RefinePalette(quantised, chosen, 8);
    // A colour that did not fit may also be shown by one of the reference's own unit colours,
    // never by a reserved entry nor by one of 64 to 69.
    std::vector<Colour> candidates;
    std::vector<std::uint8_t> candidateEntries;
    for (std::size_t i = 0; i < chosen.size(); ++i) {
        result.entries[free[i]] = QuadOf(chosen[i]);
        candidates.push_back(chosen[i]);
        candidateEntries.push_back(free[i]);
    }
    for (std::uint32_t i = kFreeUnitColours.first; i <= kFreeUnitColours.last; ++i) {
        if (!taken[i]) continue;
        candidates.push_back(ColourOf(result.entries[i]));
        candidateEntries.push_back(static_cast<std::uint8_t>(i));
    }
    CPaletteSearch nearest(candidates);
    double errorSum = 0;
    for (std::size_t i = 0; i < unmatched.size(); ++i) {
        const ColourCount& entry = unmatched[i];
        const std::uint8_t index = candidateEntries[nearest.Nearest(entry.colour)];
        result.indices[positions[i]] = index;
        const double error = DistanceBetween(entry.colour, ColourOf(result.entries[index]));
        if (error > 0) ++result.reduction.reduced;
        errorSum += error * static_cast<double>(entry.count);
        result.reduction.largestError = std::max(result.reduction.largestError, error);
    }
    result.reduction.meanError = visiblePixels == 0 ? 0 : errorSum / static_cast<double>(visiblePixels);
    return result;
}

}  // namespace korvane
