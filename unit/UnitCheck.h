#pragma once
// What the game would trip over in a unit folder, or what its author would want to know: one
// finding per fault, each naming the file it is in.
#include <filesystem>
#include <string>
#include <vector>

namespace korvane {

enum class FindingLevel {
    Error,    // the game would not load the unit as meant
    Warning,  // works here, may not elsewhere, or looks like a slip
    Hint,     // worth knowing, nothing wrong
};

struct UnitFinding {
    FindingLevel level = FindingLevel::Error;
    std::string file;  // as the folder holds it ("SpearmanRun.flc"); empty for the folder itself
    std::string text;

    friend bool operator==(const UnitFinding&, const UnitFinding&) = default;
};

// "error: SpearmanRun.flc: ...": the line both front ends show for it; with `folder`, the file
// is named by its path through it ("error: Units/Spearman/SpearmanRun.flc: ...").
std::string findingLine(const UnitFinding& finding, const std::string& folder = {});

struct UnitCheck {
    std::vector<UnitFinding> findings;
    // Only errors fail a unit; warnings and hints do not.
    bool failed() const;
    std::size_t count(FindingLevel level) const;
    // "nothing wrong", or "1 error, 2 warnings and 1 hint".
    std::string summary() const;
};

// Reads the folder's INI and every FLC and sound it names.
UnitCheck checkUnitFolder(const std::filesystem::path& folder);
// The same for a UTF-8 path.
UnitCheck checkUnitFolder(const std::string& folder);

// How far below the canvas centre the lowest pixel of a standing figure may lie before it is
// off its tile: half the height of a map tile.
constexpr int kFeetOffTileBelowCentre = 32;
// How far its middle may lie beside the centre.
constexpr int kFigureOffCentreSideways = 16;

}  // namespace korvane
