/*
 * Finds the INI of a unit folder, parses it once and turns each action that names an FLC into a
 * row, which can then be printed as one line of text. Only a missing or unreadable INI fails the
 * whole call. Trouble with a single FLC goes into that row's problem text, so the other actions
 * are still listed.
 */
#include "platform/native/NativePath.h"
#include "unit/UnitOverview.h"

#include <filesystem>

#include "image/CountedNoun.h"
#include "image/FlcAnimation.h"
#include "unit/IniDocument.h"
#include "unit/UnitActions.h"
#include "unit/UnitFiles.h"
#include "unit/UnitIni.h"

namespace korvane {

namespace fs = std::filesystem;

Result<UnitOverview> readUnitOverview(const std::string& folder) {
    const auto ini = findUnitIni(folder);
    if (!ini) return Failure{folder + " holds no unit: there is no " + unitFolderName(folder) + ".INI in it"};
    const auto bytes = readUnitFile(ini->path);
    if (!bytes) return Failure{"cannot read " + DisplayPath(Utf8Path(ini->path)) + ": " + bytes.error()};
    const IniDocument document = IniDocument::Parse(std::string(bytes->begin(), bytes->end()));
    UnitOverview overview;
    overview.name = Utf8Path(ini->path.stem());
    overview.folder = folder;
    overview.ini = Utf8Path(ini->path);
    overview.normalSpeed = unitIniSpeed(document, unit_ini::kNormalSpeed);
    overview.fastSpeed = unitIniSpeed(document, unit_ini::kFastSpeed);
    for (std::size_t i = 0; i < kUnitActions.size(); ++i) {
        UnitActionRow row;
        row.action = i;
        row.flc = document.Value(unit_ini::kAnimations, kUnitActions[i].key).value_or("");
        // A missing key and an empty value both give no row. A row's place in the list can
        // therefore differ from its action number, so look names up through row.action.
        if (row.flc.empty()) continue;
        row.sound = document.Value(unit_ini::kSounds, kUnitActions[i].key).value_or("");
        if (const auto found = findUnitFile(folder, row.flc)) row.path = Utf8Path(found->path);
        for (const UnitActionRow& earlier : overview.actions) {
            std::error_code ec;
            // With an error code, equivalent answers false on failure instead of throwing, and the
            // row then counts as a file of its own.
            if (!row.path.empty() && !earlier.path.empty() &&
                fs::equivalent(NativePath(earlier.path), NativePath(row.path), ec)) {
                // If actions 0, 3 and 5 play one file, 3 and 5 both point to 0, never to each
                // other.
                row.sameAs = earlier.sameAs.value_or(earlier.action);
                break;
            }
        }
        if (row.path.empty()) {
            row.problem = "not there";
        } else if (const auto first = ReadFlcFrameFile(row.path, 0)) {
            // Set even when the FLC has no unit fields, though unitActionRowText then prints the
            // problem in place of the numbers.
            row.speedMs = first->speedMs;
            if (first->unit) {
                row.directions = first->unit->directions;
                row.framesPerDirection = first->unit->framesPerDirection;
            } else {
                row.problem = "not a unit file";
            }
        } else {
            row.problem = first.error();
        }
        overview.actions.push_back(std::move(row));
    }
    return overview;
}

std::string unitActionRowText(const UnitActionRow& row) {
    std::string text = std::string(kUnitActions.at(row.action).key) + ": " + row.flc;
    if (!row.problem.empty()) {
        text += " (" + row.problem + ")";
    } else {
        text += ", " + Counted(row.directions, "direction") + " x " + Counted(row.framesPerDirection, "frame") + ", " +
                std::to_string(row.speedMs) + " ms";
    }
    if (row.sameAs) text += ", the FLC of " + std::string(kUnitActions.at(*row.sameAs).key);
    if (!row.sound.empty()) text += ", sound " + row.sound;
    return text;
}

}  // namespace korvane
