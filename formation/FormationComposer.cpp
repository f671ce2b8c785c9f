// The two compositions: the whole storyboard, and the single preview frame.
#include "formation/FormationComposer.h"

#include <algorithm>
#include <cstring>

#include "image/NearestSampling.h"
#include "image/RowOperations.h"
#include "storyboard/StoryboardGeometry.h"

namespace korvane {

namespace {

constexpr std::uint32_t kTransparentIndex = 255;
constexpr std::uint32_t kFirstShadowIndex = 240;
constexpr Colour kPreviewShadow = MakeColour(100, 100, 100);

enum class Pass { Shadow, Figure };

// Fast reading of a figure's picture: whole rows through pointers where the picture is an
// ordinary 8-bit palette or 24-bit picture, the image core's accessors everywhere else
// (other depths, and every read outside the picture, which yields its background).
struct FigureSource {
    enum class Kind { Palette8, Rgb24, Other };
    const CDibImage* picture = nullptr;
    Kind kind = Kind::Other;
    std::int64_t width = 0, height = 0;
    std::array<Colour, 256> colours{};  // Palette8: the colour of each index

    void attach(const CDibImage& image) {
        picture = &image;
        width = image.Width();
        height = image.Height();
        kind = Kind::Other;
        if (image.Bits() == nullptr) return;
        if (image.BitCount() == 8 && image.head.biClrUsed != 0) {
            kind = Kind::Palette8;
            for (std::uint32_t i = 0; i < 256; ++i) colours[i] = image.PaletteColour(i);
        } else if (image.BitCount() == 24 && image.head.biClrUsed == 0) {
            kind = Kind::Rgb24;
        }
    }
};

// Shadow colour of each index 240..254 (other entries unused); `draw` false skips shadows.
struct ShadowRule {
    bool draw = true;
    std::array<Colour, 256> colours{};
};

inline void putPixel(std::uint8_t* p, Colour c) {
    p[0] = BlueOf(c);
    p[1] = GreenOf(c);
    p[2] = RedOf(c);
}

// Applies one source pixel to its target under the rules of the pass.
inline void applyPixel(std::uint8_t* target, std::uint32_t index, Colour colour, Pass pass, const ShadowRule& shadow) {
    if (index == kTransparentIndex) return;
    if (index >= kFirstShadowIndex) {
        if (pass == Pass::Shadow) putPixel(target, shadow.colours[index]);
    } else if (pass == Pass::Figure) {
        putPixel(target, colour);
    }
}

// Lays the w x h source cell of one figure into a w x h buffer with its lower left corner at
// (xb, yb), cutting off whatever falls outside the buffer.
void drawFigure(CDibImage& buffer, std::int32_t w, std::int32_t h, const FigureSource& source,
                const FigureFrameState& state, std::int64_t xb, std::int64_t yb, Pass pass, const ShadowRule& shadow) {
    if (pass == Pass::Shadow && !shadow.draw) return;
    const std::int64_t j0 = std::max<std::int64_t>(0, -xb), j1 = std::min<std::int64_t>(w, w - xb);
    const std::int64_t k0 = std::max<std::int64_t>(0, -yb), k1 = std::min<std::int64_t>(h, h - yb);
    if (j0 >= j1 || k0 >= k1) return;
    const std::int64_t left = std::int64_t{w + 1} * state.column + 1;
    const std::int64_t bottom = std::int64_t{h + 1} * state.sourceRow + 1;
    const bool columnsInside = left + j0 >= 0 && left + j1 <= source.width;
    const CDibImage& picture = *source.picture;
    for (std::int64_t k = k0; k < k1; ++k) {
        std::uint8_t* target = buffer.Row(static_cast<std::int32_t>(yb + k)) + 3 * (xb + j0);
        const std::int64_t sy = bottom + k;
        const bool rowInside = columnsInside && sy >= 0 && sy < source.height;
        if (rowInside && source.kind == FigureSource::Kind::Palette8) {
            const std::uint8_t* s = picture.Row(static_cast<std::int32_t>(sy)) + left + j0;
            for (std::int64_t j = j0; j < j1; ++j, ++s, target += 3) {
                applyPixel(target, *s, source.colours[*s], pass, shadow);
            }
        } else if (rowInside && source.kind == FigureSource::Kind::Rgb24) {
            // No palette: every pixel reads as index 0, an ordinary pixel.
            if (pass != Pass::Figure) continue;
            const std::uint8_t* s = picture.Row(static_cast<std::int32_t>(sy)) + 3 * (left + j0);
            std::memcpy(target, s, static_cast<std::size_t>(3 * (j1 - j0)));
        } else {
            for (std::int64_t j = j0; j < j1; ++j, target += 3) {
                applyPixel(target, picture.PixelIndex(left + j, sy), picture.PixelColour(left + j, sy), pass, shadow);
            }
        }
    }
}

// Draws figure `number` as it stands in frame t of view `view`, in one pass.
void drawFigureFrame(CDibImage& buffer, std::int32_t w, std::int32_t h, const CompositionSettings& s,
                     const std::array<FigureSource, kMaxFigures>& sources, std::int32_t number, std::int32_t view,
                     std::int32_t t, Pass pass, const ShadowRule& shadow) {
    const FigureSettings& figure = s.figures[number - 1];
    const FigureFrameState state = CFormationComposer::figureFrameState(figure, s.frameCount, view, t);
    const ScreenOffset offset = CFormationComposer::projectFigure(figure, view, state.steps);
    drawFigure(buffer, w, h, sources[number - 1], state, std::int64_t{offset.x} + figure.centeringX,
               std::int64_t{offset.y} + figure.centeringY, pass, shadow);
}

// The whole picture in magenta, the colour that marks where nothing is drawn.
void fillMagenta(CDibImage& picture) { FillRect(picture, 0, 0, picture.Width(), picture.Height(), kMagenta); }

void call(const std::function<void()>& f) {
    if (f) f();
}

std::string figureName(std::int32_t k, const FigureSettings& figure) {
    std::string name = "figure " + std::to_string(k + 1);
    if (!figure.source.empty()) name += " (" + figure.source + ")";
    return name;
}

bool inRange(std::int32_t value, std::int32_t low, std::int32_t high) { return value >= low && value <= high; }

}  // namespace

std::string CFormationComposer::checkSettings(const CompositionSettings& s, bool forPreview) {
    if (!inRange(s.frameCount, kMinFrameCount, kMaxFrameCount)) {
        return "the frame count " + std::to_string(s.frameCount) + " is outside 1..64";
    }
    if (!inRange(s.sizePercent, 0, kMaxSizePercent)) {
        return "the size " + std::to_string(s.sizePercent) + " % is outside 0..200";
    }
    if (!inRange(s.figureCount, 1, kMaxFigures)) {
        return "the figure count " + std::to_string(s.figureCount) + " is outside 1..6";
    }
    if (forPreview && !inRange(s.previewView, 0, kDirectionCount - 1)) {
        return "the preview view " + std::to_string(s.previewView) + " is outside 0..7";
    }
    if (forPreview && !inRange(s.previewFrame, 1, s.frameCount)) {
        return "the preview frame " + std::to_string(s.previewFrame) + " is outside 1.." + std::to_string(s.frameCount);
    }
    for (std::int32_t k = 0; k < s.figureCount; ++k) {
        const FigureSettings& f = s.figures[k];
        const std::string name = figureName(k, f);
        if (f.picture == nullptr) return name + ": no input storyboard chosen";
        if (f.picture->IsEmpty()) return name + ": the picture could not be loaded";
        const bool valid = inRange(f.positionX, -kPositionLimit, kPositionLimit) &&
                           inRange(f.positionY, -kPositionLimit, kPositionLimit) &&
                           inRange(f.centeringX, -kPositionLimit, kPositionLimit) &&
                           inRange(f.centeringY, -kPositionLimit, kPositionLimit) && inRange(f.delay, 0, kMaxDelay) &&
                           inRange(f.endFrame, 0, s.frameCount) && inRange(static_cast<std::int32_t>(f.timing), 0, 1) &&
                           inRange(f.orientation, 0, kDirectionCount - 1) &&
                           inRange(static_cast<std::int32_t>(f.turn), 0, 2) && inRange(f.move, 0, kMaxMove);
        if (!valid) return name + ": a setting is outside its range";
    }
    // Only figure 1's picture is measured: it must hold the separators of N columns and
    // eight rows for the cell to exist at all.
    const CDibImage& first = *s.figures[0].picture;
    if (first.Width() < s.frameCount + 1 || first.Height() < 9) {
        return figureName(0, s.figures[0]) + ": a picture of " + std::to_string(first.Width()) + " x " +
               std::to_string(first.Height()) + " pixels cannot hold 8 rows of " + std::to_string(s.frameCount) +
               " frames (at least " + std::to_string(s.frameCount + 1) + " x 9 pixels)";
    }
    return {};
}

CellSizes CFormationComposer::cellSizes(const CompositionSettings& s) {
    CellSizes sizes;
    const CDibImage* first = s.figures[0].picture;
    if (first == nullptr || s.frameCount < 1) return sizes;
    const std::int32_t n = s.frameCount;
    sizes.inputHeight = std::max((first->Height() - 9) / 8, 0);
    sizes.inputWidth = std::max(static_cast<std::int32_t>(static_cast<double>(first->Width() - 1 - n) / n), 0);
    sizes.outputWidth = static_cast<std::int32_t>(static_cast<double>(sizes.inputWidth * s.sizePercent) * 0.01);
    sizes.outputHeight = static_cast<std::int32_t>(static_cast<double>(sizes.inputHeight * s.sizePercent) * 0.01);
    return sizes;
}

bool CFormationComposer::composeStoryboard(const CompositionSettings& s, const CompositionProgress& progress) {
    CDibImage output;
    if (!buildStoryboard(s, progress, output)) return false;
    if (!output.Save(s.outputPath.c_str(), s.outputFormat)) {
        lastError_ = "cannot write " + s.outputPath + ": " +
                     (output.LastError().empty() ? std::string("unknown error") : output.LastError());
        return false;
    }
    return true;
}

bool CFormationComposer::buildStoryboard(const CompositionSettings& s, const CompositionProgress& progress,
                                         CDibImage& output) {
    lastError_ = checkSettings(s, false);
    if (!lastError_.empty()) return false;
    const CellSizes cell = cellSizes(s);
    const std::int32_t w = cell.inputWidth, h = cell.inputHeight;
    const std::int32_t ow = cell.outputWidth, oh = cell.outputHeight;
    const std::int32_t frames = s.frameCount;

    StoryboardGeometry geometry;
    geometry.cellWidth = static_cast<std::uint32_t>(ow);
    geometry.cellHeight = static_cast<std::uint32_t>(oh);
    geometry.columns = static_cast<std::uint32_t>(frames);
    geometry.rows = kDirectionCount;
    if (!allocateStoryboard(geometry, output, lastError_)) return false;
    // Separators and border included: a multi-figure storyboard's grid lines are magenta.
    fillMagenta(output);
    call(progress.reset);
    const DrawingOrder orders = drawingOrder(s);

    std::array<FigureSource, kMaxFigures> sources;
    for (std::int32_t k = 0; k < s.figureCount; ++k) sources[k].attach(*s.figures[k].picture);
    // Every figure's shadow takes its colour from figure 1's palette.
    ShadowRule shadow;
    for (std::uint32_t i = kFirstShadowIndex; i < kTransparentIndex; ++i) {
        shadow.colours[i] = s.figures[0].picture->PaletteColour(i);
    }

    // With an empty output cell nothing reaches the storyboard; the buffer is not needed.
    const bool drawing = ow > 0 && oh > 0;
    CDibImage buffer;
    if (drawing && !EnsureShape(buffer, w, h, 24)) {
        lastError_ = "cannot make a figure buffer of " + std::to_string(w) + " x " + std::to_string(h) +
                     " pixels: Can't allocate memory";
        return false;
    }
    NearestTable(sampleColumns_, w, ow);
    NearestTable(sampleRows_, h, oh);

    for (std::int32_t view = 0; view < kDirectionCount; ++view) {
        const std::int32_t rowCode = storyboardRowCode(view);
        for (Pass pass : {Pass::Shadow, Pass::Figure}) {
            for (std::int32_t number : orders[view]) {
                // Each figure is resampled on its own, so that one figure's magenta never
                // hides what another drew in the same cell.
                for (std::int32_t t = 0; drawing && t < frames; ++t) {
                    fillMagenta(buffer);
                    drawFigureFrame(buffer, w, h, s, sources, number, view, t, pass, shadow);
                    CopySampled(buffer, sampleColumns_, sampleRows_, output, std::int64_t{ow + 1} * t + 1,
                                std::int64_t{oh + 1} * rowCode + 1, true);
                }
                call(progress.step);
            }
        }
    }
    return true;
}

const CDibImage* CFormationComposer::composePreviewFrame(const CompositionSettings& s,
                                                         const CompositionProgress& progress) {
    lastError_ = checkSettings(s, true);
    if (!lastError_.empty()) return nullptr;
    const CellSizes cell = cellSizes(s);
    const std::int32_t w = cell.inputWidth, h = cell.inputHeight;
    const std::int32_t ow = cell.outputWidth, oh = cell.outputHeight;

    if (w > 0 && h > 0) {
        if (!EnsureShape(previewBuffer_, w, h, 24)) {
            lastError_ = "cannot make a preview buffer of " + std::to_string(w) + " x " + std::to_string(h) +
                         " pixels: Can't allocate memory";
            return nullptr;
        }
        fillMagenta(previewBuffer_);
    } else {
        // No cell: the buffer cannot exist, and the frame handed back is empty.
        previewBuffer_.Release();
        previewBuffer_.Allocate(w, h, 24, FORMAT_BMP);
    }
    call(progress.reset);

    const std::int32_t view = s.previewView;
    const std::int32_t t = s.previewFrame - 1;
    const std::vector<std::int32_t> order = drawingOrder(s, view);
    std::array<FigureSource, kMaxFigures> sources;
    for (std::int32_t number : order) sources[number - 1].attach(*s.figures[number - 1].picture);
    ShadowRule shadow;
    shadow.draw = s.previewShadows;
    std::fill(shadow.colours.begin(), shadow.colours.end(), kPreviewShadow);

    if (previewBuffer_.Bits() != nullptr) {
        for (Pass pass : {Pass::Shadow, Pass::Figure}) {
            for (std::int32_t number : order) {
                drawFigureFrame(previewBuffer_, w, h, s, sources, number, view, t, pass, shadow);
            }
        }
    }

    // A rescale to an empty size fails and leaves the buffer as it is; one to the same size
    // changes nothing.
    if (ow <= 0 || oh <= 0 || (ow == w && oh == h)) return &previewBuffer_;
    if (!EnsureShape(previewFrame_, ow, oh, 24)) {
        lastError_ = "cannot make a preview frame of " + std::to_string(ow) + " x " + std::to_string(oh) +
                     " pixels: Can't allocate memory";
        return nullptr;
    }
    NearestTable(sampleColumns_, w, ow);
    NearestTable(sampleRows_, h, oh);
    CopySampled(previewBuffer_, sampleColumns_, sampleRows_, previewFrame_, 0, 0, false);
    return &previewFrame_;
}

}  // namespace korvane
