#include "formation/FormationChoices.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "formation/Directions.h"

namespace korvane {

void applyPlacement(const FormationPlacement& placement, CompositionSettings& settings) {
    settings.figureCount = placement.figureCount;
    for (std::int32_t k = 0; k < placement.figureCount && k < kMaxFigures; ++k) {
        settings.figures[k].positionX = placement.positionX[k];
        settings.figures[k].positionY = placement.positionY[k];
    }
}

FigureNeeds figureNeeds(std::int32_t figureCount, const std::array<bool, kMaxFigures>& chosen) {
    FigureNeeds needs;
    for (std::int32_t k = 0; k < kMaxFigures; ++k) {
        if (k < figureCount && !chosen[k]) needs.missing.push_back(k + 1);
        if (k >= figureCount && chosen[k]) needs.ignored.push_back(k + 1);
    }
    return needs;
}

bool loadFigureSheet(std::int32_t number, const std::string& path, CDibImage& picture, std::string& error) {
    const std::string prefix = "figure " + std::to_string(number) + ": cannot read " + path + ": ";
    picture.Release();
    std::error_code ec;
    if (std::filesystem::is_directory(path, ec)) {
        error = prefix + std::strerror(EISDIR);
        return false;
    }
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr) {
        error = prefix + std::strerror(errno);
        return false;
    }
    const bool ok = picture.Load(file, FORMAT_PCX);
    std::fclose(file);
    if (!ok) {
        error = prefix + (picture.LastError().empty() ? std::string("not a readable picture") : picture.LastError());
        picture.Release();
    }
    return ok;
}

std::string cellWidthNotice(std::int32_t pictureWidth, std::int32_t frameCount) {
    if (frameCount < 1 || pictureWidth < frameCount + 1) return {};
    // The cell width is truncated, so whatever the frames do not fill is left at the right.
    const std::int64_t cell = (std::int64_t{pictureWidth} - 1 - frameCount) / frameCount;
    const std::int64_t over = pictureWidth - (frameCount * (cell + 1) + 1);
    if (over == 0) return {};
    return "Figure 1 is " + std::to_string(pictureWidth) + " pixels wide: " + std::to_string(frameCount) +
           (frameCount == 1 ? " frame" : " frames") + " of " + std::to_string(cell) + " leave " +
           std::to_string(over) + (over == 1 ? " column" : " columns") + " over";
}

std::int32_t viewOfDialPosition(std::int32_t position) {
    // The dial names W, NW, N, NE, E, SE, S from position 0 on, S..W counted backwards.
    if (position >= 0 && position < kDirectionCount - 1) return kDirectionCount - 2 - position;
    return kDirectionCount - 1;
}

}  // namespace korvane
