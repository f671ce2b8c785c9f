#pragma once
// What `flc` and `unit` share: the reference palette and speed options and the report of what
// became of a storyboard's colours; reading an action and its rendered-frame options are in
// cli/RenderedOptions.h.
#include <CLI/CLI.hpp>
#include <string>

#include "cli/StoryboardOptions.h"
#include "unit/StoryboardToUnit.h"

namespace korvane::cli {

struct UnitOptions {
    std::string palette;
    std::uint32_t speed = kDefaultUnitSpeedMs;
    const CLI::Option* speedOption = nullptr;  // to tell a speed given from the default
};

// --palette and --speed.
void AddUnitOptions(CLI::App& command, UnitOptions& options);

// The export options, the reference palette read. 0 on success, else the exit status, the
// reason already on stderr.
int ReadUnitOptions(const UnitOptions& options, UnitExportOptions& exportOptions);

// What became of the storyboard's colours, on the console's output, with a warning for
// anything lost.
void ReportColours(const std::string& path, const UnitExport& exported, bool referenceGiven, const Console& console);

}  // namespace korvane::cli
