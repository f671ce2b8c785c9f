#include <iostream>

#include "cli/CommandSupport.h"
#include "cli/Commands.h"

namespace korvane::cli {

void AddInfoCommand(CLI::App& app, CommandContext& context) {
    auto* command = app.add_subcommand("info",
                                       "Print the size, bit count, palette, resolution and image count of a picture");
    auto file = std::make_shared<std::string>();
    auto format = std::make_shared<std::string>();
    command->add_option("FILE", *file, "Picture to describe")->required();
    command->add_option("--format", *format,
                        "bmp, png, pcx, gif, ico, tga, wbmp or wmf (default: the file's extension)");
    command->callback([&context, file, format] {
        std::string error;
        auto chosen = ChooseFormat(*format, *file, error);
        if (!chosen) {
            context.exitCode = UsageError(error);
            return;
        }
        const auto loaded = LoadPicture(*file, *chosen);
        if (!loaded) {
            context.exitCode = Fail(loaded.error());
            return;
        }
        const CDibImage& image = loaded.value();
        std::cout << "file: " << *file << '\n'
                  << "format: " << FormatName(*chosen) << '\n'
                  << "width: " << image.head.biWidth << '\n'
                  << "height: " << image.head.biHeight << '\n'
                  << "bit count: " << image.head.biBitCount << '\n'
                  << "palette entries: " << image.head.biClrUsed << '\n'
                  << "resolution: " << image.info.dpiX << " x " << image.info.dpiY << " dpi ("
                  << image.head.biXPelsPerMeter << " x " << image.head.biYPelsPerMeter << " pixels per metre)\n";
        // Files that hold several pictures say how many; the first one is described.
        if (*chosen == FORMAT_GIF || *chosen == FORMAT_ICO) std::cout << "frames: " << image.info.frameCount << '\n';
        context.exitCode = 0;
    });
}

}  // namespace korvane::cli
