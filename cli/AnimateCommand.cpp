// korvane-cli animate: one row of a storyboard as a looping animated GIF.
#include <iostream>
#include <sstream>

#include "cli/CommandSupport.h"
#include "cli/Commands.h"
#include "cli/ProgressBar.h"
#include "cli/StoryboardOptions.h"
#include "storyboard/RowAnimation.h"

namespace korvane::cli {

namespace {

struct AnimateOptions {
    std::string storyboard, output, orientation, background;
    std::uint32_t fps = 10, scale = 1;
    bool transparent = false;
    GridOptions grid;
};

std::string FrameList(const std::vector<std::uint32_t>& columns) {
    std::ostringstream list;
    for (std::size_t i = 0; i < columns.size(); ++i) list << (i == 0 ? "" : ", ") << columns[i] + 1;
    return list.str();
}

int RunAnimate(const AnimateOptions& options, bool quiet) {
    RowAnimationOptions animation;
    animation.fps = options.fps;
    animation.look.scale = options.scale;
    if (!options.background.empty()) {
        Colour colour = 0;
        if (!ParseRgb(options.background, colour)) {
            return UsageError("--background takes R,G,B, each a whole number from 0 to 255, not '" +
                              options.background + "'");
        }
        animation.look.background = colour;
    }
    const auto wanted = orientationFromName(options.orientation);
    if (!wanted)
        return UsageError("unknown orientation '" + options.orientation + "' (use SW, S, SE, E, NE, N, NW or W)");
    // The output replacing the storyboard it was made from would lose the storyboard.
    if (SameFile(options.storyboard, options.output)) {
        return UsageError("-o names the storyboard itself, which the animation would replace");
    }

    Storyboard storyboard;
    if (const int status = LoadStoryboard(options.storyboard, options.grid, storyboard); status != 0) return status;
    std::uint32_t row = 0;
    while (row < storyboard.rows.size() && storyboard.rows[row] != *wanted) ++row;
    if (row == storyboard.rows.size()) {
        return Fail(options.storyboard + ": it has no row " + orientationName(*wanted));
    }

    ProgressBar progress("Writing frames", storyboard.grid.columns, quiet);
    animation.onFrameWritten = [&progress] { progress.Step(); };
    RowAnimationReport report;
    std::string error;
    if (!writeRowAnimation(storyboard.picture, storyboard.grid, row, animation, options.output, report, error)) {
        return Fail("cannot write " + options.output + ": " + error);
    }
    progress.Finish();
    if (!report.reducedColumns.empty()) {
        const bool one = report.reducedColumns.size() == 1;
        Warn(std::string(one ? "frame " : "frames ") + FrameList(report.reducedColumns) + " of " +
             orientationName(*wanted) + (one ? " holds" : " hold") + " more colours than a GIF frame can (" +
             (one ? "" : "up to ") + std::to_string(report.mostColours) + "); " + (one ? "its" : "their") +
             " colours were reduced by median cut");
    }
    std::cout << report.frames << " frames of " << orientationName(*wanted) << " written to " << options.output << '\n';
    return 0;
}

}  // namespace

void AddAnimateCommand(CLI::App& app, CommandContext& context) {
    auto* command = app.add_subcommand("animate", "Write one row of a storyboard as a looping animated GIF");
    auto options = std::make_shared<AnimateOptions>();
    command->add_option("STORYBOARD", options->storyboard, "The storyboard picture")->required();
    command->add_option("--orientation", options->orientation, "The row to animate: SW, S, SE, E, NE, N, NW or W")
        ->required();
    command->add_option("--fps", options->fps, "Frames per second (default: 10)")
        ->check(CLI::Range(1u, kFastestAnimationFps));
    auto* background = command->add_option(
        "--background", options->background,
        "Colour R,G,B that magenta is replaced by (default: magenta is see-through)");
    command->add_flag("--transparent", options->transparent, "Magenta is see-through (the default)")
        ->excludes(background);
    command->add_option("--scale", options->scale, "Each pixel becomes a square of K x K (default: 1)")
        ->check(CLI::Range(1u, kLargestAnimationScale));
    AddGridOptions(*command, options->grid);
    command->add_option("-o,--output", options->output, "The GIF to write")->required();
    command->callback([&context, options] { context.exitCode = RunAnimate(*options, context.quiet); });
}

}  // namespace korvane::cli
