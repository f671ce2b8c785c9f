#pragma once
// The sampling rule of Rescale's fast mode, shared with code that resamples row by row
// itself and must land on exactly the same source pixels.
#include <cstdint>
#include <span>
#include <vector>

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

// The source indexes of output indexes first .. first + table.size() - 1, each as
// NearestSource gives it, for a resample from sourceSize to targetSize.
inline void NearestSources(std::span<std::int32_t> table, std::int64_t first, std::int32_t sourceSize,
                           std::int32_t targetSize) {
    if (table.empty()) return;
    const float scale = NearestScale(sourceSize, targetSize);
    for (std::size_t k = 0; k < table.size(); ++k) {
        table[k] = NearestSource(first + static_cast<std::int64_t>(k), scale, sourceSize);
    }
}

// The source index of every output index, -1 where it falls outside the source; none for an
// empty target. The table's storage is kept, so that a caller resampling again and again
// allocates it once.
inline void NearestTable(std::vector<std::int32_t>& table, std::int32_t sourceSize, std::int32_t targetSize) {
    table.resize(targetSize > 0 ? static_cast<std::size_t>(targetSize) : 0);
    NearestSources(table, 0, sourceSize, targetSize);
}

}  // namespace korvane
