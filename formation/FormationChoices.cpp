/*
 * Carries choices into the composition settings and checks them on the way. The functions share no
 * state and do not call each other; problems come back as lists, a failure or a sentence.
 */
#include "formation/FormationChoices.h"

#include "formation/Directions.h"
#include "image/PictureFile.h"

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
        // With figureCount 4 and figures 1, 2 and 5 chosen, 3 and 4 are missing and 5 is ignored.
        if (k < figureCount && !chosen[k]) needs.missing.push_back(k + 1);
        if (k >= figureCount && chosen[k]) needs.ignored.push_back(k + 1);
    }
    return needs;
}

Result<CDibImage> loadFigureSheet(std::int32_t number, const std::string& path) {
    Result<CDibImage> sheet = ReadPictureFile(path, FORMAT_PCX);
    if (!sheet) return Failure{"figure " + std::to_string(number) + ": cannot read " + path + ": " + sheet.error()};
    return sheet;
}

std::string cellWidthNotice(std::int32_t pictureWidth, std::int32_t frameCount) {
    // This also keeps a zero frame count out of the division below.
    if (frameCount < 1 || pictureWidth < frameCount + 1) return {};
    // The cell width is truncated, so whatever the frames do not fill is left at the right.
    const std::int64_t cell = (std::int64_t{pictureWidth} - 1 - frameCount) / frameCount;
    // A width of 200 with 15 frames gives cells of 12; 15 cells with their separators and the
    // border take 196, so 4 columns are over.
    const std::int64_t over = pictureWidth - (frameCount * (cell + 1) + 1);
    if (over == 0) return {};
    return "Figure 1 is " + std::to_string(pictureWidth) + " pixels wide: " + std::to_string(frameCount) +
           (frameCount == 1 ? " frame" : " frames") + " of " + std::to_string(cell) + " leave " + std::to_string(over) +
           (over == 1 ? " column" : " columns") + " over";
}

std::int32_t viewOfDialPosition(std::int32_t position) {
    // The dial names W, NW, N, NE, E, SE, S from position 0 on, S..W counted backwards.
    if (position >= 0 && position < kDirectionCount - 1) return kDirectionCount - 2 - position;
    // Position 7 (SW) would come out of the formula as -1; positions outside the dial end here
    // too.
    return kDirectionCount - 1;
}

}  // namespace korvane
