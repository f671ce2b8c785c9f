/*
 * Composes a new unit INI as text, reads numbers from one, and changes an existing one line by
 * line. unitIniText writes the whole file from a NewUnitIni, while applyUnitIniChanges touches
 * only the keys a change names in a parsed IniDocument. Both take action keys from kUnitActions,
 * so an action's position there must match its position in the name and sound lists.
 */
#include "unit/UnitIni.h"

namespace korvane {

using namespace unit_ini;

std::string unitIniText(const NewUnitIni& unit) {
    constexpr const char* kEnd = "\r\n";
    std::string text;
    // The text is still empty at the first section, so a blank line goes before every section but
    // that one.
    auto section = [&](const char* name) { text += std::string(text.empty() ? "" : kEnd) + "[" + name + "]" + kEnd; };
    auto line = [&](const std::string& key, const std::string& value) { text += key + "=" + value + kEnd; };
    section(kVersion);
    line("VERSION", "1");
    section(kSpeed);
    line(kNormalSpeed, std::to_string(unit.normalSpeed));
    line(kFastSpeed, std::to_string(unit.fastSpeed));
    section(kAnimations);
    // Each action gets its line even when its name is empty, so the key is there to be filled in
    // later.
    for (std::size_t i = 0; i < kUnitActions.size(); ++i) line(kUnitActions[i].key, unit.flcNames[i]);
    section(kTiming);
    for (const UnitAction& action : kUnitActions) line(action.key, kUnitIniTiming);
    section(kSounds);
    for (std::size_t i = 0; i < kUnitActions.size(); ++i) line(kUnitActions[i].key, unit.sounds[i]);
    section(kPalette);
    line("PALETTE", "");
    return text;
}

std::string unitIniText(const UnitActionTexts& flcNames) {
    NewUnitIni unit;
    unit.flcNames = flcNames;
    return unitIniText(unit);
}

std::optional<std::uint32_t> unitIniNumber(std::string_view text, std::uint32_t largest) {
    // Signs, spaces and an empty text are refused. Ten digits at most keep the sum far inside 64
    // bits, so 4294967296 is computed exactly and then held against `largest` instead of wrapping
    // to 0.
    if (text.empty() || text.size() > 10 || text.find_first_not_of("0123456789") != std::string_view::npos) {
        return std::nullopt;
    }
    std::uint64_t value = 0;
    for (const char digit : text) value = value * 10 + static_cast<std::uint64_t>(digit - '0');
    if (value > largest) return std::nullopt;
    return static_cast<std::uint32_t>(value);
}

std::optional<int> unitIniSpeed(const IniDocument& ini, const char* key) {
    // A missing key reads as empty text, which unitIniNumber refuses, so absent and malformed
    // speeds both give nothing.
    const auto value = unitIniNumber(ini.Value(kSpeed, key).value_or(""));
    if (!value) return std::nullopt;
    return static_cast<int>(*value);
}

const std::vector<std::string_view>& unitActionKeyOrder() {
    // Built once, on the first call. The views point into the keys of kUnitActions and copy no
    // text.
    static const std::vector<std::string_view> order = [] {
        std::vector<std::string_view> keys;
        for (const UnitAction& action : kUnitActions) keys.emplace_back(action.key);
        return keys;
    }();
    return order;
}

void applyUnitIniChanges(IniDocument& ini, const UnitIniChanges& changes) {
    if (changes.normalSpeed) ini.Set(kSpeed, kNormalSpeed, std::to_string(*changes.normalSpeed));
    if (changes.fastSpeed) ini.Set(kSpeed, kFastSpeed, std::to_string(*changes.fastSpeed));
    const auto& order = unitActionKeyOrder();
    for (const UnitIniActionChange& change : changes.actions) {
        const char* key = kUnitActions.at(change.action).key;
        if (change.flc) {
            // Has to be read before Set fills the line, or no action would ever count as added.
            const bool added = ini.Value(kAnimations, key).value_or("").empty();
            ini.Set(kAnimations, key, *change.flc, order);
            // An action that had no FLC until now gets the default timing, but only if it has no
            // timing line; one already there is kept. Clearing an FLC adds none.
            if (added && !change.flc->empty() && !ini.Value(kTiming, key)) ini.Set(kTiming, key, kUnitIniTiming, order);
        }
        if (change.sound) ini.Set(kSounds, key, *change.sound, order);
    }
}

}  // namespace korvane
