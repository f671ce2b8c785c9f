// korvane-cli unit: a unit folder the game loads, its INI and one FLC per action; made new,
// updated action by action, or put together again from a unit taken apart.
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
#include "unit/UnitDescription.h"
#include "unit/UnitFiles.h"
#include "unit/UnitFolder.h"
#include "platform/native/NativePath.h"
#include "unit/UnitFolderWrite.h"
#include "unit/UnitIni.h"

namespace korvane::cli {

namespace {

namespace fs = std::filesystem;

constexpr int kSlowestIniSpeed = 65535;

// Serves both forms of the command: RunFrom when from is filled, RunUnit when it is empty. The
// optional speeds stay without a value when not given, which lets RunFrom refuse them and RunUnit
// pass on that nothing was said.
struct UnitCommandOptions {
    std::vector<std::string> positionals;  // NAME OUTDIR, or OUTDIR after --from
    std::vector<std::string> actions;      // KEY=SOURCE[,speed=MS][,sound=FILE]
    std::string from;
    UnitOptions unit;
    RenderedOptions rendered;
    std::optional<int> normalSpeed, fastSpeed;
    bool force = false, update = false;
    unsigned jobs = 0;
};

// One --action: the storyboard it is made from, or the action whose FLC it plays.
struct ActionSource {
    // An index into kUnitActions, as is sameAs.
    std::size_t action = 0;
    // Empty when sameAs is set; ParseAction fills exactly one of the two.
    std::string storyboard;
    std::optional<std::size_t> sameAs;
    // Without a value the action takes the speed of the options common to all actions.
    std::optional<std::uint32_t> speedMs;
    std::optional<std::string> sound;
};

// Splits one --action at its first equals sign, finds the action, then cuts the rest into a source
// and its settings. The source is filled as it goes, so it is of use only when 0 is returned.
int ParseAction(const std::string& text, ActionSource& source) {
    const std::string syntax = "--action takes KEY=SOURCE[,speed=MS][,sound=FILE], not '" + text + "'";
    const auto equals = text.find('=');
    // Nothing after the sign is refused here; an empty key passes and is left to the lookup.
    if (equals == std::string::npos || equals + 1 == text.size()) return UsageError(syntax);
    const std::string key = text.substr(0, equals);
    const auto action = findUnitAction(key);
    if (!action) return UsageError("unknown action '" + key + "'; the actions are " + unitActionKeyList());
    source.action = *action;
    // A part that names no setting belongs to the one before it: a file name may hold a comma.
    std::vector<std::string> parts{""};
    const std::string rest = text.substr(equals + 1);
    // WALK=a,b.bmp,speed=90 gives the pieces a, b.bmp and speed=90. The second names no setting
    // and is joined on again with its comma, so parts ends as a,b.bmp and speed=90. The loop runs
    // on while at equals the length, so that a comma at the very end gives one last empty piece
    // and stays in the name.
    for (std::size_t at = 0; at <= rest.size();) {
        const auto comma = rest.find(',', at);
        const std::string part = rest.substr(at, comma == std::string::npos ? std::string::npos : comma - at);
        // The first piece is the source whatever it looks like: WALK=speed=90 names a storyboard
        // called speed=90.
        if (at > 0 && (part.rfind("speed=", 0) == 0 || part.rfind("sound=", 0) == 0)) {
            parts.push_back(part);
        } else {
            parts.back() += (at > 0 ? "," : "") + part;
        }
        if (comma == std::string::npos) break;
        at = comma + 1;
    }
    const std::string& what = parts.front();
    // Reached by WALK=,speed=90, where the text after the sign is not empty but the source is.
    if (what.empty()) return UsageError(syntax);
    if (what.front() == '@') {
        const auto shared = findUnitAction(what.substr(1));
        if (!shared)
            return UsageError("'" + what + "' names no action to share the FLC of; the actions are " +
                              unitActionKeyList());
        // Only an action pointing at itself is refused here; the other actions given are not known
        // at this point.
        if (*shared == *action) return UsageError(std::string(kUnitActions[*action].key) + " cannot share its own FLC");
        source.sameAs = *shared;
    } else {
        source.storyboard = what;
    }
    for (std::size_t i = 1; i < parts.size(); ++i) {
        // Both speed= and sound= are six characters long, so one cut serves for either. A setting
        // given twice keeps its last value.
        const std::string value = parts[i].substr(6);
        if (parts[i].rfind("speed=", 0) == 0) {
            // The speed belongs to the FLC, and an action with @KEY has none of its own to set it
            // in. A sound is still taken, since it is kept per action.
            if (source.sameAs)
                return UsageError(std::string(kUnitActions[*action].key) +
                                  " plays another's FLC, which has its own speed");
            const auto speed = unitIniNumber(value, kSlowestUnitSpeedMs);
            if (!speed || *speed < 1) {
                return UsageError("speed= takes milliseconds per frame from 1 to " +
                                  std::to_string(kSlowestUnitSpeedMs) + ", not '" + value + "'");
            }
            source.speedMs = *speed;
        } else {
            source.sound = value;
        }
    }
    return 0;
}

// Keeps the order of the command line, which matters later: the first action with a storyboard of
// its own is the one the anchor is found on.
int ParseActions(const std::vector<std::string>& given, std::vector<ActionSource>& sources) {
    std::set<std::size_t> seen;
    for (const std::string& text : given) {
        ActionSource source;
        if (const int status = ParseAction(text, source); status != 0) return status;
        // Twice is judged by the action's index, not by the text, so two different sources for the
        // same action are caught as well.
        if (!seen.insert(source.action).second) {
            return UsageError("the action " + std::string(kUnitActions[source.action].key) + " is given twice");
        }
        sources.push_back(std::move(source));
    }
    return 0;
}

// Makes the storyboards (or frame folders) of `write`'s actions at `positions` side by side,
// each into its own slot; every one that cannot be is named. 0 when all were made. `first`, when
// given, is the first position's action read already, with `firstStatus` saying whether that
// and the anchor found on it went well: without that anchor the others are only read, so that
// every one that cannot be made is named all the same.
int MakeActions(UnitFolderWrite& write, const std::vector<std::size_t>& positions,
                const std::vector<std::string>& storyboards, const std::vector<UnitExportOptions>& options,
                const RenderedSettings& rendered, const UnitActionSource* first, int firstStatus,
                std::vector<UnitExport>& exports, unsigned jobs, bool quiet) {
    std::vector<BatchItem> items;
    // No outputs are listed, since the batch only fills memory; the files are written later by
    // writeUnitFolder.
    for (const std::size_t at : positions) items.push_back(BatchItem{storyboards[at], {}});
    const BatchSettings batch{"Making actions", {}, jobs, quiet, {}};
    const int made = RunBatch(items, batch, [&](std::size_t i, const Console& console) {
        const std::size_t at = positions[i];
        // The first position was read by RunUnit to find the anchor, so it is not read a second
        // time. If that went wrong its status is returned as it is, and nothing is exported.
        if (i == 0 && first != nullptr) {
            return firstStatus != 0 ? firstStatus
                                    : ExportAction(storyboards[at], *first, options[at], exports[at], console);
        }
        UnitActionSource read;
        // The empty GridChoice gives no hints: a storyboard for this command has to show its own
        // grid.
        if (const int status = ReadAction(storyboards[at], GridChoice{}, rendered, read, console); status != 0) {
            return status;
        }
        // The read was all that was wanted here. Returning 0 hides nothing, because firstStatus is
        // returned once the batch is over.
        if (firstStatus != 0) return 0;
        return ExportAction(storyboards[at], read, options[at], exports[at], console);
    });
    if (firstStatus != 0) return firstStatus;
    if (made != 0) return made;
    // Done after the batch, when each position has its export. Until then the calls touch only
    // their own slot of exports, so they need no lock, provided no position is listed twice.
    for (const std::size_t at : positions) write.actions[at].animation = exports[at].animation;
    return 0;
}

// Goes through the actions by index, so written.flcNames, exports and storyboards have to run
// parallel to write.actions.
int Report(const UnitFolderWrite& write, const UnitFolderWritten& written, const std::vector<UnitExport>& exports,
           const std::vector<std::string>& storyboards, bool referenceGiven, bool quiet) {
    std::cout << write.name << ": " << Counted(write.actions.size(), "action") << " written to "
              << DisplayPath(written.folder + "/");
    if (write.mode == UnitWriteMode::Update) std::cout << ", every other action, sound and line kept";
    std::cout << '\n';
    const Console console{std::cout, std::cerr, quiet, {}};
    for (std::size_t i = 0; i < write.actions.size(); ++i) {
        const UnitActionWrite& action = write.actions[i];
        std::cout << kUnitActions[action.action].key << ": " << written.flcNames[i];
        if (action.sameAs) {
            std::cout << ", the FLC of " << kUnitActions[*action.sameAs].key << '\n';
        } else if (action.flcBytes) {
            // The bytes of an FLC taken over unchanged; there is no animation to describe.
            std::cout << ", kept as it was\n";
        } else {
            // What is left was made in this run, so both the animation and its unit record have to
            // be there; neither is tested before it is used.
            const FlcAnimation& animation = *action.animation;
            const FlcUnitRecord& unit = *animation.unit;
            std::cout << ", " << Counted(unit.directions, "direction") << " of " << unit.framesPerDirection
                      << " frames at " << animation.speedMs << " ms; ";
            if (exports[i].rolesRead) std::cout << describeRoles(exports[i].roles) << "; ";
            // The action's line is still open at this point, with no line end written;
            // ReportColours carries on from it.
            ReportColours(storyboards[i], exports[i], referenceGiven, console);
        }
    }
    return 0;
}

// The common end of RunUnit and RunFrom: look for files in the way, make the actions, let keep
// adjust them, write the folder, report. Any failure returns before the next step, so the folder
// is not written unless every action in toMake was made.
int Write(UnitFolderWrite& write, const std::vector<std::size_t>& toMake, const std::vector<std::string>& storyboards,
          const std::vector<UnitExportOptions>& options, bool referenceGiven, const UnitCommandOptions& command,
          bool quiet, const RenderedSettings& rendered, const UnitActionSource* first, int firstStatus,
          const std::function<void(std::size_t, FlcAnimation&)>& keep = {}) {
    // Refused before a storyboard is made: a unit's INI carries what its author set by hand.
    if (write.mode == UnitWriteMode::New) {
        if (const std::string inTheWay = unitFileInTheWay(write); !inTheWay.empty()) {
            return Fail(inTheWay +
                        " already exists; nothing was written (--update changes the actions given and keeps "
                        "the rest, --force replaces the unit's files)");
        }
    }
    // Sized for every action, not just those to make, so that one index serves all the lists. The
    // vector does not grow afterwards, which keeps each slot in place while the actions are made
    // side by side.
    std::vector<UnitExport> exports(write.actions.size());
    if (const int status = MakeActions(write, toMake, storyboards, options, rendered, first, firstStatus, exports,
                                       command.jobs, quiet);
        status != 0) {
        return status;
    }
    // Runs one action at a time after all are made and before any is written: earlier there is no
    // animation to change, later the change would not reach the file.
    if (keep) {
        for (const std::size_t at : toMake) keep(at, *write.actions[at].animation);
    }
    const auto written = writeUnitFolder(write);
    if (!written) return Fail(written.error());
    return Report(write, written.value(), exports, storyboards, referenceGiven, quiet);
}

// Builds a unit from the --action options. All options are checked before the first storyboard is
// opened, and the lists made here share one index per action given.
int RunUnit(const UnitCommandOptions& options, bool quiet) {
    if (options.positionals.size() != 2) return UsageError("unit takes NAME OUTDIR, or --from DESCRIPTION [OUTDIR]");
    const std::string& name = options.positionals[0];
    if (const std::string problem = checkUnitName(name); !problem.empty()) return UsageError(problem);
    if (options.actions.empty()) return UsageError("name at least one --action KEY=SOURCE");
    std::vector<ActionSource> sources;
    if (const int status = ParseActions(options.actions, sources); status != 0) return status;
    UnitExportOptions exportOptions;
    if (const int status = ReadUnitOptions(options.unit, exportOptions); status != 0) return status;
    RenderedSettings rendered;
    if (const int status = ReadRenderedOptions(options.rendered, rendered.choices, rendered.rules); status != 0) {
        return status;
    }
    // Positions in sources of the actions that need an FLC made; those that share one are left
    // out.
    std::vector<std::size_t> made;
    for (std::size_t i = 0; i < sources.size(); ++i)
        if (!sources[i].sameAs) made.push_back(i);
    // Actions with @KEY do not count, so --shadow is accepted for WALK=SOURCE together with
    // RUN=@WALK.
    if (made.size() > 1 && (!rendered.choices.shadowPass.empty() || !rendered.choices.civilizationMask.empty())) {
        return UsageError("--shadow and --civ-mask are passes of one action's frames; give them with one --action");
    }
    exportOptions.roles = rendered.rules;
    // The unit stands where its first action's first direction puts it, in every action.
    const Console console{std::cout, std::cerr, quiet, {}};
    // The first action is read, and the anchor found on it, before the others; those are read
    // all the same, so that every storyboard that cannot be made is named.
    UnitActionSource first;
    // A failure is carried along instead of returned: MakeActions needs it to read the other
    // storyboards and name the bad ones among them before the command ends.
    int firstStatus = 0;
    if (!made.empty()) {
        const std::string& path = sources[made.front()].storyboard;
        firstStatus = ReadAction(path, GridChoice{}, rendered, first, console);
        // This has to come before the loop below, which copies exportOptions for each action; an
        // anchor put in later would miss those copies.
        if (firstStatus == 0) firstStatus = ApplyAnchor(path, first, rendered, exportOptions, console);
    }

    UnitFolderWrite write;
    write.parent = options.positionals[1];
    write.name = name;
    // The parser does not let --update and --force be given together, so the order of the tests
    // decides nothing.
    write.mode = options.update ? UnitWriteMode::Update : options.force ? UnitWriteMode::Replace : UnitWriteMode::New;
    write.normalSpeed = options.normalSpeed;
    write.fastSpeed = options.fastSpeed;
    std::vector<std::size_t> toMake;
    std::vector<std::string> storyboards;
    std::vector<UnitExportOptions> perAction;
    for (const ActionSource& source : sources) {
        UnitActionWrite action;
        action.action = source.action;
        action.sameAs = source.sameAs;
        action.sound = source.sound;
        // Taken before the push, so the size is the index the action is about to get. The result
        // holds the same positions as made, which is why first belongs to the first entry of
        // toMake.
        if (!source.sameAs) toMake.push_back(write.actions.size());
        write.actions.push_back(std::move(action));
        // Pushed for shared actions as well, as an empty string, to keep the lists parallel.
        storyboards.push_back(source.storyboard);
        UnitExportOptions mine = exportOptions;
        // speed= of one action goes before the speed common to all of them.
        if (source.speedMs) mine.speedMs = *source.speedMs;
        perAction.push_back(std::move(mine));
    }
    // With only shared actions nothing was read, so a null pointer is passed and MakeActions has
    // no positions to work on.
    return Write(write, toMake, storyboards, perAction, !options.unit.palette.empty(), options, quiet, rendered,
                 made.empty() ? nullptr : &first, firstStatus);
}

// Puts a unit together from its description. unitRemake prepares the same lists that RunUnit
// builds by hand, and Write does the rest; no first action is passed, so each storyboard is read
// inside the batch.
int RunFrom(const UnitCommandOptions& options, bool quiet) {
    if (options.positionals.size() > 1)
        return UsageError("--from takes at most one folder, the one to write the unit into");
    // These would compete with what the description says, so they are refused rather than quietly
    // dropped.
    if (!options.actions.empty() || options.update || options.normalSpeed || options.fastSpeed ||
        !options.unit.palette.empty()) {
        return UsageError("--from takes its actions, speeds and palettes from the description; change them there");
    }
    const auto text = readUnitFile(options.from);
    if (!text) return Fail("cannot read " + options.from + ": " + text.error());
    const auto description = readUnitDescription(std::string(text->begin(), text->end()));
    if (!description) return Fail(options.from + ": " + description.error());
    // The description's own folder, empty when --from is a bare file name.
    const fs::path work = NativePath(options.from).parent_path();
    // A folder on the command line goes first. Otherwise the unit goes back beside where it was:
    // Units/Archer gives Units. A folder without a parent, such as Archer alone, gives an empty
    // string and is refused below.
    const std::string parent = !options.positionals.empty()  ? options.positionals[0]
                               : description->folder.empty() ? std::string()
                                                             : Utf8Path(NativePath(description->folder).parent_path());
    if (parent.empty())
        return UsageError(options.from + " says not where the unit was; name the folder to write it into");
    auto remake = unitRemake(description.value(), Utf8Path(work), parent,
                             options.force ? UnitWriteMode::Replace : UnitWriteMode::New);
    if (!remake) return Fail(remake.error());
    auto keep = [&](std::size_t at, FlcAnimation& animation) {
        // The same index is used for the remade options and the described actions, so both have to
        // keep one order. An action whose options hold a like is passed over; the others get back
        // what the description says of them.
        if (!remake->options[at].like) keepDescribed(animation, description->actions[at]);
    };
    // The references that keep holds stay good because Write calls it before returning.
    return Write(remake->write, remake->remake, remake->storyboards, remake->options, false, options, quiet,
                 RenderedSettings{}, nullptr, 0, keep);
}

}  // namespace

void AddUnitCommand(CLI::App& app, CommandContext& context) {
    auto* command = app.add_subcommand("unit", "Write a unit folder the game loads: its INI and one FLC per action");
    // Shared with the callback, since the parser fills these fields after this function has ended.
    auto options = std::make_shared<UnitCommandOptions>();
    // How many are needed depends on --from, so the parser accepts none to two and RunUnit and
    // RunFrom check the number themselves.
    command
        ->add_option("NAME OUTDIR", options->positionals,
                     "The unit's name, which names its folder and files, and the folder that receives it; with "
                     "--from, only the folder (default: where the unit was taken apart from)")
        ->expected(0, 2);
    // One value for each --action keeps the option from swallowing NAME and OUTDIR when they
    // follow it; TakeAll lets it be repeated, with every value gathered in the vector.
    command
        ->add_option("--action", options->actions,
                     "KEY=SOURCE[,speed=MS][,sound=FILE], once per action: KEY is DEFAULT, WALK, RUN, ATTACK1, ... "
                     "(the INI's keys); SOURCE a storyboard, any frame file of the action or its folder, or @KEY to "
                     "play the FLC of action KEY")
        ->expected(1)
        ->multi_option_policy(CLI::MultiOptionPolicy::TakeAll);
    command->add_option("--from", options->from,
                        "The unit.txt that unflc wrote of a unit folder: the unit put together again from it");
    AddUnitOptions(*command, options->unit);
    AddRenderedOptions(*command, options->rendered);
    command->add_option("--normal-speed", options->normalSpeed, "The INI's Normal Speed (default: 225)")
        ->check(CLI::Range(1, kSlowestIniSpeed));
    command->add_option("--fast-speed", options->fastSpeed, "The INI's Fast Speed (default: the normal speed)")
        ->check(CLI::Range(1, kSlowestIniSpeed));
    // The option is held in a variable only so that --force can exclude it.
    auto* update = command->add_flag("--update", options->update,
                                     "Write the actions given into the unit folder there, keeping every other action, "
                                     "sound, timing and line of its INI");
    command->add_flag("--force", options->force, "Replace the INI and FLC files of a unit folder already there")
        ->excludes(update);
    AddJobsOption(*command, options->jobs);
    command->callback([&context, options] {
        // An empty --from counts as not given and leads to RunUnit.
        context.exitCode = options->from.empty() ? RunUnit(*options, context.quiet) : RunFrom(*options, context.quiet);
    });
}

}  // namespace korvane::cli
