// korvane-cli unit: a unit folder the game loads, its INI and one FLC per action.
#include <filesystem>
#include <iostream>
#include <set>

#include "cli/BatchRunner.h"
#include "cli/CommandSupport.h"
#include "cli/Commands.h"
#include "cli/RenderedOptions.h"
#include "cli/UnitCommandSupport.h"
#include "image/CountedNoun.h"
#include "unit/UnitActions.h"
#include "unit/UnitFolder.h"
#include "platform/native/NativePath.h"

namespace korvane::cli {

namespace {

struct UnitCommandOptions {
    std::string name, folder;
    std::vector<std::string> actions;  // KEY=STORYBOARD
    UnitOptions unit;
    RenderedOptions rendered;
    bool force = false;
    unsigned jobs = 0;
};

struct ActionSource {
    std::size_t action;
    std::string storyboard;
};

int ParseActions(const std::vector<std::string>& given, std::vector<ActionSource>& sources) {
    std::set<std::size_t> seen;
    for (const std::string& text : given) {
        const auto equals = text.find('=');
        if (equals == std::string::npos || equals + 1 == text.size()) {
            return UsageError("--action takes KEY=STORYBOARD, not '" + text + "'");
        }
        const std::string key = text.substr(0, equals);
        const auto action = findUnitAction(key);
        if (!action) return UsageError("unknown action '" + key + "'; the actions are " + unitActionKeyList());
        if (!seen.insert(*action).second) {
            return UsageError("the action " + std::string(kUnitActions[*action].key) + " is given twice");
        }
        sources.push_back({*action, text.substr(equals + 1)});
    }
    return 0;
}

int RunUnit(const UnitCommandOptions& options, bool quiet) {
    if (const std::string problem = checkUnitName(options.name); !problem.empty()) return UsageError(problem);
    std::vector<ActionSource> sources;
    if (const int status = ParseActions(options.actions, sources); status != 0) return status;
    UnitExportOptions exportOptions;
    if (const int status = ReadUnitOptions(options.unit, exportOptions); status != 0) return status;
    RenderedSettings rendered;
    if (const int status = ReadRenderedOptions(options.rendered, rendered.choices, rendered.rules); status != 0) {
        return status;
    }
    if (sources.size() > 1 && (!rendered.choices.shadowPass.empty() || !rendered.choices.civilizationMask.empty())) {
        return UsageError("--shadow and --civ-mask are passes of one action's frames; give them with one --action");
    }
    exportOptions.roles = rendered.rules;
    const Console console{std::cout, std::cerr, quiet, {}};
    // The first action is read, and the anchor found on it, before the others; those are read
    // all the same, so that every storyboard that cannot be made is named.
    UnitActionSource first;
    int firstStatus = ReadAction(sources.front().storyboard, GridChoice{}, rendered, first, console);
    if (firstStatus == 0) {
        firstStatus = ApplyAnchor(sources.front().storyboard, first, rendered, exportOptions, console);
    }

    // Every action is made before anything is written, so that a bad storyboard leaves no half
    // unit; the storyboards are made side by side, each into its own slot, and every one that
    // cannot be is named.
    std::vector<UnitExport> exports(sources.size());
    std::vector<BatchItem> items;
    for (const ActionSource& source : sources) items.push_back(BatchItem{source.storyboard, {}});
    const BatchSettings batch{"Making actions", {}, options.jobs, quiet, {}};
    const int made = RunBatch(items, batch, [&](std::size_t i, const Console& console) {
        if (i == 0) {
            return firstStatus != 0 ? firstStatus
                                    : ExportAction(sources[0].storyboard, first, exportOptions, exports[0], console);
        }
        UnitActionSource read;
        if (const int status = ReadAction(sources[i].storyboard, GridChoice{}, rendered, read, console); status != 0) {
            return status;
        }
        // Without the first action's anchor none can be placed; this one was read, which is all
        // that can be said of it.
        if (firstStatus != 0) return 0;
        return ExportAction(sources[i].storyboard, read, exportOptions, exports[i], console);
    });
    if (firstStatus != 0) return firstStatus;
    if (made != 0) return made;
    std::vector<UnitFolderAction> actions;
    for (std::size_t i = 0; i < sources.size(); ++i)
        actions.push_back({sources[i].action, std::move(exports[i].animation)});
    if (const std::string refusal = unitFolderRefusal(options.folder, options.name, actions, options.force);
        !refusal.empty()) {
        return Fail(refusal + " (--force replaces the unit's files)");
    }
    if (Status written = writeUnitFolder(options.folder, options.name, actions); !written) {
        return Fail(written.error());
    }
    // The folder with its trailing separator, so that it reads as a folder.
    const std::filesystem::path folder = NativePath(options.folder) / NativePath(options.name) / "";
    std::cout << options.name << ": " << Counted(actions.size(), "action") << " written to "
              << DisplayPath(Utf8Path(folder)) << '\n';
    for (std::size_t i = 0; i < actions.size(); ++i) {
        const FlcUnitRecord& unit = *actions[i].animation.unit;
        std::cout << kUnitActions[actions[i].action].key << ": " << unitActionFileName(options.name, actions[i].action)
                  << ", " << Counted(unit.directions, "direction") << " of " << unit.framesPerDirection << " frames; ";
        if (exports[i].rolesRead) std::cout << describeRoles(exports[i].roles) << "; ";
        ReportColours(sources[i].storyboard, exports[i], !options.unit.palette.empty(), console);
    }
    return 0;
}

}  // namespace

void AddUnitCommand(CLI::App& app, CommandContext& context) {
    auto* command = app.add_subcommand("unit", "Write a unit folder the game loads: its INI and one FLC per action");
    auto options = std::make_shared<UnitCommandOptions>();
    command->add_option("NAME", options->name, "The unit's name, which names its folder and files")->required();
    command->add_option("OUTDIR", options->folder, "Folder that receives the unit folder NAME")->required();
    command
        ->add_option(
            "--action", options->actions,
            "KEY=STORYBOARD, once per action: DEFAULT, WALK, RUN, ATTACK1, ... (the INI's keys); STORYBOARD may "
            "also be any frame file of the action or its folder")
        ->required()
        ->expected(1)
        ->multi_option_policy(CLI::MultiOptionPolicy::TakeAll);
    AddUnitOptions(*command, options->unit);
    AddRenderedOptions(*command, options->rendered);
    command->add_flag("--force", options->force, "Replace the INI and FLC files of a unit folder already there");
    AddJobsOption(*command, options->jobs);
    command->callback([&context, options] { context.exitCode = RunUnit(*options, context.quiet); });
}

}  // namespace korvane::cli
