#pragma once
// One action of a unit read from what a user names (a storyboard file, or frame folders) with
// the passes the choices add (shadow, civilization mask), laid out alike, and made into the
// action's unit animation. The command line and the viewer's export both go through here.
#include <optional>
#include <string>
#include <vector>

#include "image/Result.h"
#include "storyboard/Orientation.h"
#include "storyboard/StoryboardGrid.h"
#include "storyboard/UnitSource.h"
#include "unit/RenderedChoices.h"
#include "unit/StoryboardToUnit.h"

namespace korvane {

struct UnitActionSource {
    UnitSourceStoryboard storyboard;
    std::optional<UnitSourceStoryboard> shadow, mask;
    UnitDirections directions;
    std::vector<std::string> warnings;  // frames there but unreadable, in any of the passes

    UnitPasses passes() const {
        return UnitPasses{shadow ? &shadow->picture : nullptr, mask ? &mask->picture : nullptr};
    }
};

// Reads the action at `path`: `hint` and `named` (the rows from the top) apply to a storyboard
// file; frames carry their own. The reason of a failure leaves `path` for the caller to name; a
// pass that fails is named in it.
Result<UnitActionSource> readUnitAction(const std::string& path, const GridHint& hint,
                                        const std::vector<Orientation>& named, const RenderedChoices& choices);

// The action of a storyboard already read as readUnitSource reads a file (a viewer's open one):
// `storyboard` taken over, its passes read from the choices as readUnitAction reads them.
Result<UnitActionSource> actionOfStoryboard(CDibImage& storyboard, const StoryboardGeometry& grid,
                                            const UnitDirections& directions, const RenderedChoices& choices);

// The anchor `choice` gives the unit whose first action is `first`: none for the centre.
Result<std::optional<CellPoint>> anchorFor(const UnitActionSource& first, const AnchorChoice& choice,
                                           const PixelRoleRules& rules);

// The action as a unit animation, `options` carrying the rules and the anchor.
Result<UnitExport> exportUnitAction(const UnitActionSource& action, const UnitExportOptions& options);

// What went where, in one line for the user: "pixels: 120 shadow, 40 civilization colour, ...".
std::string describeRoles(const RoleCounts& counts);

}  // namespace korvane
