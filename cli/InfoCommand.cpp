#include <cstdio>
#include <iostream>

#include "cli/CommandSupport.h"
#include "cli/Commands.h"
#include "image/FlcAnimation.h"
#include "image/FlcFormat.h"
#include "image/FormatNames.h"

namespace korvane::cli {

namespace {

// A version is whatever bytes the file holds there: any that would not print are shown by value.
std::string Printable(const std::string& text) {
    std::string shown;
    for (const unsigned char c : text) {
        if (c >= 0x20 && c < 0x7F && c != '\\') {
            shown += static_cast<char>(c);
        } else {
            char escaped[5];
            std::snprintf(escaped, sizeof escaped, "\\x%02X", c);
            shown += escaped;
        }
    }
    return shown;
}

std::string Hex(std::size_t value, int digits) {
    char text[24];
    std::snprintf(text, sizeof text, "0x%0*zX", digits, value);
    return text;
}

// The animation as a whole: its shown frames, its speed, the game's unit record when the
// header carries one, and what the reader had to put up with.
void PrintFlcDetails(const std::string& path) {
    // The header alone: the frames were drawn, and their damage said, for the lines above.
    const auto flc = DescribeFlcFile(path, FlcLook::HeaderOnly);
    if (!flc) return;  // the picture above was read from the same file; nothing more to say
    std::cout << "frames: " << flc->frameCount << '\n' << "speed: " << flc->speedMs << " ms per frame\n";
    if (const auto& u = flc->unit) {
        std::cout << "unit directions: " << u->directions << '\n'
                  << "unit frames per direction: " << u->framesPerDirection << '\n'
                  << "unit canvas: " << u->canvasWidth << " x " << u->canvasHeight << '\n'
                  << "unit left, top: " << u->left << ", " << u->top << '\n'
                  << "unit animation time: " << u->animationTime << " ms\n"
                  << "unit direction mask: " << Hex(u->directionMask, 4) << " (at byte "
                  << Hex(flc::kDirectionMaskAt, 2) << ")\n";
    }
}

}  // namespace

void AddInfoCommand(CLI::App& app, CommandContext& context) {
    auto* command = app.add_subcommand("info",
                                       "Print the size, bit count, palette, resolution and image count of a picture");
    auto file = std::make_shared<std::string>();
    auto format = std::make_shared<std::string>();
    command->add_option("FILE", *file, "Picture to describe")->required();
    command->add_option("--format", *format, ReadableFormatNames() + " (default: the file's extension)");
    command->callback([&context, file, format] {
        std::string error;
        auto chosen = ChooseFormat(*format, *file, error);
        if (!chosen) {
            context.exitCode = UsageError(error);
            return;
        }
        // A description needs no pixels: a large picture costs no memory to describe.
        const auto loaded = DescribePicture(*file, *chosen);
        if (!loaded) {
            context.exitCode = Fail(loaded.error());
            return;
        }
        const CDibImage& image = loaded.value();
        std::cout << "file: " << *file << '\n' << "format: " << GivenFormatName(*format, *file) << '\n';
        if (!image.info.version.empty()) std::cout << "version: " << Printable(image.info.version) << '\n';
        std::cout << "width: " << image.head.biWidth << '\n'
                  << "height: " << image.head.biHeight << '\n'
                  << "bit count: " << image.head.biBitCount << '\n'
                  << "palette entries: " << image.head.biClrUsed << '\n'
                  << "resolution: " << image.info.dpiX << " x " << image.info.dpiY << " dpi ("
                  << image.head.biXPelsPerMeter << " x " << image.head.biYPelsPerMeter << " pixels per metre)\n";
        // Files that hold several pictures say how many; the first one is described.
        if (*chosen == FORMAT_GIF || *chosen == FORMAT_ICO) std::cout << "frames: " << image.info.frameCount << '\n';
        if (*chosen == FORMAT_FLC) PrintFlcDetails(*file);
        for (const std::string& warning : image.info.warnings) Warn(*file + ": " + warning);
        context.exitCode = 0;
    });
}

}  // namespace korvane::cli
