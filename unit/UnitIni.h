#pragma once
// The INI file that tells the game which FLC plays each action of a unit: written new in the
// form of the game's own files, or changed line by line in a file someone already made.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "unit/IniDocument.h"
#include "unit/UnitActions.h"

namespace korvane {

// The normal and fast speed the game's own units carry most often.
constexpr int kUnitIniSpeed = 225;
// The value of every [Timing] line of the game's files.
constexpr const char* kUnitIniTiming = "0.500000";

namespace unit_ini {
constexpr const char* kVersion = "Version";
constexpr const char* kSpeed = "Speed";
constexpr const char* kAnimations = "Animations";
constexpr const char* kTiming = "Timing";
constexpr const char* kSounds = "Sound Effects";
constexpr const char* kPalette = "Palette";
constexpr const char* kNormalSpeed = "Normal Speed";
constexpr const char* kFastSpeed = "Fast Speed";
}  // namespace unit_ini

using UnitActionTexts = std::array<std::string, kUnitActions.size()>;

struct NewUnitIni {
    int normalSpeed = kUnitIniSpeed, fastSpeed = kUnitIniSpeed;
    UnitActionTexts flcNames;  // empty: the unit has no such action
    UnitActionTexts sounds;
};

// The file's text, with Windows line endings as the game's own files have them: [Version],
// [Speed], every action key in [Animations], [Timing] and [Sound Effects], then [Palette].
std::string unitIniText(const NewUnitIni& unit);
// A unit of the usual speeds and no sounds.
std::string unitIniText(const UnitActionTexts& flcNames);

// What an update of a unit names; everything else stays as the file has it.
struct UnitIniActionChange {
    std::size_t action = 0;            // position in kUnitActions
    std::optional<std::string> flc;    // the [Animations] value
    std::optional<std::string> sound;  // the [Sound Effects] value
};
struct UnitIniChanges {
    std::optional<int> normalSpeed, fastSpeed;
    std::vector<UnitIniActionChange> actions;
};

// Changes only the lines `changes` names. A key the file lacks is added in the game's order of
// keys; an action that had no FLC and gets one also gets the usual [Timing] line if it has none.
void applyUnitIniChanges(IniDocument& ini, const UnitIniChanges& changes);

// A whole number from 0 to `largest` written in decimal digits alone; nothing otherwise.
std::optional<std::uint32_t> unitIniNumber(std::string_view text, std::uint32_t largest = 65535);
// The [Speed] line `key` (unit_ini::kNormalSpeed, kFastSpeed), when it holds such a number.
std::optional<int> unitIniSpeed(const IniDocument& ini, const char* key);

// The keys of kUnitActions, for IniDocument::Set's order.
const std::vector<std::string_view>& unitActionKeyOrder();

}  // namespace korvane
