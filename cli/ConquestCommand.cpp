// korvane-cli conquest: an American Conquest frame set with masks into "_Storyboard.bmp".
#include <iostream>
#include <map>

#include "converters/AmericanConquestConverter.h"
#include "cli/CommandSupport.h"
#include "cli/Commands.h"
#include "converters/ConquestChoices.h"
#include "cli/ConverterCommandSupport.h"
#include "image/CountedNoun.h"

namespace korvane::cli {

namespace {

// The keys must match the names accepted by --kind below: RunConquest looks them up with at(),
// which throws for a missing one.
const std::map<std::string, ConquestUnitKind> kKinds = {{"infantry", ConquestUnitKind::Infantry},
                                                        {"cavalry", ConquestUnitKind::Cavalry},
                                                        {"cavalry-death", ConquestUnitKind::CavalryDeath},
                                                        {"cavalry-flag", ConquestUnitKind::CavalryFlag}};

struct ConquestOptions {
    std::string source;
    std::string kind;
    int reduction = kConquestDefaultReduction;
    int start = 0;
    int end = 0;
    bool half = false;
    bool reverse = false;
    // Owned by the CLI11 command, not by this struct. It is kept to tell an --end that was given
    // from one left out, which the value 0 alone can't show.
    CLI::Option* endOption = nullptr;
};

// Fills the parameters from the source, lays the options over them, checks the range, then builds.
// A bad range is a usage error (exit 2); the other failures exit 1.
int RunConquest(const ConquestOptions& options, bool quiet) {
    AmericanConquestParameters parameters;
    std::string error;
    // Comes before the options are copied in, so that they have the last word over anything it
    // sets.
    if (!conquestParametersFor(options.source, parameters, error)) return Fail(error);
    parameters.kind = kKinds.at(options.kind);
    parameters.reduction = options.reduction;
    parameters.start = options.start;
    // Without --end the value already in parameters stands; copying the default 0 would end the
    // range at its very start.
    if (options.endOption->count() > 0) parameters.end = options.end;
    parameters.half = options.half;
    parameters.reverse = options.reverse;
    // --start and --end can't be checked while parsing, as --reduction is, because their upper
    // limit is the frame count of the chosen set.
    const ConquestRangeField outside = conquestFieldOutOfRange(parameters);
    if (outside != ConquestRangeField::None) {
        const bool start = outside == ConquestRangeField::Start;
        // With 40 frames and --end 50 this says "--end takes 0 to 40", then the folder and "not
        // 50".
        return UsageError(std::string(start ? "--start" : "--end") + " takes 0 to " +
                          std::to_string(parameters.frameCount) + " (the frame count of " + parameters.sourceFolder +
                          "), not " + std::to_string(start ? parameters.start : parameters.end));
    }
    if (const std::string nothing = conquestNothingToConvert(parameters); !nothing.empty()) {
        return Fail("nothing to convert: " + nothing);
    }
    // The total is not known yet, so it starts at 0; the callback from ProgressOn sets it on each
    // call.
    ProgressBar bar("Drawing frames", 0, quiet);
    const ConquestOutcome outcome = buildAmericanConquestStoryboard(parameters, ProgressOn(bar));
    bar.Finish();
    // Reported before the outcome is checked, so the reasons for left-out files are shown even
    // when no storyboard was written.
    for (const SkippedFile& skipped : outcome.report.skipped) {
        Warn("left out " + skipped.path + ": " + skipped.reason);
    }
    // Has to precede front() below, which needs at least one written file. Left-out files alone
    // don't change the exit status.
    if (!outcome.Written()) return Fail(outcome.error);
    std::cout << "wrote " << outcome.report.written.front() << " (" << outcome.columns << " columns of "
              << outcome.cellWidth << "x" << outcome.cellHeight << ")\n";
    std::cout << "1 storyboard written, " << Counted(outcome.report.skipped.size(), "source file") << " left out\n";
    return 0;
}

}  // namespace

void AddConquestCommand(CLI::App& app, CommandContext& context) {
    auto* command = app.add_subcommand(
        "conquest", "Build one storyboard of eight orientations from an American Conquest frame set with masks");
    auto options = std::make_shared<ConquestOptions>();
    command->add_option("FOLDER|FILE", options->source, "The folder of the frame set, or any file in it")->required();
    // transform replaces the text with the listed spelling, so "Cavalry" reaches the lookup in
    // kKinds as "cavalry".
    command->add_option("--kind", options->kind, "infantry, cavalry, cavalry-death or cavalry-flag")
        ->required()
        ->transform(CLI::IsMember({"infantry", "cavalry", "cavalry-death", "cavalry-flag"}, CLI::ignore_case));
    command->add_option("--reduction", options->reduction, "Size reduction in percent, -100 to 100 (default: -8)")
        ->check(CLI::Range(kConquestMinReduction, kConquestMaxReduction));
    command->add_option("--start", options->start, "First frame, 0 to the frame count (default: 0)");
    options->endOption = command->add_option("--end", options->end,
                                             "End of the frame range, exclusive (default: the frame count)");
    command->add_flag("--half", options->half, "Keep every other frame (\"1/2\")");
    command->add_flag("--reverse", options->reverse, "Reverse the frame order");
    command->callback([&context, options] { context.exitCode = RunConquest(*options, context.quiet); });
}

}  // namespace korvane::cli
