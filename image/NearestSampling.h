#pragma once
// The sampling rule of Rescale's fast mode, shared with code that resamples row by row
// itself and must land on exactly the same source pixels.
#include <cstdint>

namespace korvane {

// The scale factor: the ratio divided in double precision, then kept as a float.
inline float NearestScale(std::int32_t sourceSize, std::int32_t targetSize) {
    return static_cast<float>(static_cast<double>(sourceSize) / targetSize);
}

// The source index output index `i` reads (the product formed in double and truncated),
// or -1 when that falls outside the source.
inline std::int32_t NearestSource(std::int64_t i, float scale, std::int32_t sourceSize) {
    const auto s = static_cast<std::int64_t>(static_cast<double>(i) * static_cast<double>(scale));
    return s >= 0 && s < sourceSize ? static_cast<std::int32_t>(s) : -1;
}

}  // namespace korvane
