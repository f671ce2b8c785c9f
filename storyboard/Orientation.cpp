/*
 * Turns orientations into names and back through one table indexed by enum value, so its entries
 * must follow the enum's numbering, not kStoryboardOrder.
 */
#include "storyboard/Orientation.h"

#include <cctype>

namespace korvane {

namespace {
constexpr const char* kNames[kOrientationCount] = {"S", "SE", "E", "NE", "N", "NW", "W", "SW"};
}

const char* orientationName(Orientation o) { return kNames[indexOf(o) % kOrientationCount]; }

std::optional<Orientation> orientationFromName(std::string_view name) {
    for (std::size_t i = 0; i < kOrientationCount; ++i) {
        const std::string_view candidate = kNames[i];
        if (candidate.size() != name.size()) continue;
        bool same = true;
        for (std::size_t k = 0; k < name.size() && same; ++k) {
            // Only `name` is upper-cased, so the table's entries must stay in capitals to match.
            same = std::toupper(static_cast<unsigned char>(name[k])) == candidate[k];
        }
        if (same) return static_cast<Orientation>(i);
    }
    return std::nullopt;
}

}  // namespace korvane
