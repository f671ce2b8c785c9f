/*
 * Joins count and noun, adding "s" except for one: "0 frames".
 */
#include "image/CountedNoun.h"

namespace korvane {

std::string Counted(std::size_t count, const std::string& noun) {
    return std::to_string(count) + " " + noun + (count == 1 ? "" : "s");
}

}  // namespace korvane
