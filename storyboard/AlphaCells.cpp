/*
 * Turns frames into 24-bit pictures with an alpha plane and lays them into the cells of a
 * storyboard of the same form. allocateAlphaStoryboard makes the target, prepareAlphaFrame
 * centres, recolours and resizes a frame, and drawAlphaCell copies the result or blends it through
 * layOver. Blending reads what the cell already holds, so a background has to be drawn before its
 * foreground. Rows count from the bottom throughout, and prepared pixels with alpha 0 hold
 * kMagenta, so there is a single form of see-through.
 */
#include "storyboard/AlphaCells.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "image/DibImage.h"
#include "image/NearestSampling.h"
#include "image/RowOperations.h"
#include "storyboard/StoryboardGeometry.h"

namespace korvane {

namespace {

// prepareAlphaFrame returns nothing, so an emptied picture is its sign of failure; drawAlphaCell
// then draws nothing.
void MakeEmpty(CDibImage& image) {
    image.Release();
    image.head.biWidth = image.head.biHeight = 0;
}

// Pixel (x, y) of a picture of any depth, rows counted from the bottom, with its alpha.
AlphaPixel PixelOf(const CDibImage& picture, std::int64_t x, std::int64_t y) {
    Colour colour;
    if (picture.BitCount() == 24) {
        const std::uint8_t* p = picture.Row(static_cast<std::int32_t>(y)) + 3 * x;
        colour = MakeColour(p[2], p[1], p[0]);
    } else {
        colour = picture.PixelColour(static_cast<std::int32_t>(x), static_cast<std::int32_t>(y));
    }
    // The plane holds one byte per pixel with no padding between rows, unlike the colour rows,
    // which are reached through Row.
    const std::uint8_t plane = picture.HasAlpha() ? picture.AlphaPlane()[y * picture.Width() + x] : 255;
    const std::uint8_t alpha = frameAlpha(colour, picture.HasAlpha(), plane);
    // Whatever colour lies under a fully see-through pixel is dropped here, and the mask clears
    // the bits above the RGB bytes.
    return alpha == 0 ? AlphaPixel{} : AlphaPixel{colour & 0xFFFFFFu, alpha};
}

// Works only on a 24-bit picture that has an alpha plane: it writes three colour bytes, blue
// first, and one alpha byte without checking.
void Put(CDibImage& picture, std::int64_t x, std::int64_t y, AlphaPixel pixel) {
    std::uint8_t* p = picture.Row(static_cast<std::int32_t>(y)) + 3 * x;
    p[0] = BlueOf(pixel.colour);
    p[1] = GreenOf(pixel.colour);
    p[2] = RedOf(pixel.colour);
    picture.AlphaPlane()[y * picture.Width() + x] = pixel.alpha;
}

// A picture of the right shape is reused with its old pixels still in it, so the caller must write
// every pixel.
bool EnsureAlphaShape(CDibImage& picture, std::int32_t width, std::int32_t height) {
    const bool sameShape = !picture.IsEmpty() && picture.Width() == width && picture.Height() == height &&
                           picture.BitCount() == 24 && picture.HasAlpha();
    if (sameShape) return true;
    return EnsureShape(picture, width, height, 24) && picture.CreateAlpha();
}

}  // namespace

AlphaPixel layOver(AlphaPixel top, AlphaPixel bottom) {
    // Past these two lines the top alpha is 1 to 254 and the bottom alpha at least 1, so the total
    // divided by below is never zero.
    if (top.alpha == 255 || bottom.alpha == 0) return top.alpha == 0 ? AlphaPixel{} : top;
    if (top.alpha == 0) return bottom;
    // Coverages in 255ths: the bottom shows through what the top leaves.
    const int under = bottom.alpha * (255 - top.alpha);  // in 255 x 255ths
    // With both alphas 128, under is 128 * 127 = 16256 and total 32640 + 16256 = 48896. Red 200
    // over red 100 then gives 167, and the resulting alpha is 192.
    const int total = top.alpha * 255 + under;
    const auto mix = [&](std::uint8_t over, std::uint8_t below) {
        return static_cast<std::uint8_t>((over * top.alpha * 255 + below * under + total / 2) / total);
    };
    const Colour colour = MakeColour(mix(RedOf(top.colour), RedOf(bottom.colour)),
                                     mix(GreenOf(top.colour), GreenOf(bottom.colour)),
                                     mix(BlueOf(top.colour), BlueOf(bottom.colour)));
    return AlphaPixel{colour, static_cast<std::uint8_t>((total + 127) / 255)};
}

void prepareAlphaFrame(const CDibImage& frame, FrameSize canvas, CellSize finalSize,
                       const ColourReplacement& replacement, CDibImage& prepared) {
    // A final size with a zero or negative side means no resize, and the canvas size is kept.
    const bool resize = finalSize.width > 0 && finalSize.height > 0 &&
                        (std::int64_t{finalSize.width} != std::int64_t{canvas.width} ||
                         std::int64_t{finalSize.height} != std::int64_t{canvas.height});
    const std::int64_t cw = canvas.width, ch = canvas.height;
    const std::int64_t tw = resize ? finalSize.width : cw, th = resize ? finalSize.height : ch;
    // The range checks come before the casts to 32 bits, and a size refused by them never reaches
    // the allocation.
    if (tw <= 0 || th <= 0 || tw > INT32_MAX || th > INT32_MAX || BlockBytesFor(tw, th, 24) == 0 ||
        !EnsureAlphaShape(prepared, static_cast<std::int32_t>(tw), static_cast<std::int32_t>(th))) {
        MakeEmpty(prepared);
        return;
    }
    const std::int64_t fw = frame.IsEmpty() ? 0 : frame.Width(), fh = frame.IsEmpty() ? 0 : frame.Height();
    // A frame that does not fit is dropped whole rather than cropped; with rows counted from
    // the bottom the smaller margin falls left and below, as in the key-colour storyboard.
    const bool fits = fw <= cw && fh <= ch;
    // A 7-pixel frame on a 10-pixel canvas starts at 1, leaving 1 pixel on the left and 2 on the
    // right.
    const std::int64_t x0 = (cw - fw) / 2, y0 = (ch - fh) / 2;
    const Colour from = replacement.from(), to = replacement.to();
    // The substitution covers the padding too: when it replaces the key colour, the area around
    // the frame becomes opaque in the new colour, unless that is the key colour as well.
    const Colour paddingColour = SameRgb(kMagenta, from) ? to : kMagenta;
    const AlphaPixel padding = SameRgb(paddingColour, kMagenta) ? AlphaPixel{}
                                                                : AlphaPixel{paddingColour & 0xFFFFFFu, 255};
    // This path writes see-through padding as fixed bytes, so it may run only when the padding has
    // stayed the key colour.
    if (!resize && fits && frame.BitCount() == 24 && SameRgb(paddingColour, kMagenta)) {
        // The common case, a rendered frame of the canvas's size or less: copied line by line.
        for (std::int64_t y = 0; y < th; ++y) {
            std::uint8_t* out = prepared.Row(static_cast<std::int32_t>(y));
            std::uint8_t* alpha = prepared.AlphaPlane() + y * tw;
            const std::int64_t fy = y - y0;
            for (std::int64_t x = 0; x < tw; ++x) {
                const std::int64_t fx = x - x0;
                std::uint8_t* p = out + 3 * x;
                if (fy < 0 || fy >= fh || fx < 0 || fx >= fw) {
                    p[0] = 255, p[1] = 0, p[2] = 255, alpha[x] = 0;
                    continue;
                }
                const std::uint8_t* in = frame.Row(static_cast<std::int32_t>(fy)) + 3 * fx;
                Colour c = MakeColour(in[2], in[1], in[0]);
                std::uint8_t a = frame.HasAlpha() ? frame.AlphaPlane()[fy * fw + fx] : 255;
                // See-through pixels are not recoloured. The key test comes after the
                // substitution, so a colour replaced by the key colour turns see-through as well.
                if (a != 0 && SameRgb(c, from)) c = to & 0xFFFFFFu;
                if (SameRgb(c, kMagenta)) a = 0;
                if (a == 0) c = kMagenta;
                p[0] = BlueOf(c), p[1] = GreenOf(c), p[2] = RedOf(c), alpha[x] = a;
            }
        }
        return;
    }
    // Each table gives the canvas column or row that an output pixel reads. Without a resize they
    // map every index to itself, so one loop serves both cases.
    std::vector<std::int32_t> columns(static_cast<std::size_t>(tw)), rows(static_cast<std::size_t>(th));
    if (resize) {
        NearestTable(columns, static_cast<std::int32_t>(cw), static_cast<std::int32_t>(tw));
        NearestTable(rows, static_cast<std::int32_t>(ch), static_cast<std::int32_t>(th));
    } else {
        for (std::size_t i = 0; i < columns.size(); ++i) columns[i] = static_cast<std::int32_t>(i);
        for (std::size_t i = 0; i < rows.size(); ++i) rows[i] = static_cast<std::int32_t>(i);
    }
    for (std::int64_t y = 0; y < th; ++y) {
        const std::int64_t sy = rows[static_cast<std::size_t>(y)];
        for (std::int64_t x = 0; x < tw; ++x) {
            const std::int64_t sx = columns[static_cast<std::size_t>(x)];
            AlphaPixel pixel = padding;
            if (sx < 0 || sy < 0) {
                pixel = AlphaPixel{0, 255};  // outside the canvas reads black, as a resize of it does
            } else if (fits && sx >= x0 && sx < x0 + fw && sy >= y0 && sy < y0 + fh) {
                pixel = PixelOf(frame, sx - x0, sy - y0);
                // PixelOf has already given key-coloured pixels alpha 0, so they skip the
                // substitution.
                if (pixel.alpha != 0 && SameRgb(pixel.colour, from)) {
                    pixel.colour = to & 0xFFFFFFu;
                    if (SameRgb(pixel.colour, kMagenta)) pixel = AlphaPixel{};
                }
            }
            Put(prepared, x, y, pixel);
        }
    }
}

void drawAlphaCell(const CDibImage& prepared, const StoryboardGeometry& geometry, std::uint32_t column,
                   std::uint32_t rowFromBottom, bool over, CDibImage& storyboard) {
    if (prepared.IsEmpty()) return;
    // A larger picture is clipped to the cell; a smaller one leaves the rows above it as they
    // were.
    const std::int64_t w = std::min<std::int64_t>(geometry.cellWidth, prepared.Width());
    const std::int64_t h = std::min<std::int64_t>(geometry.cellHeight, prepared.Height());
    const auto left = static_cast<std::int64_t>(geometry.cellLeft(column));
    const auto bottom = static_cast<std::int64_t>(geometry.cellBottom(rowFromBottom));
    // In a cell 34 wide the body is columns 0 to 31, and columns 32 and 33 take the corner pixel.
    // A cell one pixel wide is all body.
    const std::int64_t body = geometry.cellWidth >= 2 ? std::int64_t{geometry.cellWidth} - 2 : geometry.cellWidth;
    const AlphaPixel corner = PixelOf(prepared, 0, 0);
    // Plain memcpy needs the source to have the storyboard's layout; other pictures go pixel by
    // pixel through PixelOf below.
    if (!over && prepared.BitCount() == 24 && prepared.HasAlpha()) {
        // A copy: the body line by line, then the corner into the last columns.
        const std::int64_t copied = std::min(w, body);
        for (std::int64_t y = 0; y < h; ++y) {
            std::memcpy(storyboard.Row(static_cast<std::int32_t>(bottom + y)) + 3 * left,
                        prepared.Row(static_cast<std::int32_t>(y)), static_cast<std::size_t>(3 * copied));
            std::memcpy(storyboard.AlphaPlane() + (bottom + y) * storyboard.Width() + left,
                        prepared.AlphaPlane() + y * prepared.Width(), static_cast<std::size_t>(copied));
            for (std::int64_t x = body; x < std::int64_t{geometry.cellWidth}; ++x) {
                Put(storyboard, left + x, bottom + y, corner);
            }
        }
        return;
    }
    for (std::int64_t y = 0; y < h; ++y) {
        for (std::int64_t x = 0; x < std::int64_t{geometry.cellWidth}; ++x) {
            // Columns between a narrow frame and the last two keep what they held: with a frame 20
            // wide in a cell of 34, these are 20 to 31.
            if (x >= w && x < body) continue;
            const AlphaPixel own = x < w ? PixelOf(prepared, x, y) : AlphaPixel{};
            AlphaPixel pixel = own;
            if (x >= body) {
                // The last columns repeat the corner, over a foreground only where it shows.
                if (over && own.alpha == 0) continue;
                pixel = corner;
            }
            // The storyboard pixel is read before Put replaces it. A see-through pixel on top
            // gives back the one below, so the cell shows no change there.
            if (over) pixel = layOver(pixel, PixelOf(storyboard, left + x, bottom + y));
            Put(storyboard, left + x, bottom + y, pixel);
        }
    }
}

bool allocateAlphaStoryboard(const StoryboardGeometry& geometry, CDibImage& picture, std::string& error) {
    if (!allocateStoryboard(geometry, picture, error)) return false;
    if (!picture.CreateAlpha()) {
        error = "Can't allocate memory";
        return false;
    }
    // The whole plane starts opaque, cells included, so a cell that is not drawn stays opaque.
    // Both sides are widened before multiplying, as 50000 * 50000 would overflow 32 bits.
    std::memset(picture.AlphaPlane(), 255,
                static_cast<std::size_t>(picture.Width()) * static_cast<std::size_t>(picture.Height()));
    return true;
}

}  // namespace korvane
