#pragma once
// The options `flc` and `unit` share for rendered material: how alpha, shadow, civilization
// colours and the unit's place on its tile are read, as one option group. The rules behind them
// are the core's (unit/RenderedChoices.h), which the viewer's export dialog calls too.
#include <CLI/CLI.hpp>
#include <string>

#include "unit/RenderedChoices.h"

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

}  // namespace korvane::cli
