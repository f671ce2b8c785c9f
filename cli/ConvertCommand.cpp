#include "cli/CommandSupport.h"
#include "cli/Commands.h"

namespace korvane::cli {

void AddConvertCommand(CLI::App& app, CommandContext& context) {
    auto* command = app.add_subcommand("convert", "Load a picture in one format and save it in another");
    struct Options {
        std::string in, out, from, to;
        int frame = 0;
    };
    auto options = std::make_shared<Options>();
    command->add_option("IN", options->in, "Picture to read")->required();
    command->add_option("OUT", options->out, "Picture to write")->required();
    command->add_option("--from", options->from, "Format of IN (default: its extension)");
    command->add_option("--to", options->to, "Format of OUT (default: its extension)");
    command
        ->add_option("--frame", options->frame, "Image of a GIF, ICO or FLC file to read, counted from 0 (default: 0)")
        ->check(CLI::NonNegativeNumber);
    command->callback([&context, options] {
        std::string error;
        auto from = ChooseFormat(options->from, options->in, error);
        if (!from) {
            context.exitCode = UsageError(error);
            return;
        }
        auto to = ChooseFormat(options->to, options->out, error);
        if (!to) {
            context.exitCode = UsageError(error);
            return;
        }
        auto image = LoadPicture(options->in, *from, options->frame);
        if (!image) {
            context.exitCode = Fail(image.error());
            return;
        }
        if (!SavePicture(options->out, *to, image.value(), error)) {
            context.exitCode = Fail(error);
            return;
        }
        context.exitCode = 0;
    });
}

}  // namespace korvane::cli
