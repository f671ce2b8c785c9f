/*
 * Reduces a weighted colour histogram to a small palette and then maps colours onto that palette.
 * The median cut works inside a single histogram vector: boxes are index ranges into it, and a cut
 * sorts one range and divides it. Refinement repeats two steps, assigning colours to their nearest
 * entry and averaging, and builds a new search each round because a search holds its own copy of
 * the palette. Lookups fill their tables as they go: the first query in a corner builds that
 * corner's candidate list, and CNearestColour also remembers finished answers.
 */
#include "image/ColourQuantiser.h"

#include <algorithm>
#include <cstdlib>
#include <array>
#include <limits>

namespace korvane {

namespace {

// Channels are numbered 0 red, 1 green, 2 blue, the argument order of MakeColour, so three means
// can be passed straight to it.
std::uint8_t Channel(Colour c, int channel) { return channel == 0 ? RedOf(c) : channel == 1 ? GreenOf(c) : BlueOf(c); }

// A run of the histogram, which after sorting holds the colours of one box.
struct Box {
    // Half-open range of indices. Boxes do not overlap, so sorting the colours of one leaves the
    // others as they were.
    std::size_t begin = 0, end = 0;
    std::uint64_t pixels = 0;
    int longest = 0;  // the channel with the widest range
    int range = 0;    // that range

    // Must run again after begin or end changes, because Priority and the next cut rely on the
    // figures stored here.
    void Measure(const std::vector<ColourCount>& colours) {
        int low[3] = {255, 255, 255}, high[3] = {0, 0, 0};
        pixels = 0;
        for (std::size_t i = begin; i < end; ++i) {
            pixels += colours[i].count;
            for (int c = 0; c < 3; ++c) {
                low[c] = std::min<int>(low[c], Channel(colours[i].colour, c));
                high[c] = std::max<int>(high[c], Channel(colours[i].colour, c));
            }
        }
        longest = 0;
        // The strict comparison settles ties for the lower channel: ranges of 40, 40 and 10 choose
        // red.
        for (int c = 1; c < 3; ++c) {
            if (high[c] - low[c] > high[longest] - low[longest]) longest = c;
        }
        range = high[longest] - low[longest];
    }
    // Wide boxes of many pixels are cut first: they hold the largest errors.
    std::uint64_t Priority() const { return end - begin < 2 ? 0 : pixels * static_cast<std::uint64_t>(range); }
};

// Weights each colour by its pixels and rounds to nearest: a channel sum of 5 over 2 pixels gives
// (5 + 1) / 2 = 3.
Colour MeanOf(const std::vector<ColourCount>& colours, const Box& box) {
    std::uint64_t sum[3] = {0, 0, 0}, pixels = 0;
    for (std::size_t i = box.begin; i < box.end; ++i) {
        for (int c = 0; c < 3; ++c) sum[c] += Channel(colours[i].colour, c) * colours[i].count;
        pixels += colours[i].count;
    }
    // Colours with a count of zero would otherwise cause a division by zero; the box must still
    // hold at least one colour.
    if (pixels == 0) return colours[box.begin].colour & 0xFFFFFFu;
    auto mean = [&](int c) { return static_cast<std::uint8_t>((sum[c] + pixels / 2) / pixels); };
    return MakeColour(mean(0), mean(1), mean(2));
}

// The channels widen to int before subtracting, so differences may be negative; the largest result
// is 3 * 255 * 255 = 195075.
int Distance(Colour a, Colour b) {
    const int dr = RedOf(a) - RedOf(b), dg = GreenOf(a) - GreenOf(b), db = BlueOf(a) - BlueOf(b);
    return dr * dr + dg * dg + db * db;
}

constexpr int kCornerSide = 16;
constexpr std::size_t kCorners = 16 * 16 * 16;

// Joins the top four bits of red, green and blue: colour 0x123456 falls in corner 0x135. Build
// takes the number apart in the same order.
std::size_t CornerOf(Colour c) {
    return static_cast<std::size_t>(RedOf(c) >> 4) << 8 | static_cast<std::size_t>(GreenOf(c) >> 4) << 4 |
           static_cast<std::size_t>(BlueOf(c) >> 4);
}

}  // namespace

std::vector<Colour> MedianCutPalette(std::vector<ColourCount> histogram, std::size_t entries) {
    std::vector<Colour> palette;
    if (histogram.empty() || entries == 0) return palette;
    if (histogram.size() <= entries) {
        for (const ColourCount& c : histogram) palette.push_back(c.colour & 0xFFFFFFu);
        return palette;
    }
    std::vector<Box> boxes(1);
    boxes[0].end = histogram.size();
    boxes[0].Measure(histogram);
    while (boxes.size() < entries) {
        const auto widest = std::max_element(boxes.begin(), boxes.end(),
                                             [](const Box& a, const Box& b) { return a.Priority() < b.Priority(); });
        if (widest->Priority() == 0) break;  // every box holds one colour, or one of no pixels
        Box& box = *widest;
        const int channel = box.longest;
        std::sort(histogram.begin() + static_cast<std::ptrdiff_t>(box.begin),
                  histogram.begin() + static_cast<std::ptrdiff_t>(box.end),
                  [channel](const ColourCount& a, const ColourCount& b) {
                      return Channel(a.colour, channel) < Channel(b.colour, channel);
                  });
        // The first colour at which half the box's pixels lie before it, but never an empty side.
        std::size_t cut = box.begin + 1;
        // Counts 1, 1, 1, 5 make 8 pixels: the cut moves on while fewer than 4 lie before it and
        // stops at the last colour, leaving 3 and 5. Counts 5, 1, 1, 1 stop at once, with the
        // first colour alone.
        for (std::uint64_t before = histogram[box.begin].count; cut < box.end - 1 && 2 * before < box.pixels; ++cut) {
            before += histogram[cut].count;
        }
        // `box` refers into `boxes`, and push_back may move the elements, so both halves are
        // finished before the new one is added.
        Box upper;
        upper.begin = cut;
        upper.end = box.end;
        box.end = cut;
        box.Measure(histogram);
        upper.Measure(histogram);
        boxes.push_back(upper);
    }
    for (const Box& box : boxes) palette.push_back(MeanOf(histogram, box));
    return palette;
}

void RefinePalette(const std::vector<ColourCount>& histogram, std::vector<Colour>& palette, int rounds) {
    if (palette.empty()) return;
    std::vector<std::size_t> nearest(histogram.size());
    for (int round = 0; round < rounds; ++round) {
        CPaletteSearch search(palette);
        for (std::size_t i = 0; i < histogram.size(); ++i) nearest[i] = search.Nearest(histogram[i].colour);
        std::vector<std::array<std::uint64_t, 4>> sums(palette.size(), {0, 0, 0, 0});
        for (std::size_t i = 0; i < histogram.size(); ++i) {
            auto& sum = sums[nearest[i]];
            for (int c = 0; c < 3; ++c) sum[c] += Channel(histogram[i].colour, c) * histogram[i].count;
            sum[3] += histogram[i].count;
        }
        bool moved = false;
        for (std::size_t k = 0; k < palette.size(); ++k) {
            const std::uint64_t pixels = sums[k][3];
            // An entry that no pixel chose has no mean, so it keeps its colour.
            if (pixels == 0) continue;
            auto mean = [&](int c) { return static_cast<std::uint8_t>((sums[k][c] + pixels / 2) / pixels); };
            const Colour centre = MakeColour(mean(0), mean(1), mean(2));
            if (centre != palette[k]) {
                palette[k] = centre;
                moved = true;
            }
        }
        // An unchanged palette would give the same assignments again, so further rounds could not
        // alter it.
        if (!moved) break;
    }
}

CPaletteSearch::CPaletteSearch(std::vector<Colour> palette)
    : palette_(std::move(palette)), corners_(kCorners), built_(kCorners, false) {}

std::size_t CPaletteSearch::Nearest(Colour colour) {
    const std::size_t corner = CornerOf(colour);
    if (!built_[corner]) Build(corner);
    const std::vector<std::uint16_t>& entries = corners_[corner];
    std::size_t best = 0;
    int bestDistance = std::numeric_limits<int>::max();
    for (const std::uint16_t i : entries) {
        const int distance = Distance(colour, palette_[i]);
        // Candidates are listed in ascending index order, so the strict comparison keeps the
        // lowest index on a tie.
        if (distance < bestDistance) {
            bestDistance = distance;
            best = i;
        }
    }
    return best;
}

// An entry can be nearest to some colour of the corner only when its nearest point of the
// corner is no farther than the farthest point of the corner is from the best entry; every
// entry at the least distance passes, so the first of them is still found.
void CPaletteSearch::Build(std::size_t corner) {
    const int low[3] = {static_cast<int>(corner >> 8) * kCornerSide, static_cast<int>(corner >> 4 & 15) * kCornerSide,
                        static_cast<int>(corner & 15) * kCornerSide};
    std::vector<int> nearest(palette_.size());
    int bound = std::numeric_limits<int>::max();
    for (std::size_t i = 0; i < palette_.size(); ++i) {
        int nearSum = 0, farSum = 0;
        for (int c = 0; c < 3; ++c) {
            const int value = Channel(palette_[i], c), high = low[c] + kCornerSide - 1;
            // Per channel, the distance to the nearest and farthest value of the corner. With a
            // range of 16 to 31, a value of 40 gives 9 and 24, while 20 lies inside and gives 0
            // and 11.
            const int near = value < low[c] ? low[c] - value : value > high ? value - high : 0;
            const int far = std::max(std::abs(value - low[c]), std::abs(value - high));
            nearSum += near * near;
            farSum += far * far;
        }
        nearest[i] = nearSum;
        bound = std::min(bound, farSum);
    }
    std::vector<std::uint16_t>& entries = corners_[corner];
    for (std::size_t i = 0; i < palette_.size(); ++i) {
        // The entry that set the bound passes its own test, so a palette with entries never yields
        // an empty list. Indices are kept in 16 bits.
        if (nearest[i] <= bound) entries.push_back(static_cast<std::uint16_t>(i));
    }
    built_[corner] = true;
}

std::uint8_t CNearestColour::IndexOf(Colour colour) {
    // Clearing the reserved byte lets colours that differ only there share one remembered answer.
    colour &= 0xFFFFFFu;
    if (const auto known = known_.find(colour); known != known_.end()) return known->second;
    const auto best = static_cast<std::uint8_t>(search_.Nearest(colour));
    known_.emplace(colour, best);
    return best;
}

}  // namespace korvane
