#include "unit/UnitPalette.h"

#include <algorithm>
#include <cmath>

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

}  // namespace

UnitPalette makeUnitPalette(const std::vector<ColourCount>& histogram, const std::vector<Colour>& reference) {
    UnitPalette result;
    for (std::size_t i = 0; i < reference.size() && i < result.entries.size(); ++i) {
        result.entries[i] = QuadOf(reference[i]);
    }
    result.entries[kSeeThroughIndex] = QuadOf(kMagenta);
    result.indexOf[kMagenta] = kSeeThroughIndex;

    const auto kept = ReferenceEntries(reference);
    std::array<bool, 256> taken{};
    std::vector<ColourCount> unmatched;
    std::uint64_t visiblePixels = 0;
    for (const ColourCount& entry : histogram) {
        const Colour colour = entry.colour & 0xFFFFFFu;
        if (colour == kMagenta) continue;
        ++result.reduction.colours;
        visiblePixels += entry.count;
        if (const auto match = kept.find(colour); match != kept.end()) {
            result.indexOf[colour] = match->second;
            taken[match->second] = true;
        } else {
            unmatched.push_back({colour, entry.count});
        }
    }
    std::vector<std::uint8_t> free;
    for (std::uint32_t i = kFreeUnitColours.first; i <= kFreeUnitColours.last; ++i) {
        if (!taken[i]) free.push_back(static_cast<std::uint8_t>(i));
    }
    // The most frequent colours first, so that the same storyboard always gives the same file.
    std::sort(unmatched.begin(), unmatched.end(), [](const ColourCount& a, const ColourCount& b) {
        return a.count != b.count ? a.count > b.count : a.colour < b.colour;
    });

    if (unmatched.size() <= free.size()) {
        for (std::size_t i = 0; i < unmatched.size(); ++i) {
            result.entries[free[i]] = QuadOf(unmatched[i].colour);
            result.indexOf[unmatched[i].colour] = free[i];
        }
        return result;
    }

    std::vector<Colour> chosen = MedianCutPalette(unmatched, free.size());
    RefinePalette(unmatched, chosen, 8);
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
    CNearestColour nearest(candidates);
    double errorSum = 0;
    for (const ColourCount& entry : unmatched) {
        const std::uint8_t index = candidateEntries[nearest.IndexOf(entry.colour)];
        result.indexOf[entry.colour] = index;
        const double error = DistanceBetween(entry.colour, ColourOf(result.entries[index]));
        if (error > 0) ++result.reduction.reduced;
        errorSum += error * static_cast<double>(entry.count);
        result.reduction.largestError = std::max(result.reduction.largestError, error);
    }
    result.reduction.meanError = visiblePixels == 0 ? 0 : errorSum / static_cast<double>(visiblePixels);
    return result;
}

}  // namespace korvane
