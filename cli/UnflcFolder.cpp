/*
 * Takes a whole unit folder apart through takeUnitApart, then prints what came of each action and
 * the command that puts the unit together again. It writes straight to the standard streams, and
 * the report is made from the description that was returned, so nothing is listed unless the whole
 * step succeeded.
 */
#include "cli/UnflcFolder.h"

#include <filesystem>
#include <iostream>

#include "cli/CommandSupport.h"
#include "image/CountedNoun.h"
#include "platform/native/NativePath.h"
#include "unit/UnitActions.h"
#include "unit/UnitDescription.h"

namespace korvane::cli {

int UnflcFolder(const std::string& folder, const std::string& work) {
    // A folder has no default place to go, unlike a single FLC.
    if (work.empty()) return UsageError(folder + " is a unit folder; -o names the folder to take it apart into");
    const auto apart = takeUnitApart(folder, work, false);
    if (!apart) return Fail(apart.error());
    for (const std::string& warning : apart->warnings) Warn(warning);
    const UnitDescription& unit = apart->description;
    std::size_t storyboards = 0;
    // An action that shares another's FLC has no storyboard of its own: three actions, one of them
    // shared, count as two.
    for (const DescribedAction& action : unit.actions) storyboards += action.sameAs ? 0 : 1;
    const std::filesystem::path description = NativePath(work) / NativePath(kUnitDescriptionName);
    std::cout << unit.name << ": " << Counted(storyboards, "storyboard") << ", its INI and " << kUnitDescriptionName
              << " written to " << DisplayPath(work) << '\n';
    for (const DescribedAction& action : unit.actions) {
        std::cout << kUnitActions[action.action].key << ": " << action.flc;
        if (action.sameAs) {
            std::cout << ", the FLC of " << kUnitActions[*action.sameAs].key << '\n';
            // The placement and speed are told once, at the action that owns the FLC.
            continue;
        }
        std::cout << " as " << action.storyboard << ", " << Counted(action.placement.directions, "direction") << " of "
                  << action.placement.framesPerDirection << " frames at " << action.speedMs << " ms\n";
    }
    std::cout << "put together again with: korvane-cli unit --from " << DisplayPath(Utf8Path(description)) << '\n';
    return 0;
}

}  // namespace korvane::cli
