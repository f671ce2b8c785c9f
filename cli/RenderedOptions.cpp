/*
 * Turns the command line's text for rendered frames into checked settings, then carries them
 * through an action's stages. AddRenderedOptions binds the fields of a RenderedOptions, which
 * ReadRenderedOptions reads after parsing to fill the choices and derive the rules. ReadAction,
 * ApplyAnchor and ExportAction then take an action from file to anchor to animation. Those three
 * return 0 on success or an exit status once the reason has been reported, and fill their output
 * parameter only on success.
 */
#include "cli/RenderedOptions.h"

#include "cli/CommandSupport.h"

namespace korvane::cli {

// The option objects write into `options` while the command line is parsed, so it has to outlive
// that parse.
void AddRenderedOptions(CLI::App& command, RenderedOptions& options) {
    auto* group = command.add_option_group("Rendered frames",
                                           "Frames with alpha (PNG frames or a PNG storyboard): their shadow, "
                                           "civilization colours, soft edges and place on the tile");
    group->add_option("--see-through", options.seeThrough, "Alpha below which a pixel is see-through (default: 8)")
        ->check(CLI::Range(0, 255));
    // The option itself is kept because its count tells a typed value from the default:
    // ReadRenderedOptions passes a threshold on only when it was given, so typing 128 is not the
    // same as leaving it out.
    options.alphaThresholdOption = group->add_option(
        "--alpha-threshold", options.alphaThreshold,
        "Alpha below which a soft edge is cut away (default: 128; with --matte, every edge that is not see-through)");
    group->add_option("--matte", options.matte, "R,G,B: blend soft edges onto this ground colour first");
    group->add_option("--shadow", options.shadow,
                      "Any frame file (or the folder) of a shadow pass, whose alpha is the shadow (default: "
                      "translucent dark pixels are the shadow)");
    group->add_option("--civ-colour", options.civColour,
                      "R,G,B: the key colour whose shades become civilization colours (indices 0-15)");
    options.civToleranceOption = group->add_option(
        "--civ-tolerance", options.civTolerance, "Degrees of hue either side of --civ-colour that match (default: 20)");
    group->add_option("--civ-mask", options.civMask,
                      "Any frame file (or the folder) of a mask pass whose visible pixels are civilization colours");
    group->add_option("--anchor", options.anchor,
                      "X,Y: the point of the cell that stands on the tile's centre; feet: the figure centred, its "
                      "lowest pixel where real units put theirs (default: the cell's centre)");
}

int ReadRenderedOptions(const RenderedOptions& options, RenderedChoices& choices, PixelRoleRules& rules) {
    // The range check on --see-through holds the value to 0 to 255, so the narrowing loses
    // nothing.
    choices.seeThroughBelow = static_cast<std::uint8_t>(options.seeThrough);
    if (options.alphaThresholdOption != nullptr && options.alphaThresholdOption->count() > 0) {
        choices.alphaThreshold = options.alphaThreshold;
    }
    // An empty text succeeds and leaves `into` as it was, so no colour stays distinct from black,
    // 0,0,0. The message is printed here, which is why the callers below return kExitUsage without
    // one.
    const auto colour = [](const std::string& text, const char* option, std::optional<Colour>& into) {
        if (text.empty()) return true;
        Colour parsed = 0;
        if (!ParseRgb(text, parsed)) {
            UsageError(std::string(option) + " takes R,G,B, each a whole number from 0 to 255, not '" + text + "'");
            return false;
        }
        into = parsed;
        return true;
    };
    if (!colour(options.matte, "--matte", choices.matte)) return kExitUsage;
    if (!colour(options.civColour, "--civ-colour", choices.civilizationColour)) return kExitUsage;
    if (options.civToleranceOption != nullptr && options.civToleranceOption->count() > 0) {
        choices.civilizationTolerance = options.civTolerance;
    }
    choices.shadowPass = options.shadow;
    choices.civilizationMask = options.civMask;
    if (!options.anchor.empty()) {
        const auto anchor = parseAnchor(options.anchor);
        if (!anchor) return UsageError(anchor.error());
        choices.anchor = anchor.value();
    }
    // Runs last, as the rules depend on the choices filled in above; `rules` stays untouched if
    // they are refused.
    const auto read = roleRulesFor(choices);
    if (!read) return UsageError(read.error());
    rules = read.value();
    return 0;
}

int ReadAction(const std::string& path, const GridChoice& grid, const RenderedSettings& settings,
               UnitActionSource& action, const Console& console) {
    auto read = readUnitAction(path, grid.hint, grid.named, settings.choices);
    if (!read) return console.Fail(path + ": " + read.error());
    action = std::move(read.value());
    for (const std::string& warning : action.warnings) console.Warn(warning);
    return 0;
}

// The anchor goes into the options that ExportAction receives, so this has to run before the
// export.
int ApplyAnchor(const std::string& path, const UnitActionSource& first, const RenderedSettings& settings,
                UnitExportOptions& options, const Console& console) {
    const auto anchor = anchorFor(first, settings.choices.anchor, settings.rules);
    if (!anchor) return console.Fail(path + ": " + anchor.error());
    options.anchor = anchor.value();
    return 0;
}

int ExportAction(const std::string& path, const UnitActionSource& action, const UnitExportOptions& options,
                 UnitExport& exported, const Console& console) {
    auto made = exportUnitAction(action, options);
    if (!made) return console.Fail(path + ": " + made.error());
    exported = std::move(made.value());
    for (const std::string& warning : exported.warnings) console.Warn(path + ": " + warning);
    return 0;
}

void ReportRoles(const UnitExport& exported, const Console& console) {
    if (exported.rolesRead) console.out << describeRoles(exported.roles) << '\n';
}

}  // namespace korvane::cli
