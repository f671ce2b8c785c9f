#pragma once
// The snapshot of settings a composition works on; the dialog and the command line fill it.
#include <array>
#include <cstdint>
#include <functional>
#include <string>

#include "image/DibImage.h"
#include "formation/FormationCatalogue.h"

namespace korvane {

enum class TimingMode : std::int32_t { Loop = 0, Wait = 1 };
enum class TurnMode : std::int32_t { None = 0, Right = 1, Left = 2 };

constexpr std::int32_t kMinFrameCount = 1, kMaxFrameCount = 64;
constexpr std::int32_t kMaxSizePercent = 200;
constexpr std::int32_t kPositionLimit = 120;  // positions and centerings: -120..120
constexpr std::int32_t kMaxDelay = 4;
constexpr std::int32_t kMaxMove = 10;

struct FigureSettings {
    // The figure's storyboard (8-bit palette: 255 see-through, 240..254 shadow). Not owned;
    // it must outlive the composition.
    const CDibImage* picture = nullptr;
    std::string source;                           // where the picture came from; names it in messages
    std::int32_t positionX = 0, positionY = 0;    // formation coordinates, Y to the back
    std::int32_t centeringX = 0, centeringY = 0;  // screen offset, Y upwards
    std::int32_t delay = 0;
    std::int32_t endFrame = 15;  // Wait: frames played before the figure holds still
    TimingMode timing = TimingMode::Loop;
    std::int32_t orientation = 0;  // direction index relative to the formation's facing
    TurnMode turn = TurnMode::None;
    std::int32_t move = 0;  // pixels walked per frame towards `orientation`
};

struct CompositionSettings {
    std::int32_t frameCount = 15;  // N, of the inputs and of the output
    std::int32_t sizePercent = 100;
    std::int32_t figureCount = 1;  // figures 1..n take part
    std::array<FigureSettings, kMaxFigures> figures;
    std::string outputPath;
    ImageFormat outputFormat = FORMAT_BMP;  // BMP, PNG or PCX, as the output's extension names
    // Preview only.
    std::int32_t previewView = 0;   // direction index
    std::int32_t previewFrame = 1;  // 1..N
    bool previewShadows = false;
};

// Both compositions call reset at their start; the storyboard steps once per figure, pass
// and view (16 x n steps). Either may be left empty.
struct CompositionProgress {
    std::function<void()> reset;
    std::function<void()> step;
};

}  // namespace korvane
