/*
 * Moves runs of pixels between a picture's rows and plain blue, green, red byte triples. The
 * rectangle and span functions clip their 64-bit coordinates against the picture with Inside. They
 * then either work on the row bytes directly, for a 24-bit picture without a palette, or fall back
 * on PixelColour and SetPixelColour. CopyRect joins ReadColourSpan and WriteColourSpan through a
 * one-row buffer when it cannot point straight into the source, while CopySampled picks its source
 * pixels through index tables. Nothing is kept between calls.
 */
#include "image/RowOperations.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "image/DibImage.h"

namespace korvane {

namespace {

// Guards the code that addresses pixel x of a row at byte 3 * x. False for an empty picture, so
// callers that test it need no separate check before using the rows.
bool IsRgb24(const CDibImage& image) { return !image.IsEmpty() && image.head.biClrUsed == 0 && image.BitCount() == 24; }

// Cannot hold together with IsRgb24, but both can be false: a picture of another depth with
// biClrUsed 0 has neither. ReadColourSpan keeps a per-pixel branch for that case.
bool HasPalette(const CDibImage& image) { return !image.IsEmpty() && image.head.biClrUsed != 0; }

bool IsKey(const std::uint8_t* bgr) { return bgr[0] == 255 && bgr[1] == 0 && bgr[2] == 255; }

void PutColour(std::uint8_t* bgr, Colour colour) {
    bgr[0] = BlueOf(colour);
    bgr[1] = GreenOf(colour);
    bgr[2] = RedOf(colour);
}

// The inverse of PutColour. MakeColour takes red first, so the stored bytes are passed in reverse.
Colour ColourAt(const std::uint8_t* bgr) { return MakeColour(bgr[2], bgr[1], bgr[0]); }

// The part [first, last) of x .. x + count - 1 that lies within 0 .. size - 1. When there is
// none, first still lies within x .. x + count, so it can place what comes before and after.
struct Span {
    std::int64_t first = 0, last = 0;
    std::int64_t length() const { return last - first; }
};

// Clips to a half-open span that is never negative in length. With size 5, x = -3 and count = 10
// give [0, 5). A run wholly to the left, x = -10 and count = 4, gives the empty [-6, -6), at its
// end. One wholly to the right, x = 8 and count = 4, gives the empty [8, 8), at its start.
Span Inside(std::int64_t x, std::int64_t count, std::int64_t size) {
    const std::int64_t first = std::min(std::max<std::int64_t>(x, 0), x + count);
    return Span{first, std::max(first, std::min(x + count, size))};
}

// Palette pixels of one row, turned into colours through a table of the palette.
void ReadPaletteRow(const CDibImage& image, const std::uint8_t* row, std::int64_t x, std::int64_t count,
                    std::uint8_t* bgr) {
    const std::uint16_t bits = image.BitCount();
    std::uint8_t table[256][3];
    // Only the entries an index of this depth can reach are filled, and the table has room for any
    // 8-bit index, so the lookup below cannot run past it.
    const std::uint32_t entries = bits == 1 ? 2 : bits == 4 ? 16 : 256;
    for (std::uint32_t k = 0; k < entries; ++k) PutColour(table[k], image.PaletteColour(k));
    for (std::int64_t i = 0; i < count; ++i, bgr += 3) {
        const std::int64_t at = x + i;
        // The leftmost pixel sits in the highest bits of its byte. At 4 bits, pixel 5 is the low
        // half of row[2]; at 1 bit, pixel 10 is row[1] shifted right by 5. The caller must have
        // clipped x and count already, as nothing is checked here.
        const std::uint8_t index = bits == 8 ? row[at]
                                   : bits == 4
                                       ? static_cast<std::uint8_t>((at & 1) ? row[at >> 1] & 0x0F : row[at >> 1] >> 4)
                                       : static_cast<std::uint8_t>((row[at >> 3] >> (7 - (at & 7))) & 1);
        std::memcpy(bgr, table[index], 3);
    }
}

// One row of a sampled copy between 24-bit pictures: source columns from `width` on (all
// of them when the row lies outside) read `outside`. Apart for each mode, so that the loop
// does not ask about the key on every pixel of a plain copy.
template <bool Keyed>
void SampleRow(const std::uint8_t* in, std::uint32_t width, const std::uint8_t* outside, const std::int32_t* columnOf,
               std::int64_t n, std::uint8_t* out) {
    for (std::int64_t i = 0; i < n; ++i, out += 3) {
        const auto sx = static_cast<std::uint32_t>(columnOf[i]);
        // The unsigned cast folds both range checks into one: -1 becomes 4294967295, which is
        // never below width. With width 0 every column takes `outside`, so `in` may then be null.
        const std::uint8_t* p = sx < width ? in + 3 * std::size_t{sx} : outside;
        // The test also covers the background colour: if that is the key, columns outside the
        // source leave the target as it was.
        if (Keyed && IsKey(p)) continue;
        out[0] = p[0];
        out[1] = p[1];
        out[2] = p[2];
    }
}

}  // namespace

bool EnsureShape(CDibImage& image, std::int32_t width, std::int32_t height, std::int32_t bitCount) {
    // A block that has an owner, an alpha plane or a mask is not reused, even when size and depth
    // match; such a picture goes to Allocate.
    if (!image.IsEmpty() && image.info.owner == nullptr && !image.HasAlpha() && !image.HasMask() &&
        image.Width() == width && image.Height() == height && image.BitCount() == NormalisedBitCount(bitCount)) {
        return true;
    }
    return image.Allocate(width, height, bitCount, FORMAT_BMP) != nullptr;
}

// Fills all 3 * count bytes in three parts: background before the picture, the part inside it,
// background after. For x = -2, count = 6 and a width of 3, that is two background pixels, three
// from the row and one more background pixel.
void ReadColourSpan(const CDibImage& image, std::int64_t x, std::int64_t y, std::int64_t count, std::uint8_t* bgr) {
    if (count <= 0) return;
    // Every point outside the picture reads the same background.
    const Colour outside = image.PixelColour(-1, -1);
    const bool rowInside = !image.IsEmpty() && y >= 0 && y < image.Height();
    // For a row outside the picture the span is empty at x, so the first and middle parts do
    // nothing and the last loop fills the whole run with background.
    const Span span = rowInside ? Inside(x, count, image.Width()) : Span{x, x};
    for (std::int64_t i = 0; i < span.first - x; ++i) PutColour(bgr + 3 * i, outside);
    std::uint8_t* middle = bgr + 3 * (span.first - x);
    if (span.length() > 0) {
        const std::uint8_t* row = image.Row(static_cast<std::int32_t>(y));
        if (IsRgb24(image)) {
            std::memcpy(middle, row + 3 * span.first, static_cast<std::size_t>(3 * span.length()));
        } else if (HasPalette(image) && (image.BitCount() == 1 || image.BitCount() == 4 || image.BitCount() == 8)) {
            ReadPaletteRow(image, row, span.first, span.length(), middle);
        } else {
            for (std::int64_t i = 0; i < span.length(); ++i)
                PutColour(middle + 3 * i, image.PixelColour(span.first + i, y));
        }
    }
    for (std::int64_t i = span.first - x + span.length(); i < count; ++i) PutColour(bgr + 3 * i, outside);
}

void WriteColourSpan(CDibImage& image, std::int64_t x, std::int64_t y, std::int64_t count, const std::uint8_t* bgr) {
    if (count <= 0 || image.IsEmpty() || y < 0 || y >= image.Height()) return;
    const Span span = Inside(x, count, image.Width());
    if (span.length() == 0) return;
    // Skips the triples of the pixels clipped on the left, so the rest keep their places: with x =
    // -2 the first one written is the third, at bgr + 6.
    const std::uint8_t* from = bgr + 3 * (span.first - x);
    if (IsRgb24(image)) {
        std::memcpy(image.Row(static_cast<std::int32_t>(y)) + 3 * span.first, from,
                    static_cast<std::size_t>(3 * span.length()));
        return;
    }
    for (std::int64_t i = 0; i < span.length(); ++i) image.SetPixelColour(span.first + i, y, ColourAt(from + 3 * i));
}

void FillRect(CDibImage& image, std::int64_t x, std::int64_t y, std::int64_t width, std::int64_t height,
              Colour colour) {
    if (image.IsEmpty() || width <= 0 || height <= 0) return;
    const Span columns = Inside(x, width, image.Width()), rows = Inside(y, height, image.Height());
    if (columns.length() == 0 || rows.length() == 0) return;
    if (!IsRgb24(image)) {
        for (std::int64_t r = rows.first; r < rows.last; ++r) {
            for (std::int64_t c = columns.first; c < columns.last; ++c) image.SetPixelColour(c, r, colour);
        }
        return;
    }
    // The first row is drawn pixel by pixel, the others copy it.
    std::uint8_t* first = image.Row(static_cast<std::int32_t>(rows.first)) + 3 * columns.first;
    for (std::int64_t c = 0; c < columns.length(); ++c) PutColour(first + 3 * c, colour);
    for (std::int64_t r = rows.first + 1; r < rows.last; ++r) {
        // Only the rectangle's own bytes are copied, so pixels to either side of it stay as they
        // are.
        std::memcpy(image.Row(static_cast<std::int32_t>(r)) + 3 * columns.first, first,
                    static_cast<std::size_t>(3 * columns.length()));
    }
}

void ReplaceColour(CDibImage& image, std::int64_t x, std::int64_t y, std::int64_t width, std::int64_t height,
                   Colour from, Colour to) {
    if (image.IsEmpty() || width <= 0 || height <= 0) return;
    const Span columns = Inside(x, width, image.Width()), rows = Inside(y, height, image.Height());
    if (columns.length() == 0 || rows.length() == 0) return;
    if (!IsRgb24(image)) {
        // A palette write goes through the nearest index, which may differ from the index
        // already there even when the colour is the same: no shortcut.
        for (std::int64_t r = rows.first; r < rows.last; ++r) {
            for (std::int64_t c = columns.first; c < columns.last; ++c) {
                if (SameRgb(image.PixelColour(c, r), from)) image.SetPixelColour(c, r, to);
            }
        }
        return;
    }
    // A 24-bit pixel is nothing but these three bytes, so writing the same colour back could
    // change nothing.
    if (SameRgb(from, to)) return;
    const std::uint8_t b = BlueOf(from), g = GreenOf(from), red = RedOf(from);
    for (std::int64_t r = rows.first; r < rows.last; ++r) {
        std::uint8_t* p = image.Row(static_cast<std::int32_t>(r)) + 3 * columns.first;
        for (std::int64_t c = 0; c < columns.length(); ++c, p += 3) {
            // Each pixel is tested once, before it is written, so a pixel that has just taken `to`
            // is not looked at again.
            if (p[0] == b && p[1] == g && p[2] == red) PutColour(p, to);
        }
    }
}

bool OnlyColour(const CDibImage& image, std::int64_t x, std::int64_t y, std::int64_t width, std::int64_t height,
                Colour colour) {
    // True here means that no differing pixel was found, not that any pixel was looked at. A
    // rectangle lying wholly outside the picture ends the same way.
    if (image.IsEmpty() || width <= 0 || height <= 0) return true;
    const Span columns = Inside(x, width, image.Width()), rows = Inside(y, height, image.Height());
    for (std::int64_t r = rows.first; r < rows.last; ++r) {
        if (!IsRgb24(image)) {
            for (std::int64_t c = columns.first; c < columns.last; ++c) {
                if (!SameRgb(image.PixelColour(c, r), colour)) return false;
            }
            continue;
        }
        const std::uint8_t* p = image.Row(static_cast<std::int32_t>(r)) + 3 * columns.first;
        for (std::int64_t c = 0; c < columns.length(); ++c, p += 3) {
            if (p[0] != BlueOf(colour) || p[1] != GreenOf(colour) || p[2] != RedOf(colour)) return false;
        }
    }
    return true;
}

void CopyRect(const CDibImage& source, std::int64_t sx, std::int64_t sy, std::int64_t width, std::int64_t height,
              CDibImage& target, std::int64_t tx, std::int64_t ty, bool keyed) {
    if (target.IsEmpty() || width <= 0 || height <= 0) return;
    // Writes outside the target change nothing, so only its inside is visited.
    const Span columns = Inside(tx, width, target.Width()), rows = Inside(ty, height, target.Height());
    const std::int64_t n = columns.length();
    if (n == 0 || rows.length() == 0) return;
    // What was clipped off the target's left is skipped in the source too: with tx = -5 and sx =
    // 10, target column 0 takes source column 15.
    const std::int64_t from = sx + (columns.first - tx);
    // Reading in place needs the whole run inside the source, because columns beyond its edges
    // must read as background, which only ReadColourSpan supplies. The row is checked separately
    // below, so one copy can mix both ways.
    const bool direct = IsRgb24(source) && IsRgb24(target) && from >= 0 && from + n <= source.Width();
    std::vector<std::uint8_t> buffer;
    for (std::int64_t r = rows.first; r < rows.last; ++r) {
        const std::int64_t sourceRow = sy + (r - ty);
        const std::uint8_t* in = nullptr;
        if (direct && sourceRow >= 0 && sourceRow < source.Height()) {
            in = source.Row(static_cast<std::int32_t>(sourceRow)) + 3 * from;
        } else {
            // n is the same for every row, so the buffer is allocated at most once, and not at all
            // when each row can be read in place.
            buffer.resize(static_cast<std::size_t>(3 * n));
            ReadColourSpan(source, from, sourceRow, n, buffer.data());
            in = buffer.data();
        }
        if (!keyed) {
            WriteColourSpan(target, columns.first, r, n, in);
            continue;
        }
        if (IsRgb24(target)) {
            std::uint8_t* out = target.Row(static_cast<std::int32_t>(r)) + 3 * columns.first;
            for (std::int64_t i = 0; i < n; ++i, in += 3, out += 3) {
                if (!IsKey(in)) std::memcpy(out, in, 3);
            }
            continue;
        }
        // The key leaves gaps in the row, so each remaining pixel is written as a span of one;
        // SetPixelColour then does the conversion to the target's format.
        for (std::int64_t i = 0; i < n; ++i) {
            if (!IsKey(in + 3 * i)) WriteColourSpan(target, columns.first + i, r, 1, in + 3 * i);
        }
    }
}

void CopySampled(const CDibImage& source, std::span<const std::int32_t> columns, std::span<const std::int32_t> rows,
                 CDibImage& target, std::int64_t tx, std::int64_t ty, bool keyed) {
    if (target.IsEmpty()) return;
    const auto columnCount = static_cast<std::int64_t>(columns.size());
    const Span outColumns = Inside(tx, columnCount, target.Width());
    const Span outRows = Inside(ty, static_cast<std::int64_t>(rows.size()), target.Height());
    const std::int64_t n = outColumns.length();
    if (n == 0 || outRows.length() == 0) return;
    // Drops the table entries of columns clipped on the left: with tx = -2 the first visible
    // column uses columns[2].
    const std::int32_t* columnOf = columns.data() + (outColumns.first - tx);

    // An empty source also comes this way, since IsRgb24 is false for it. Indexes outside the
    // source need no check here, as PixelColour answers them with the background.
    if (!IsRgb24(source) || !IsRgb24(target)) {
        for (std::int64_t r = outRows.first; r < outRows.last; ++r) {
            const std::int32_t sy = rows[static_cast<std::size_t>(r - ty)];
            for (std::int64_t i = 0; i < n; ++i) {
                const Colour p = source.PixelColour(columnOf[i], sy);
                if (!keyed || !SameRgb(p, kMagenta)) target.SetPixelColour(outColumns.first + i, r, p);
            }
        }
        return;
    }
    std::uint8_t outside[3];
    PutColour(outside, source.PixelColour(-1, -1));
    const auto width = static_cast<std::uint32_t>(source.Width());
    const std::size_t spanBytes = static_cast<std::size_t>(3 * n);
    for (std::int64_t r = outRows.first; r < outRows.last; ++r) {
        const std::size_t j = static_cast<std::size_t>(r - ty);
        const std::int32_t sy = rows[j];
        std::uint8_t* out = target.Row(static_cast<std::int32_t>(r)) + 3 * outColumns.first;
        // Enlarging repeats source rows: a plain copy may take the row it has just written.
        if (!keyed && r > outRows.first && sy == rows[j - 1]) {
            // Keyed copies cannot do this, because the row before may hold target pixels that
            // showed through the key. The test against outRows.first makes sure that this call
            // wrote that row, and keeps j - 1 from going below 0. With rows 0, 0, 1, 1 the second
            // and fourth are copies.
            std::memcpy(out, target.Row(static_cast<std::int32_t>(r - 1)) + 3 * outColumns.first, spanBytes);
            continue;
        }
        // A row outside the source reads as a row of no pixels: every column falls outside.
        const bool rowInside = sy >= 0 && sy < source.Height();
        const std::uint8_t* in = rowInside ? source.Row(sy) : nullptr;
        if (keyed) {
            SampleRow<true>(in, rowInside ? width : 0, outside, columnOf, n, out);
        } else {
            SampleRow<false>(in, rowInside ? width : 0, outside, columnOf, n, out);
        }
    }
}

}  // namespace korvane
