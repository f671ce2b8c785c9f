// Resampling to a new size.
//
// The fast mode is nearest neighbour with a fixed rule: the scale (old size / new size) is
// rounded to single precision, and output index i reads source index trunc(i * scale) with
// the product formed in double. Builders and converters depend on exactly which source
// pixels are picked, so every shortcut below gives the same bytes as reading each output
// pixel with PixelColour and writing it with SetPixelColour:
//   - the source column and row of every output index are computed once per call;
//   - 24-bit rows copy the three colour bytes of each pixel (all a write keeps);
//   - palette rows map each source index through a 256-entry table holding what
//     NearestIndex(PaletteColour(index)) gives, as the per-pixel route does, so a colour
//     listed twice in the palette is still written with its lowest index;
//   - an output row that reads the same source row as the one before is a copy of it.
// A position outside the source (possible only through the float's rounding on sizes over
// 2^24) reads the background, as PixelColour does, through the per-pixel route.
//
// The smoothing mode (no caller uses it) works on colours, never on palette indexes:
//   - a 24-bit picture shrunk in both directions averages the source pixels each output
//     pixel covers, each weighted by the exact area it shares with the output pixel
//     (integer arithmetic, rounded to nearest), which avoids the aliasing of sampling;
//   - everything else interpolates bilinearly between the four source pixels around the
//     output pixel's centre (centres aligned, edges clamped);
//   - palette pictures blend the colours and write the nearest palette index;
//   - the alpha plane is resampled the same way as the pixels.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <new>
#include <vector>

#include "image/DibImage.h"
#include "image/NearestSampling.h"

namespace korvane {

namespace {

// Longer tables of source positions are not kept whole (for 1-bit pictures millions of
// pixels wide they would outweigh the picture); such rows are filled a chunk at a time.
constexpr std::int32_t kLongestTable = 1 << 22;
constexpr std::int32_t kChunk = 1 << 16;

// Written to the picture before each output row.
std::int32_t ProgressAt(std::int64_t row, std::int64_t rows) { return static_cast<std::int32_t>(100 * row / rows); }

// Which source column and row each output column and row reads. Positions never decrease,
// so the indexes that fall outside the source (only ever a few, at the end) form a tail.
class NearestMap {
public:
    NearestMap(std::int32_t width, std::int32_t height, std::int32_t newWidth, std::int32_t newHeight)
        : width_(width),
          height_(height),
          newWidth_(newWidth),
          xScale_(NearestScale(width, newWidth)),
          yScale_(NearestScale(height, newHeight)) {
        if (newWidth <= kLongestTable) NearestTable(columns_, width_, newWidth);
        if (newHeight <= kLongestTable) NearestTable(rows_, height_, newHeight);
        // The first output column past the source's edge, by bisection.
        std::int32_t low = 0, high = newWidth;
        while (low < high) {
            const std::int32_t middle = low + (high - low) / 2;
            if (Column(middle) >= 0) {
                low = middle + 1;
            } else {
                high = middle;
            }
        }
        insideColumns_ = low;
    }
    std::int32_t Column(std::int32_t j) const {
        return columns_.empty() ? NearestSource(j, xScale_, width_) : columns_[j];
    }
    std::int32_t Row(std::int32_t i) const { return rows_.empty() ? NearestSource(i, yScale_, height_) : rows_[i]; }
    // Output columns 0 to InsideColumns() - 1 read source columns; the rest the background.
    std::int32_t InsideColumns() const { return insideColumns_; }
    // Source columns of output columns first to last - 1 (at most kChunk of them).
    const std::int32_t* Columns(std::int32_t first, std::int32_t last, std::vector<std::int32_t>& chunk) const {
        if (!columns_.empty()) return columns_.data() + first;
        chunk.resize(static_cast<std::size_t>(last - first));
        NearestSources(chunk, first, width_, newWidth_);
        return chunk.data();
    }

private:
    std::int32_t width_, height_, newWidth_;
    float xScale_, yScale_;
    std::int32_t insideColumns_ = 0;
    std::vector<std::int32_t> columns_, rows_;
};

// Output columns first to last - 1 of row `out` from source row `in`; columns[k] is the
// source column of output column first + k. `first` is even, so nibbles pair up; 1-bit
// rows must start cleared.
void NearestRow(const std::uint8_t* in, std::uint8_t* out, std::uint16_t bitCount, const std::int32_t* columns,
                std::int32_t first, std::int32_t last, const std::uint8_t (&remap)[256]) {
    switch (bitCount) {
        case 24:
            for (std::int32_t j = first; j < last; ++j) {
                std::memcpy(out + 3 * static_cast<std::size_t>(j), in + 3 * static_cast<std::size_t>(*columns++), 3);
            }
            break;
        case 8:
            for (std::int32_t j = first; j < last; ++j) out[j] = remap[in[*columns++]];
            break;
        case 4:
            for (std::int32_t j = first; j < last; ++j) {
                const std::int32_t sx = *columns++;
                const std::uint8_t index = remap[(sx & 1) ? (in[sx >> 1] & 0x0F) : (in[sx >> 1] >> 4)];
                std::uint8_t& b = out[j >> 1];
                b = (j & 1) ? static_cast<std::uint8_t>(b | index) : static_cast<std::uint8_t>(index << 4);
            }
            break;
        default:
            for (std::int32_t j = first; j < last; ++j) {
                const std::int32_t sx = *columns++;
                if (remap[(in[sx >> 3] >> (7 - (sx & 7))) & 1] & 1)
                    out[j >> 3] |= static_cast<std::uint8_t>(0x80 >> (j & 7));
            }
            break;
    }
}

// What NearestIndex(PaletteColour(k)) gives for every index k of a palette picture. Entry k
// itself lies at distance 0, so the answer is the first entry with the same three bytes:
// k, unless its colour is listed earlier. Sorting (colour, index) pairs finds those first
// entries without 256 palette searches.
void IndexRemap(const CDibImage& image, std::uint8_t (&remap)[256]) {
    const RgbQuad* palette = image.Palette();
    const std::uint32_t entries = std::min<std::uint32_t>(image.head.biClrUsed, 256);
    if (palette == nullptr) return;
    std::array<std::uint32_t, 256> keys{};
    for (std::uint32_t k = 0; k < entries; ++k) {
        const RgbQuad& e = palette[k];
        keys[k] = (std::uint32_t{e.red} << 24 | std::uint32_t{e.green} << 16 | std::uint32_t{e.blue} << 8) | k;
    }
    std::sort(keys.begin(), keys.begin() + entries);
    std::uint32_t first = 0;
    for (std::uint32_t n = 0; n < entries; ++n) {
        if (n == 0 || (keys[n] >> 8) != (keys[n - 1] >> 8)) first = keys[n] & 0xFF;
        remap[keys[n] & 0xFF] = static_cast<std::uint8_t>(first);
    }
}

void FillNearest(CDibImage& source, CDibImage& scaled, const NearestMap& map) {
    const std::int32_t newWidth = scaled.Width(), newHeight = scaled.Height();
    std::uint8_t remap[256] = {};
    IndexRemap(scaled, remap);
    const std::int32_t inside = map.InsideColumns();
    const std::size_t outRowBytes = scaled.RowBytes();
    std::vector<std::int32_t> chunk;
    for (std::int32_t i = 0; i < newHeight; ++i) {
        source.info.progress = ProgressAt(i, newHeight);
        if (source.info.cancelRequest != 0) break;
        const std::int32_t sy = map.Row(i);
        std::uint8_t* out = scaled.Row(i);
        if (i > 0 && sy == map.Row(i - 1)) {
            std::memcpy(out, scaled.Row(i - 1), outRowBytes);
            continue;
        }
        std::int32_t j = 0;
        if (sy >= 0) {
            if (source.BitCount() == 1) std::memset(out, 0, outRowBytes);
            for (; j < inside; j = std::min(inside, j + kChunk)) {
                const std::int32_t last = std::min(inside, j + kChunk);
                NearestRow(source.Row(sy), out, source.BitCount(), map.Columns(j, last, chunk), j, last, remap);
            }
        }
        // Positions past the source read its background, pixel by pixel as defined.
        for (; j < newWidth; ++j) scaled.SetPixelColour(j, i, source.PixelColour(map.Column(j), sy));
    }
}

void FillNearestAlpha(const std::uint8_t* plane, std::int32_t width, std::uint8_t* scaledPlane, std::int32_t newWidth,
                      std::int32_t newHeight, const NearestMap& map) {
    for (std::int32_t i = 0; i < newHeight; ++i) {
        const std::int32_t sy = map.Row(i);
        std::uint8_t* out = scaledPlane + static_cast<std::size_t>(i) * static_cast<std::size_t>(newWidth);
        const std::uint8_t* in = sy >= 0 ? plane + static_cast<std::size_t>(sy) * static_cast<std::size_t>(width)
                                         : nullptr;
        for (std::int32_t j = 0; j < newWidth; ++j) {
            const std::int32_t sx = map.Column(j);
            out[j] = in != nullptr && sx >= 0 ? in[sx] : 0;
        }
    }
}

// ---- smoothing

// The source indexes an output index covers and the length each shares with it, in units
// of 1 / outputSize source pixels (so every output index's weights add up to sourceSize).
struct AreaSpan {
    std::int32_t first = 0;
    std::vector<std::int64_t> weights;
};

std::vector<AreaSpan> AreaSpans(std::int32_t outputSize, std::int32_t sourceSize) {
    std::vector<AreaSpan> spans(static_cast<std::size_t>(outputSize));
    const std::int64_t n = outputSize, m = sourceSize;
    for (std::int64_t o = 0; o < n; ++o) {
        const std::int64_t begin = o * m, end = (o + 1) * m;
        AreaSpan& span = spans[static_cast<std::size_t>(o)];
        span.first = static_cast<std::int32_t>(begin / n);
        for (std::int64_t c = span.first; c * n < end; ++c) {
            span.weights.push_back(std::min((c + 1) * n, end) - std::max(c * n, begin));
        }
    }
    return spans;
}

// Output row i of a 24-bit picture shrunk in both directions, by area-weighted averages.
void AreaRow(const CDibImage& source, CDibImage& target, std::int32_t i, const std::vector<AreaSpan>& columns,
             const AreaSpan& rowSpan, bool pixels, bool alpha, std::vector<std::int64_t>& sums) {
    const std::int64_t width = source.Width();
    const std::int64_t total = width * source.Height();
    const std::size_t outWidth = columns.size();
    sums.assign(outWidth * 4, 0);
    const std::uint8_t* plane = source.AlphaPlane();
    for (std::size_t k = 0; k < rowSpan.weights.size(); ++k) {
        const std::int32_t r = rowSpan.first + static_cast<std::int32_t>(k);
        const std::int64_t wy = rowSpan.weights[k];
        const std::uint8_t* row = source.Row(r);
        const std::uint8_t* alphaRow = plane != nullptr ? plane + r * width : nullptr;
        for (std::size_t j = 0; j < outWidth; ++j) {
            const AreaSpan& span = columns[j];
            std::int64_t* sum = &sums[4 * j];
            for (std::size_t t = 0; t < span.weights.size(); ++t) {
                const std::int64_t c = span.first + static_cast<std::int64_t>(t);
                const std::int64_t w = wy * span.weights[t];
                if (pixels) {
                    const std::uint8_t* p = row + 3 * c;
                    sum[0] += w * p[0];
                    sum[1] += w * p[1];
                    sum[2] += w * p[2];
                }
                if (alpha) sum[3] += w * alphaRow[c];
            }
        }
    }
    auto average = [total](std::int64_t sum) { return static_cast<std::uint8_t>((sum + total / 2) / total); };
    for (std::size_t j = 0; j < outWidth; ++j) {
        const std::int64_t* sum = &sums[4 * j];
        if (pixels) {
            target.SetPixelColour(static_cast<std::int64_t>(j), i,
                                  MakeColour(average(sum[2]), average(sum[1]), average(sum[0])));
        }
        if (alpha) target.SetAlphaAt(static_cast<std::int64_t>(j), i, average(sum[3]));
    }
}

// Where output index o's centre falls between two source indexes, edges clamped.
struct LinearTap {
    std::int32_t low = 0, high = 0;
    double fraction = 0;
};

LinearTap LinearTapAt(std::int64_t o, std::int32_t outputSize, std::int32_t sourceSize) {
    const double scale = static_cast<double>(sourceSize) / outputSize;
    const double position = std::clamp((static_cast<double>(o) + 0.5) * scale - 0.5, 0.0, sourceSize - 1.0);
    LinearTap tap;
    tap.low = static_cast<std::int32_t>(position);
    tap.high = std::min(tap.low + 1, sourceSize - 1);
    tap.fraction = position - tap.low;
    return tap;
}

void BilinearRow(const CDibImage& source, CDibImage& target, std::int32_t i, bool pixels, bool alpha) {
    const std::int32_t outWidth = target.Width();
    const LinearTap rowTap = LinearTapAt(i, target.Height(), source.Height());
    auto blend = [&](double a, double b, double c, double d, const LinearTap& x) {
        const double fy = rowTap.fraction;
        const double value = (a * (1 - x.fraction) + b * x.fraction) * (1 - fy) +
                             (c * (1 - x.fraction) + d * x.fraction) * fy;
        return static_cast<std::uint8_t>(std::clamp(std::floor(value + 0.5), 0.0, 255.0));
    };
    for (std::int32_t out = 0; out < outWidth; ++out) {
        const LinearTap x = LinearTapAt(out, outWidth, source.Width());
        if (pixels) {
            const Colour a = source.PixelColour(x.low, rowTap.low), b = source.PixelColour(x.high, rowTap.low);
            const Colour c = source.PixelColour(x.low, rowTap.high), d = source.PixelColour(x.high, rowTap.high);
            target.SetPixelColour(out, i,
                                  MakeColour(blend(RedOf(a), RedOf(b), RedOf(c), RedOf(d), x),
                                             blend(GreenOf(a), GreenOf(b), GreenOf(c), GreenOf(d), x),
                                             blend(BlueOf(a), BlueOf(b), BlueOf(c), BlueOf(d), x)));
        }
        if (alpha) {
            target.SetAlphaAt(out, i,
                              blend(source.AlphaAt(x.low, rowTap.low), source.AlphaAt(x.high, rowTap.low),
                                    source.AlphaAt(x.low, rowTap.high), source.AlphaAt(x.high, rowTap.high), x));
        }
    }
}

void FillSmooth(CDibImage& source, CDibImage& scaled) {
    const std::int32_t width = source.Width(), height = source.Height();
    const std::int32_t newWidth = scaled.Width(), newHeight = scaled.Height();
    const bool alpha = source.HasAlpha();
    const bool byArea = source.BitCount() == 24 && newWidth < width && newHeight < height;
    const std::vector<AreaSpan> areaColumns = byArea ? AreaSpans(newWidth, width) : std::vector<AreaSpan>{};
    const std::vector<AreaSpan> areaRows = byArea ? AreaSpans(newHeight, height) : std::vector<AreaSpan>{};
    std::vector<std::int64_t> sums;
    bool cancelled = false;
    for (std::int32_t i = 0; i < newHeight; ++i) {
        if (!cancelled) {
            source.info.progress = ProgressAt(i, newHeight);
            cancelled = source.info.cancelRequest != 0;
        }
        // As in the fast mode, the alpha plane is resampled whole even after a cancel.
        if (cancelled && !alpha) break;
        if (byArea) {
            AreaRow(source, scaled, i, areaColumns, areaRows[static_cast<std::size_t>(i)], !cancelled, alpha, sums);
        } else {
            BilinearRow(source, scaled, i, !cancelled, alpha);
        }
    }
}

}  // namespace

bool CDibImage::Rescale(std::int32_t newWidth, std::int32_t newHeight, bool fast) {
    if (IsEmpty() || newWidth == 0 || newHeight == 0) return false;
    if (newWidth == head.biWidth && newHeight == head.biHeight) return true;

    // Allocate refuses negative sizes and blocks over the cap, leaving this picture as it is.
    CDibImage scaled(FORMAT_BMP);
    scaled.CopySettingsFrom(*this);
    if (scaled.Allocate(newWidth, newHeight, head.biBitCount, info.format) == nullptr) return false;
    scaled.LoadPalette(Palette(), 256);
    if (alpha_ != nullptr && !scaled.CreateAlpha()) return false;

    // Only the working tables can throw; no memory for them fails the call like no memory
    // for the result.
    try {
        if (fast) {
            const NearestMap map(head.biWidth, head.biHeight, newWidth, newHeight);
            FillNearest(*this, scaled, map);
            // Every row gets its alpha, also after a cancel.
            if (alpha_ != nullptr) FillNearestAlpha(alpha_, head.biWidth, scaled.alpha_, newWidth, newHeight, map);
        } else {
            FillSmooth(*this, scaled);
        }
    } catch (const std::bad_alloc&) {
        return false;
    }
    scaled.info.progress = info.progress;
    TakeOver(scaled);
    return true;
}

}  // namespace korvane
