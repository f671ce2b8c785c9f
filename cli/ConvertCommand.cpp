/*
 * Registers the convert command, whose callback does the whole conversion. It settles both formats
 * first, then loads, passes on the reader's warnings and saves. Each step that fails stores an
 * exit status in the context and returns, so later steps can rely on the earlier ones. Bad format
 * names count as usage errors, while failed reads and writes are plain failures.
 */
#include "cli/CommandSupport.h"
#include "cli/Commands.h"

namespace korvane::cli {

void AddConvertCommand(CLI::App& app, CommandContext& context) {
    auto* command = app.add_subcommand("convert", "Load a picture in one format and save it in another");
    struct Options {
        std::string in, out, from, to;
        int frame = 0;
        int alphaThreshold = kAlphaThreshold;
    };
    // Shared with the callback, which runs once parsing is over and this function's locals are
    // gone.
    auto options = std::make_shared<Options>();
    command->add_option("IN", options->in, "Picture to read")->required();
    command->add_option("OUT", options->out, "Picture to write")->required();
    command->add_option("--from", options->from, "Format of IN (default: its extension)");
    command->add_option("--to", options->to, "Format of OUT (default: its extension)");
    command
        ->add_option("--frame", options->frame, "Image of a GIF, ICO or FLC file to read, counted from 0 (default: 0)")
        ->check(CLI::NonNegativeNumber);
    // The comparison is strict: with 128, alpha 127 becomes magenta and 128 does not. With 0 no
    // pixel qualifies.
    command
        ->add_option("--alpha-threshold", options->alphaThreshold,
                     "Pixels of a picture with alpha (PNG) whose alpha is below A become magenta, 0-255 (default: " +
                         std::to_string(kAlphaThreshold) + ")")
        ->check(CLI::Range(0, 255));
    command->callback([&context, options] {
        std::string error;
        auto from = ChooseFormat(options->from, options->in, error);
        if (!from) {
            context.exitCode = UsageError(error);
            return;
        }
        // Settled before IN is read, so an unusable OUT name is reported without loading anything.
        auto to = ChooseFormat(options->to, options->out, error);
        if (!to) {
            context.exitCode = UsageError(error);
            return;
        }
        // The icon encoder writes no hot spot: a file named as a cursor would not work as one.
        if (GivenFormatName(options->to, options->out) == "cur") {
            context.exitCode = UsageError("Korvane writes icons (ico), not cursors (cur): name " + options->out +
                                          " .ico or give --to ico");
            return;
        }
        auto image = LoadPicture(options->in, *from, options->frame, options->alphaThreshold);
        if (!image) {
            context.exitCode = Fail(image.error());
            return;
        }
        // What the reader put up with (a flic's damaged frames) is said as unflc says it.
        for (const std::string& warning : image->info.warnings) Warn(options->in + ": " + warning);
        // Passes the picture itself rather than a copy, as SavePicture takes it by non-const
        // reference.
        if (!SavePicture(options->out, *to, image.value(), error)) {
            context.exitCode = Fail(error);
            return;
        }
        context.exitCode = 0;
    });
}

}  // namespace korvane::cli
