// korvane-cli single: the single-unit storyboard builder, with the dialog's defaults.
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <optional>

#include "cli/CommandSupport.h"
#include "cli/Commands.h"
#include "storyboard/FileNames.h"
#include "storyboard/FolderScan.h"
#include "cli/ProgressBar.h"
#include "storyboard/SingleUnitBuilder.h"
#include "storyboard/SingleUnitRules.h"

namespace korvane::cli {

namespace {

struct SingleOptions {
    std::string frame, output, size, orientations, foreground, replace;
    bool firstOne = false;
    CLI::Option* orientationsOption = nullptr;
};

bool ParseReplacement(const std::string& text, ColourReplacement& replacement, std::string& error) {
    const auto colon = text.find(':');
    Colour from = 0, to = 0;
    if (colon == std::string::npos || !ParseRgb(text.substr(0, colon), from) || !ParseRgb(text.substr(colon + 1), to)) {
        error = "--replace takes R,G,B:R,G,B, each a whole number from 0 to 255, not '" + text + "'";
        return false;
    }
    replacement = ColourReplacement{RedOf(from), GreenOf(from), BlueOf(from), RedOf(to), GreenOf(to), BlueOf(to)};
    return true;
}

bool ParseOrientations(const std::string& text, OrientationSet& set, std::string& error) {
    std::vector<Orientation> list;
    if (!ParseOrientationList(text, list, error)) return false;
    for (const Orientation o : list) set.insert(o);
    return true;
}

// The source a chosen frame file stands for; the path is made absolute and plain first, as a
// file dialog would hand it over, so that a frame named without its folder still has a base
// and a "." step is not taken for the folder that holds the frame.
FrameSource SourceFromFrame(const std::string& frame, std::uint32_t firstNumber) {
    std::error_code ec;
    const std::filesystem::path absolute = std::filesystem::absolute(frame, ec).lexically_normal();
    FrameSource source = frameSourceFromChosenFile(ec ? frame : absolute.string());
    source.firstNumber = firstNumber;
    return source;
}

int RunSingle(const SingleOptions& options, bool quiet) {
    std::string error;
    SingleUnitBuildRequest request;
    if (!options.size.empty() &&
        !ParseSize(options.size, kLargestCellSide, request.finalSize.width, request.finalSize.height, error)) {
        return UsageError(error);
    }
    if (!options.replace.empty() && !ParseReplacement(options.replace, request.replacement, error)) {
        return UsageError(error);
    }
    OrientationSet chosen;
    if (!ParseOrientations(options.orientations, chosen, error)) return UsageError(error);
    for (const std::string* frame : {&options.frame, &options.foreground}) {
        if (!frame->empty() && !FindCaseInsensitive(*frame)) return Fail("cannot read " + *frame + ": " + std::strerror(ENOENT));
    }

    const std::uint32_t firstNumber = firstFrameNumber(options.firstOne);
    request.background = SourceFromFrame(options.frame, firstNumber);
    const FolderScan scan = scanFrameFolders(request.background);
    if (scan.mismatch) Warn(kFolderMismatchWarning);
    const OrientationSet available = scan.available();
    if (available.empty()) {
        Warn("no frame files named " + request.background.prefix + "* in the orientation folders of " +
             request.background.baseFolder);
    }
    request.orientations = available;
    if (options.orientationsOption->count() > 0) {
        const OrientationSet missing = unavailableOrientations(scan, chosen);
        for (Orientation o : kStoryboardOrder) {
            if (missing.contains(o)) {
                return UsageError(std::string("orientation ") + orientationName(o) + " has no frames in " +
                                  request.background.baseFolder + orientationName(o));
            }
        }
        request.orientations = chosen;
    }
    request.frameCount = scan.frameCount;
    request.canvas = largestFrameSize(request.background, scan.frameCount, available);
    if (options.size.empty()) {
        request.finalSize = defaultCellSize(request.canvas);
        if (!checkCellSize(request.finalSize).buildable()) {
            return UsageError("the largest frame is " + std::to_string(request.canvas.width) + "x" +
                              std::to_string(request.canvas.height) + ", larger than a " +
                              std::to_string(kLargestCellSide) + "x" + std::to_string(kLargestCellSide) +
                              " cell; choose the cell size with --size");
        }
    }
    if (!options.foreground.empty()) {
        request.foreground = SourceFromFrame(options.foreground, firstNumber);
        if (!hasForeground(request)) {
            Warn("the foreground frame names carry no prefix, so no foreground is laid over");
        }
    }
    request.outputPath = options.output.empty() ? defaultStoryboardPath(request.background) : options.output;

    ProgressBar progress("Drawing frames", static_cast<std::int64_t>(framesToPrepare(request)), quiet);
    request.onFramePrepared = [&progress](const CDibImage&) { progress.Step(); };
    const StoryboardWriteResult result = buildSingleUnitStoryboard(request);
    progress.Finish();
    if (!result.written) return Fail("cannot write " + request.outputPath + ": " + result.error);
    return 0;
}

}  // namespace

void AddSingleCommand(CLI::App& app, CommandContext& context) {
    auto* command = app.add_subcommand("single", "Build the storyboard of one unit from its orientation frame folders");
    auto options = std::make_shared<SingleOptions>();
    command->add_option("FRAME", options->frame, "Any frame file of the unit, e.g. Units/Archer/SW/Archer0000.bmp")
        ->required();
    command->add_option("-o,--output", options->output, "Storyboard to write (default: base folder + prefix + .bmp)");
    command->add_option("--size", options->size, "Cell size WxH, each 0 to 240 (default: the largest frame size)");
    options->orientationsOption = command->add_option(
        "--orientations", options->orientations, "Rows to build, e.g. SW,S,SE (default: every orientation with frames)");
    command->add_flag("--first-one", options->firstOne, "Frame files are numbered from 1");
    command->add_option("--foreground", options->foreground, "Any frame file of a second unit laid over the first");
    command->add_option("--replace", options->replace, "Colour substitution R,G,B:R,G,B (default: none)");
    command->callback([&context, options] { context.exitCode = RunSingle(*options, context.quiet); });
}

}  // namespace korvane::cli
