#pragma once
// Shared by the harnesses: decoding a buffer the way Load decodes a file.
#include <cstddef>
#include <cstdint>

#include "ByteStream.h"
#include "DibImage.h"

namespace korvane::fuzz {

// Larger pictures are decoded but not pushed through the whole-image operations: those are
// linear in the pixel count and would only turn big headers into time-outs.
constexpr std::int64_t kMaxTransformPixels = std::int64_t{1} << 18;

inline bool DecodeBuffer(const std::uint8_t* data, std::size_t size, std::int32_t format, CDibImage& image) {
    CMemoryStream stream(data, static_cast<std::int64_t>(size));
    return image.Decode(&stream, format);
}

}  // namespace korvane::fuzz
