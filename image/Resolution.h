#pragma once

#include <cmath>
#include <cstdint>
#include <limits>

// Pictures carry their resolution twice: in dots per inch for the user and in pixels per metre
// for the BMP header. Every conversion goes through these two, so a picture's resolution reads
// the same however it came in (rounded half up, negative values included).

namespace korvane {

// What a picture whose file gives no resolution has, and what a flip of a top-down BMP leaves:
// 72 dpi, 2835 pixels per metre (PelsPerMeterFromDpi(72)).
inline constexpr std::int32_t kDefaultDpi = 72;
inline constexpr std::int32_t kDefaultPelsPerMeter = 2835;

inline std::int32_t DpiFromPelsPerMeter(std::int32_t pels) {
    return static_cast<std::int32_t>(std::floor(pels * 0.0254 + 0.5));
}

inline std::int32_t PelsPerMeterFromDpi(std::int32_t dpi) {
    const double pels = std::floor(dpi * 39.37007874015748 + 0.5);
    // A header field cannot hold more; clamping keeps the conversion defined for any dpi.
    constexpr double lowest = std::numeric_limits<std::int32_t>::min();
    constexpr double highest = std::numeric_limits<std::int32_t>::max();
    return static_cast<std::int32_t>(pels < lowest ? lowest : pels > highest ? highest : pels);
}

}  // namespace korvane
