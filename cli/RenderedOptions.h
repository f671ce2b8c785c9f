#pragma once
// The options `flc` and `unit` share for rendered material: how alpha, shadow, civilization
// colours and the unit's place on its tile are read, as one option group. The rules behind them
// are the core's (unit/RenderedChoices.h), which the viewer's export dialog calls too.
#include <CLI/CLI.hpp>
#include <string>

#include "cli/Console.h"
#include "cli/StoryboardOptions.h"
#include "unit/RenderedChoices.h"
#include "unit/UnitActionSource.h"

namespace korvane::cli {

struct RenderedOptions {
    int seeThrough = kDefaultSeeThroughAlpha;
    CLI::Option* alphaThresholdOption = nullptr;
    int alphaThreshold = kDefaultAlphaThreshold;
    std::string matte, shadow, civColour, civMask, anchor;
    CLI::Option* civToleranceOption = nullptr;
    double civTolerance = kDefaultCivilizationTolerance;
};

// The group "Rendered frames" on `command`.
void AddRenderedOptions(CLI::App& command, RenderedOptions& options);

// The choices the options give and the rules they stand for. 0 on success, else the usage
// error's exit status, the reason on stderr.
int ReadRenderedOptions(const RenderedOptions& options, RenderedChoices& choices, PixelRoleRules& rules);

// What a rendered unit's actions share: the choices, the rules they stand for, and the anchor
// once the first action has been read.
struct RenderedSettings {
    RenderedChoices choices;
    PixelRoleRules rules;
};

// Reads the action at `path` (a storyboard file, or frames) with its passes. 0 on success, else
// the exit status, the reason on the console naming the file; frames that could not be read are
// warned of.
int ReadAction(const std::string& path, const GridChoice& grid, const RenderedSettings& settings,
               UnitActionSource& action, const Console& console);

// The anchor the settings give for the unit whose first action is `first`, into `options`.
int ApplyAnchor(const std::string& path, const UnitActionSource& first, const RenderedSettings& settings,
                UnitExportOptions& options, const Console& console);

// The action made into its unit animation. 0 on success, else the exit status, the reason on the
// console naming the file; the export's warnings are warned of.
int ExportAction(const std::string& path, const UnitActionSource& action, const UnitExportOptions& options,
                 UnitExport& exported, const Console& console);

// What went where, when the pixels' roles were read: one line on the console's output.
void ReportRoles(const UnitExport& exported, const Console& console);

}  // namespace korvane::cli
