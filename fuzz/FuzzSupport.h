#pragma once
// Shared by the harnesses: decoding a buffer the way Load decodes a file, and checking that
// a decoded picture survives its own format's encoder.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "image/ByteStream.h"
#include "image/DibImage.h"

namespace korvane::fuzz {

// Larger pictures are decoded but not pushed through the whole-image operations: those are
// linear in the pixel count and would only turn big headers into time-outs.
constexpr std::int64_t kMaxTransformPixels = std::int64_t{1} << 18;

inline bool DecodeBuffer(const std::uint8_t* data, std::size_t size, std::int32_t format, CDibImage& image,
                         std::int32_t frameIndex = 0) {
    CMemoryStream stream(data, static_cast<std::int64_t>(size));
    image.info.frameIndex = frameIndex;
    return image.Decode(&stream, format);
}

// Same size and the same red, green and blue at every pixel.
inline bool SameColours(const CDibImage& a, const CDibImage& b) {
    if (a.Width() != b.Width() || a.Height() != b.Height()) return false;
    for (std::int32_t y = 0; y < a.Height(); ++y) {
        for (std::int32_t x = 0; x < a.Width(); ++x) {
            if (!SameRgb(a.PixelColour(x, y), b.PixelColour(x, y))) return false;
        }
    }
    return true;
}

// When the format's encoder takes the picture, what it wrote must decode to the same colours
// (read back as image `frameIndex`; a mosaic shows every tile only in its last image).
inline void ExpectOwnRoundTrip(CDibImage& image, std::int32_t format) {
    CMemoryStream encoded;
    if (!image.Encode(&encoded, format)) return;
    CDibImage again;
    CMemoryStream reread(encoded.Data(), encoded.Size());
    if (!again.Decode(&reread, format)) std::abort();
    if (again.info.frameCount > 1) {
        CMemoryStream last(encoded.Data(), encoded.Size());
        again.info.frameIndex = again.info.frameCount - 1;
        if (!again.Decode(&last, format)) std::abort();
    }
    if (!SameColours(image, again)) std::abort();
}

// The whole of a single-format harness: decode, and when the picture is small enough, send it
// through its own format's encoder and back.
inline int DecodeThenRoundTrip(const std::uint8_t* data, std::size_t size, std::int32_t format) {
    CDibImage image;
    if (!DecodeBuffer(data, size, format, image)) return 0;
    if (std::int64_t{image.Width()} * image.Height() <= kMaxTransformPixels) ExpectOwnRoundTrip(image, format);
    return 0;
}

}  // namespace korvane::fuzz
