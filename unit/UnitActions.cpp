/*
 * Looks actions up by key and builds texts from the kUnitActions table, where an action's position
 * serves as its number.
 */
#include "unit/UnitActions.h"

#include <cctype>

namespace korvane {

std::optional<std::size_t> findUnitAction(std::string_view key) {
    for (std::size_t i = 0; i < kUnitActions.size(); ++i) {
        const std::string_view name = kUnitActions[i].key;
        if (name.size() != key.size()) continue;
        bool same = true;
        for (std::size_t c = 0; same && c < name.size(); ++c) {
            // toupper needs a value in the range of unsigned char, and a plain char may be
            // negative for bytes above 127.
            same = std::toupper(static_cast<unsigned char>(name[c])) ==
                   std::toupper(static_cast<unsigned char>(key[c]));
        }
        if (same) return i;
    }
    return std::nullopt;
}

std::string unitActionKeyList() {
    std::string list;
    for (const UnitAction& action : kUnitActions) list += (list.empty() ? "" : ", ") + std::string(action.key);
    return list;
}

std::string unitActionFileName(const std::string& unitName, std::size_t action) {
    // at() throws for a position past the table.
    return unitName + kUnitActions.at(action).fileStem + ".flc";
}

}  // namespace korvane
