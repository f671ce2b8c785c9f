/*
 * Gathers one action of a unit (storyboard, grid, directions, optional shadow and mask passes)
 * into a single value and hands it to the exporter. The action comes from a path read here or from
 * a picture already open, and both ways end in ReadPasses, which needs the storyboard in place
 * first because each pass is read against it. The first failure ends the work and travels back as
 * a sentence.
 */
#include "unit/UnitActionSource.h"

namespace korvane {

namespace {

// Names the pass and its path in the failure, since one action can involve several files and the
// caller knows only the first of them.
Result<UnitSourceStoryboard> ReadPass(const char* what, const std::string& path, const UnitSourceStoryboard& main,
                                      const GridHint& hint) {
    auto pass = readUnitPass(path, main, hint);
    if (!pass) return Failure{std::string("the ") + what + " " + path + ": " + pass.error()};
    return pass;
}

}  // namespace

namespace {

// The passes the choices name, laid out as the action's storyboard.
Status ReadPasses(UnitActionSource& action, const GridHint& hint, const RenderedChoices& choices) {
    // An empty path means the pass was not asked for: the optional stays empty and passes() then
    // gives a null picture for it.
    if (!choices.shadowPass.empty()) {
        auto shadow = ReadPass("shadow pass", choices.shadowPass, action.storyboard, hint);
        if (!shadow) return Failure{shadow.error()};
        action.shadow = std::move(shadow.value());
        action.warnings.insert(action.warnings.end(), action.shadow->warnings.begin(), action.shadow->warnings.end());
    }
    if (!choices.civilizationMask.empty()) {
        auto mask = ReadPass("civilization mask", choices.civilizationMask, action.storyboard, hint);
        if (!mask) return Failure{mask.error()};
        action.mask = std::move(mask.value());
        action.warnings.insert(action.warnings.end(), action.mask->warnings.begin(), action.mask->warnings.end());
    }
    return Success();
}

}  // namespace

Result<UnitActionSource> actionOfStoryboard(CDibImage& storyboard, const StoryboardGeometry& grid,
                                            const UnitDirections& directions, const RenderedChoices& choices) {
    UnitActionSource action;
    // The picture leaves the caller's object before the passes are read, so it is not handed back
    // when a pass fails.
    action.storyboard.picture.TakeOver(storyboard);
    action.storyboard.grid = grid;
    action.directions = directions;
    if (Status passes = ReadPasses(action, {}, choices); !passes) return Failure{passes.error()};
    return action;
}

Result<UnitActionSource> readUnitAction(const std::string& path, const GridHint& hint,
                                        const std::vector<Orientation>& named, const RenderedChoices& choices) {
    const bool frames = namesUnitFrames(path);
    if (frames && (hint.cellWidth || hint.columns || !named.empty())) {
        return Failure{
            "it names frame folders, whose frames give the grid: --orientations, --frames and --cell are "
            "for storyboard files"};
    }
    auto read = readUnitSource(path, hint);
    if (!read) return Failure{read.error()};
    UnitActionSource action;
    action.storyboard = std::move(read.value());
    action.warnings = action.storyboard.warnings;
    // Rows of frame folders name their own directions; only a storyboard file uses the names the
    // caller gave, which may be none.
    const auto directions = unitDirections(action.storyboard.grid.rows, frames ? action.storyboard.rows : named);
    if (!directions) return Failure{directions.error()};
    action.directions = directions.value();
    if (Status passes = ReadPasses(action, hint, choices); !passes) return Failure{passes.error()};
    return action;
}

Result<std::optional<CellPoint>> anchorFor(const UnitActionSource& first, const AnchorChoice& choice,
                                           const PixelRoleRules& rules) {
    switch (choice.kind) {
        // An empty optional is a success that means the cell's centre; Failure is kept for an
        // anchor that cannot be found.
        case AnchorChoice::Kind::Centre: return std::optional<CellPoint>{};
        case AnchorChoice::Kind::Point: return std::optional<CellPoint>{choice.point};
        case AnchorChoice::Kind::Feet: break;
    }
    const UnitSourceStoryboard& s = first.storyboard;
    // An 8-bit storyboard keeps its own indices: its figure is not read from colours.
    if (s.picture.BitCount() != 24) {
        return Failure{"--anchor feet reads the figure from a storyboard's colours; this one is " +
                       std::to_string(s.picture.BitCount()) + "-bit, so give the point with --anchor X,Y"};
    }
    // passes() points into `first`, which must therefore stay in place until feetAnchor returns.
    auto feet = feetAnchor(s.picture, s.grid, first.directions, rules, first.passes());
    if (!feet) return Failure{feet.error()};
    return std::optional<CellPoint>{feet.value()};
}

Result<UnitExport> exportUnitAction(const UnitActionSource& action, const UnitExportOptions& options) {
    return storyboardToUnit(action.storyboard.picture, action.storyboard.grid, action.directions, options,
                            action.passes());
}

std::string describeRoles(const RoleCounts& counts) {
    // Counts of zero are written too: 120, 40, 0 and 900 give "pixels: 120 shadow, 40 civilization
    // colour, 0 see-through, 900 own colours".
    return "pixels: " + std::to_string(counts.shadow) + " shadow, " + std::to_string(counts.civilization) +
           " civilization colour, " + std::to_string(counts.seeThrough) + " see-through, " +
           std::to_string(counts.own) + " own colours";
}

}  // namespace korvane
