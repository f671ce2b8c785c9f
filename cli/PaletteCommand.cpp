// korvane-cli palette: a civilization colour palette made from one colour and a base palette.
#include <iostream>

#include "cli/CommandSupport.h"
#include "cli/Commands.h"
#include "image/FileIdentity.h"
#include "unit/CivilizationPalette.h"
#include "unit/ReferencePalette.h"

namespace korvane::cli {

namespace {

struct PaletteOptions {
    std::string colour, base, output;
};

// Checks what was typed, then reads the base, builds the entries and a picture of them, and saves
// it last. A failure in the earlier steps therefore leaves an existing output file untouched.
int RunPalette(const PaletteOptions& options) {
    Colour colour = 0;
    if (!ParseRgb(options.colour, colour)) {
        return UsageError("the colour takes R,G,B, each a whole number from 0 to 255, not '" + options.colour + "'");
    }
    std::string error;
    // No format name is passed, so the output name alone decides the format.
    const auto format = ChooseFormat({}, options.output, error);
    if (!format) return UsageError(error);
    // The base is an input, and saving over it would lose the ramp that the new palette follows.
    if (SameFile(options.base, options.output)) {
        return UsageError("-o names the base palette itself; name the new palette another file");
    }
    const auto base = readReferencePalette(options.base);
    if (!base) return Fail(base.error());
    const auto entries = civilizationPaletteFrom(colour, base.value());
    // The entries no longer carry their file name, so it is added to the message here.
    if (!entries) return Fail(options.base + ": " + entries.error());
    auto picture = civilizationPalettePicture(entries.value());
    if (!picture) return Fail(picture.error());
    if (!SavePicture(options.output, *format, picture.value(), error)) return Fail(error);
    // int{} makes each channel print as a number; a byte type would go out as a character.
    std::cout << "civilization palette of " << int{RedOf(colour)} << ',' << int{GreenOf(colour)} << ','
              << int{BlueOf(colour)} << " (entry 7) after " << options.base << ", written to " << options.output
              << '\n';
    return 0;
}

}  // namespace

void AddPaletteCommand(CLI::App& app, CommandContext& context) {
    auto* command = app.add_subcommand(
        "palette", "Make a civilization colour palette (ntpNN.pcx) from one colour, its shades after a base palette's");
    // Kept alive by the callback, which reads it after this function has returned.
    auto options = std::make_shared<PaletteOptions>();
    command->add_option("COLOUR", options->colour, "The civilization's colour R,G,B, which entry 7 takes")->required();
    command
        ->add_option("--base", options->base,
                     "A civilization palette whose ramp the new one follows, e.g. Art/Units/Palettes/ntp01.pcx")
        ->required();
    command->add_option("-o,--output", options->output, "The palette to write, e.g. ntp32.pcx")->required();
    command->callback([&context, options] { context.exitCode = RunPalette(*options); });
}

}  // namespace korvane::cli
