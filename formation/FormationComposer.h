#pragma once
// Turns up to six single-figure storyboards into the storyboard of a multi-figure unit, or
// into the one preview frame the dialog shows.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "formation/CompositionSettings.h"
#include "image/DibImage.h"
#include "formation/Directions.h"

namespace korvane {

// Input cell (read from figure 1's picture) and output cell, in pixels.
struct CellSizes {
    std::int32_t inputWidth = 0, inputHeight = 0;
    std::int32_t outputWidth = 0, outputHeight = 0;
};

struct ScreenOffset {
    std::int32_t x = 0;  // to the right
    std::int32_t y = 0;  // upwards
};

// What one figure shows in one output frame of one view.
struct FigureFrameState {
    std::int32_t facing = 0;     // current orientation relative to the formation
    std::int32_t steps = 0;      // frames walked so far
    std::int32_t column = 0;     // input frame column
    std::int32_t sourceRow = 0;  // input row, counted from the bottom
};

// Figure numbers (1-based) in the order they are drawn, per view direction.
using DrawingOrder = std::array<std::vector<std::int32_t>, kDirectionCount>;

class CFormationComposer {
public:
    // Screen offset of a figure in view `view` after walking `steps` frames.
    static ScreenOffset projectFigure(const FigureSettings& figure, std::int32_t view, std::int32_t steps);
    static DrawingOrder drawingOrder(const CompositionSettings& settings);
    static std::vector<std::int32_t> drawingOrder(const CompositionSettings& settings, std::int32_t view);
    static FigureFrameState figureFrameState(const FigureSettings& figure, std::int32_t frameCount, std::int32_t view,
                                             std::int32_t frame);

    // Empty when the settings can be composed; otherwise the reason, naming the figure and
    // its file when a picture is at fault. `forPreview` also checks the preview view and frame.
    static std::string checkSettings(const CompositionSettings& settings, bool forPreview);
    // Meaningful once checkSettings has passed.
    static CellSizes cellSizes(const CompositionSettings& settings);

    // Builds the storyboard and saves it as BMP at the output path. False, with lastError()
    // set, when the settings are refused or the picture cannot be made or written.
    bool composeStoryboard(const CompositionSettings& settings, const CompositionProgress& progress);
    // The same storyboard, left in `output` instead of written (the output path is unused).
    bool buildStoryboard(const CompositionSettings& settings, const CompositionProgress& progress, CDibImage& output);

    // Builds the preview frame of the preview view and frame, scaled to the output cell (or
    // left at the input cell when the output cell is empty, as a failed rescale leaves it).
    // Magenta marks where nothing is drawn. The picture belongs to the composer and stays
    // valid until its next call; null, with lastError() set, when the settings are refused.
    const CDibImage* composePreviewFrame(const CompositionSettings& settings, const CompositionProgress& progress);

    const std::string& lastError() const { return lastError_; }

private:
    CDibImage previewBuffer_;  // input cell, kept between previews
    CDibImage previewFrame_;   // output cell, kept between previews
    // Source column and row of every output column and row of a rescaled cell.
    std::vector<std::int32_t> sampleColumns_, sampleRows_;
    std::string lastError_;
};

}  // namespace korvane
