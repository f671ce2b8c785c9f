#pragma once
// The eight compass orientations of a unit and the order in which a storyboard stacks them.
#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

namespace korvane {

// Numbered in 45-degree steps from south, so that a value doubles as a direction index.
enum class Orientation : std::uint8_t { S = 0, SE, E, NE, N, NW, W, SW };

constexpr std::size_t kOrientationCount = 8;

// Rows of a storyboard from the top; also the order in which frame folders are visited.
constexpr std::array<Orientation, kOrientationCount> kStoryboardOrder = {
    Orientation::SW, Orientation::S, Orientation::SE, Orientation::E,
    Orientation::NE, Orientation::N, Orientation::NW, Orientation::W,
};

constexpr std::size_t indexOf(Orientation o) { return static_cast<std::size_t>(o); }

// "S", "SE", ... : also the name of the orientation's frame sub-folder.
const char* orientationName(Orientation o);
// The orientation a name stands for, letters compared without regard to case.
std::optional<Orientation> orientationFromName(std::string_view name);

// A set of orientations, as ticked in the dialog or named on the command line.
class OrientationSet {
public:
    constexpr OrientationSet() = default;
    static constexpr OrientationSet all() {
        OrientationSet set;
        set.bits_ = 0xFF;
        return set;
    }
    constexpr void insert(Orientation o) { bits_ = static_cast<std::uint8_t>(bits_ | bitOf(o)); }
    constexpr void erase(Orientation o) { bits_ = static_cast<std::uint8_t>(bits_ & ~bitOf(o)); }
    constexpr bool contains(Orientation o) const { return (bits_ & bitOf(o)) != 0; }
    constexpr bool empty() const { return bits_ == 0; }
    constexpr std::uint32_t size() const {
        std::uint32_t n = 0;
        for (std::uint8_t b = bits_; b != 0; b = static_cast<std::uint8_t>(b & (b - 1))) ++n;
        return n;
    }
    constexpr bool operator==(const OrientationSet&) const = default;

private:
    static constexpr std::uint8_t bitOf(Orientation o) { return static_cast<std::uint8_t>(1u << indexOf(o)); }
    std::uint8_t bits_ = 0;
};

}  // namespace korvane
