#include "unit/UnitIni.h"

namespace korvane {

std::string unitIniText(const std::array<std::string, kUnitActions.size()>& flcNames) {
    constexpr const char* kEnd = "\r\n";
    std::string text;
    auto section = [&](const char* name) { text += std::string(text.empty() ? "" : kEnd) + "[" + name + "]" + kEnd; };
    auto line = [&](const std::string& key, const std::string& value) { text += key + "=" + value + kEnd; };
    section("Speed");
    line("Normal Speed", std::to_string(kUnitIniSpeed));
    line("Fast Speed", std::to_string(kUnitIniSpeed));
    section("Animations");
    for (std::size_t i = 0; i < kUnitActions.size(); ++i) line(kUnitActions[i].key, flcNames[i]);
    section("Timing");
    for (const UnitAction& action : kUnitActions) line(action.key, "0.500000");
    section("Sound Effects");
    for (const UnitAction& action : kUnitActions) line(action.key, "");
    return text;
}

}  // namespace korvane
