// korvane-cli single: the single-unit storyboard builder, with the dialog's defaults.
#include <cerrno>
#include <filesystem>
#include <optional>

#include "cli/BatchRunner.h"
#include "cli/CommandSupport.h"
#include "cli/Commands.h"
#include "storyboard/FileNames.h"
#include "storyboard/FolderScan.h"
#include "cli/ProgressBar.h"
#include "image/Result.h"
#include "image/WriteFailure.h"
#include "storyboard/SingleUnitBuilder.h"
#include "storyboard/SingleUnitRequest.h"
#include "storyboard/SingleUnitRules.h"
#include "storyboard/UnitSource.h"
#include "platform/native/NativePath.h"

namespace korvane::cli {

namespace {

struct SingleOptions {
    std::vector<std::string> frames;
    std::string output, size, orientations, foreground, replace;
    bool firstOne = false;
    unsigned jobs = 0;
    CLI::Option* orientationsOption = nullptr;
};

// Splits at the first colon: 255,0,255:0,0,0 has it at index 9, so the halves are the first 9
// characters and everything from index 10. The npos test must come first, because npos + 1 wraps
// to 0 and a lone 1,2,3 would otherwise parse as both halves.
Result<ColourReplacement> ParseReplacement(const std::string& text) {
    const auto colon = text.find(':');
    Colour from = 0, to = 0;
    if (colon == std::string::npos || !ParseRgb(text.substr(0, colon), from) || !ParseRgb(text.substr(colon + 1), to)) {
        return Failure{"--replace takes R,G,B:R,G,B, each a whole number from 0 to 255, not '" + text + "'"};
    }
    return ColourReplacement{RedOf(from), GreenOf(from), BlueOf(from), RedOf(to), GreenOf(to), BlueOf(to)};
}

// Carries the parser's error text in a Failure, so that RunSingle can pass it to UsageError like
// the other option errors.
Result<OrientationSet> ParseOrientations(const std::string& text) {
    std::vector<Orientation> list;
    std::string error;
    if (!ParseOrientationList(text, list, error)) return Failure{error};
    OrientationSet set;
    for (const Orientation o : list) set.insert(o);
    return set;
}

// The source a chosen frame file (or a unit's folder) stands for.
Result<FrameSource> SourceFromFrame(const std::string& frame, std::uint32_t firstNumber) {
    return chosenFrameSource(frame, firstNumber);
}

int BuildOne(const SingleOptions& options, SingleUnitChoices choices, const std::string& frame,
             const std::string& output, bool sideBySide, const Console& console);

// One frame: -o names the storyboard. Several: -o names the folder they all go into, each
// under the name it would have beside its own orientation folders.
// Nothing for a frame that stands for no unit: its build fails before it writes anything.
std::vector<std::string> OutputFor(const SingleOptions& options, const std::string& frame) {
    const Result<FrameSource> source = SourceFromFrame(frame, firstFrameNumber(options.firstOne));
    if (!source) return {};
    const std::string beside = defaultStoryboardPath(source.value());
    if (options.output.empty()) return {beside};
    if (options.frames.size() == 1) return {options.output};
    // For two units and -o out, the frame Units/Archer/SW/Archer0000.bmp yields Archer.bmp inside
    // out; the separator is added because the folder may be typed without one.
    return {withTrailingSeparator(options.output) + fileNameOf(beside)};
}

// Checks what all units share once, before any of them is built: a bad size, replacement or
// orientation list, or a missing foreground, ends the run with one message. The remaining work is
// per frame and goes to BuildOne through RunBatch.
int RunSingle(const SingleOptions& options, bool quiet) {
    SingleUnitChoices choices;
    if (!options.size.empty()) {
        CellSize size;
        std::string error;
        if (!ParseSize(options.size, kLargestCellSide, size.width, size.height, error)) return UsageError(error);
        choices.cellSize = size;
    }
    if (!options.replace.empty()) {
        const Result<ColourReplacement> replacement = ParseReplacement(options.replace);
        if (!replacement) return UsageError(replacement.error());
        choices.replacement = replacement.value();
    }
    const Result<OrientationSet> chosen = ParseOrientations(options.orientations);
    if (!chosen) return UsageError(chosen.error());
    // Set only when the option was typed, so that an omitted one stays distinguishable from an
    // explicit list.
    if (options.orientationsOption->count() > 0) choices.orientations = chosen.value();
    if (!options.foreground.empty() && !FindCaseInsensitive(options.foreground)) {
        return Fail("cannot read " + DisplayPath(options.foreground) + ": " + SystemReason(ENOENT));
    }
    choices.firstIsOne = options.firstOne;

    std::vector<BatchItem> items;
    // Output names are settled before the batch starts, and the same name is later handed to
    // BuildOne, so what the batch knows about an item is what gets written.
    for (const std::string& frame : options.frames) items.push_back(BatchItem{frame, OutputFor(options, frame)});
    const BatchSettings batch{"Building storyboards", "storyboard", options.jobs, quiet,
                              options.frames.size() > 1 ? options.output : std::string()};
    const bool sideBySide = JobsAtOnce(batch, items.size()) > 1;
    return RunBatch(items, batch, [&](std::size_t item, const Console& console) {
        const std::vector<std::string>& outputs = items[item].outputs;
        return BuildOne(options, choices, options.frames[item], outputs.empty() ? std::string() : outputs.front(),
                        sideBySide, console);
    });
}

// Scans one unit, settles its numbering, has the request judged, then draws it. `choices` is a
// copy because the background, numbering, foreground and output are set per unit and several
// builds may run at once. Refusals of the request return before the build starts, while problems
// that affect only some cells are warnings.
int BuildOne(const SingleOptions& options, SingleUnitChoices choices, const std::string& frame,
             const std::string& output, bool sideBySide, const Console& console) {
    if (!FindCaseInsensitive(frame))
        return console.Fail("cannot read " + DisplayPath(frame) + ": " + SystemReason(ENOENT));

    const Result<FrameSource> background = SourceFromFrame(frame, firstFrameNumber(options.firstOne));
    if (!background) return console.Fail(DisplayPath(frame) + ": " + background.error());
    choices.background = background.value();
    // Counting does not depend on the numbering; the files then say where it starts.
    const FolderScan scan = scanFrameFolders(choices.background);
    const FrameNumbering numbering = findFrameNumbering(choices.background, scan.available());
    // The files can overrule the option: when they start at 0001 and --first-one was not given,
    // the number becomes 1 and the user is warned. With the option given and a frame zero present,
    // that frame is left out, with a warning of its own.
    const std::uint32_t firstNumber = firstNumberFor(options.firstOne, numbering);
    if (firstNumber != choices.background.firstNumber) {
        console.Warn(noFrameZeroText(choices.background) + ": they are read from 0001, as --first-one would");
    } else if (options.firstOne && numbering.frameZero) {
        console.Warn(frameZeroLeftOutText(*numbering.frameZero) + " (--first-one)");
    }
    // The settled number has to be in place before measureUnit and singleUnitRequest run, since
    // both work from these choices; otherwise they would be given the number first asked for.
    choices.background.firstNumber = firstNumber;
    choices.firstIsOne = firstNumber == 1;
    const ScannedUnit scanned = measureUnit(choices.background, scan);
    if (scanned.scan.mismatch) console.Warn(std::string(kFolderMismatchWarning) + ": " + folderCountsText(scan));
    // Rows the user did not choose away are missing by accident as often as not.
    if (options.orientationsOption->count() == 0) {
        if (const std::string missing = missingOrientationsText(choices.background, scan); !missing.empty())
            console.Warn(missing);
    }
    // A frame that is there but cannot be read leaves its cell empty; the user hears which.
    for (const std::string& line : unreadableFramesLines(scanned.unreadable)) console.Warn(line);
    if (!options.foreground.empty()) {
        // Uses the settled number, not the option, so a background found to start at 0001 has its
        // foreground read from 0001 too.
        const Result<FrameSource> foreground = SourceFromFrame(options.foreground, firstNumber);
        if (!foreground) return console.Fail(options.foreground + ": " + foreground.error());
        choices.foreground = foreground.value();
    }
    choices.outputPath = output;

    // The verdict holds the request together with the reasons to refuse it, tested below one after
    // another, so only the first that applies is reported.
    SingleUnitRequestVerdict verdict = singleUnitRequest(choices, scanned);
    // A reference, so the callback and thread setting added further down land in the request that
    // the build receives.
    SingleUnitBuildRequest& request = verdict.request;
    for (Orientation o : kStoryboardOrder) {
        if (verdict.withoutFrames.contains(o)) {
            return console.UsageError(std::string("orientation ") + orientationName(o) + " has no frames in " +
                                      orientationFolder(request.background.baseFolder, o));
        }
    }
    if (!verdict.outputRefused.empty()) return console.UsageError(request.outputPath + ": " + verdict.outputRefused);
    if (!verdict.nothingToBuild.empty()) return console.Fail("nothing to build: " + verdict.nothingToBuild);
    // A size given with --size is in range already: only the largest frame can be refused.
    if (!verdict.cellSize.buildable()) {
        return console.UsageError("the largest frame is " + std::to_string(request.canvas.width) + "x" +
                                  std::to_string(request.canvas.height) + " (" +
                                  largestFramesText(scanned.widest, scanned.tallest) + "), larger than a " +
                                  std::to_string(kLargestCellSide) + "x" + std::to_string(kLargestCellSide) +
                                  " cell; choose the cell size with --size");
    }
    // The foreground is never counted; its frames are looked at by the background's numbers.
    std::vector<UnreadableFrame> foregroundUnreadable;
    if (hasForeground(request)) {
        // This list is kept for after the build, where notNamedIn uses it to avoid warning about
        // the same frame twice.
        foregroundUnreadable = measureFrames(request.foreground, request.frameCount, request.orientations).unreadable;
        for (const UnreadableFrame& frame : foregroundUnreadable) console.Warn(frame.path + ": " + frame.reason);
    }
    if (!options.foreground.empty() && !hasForeground(request)) {
        console.Warn("the foreground frame names carry no prefix, so no foreground is laid over");
    }

    // Created after the checks and their warnings, so none of those messages lands in the middle
    // of the bar's line.
    ProgressBar progress("Drawing frames", static_cast<std::int64_t>(framesToPrepare(request)), console.quiet);
    // The callback refers to the local bar, so the request must not be run once this function has
    // returned.
    request.onFramePrepared = [&progress](const CDibImage&) { progress.Step(); };
    // Units built side by side keep every core busy already: frames read ahead would only queue.
    if (sideBySide) request.readAheadThreads = 0;
    const StoryboardWriteResult result = buildSingleUnitStoryboard(request);
    // Ends the bar's line before the messages below; the destructor would do it only after they
    // were printed.
    progress.Finish();
    // Frames whose headers were sound but whose pixels were not are found only as they are drawn.
    for (const UnreadableFrame& frame : notNamedIn(result.unreadable, scanned.unreadable))
        console.Warn(frame.path + ": " + frame.reason);
    for (const UnreadableFrame& frame : notNamedIn(result.foregroundUnreadable, foregroundUnreadable))
        console.Warn(frame.path + ": " + frame.reason);
    // Tested before `written`, so that an empty build is reported for what it is and not as a
    // failure to write.
    if (!result.nothingToBuild.empty()) return console.Fail("nothing to build: " + result.nothingToBuild);
    if (!result.written) return console.Fail("cannot write " + DisplayPath(request.outputPath) + ": " + result.error);
    // Blank cells do not change the exit status: the storyboard has been written by now.
    for (const BlankCell& cell : result.blankCells) console.Warn(blankCellText(cell));
    return 0;
}

}  // namespace

void AddSingleCommand(CLI::App& app, CommandContext& context) {
    auto* command = app.add_subcommand("single", "Build the storyboard of one unit from its orientation frame folders");
    // Held by a shared pointer that the callback copies: parsing fills these fields and runs the
    // callback after this function has returned.
    auto options = std::make_shared<SingleOptions>();
    command
        ->add_option("FRAME", options->frames,
                     "Any frame file of each unit, e.g. Units/Archer/SW/Archer0000.bmp, or the unit's folder; "
                     "several build side by side")
        ->required();
    command->add_option("-o,--output", options->output,
                        "Storyboard to write, BMP, PNG or PCX by its extension (default: base folder + prefix + "
                        ".bmp); with several units, the folder they are written into");
    command->add_option("--size", options->size, "Cell size WxH, each 0 to 240 (default: the largest frame size)");
    options->orientationsOption = command->add_option(
        "--orientations", options->orientations,
        "Rows to build, e.g. SW,S,SE (default: every orientation with frames)");
    command->add_flag("--first-one", options->firstOne, "Frame files are numbered from 1");
    command->add_option("--foreground", options->foreground,
                        "Any frame file (or the folder) of a second unit laid over the first");
    command->add_option("--replace", options->replace, "Colour substitution R,G,B:R,G,B (default: none)");
    AddJobsOption(*command, options->jobs);
    // `context` is captured by reference and must outlive the parse; its exitCode carries the
    // result out, as the callback returns nothing.
    command->callback([&context, options] { context.exitCode = RunSingle(*options, context.quiet); });
}

}  // namespace korvane::cli
