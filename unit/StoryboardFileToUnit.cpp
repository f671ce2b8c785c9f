/*
 * Chains reading the file, finding the anchor and exporting the unit, and stops at the first step
 * that fails.
 */
#include "unit/StoryboardFileToUnit.h"

#include "unit/UnitActionSource.h"

namespace korvane {

Result<UnitExport> storyboardFileToUnit(const std::string& path, const UnitExportOptions& options,
                                        const RenderedChoices& choices) {
    const auto rules = roleRulesFor(choices);
    if (!rules) return Failure{rules.error()};
    auto action = readUnitAction(path, GridHint{}, {}, choices);
    if (!action) return Failure{path + ": " + action.error()};
    UnitExportOptions chosen = options;
    // The roles are stored first because the anchor search takes them, and the export then reads
    // both roles and anchor from `chosen`.
    chosen.roles = rules.value();
    const auto anchor = anchorFor(action.value(), choices.anchor, chosen.roles);
    if (!anchor) return Failure{path + ": " + anchor.error()};
    chosen.anchor = anchor.value();
    auto made = exportUnitAction(action.value(), chosen);
    if (!made) return Failure{path + ": " + made.error()};
    return made;
}

}  // namespace korvane
