/*
 * Holds the open file in one of three forms: a picture, cut into cells once its grid is known, a
 * whole flic in memory, or a flic played a frame at a time. Open reads the file before TakePicture
 * clears the last one's state, so a failed open leaves the old document in place. Cell draws one
 * grid cell for the screen and CutOut copies one into an image of its own; both go by grid_. The
 * sheet of a whole flic is made later, by BuildUnitSheet.
 */
#include "ui/viewer/ViewerDocument.h"

#include <QFileInfo>
#include <QPainter>
#include <algorithm>
#include <cstring>
#include <span>

#include "image/CountedNoun.h"
#include "image/FlcAnimation.h"
#include "image/FormatNames.h"
#include "image/PictureFile.h"
#include "storyboard/Orientation.h"
#include "storyboard/StoryboardGrid.h"
#include "storyboard/UnitSource.h"
#include "ui/services/BitmapBridge.h"
#include "ui/services/PathConversion.h"
#include "ui/viewer/AlphaPictures.h"
#include "ui/viewer/GameDrawnFrame.h"
#include "ui/viewer/RoleOverlay.h"
#include "ui/viewer/StoryboardViews.h"
#include "unit/UnitToStoryboard.h"

namespace korvane {

namespace {

// What the viewer holds of a plain flic's frames at once; beyond it, they are drawn as shown.
constexpr std::uint64_t kMostHeldFrameBytes = std::uint64_t{64} << 20;

// 640 x 480 pixels at a byte each take 307,200 bytes, so 218 such frames stay under the limit of
// 64 MiB and 219 pass it. The factors are widened before multiplying so that the product is not
// cut to 32 bits, and a negative size counts as 0.
std::uint64_t FlcFramesBytes(const FlcFrame& described) {
    return std::uint64_t(std::max(described.width, 0)) * std::uint64_t(std::max(described.height, 0)) *
           described.frameCount;
}

QString Joined(const std::vector<std::string>& sentences) {
    QStringList joined;
    for (const std::string& sentence : sentences) joined << QString::fromStdString(sentence);
    return joined.join(" ");
}

}  // namespace

bool ViewerDocument::Open(const QString& path, QString& error) {
    const std::string file = ToPath(path);
    const QString name = QFileInfo(path).fileName();
    if (FormatFromPath(file) == FORMAT_FLC) {
        // A plain flic whose frames together would take more than a few pictures plays a frame
        // at a time: a file of a few kilobytes may declare half a gigabyte of frames. A unit
        // file's directions need the whole, so one too long to hold shows its first frame
        // alone, and says so.
        const auto described = DescribeFlcFile(file, FlcLook::HeaderOnly);
        // When the file cannot be described, this test and the next are passed over, and
        // ReadFlcFile below gives the error.
        if (described && !described->unit && FlcFramesBytes(described.value()) > kMostHeldFrameBytes)
            return OpenFrameByFrame(file, path, error);
        if (described && !FlcFitsWhole(described.value())) {
            auto first = ReadPictureFile(file, FORMAT_FLC);
            if (!first) {
                error = QString::fromLocal8Bit(first.error().c_str());
                return false;
            }
            // No grid is set on this path, so Playable stays false and the frame is there as a
            // sheet alone.
            TakePicture(first.value(), path);
            notes_ = name + QString(
                                ": its %1 frames of %2 x %3 pixels are too many to hold together; only the first "
                                "is shown (korvane-cli convert --frame K writes any of them)")
                                .arg(described->frameCount)
                                .arg(described->width)
                                .arg(described->height);
            return true;
        }
        auto animation = ReadFlcFile(file);
        if (!animation) {
            error = QString::fromLocal8Bit(animation.error().c_str());
            return false;
        }
        // The empty picture clears what the last file left. This has to come before unit_ is set,
        // since TakePicture resets it.
        CDibImage none;
        TakePicture(none, path);
        unit_ = std::move(animation.value());
        // Cell finds a frame as row * columns + column, so a record may stay only when its counts
        // multiply to the frames read: 8 directions of 10 need 80, and with 79 the record is
        // dropped.
        if (unit_->unit &&
            std::size_t{unit_->unit->directions} * unit_->unit->framesPerDirection != unit_->frames.size()) {
            // The reader warned already; the frames still play, as one direction.
            unit_->unit.reset();
        }
        notes_ = unit_->warnings.empty() ? QString() : name + ": " + Joined(unit_->warnings);
        // TakePicture made the colour table while no flic was held, so it is made again from this
        // one's palette.
        UpdateDrawing();
        const FlcUnitRecord* record = unit_->unit ? &*unit_->unit : nullptr;
        StoryboardGeometry grid;
        grid.rows = record ? record->directions : 1;
        grid.columns = record ? record->framesPerDirection : static_cast<std::uint32_t>(unit_->frames.size());
        // A canvas that does not hold the frame is as large as it must be, as the storyboard makes it.
        grid.cellWidth = static_cast<std::uint32_t>(
            std::max<std::int64_t>(record ? record->canvasWidth : 0, (record ? record->left : 0) + unit_->width));
        // For example, a canvas 100 high with a frame 80 high at top 40 gives a cell 120 high.
        // Without a record the cell is as high as the frame.
        grid.cellHeight = static_cast<std::uint32_t>(
            std::max<std::int64_t>(record ? record->canvasHeight : 0, (record ? record->top : 0) + unit_->height));
        grid_ = grid;
        // The sheet is not made here but at the first call of BuildUnitSheet.
        unitSheetPending_ = true;
        return true;
    }
    // A PNG storyboard is read with its alpha, as the unit export reads it.
    auto picture = readStoryboardWithAlpha(file);
    if (!picture) {
        error = QString::fromLocal8Bit(picture.error().c_str());
        return false;
    }
    TakePicture(picture.value(), path);
    std::string reason;
    // A picture whose grid cannot be found still opens: grid_ stays empty and the note gives the
    // reason, until UseCellSize succeeds.
    if (const auto reading = readAlphaStoryboardGrid(picture_, {}, reason)) {
        notes_.clear();
        grid_ = reading->geometry;
    } else {
        notes_ = name + ": " + QString::fromStdString(reason) +
                 ". Set the cell size under Grid and press \"Use this grid\".";
    }
    return true;
}

bool ViewerDocument::OpenFrameByFrame(const std::string& file, const QString& path, QString& error) {
    auto playback = FlcPlayback::OpenFile(file);
    if (!playback) {
        error = QString::fromLocal8Bit(playback.error().c_str());
        return false;
    }
    CDibImage none;
    TakePicture(none, path);
    played_ = std::move(playback).value();
    const FlcFrame& described = played_->Described();
    notes_ = QFileInfo(path).fileName() +
             QString(
                 ": its %1 frames of %2 x %3 pixels are too many to hold together, so each is drawn as it is "
                 "shown and no sheet is made.")
                 .arg(described.frameCount)
                 .arg(described.width)
                 .arg(described.height);
    NotePlayedWarnings();
    UpdateDrawing();
    // The frames form a single row, so Cell and CutOut can pass the column to Show as the frame's
    // number.
    StoryboardGeometry grid;
    grid.rows = 1;
    grid.columns = static_cast<std::uint32_t>(described.frameCount);
    grid.cellWidth = static_cast<std::uint32_t>(described.width);
    grid.cellHeight = static_cast<std::uint32_t>(described.height);
    grid_ = grid;
    return true;
}

// Decoding a frame may add warnings, so this runs after opening and again when Cell has shown a
// frame. With 2 noted and 3 in the list, only the third is appended; the count relies on the list
// growing at its end.
void ViewerDocument::NotePlayedWarnings() {
    const std::vector<std::string>& warnings = played_->Warnings();
    if (warnings.size() == playedWarnings_) return;
    notes_ += " " + Joined({warnings.begin() + static_cast<std::ptrdiff_t>(playedWarnings_), warnings.end()});
    playedWarnings_ = warnings.size();
}

// Resets the flic, the playback and the grid, so callers must set theirs afterwards. notes_ is
// left for the caller to replace, and the civilization colours stay chosen.
void ViewerDocument::TakePicture(CDibImage& picture, const QString& path) {
    picture_.TakeOver(picture);
    path_ = path;
    // Opaque: the sheet shows the file's own colours, and painting skips a search for alpha.
    sheet_ = KeyedSheet(picture_);
    // An 8-bit picture keeps its indices as well, so that Cell can draw it through the colour
    // table; for other depths indexed_ is null.
    indexed_ = picture_.BitCount() == 8 ? ToImage(picture_) : QImage();
    alpha_ = AlphaImage(picture_);
    unit_.reset();
    played_.reset();
    playedWarnings_ = 0;
    unitSheetPending_ = false;
    grid_.reset();
    UpdateDrawing();
}

bool ViewerDocument::UseCellSize(std::uint32_t width, std::uint32_t height) {
    // A flic takes its grid from its own frames and is refused here: a whole one because unit_ is
    // set, one played by frames because its picture is empty.
    if (picture_.IsEmpty() || unit_) return false;
    GridHint hint;
    hint.cellWidth = width;
    hint.cellHeight = height;
    std::string error;
    const auto reading = readAlphaStoryboardGrid(picture_, hint, error);
    if (!reading) {
        // The old grid stays in force when the new size is not accepted; only the note changes.
        notes_ = QString::fromStdString(error);
        return false;
    }
    notes_.clear();
    grid_ = reading->geometry;
    return true;
}

void ViewerDocument::SetCivilizationColours(const CivilizationColours* colours) {
    // A copy is kept, so the caller's colours need to last for this call alone.
    civilization_ = colours ? std::optional<CivilizationColours>(*colours) : std::nullopt;
    UpdateDrawing();
}

// To be run whenever the palette's source or the civilization colours change, as drawing_ does not
// follow them by itself. A picture's palette takes four bytes an entry, hence the division; with
// no picture it is empty.
void ViewerDocument::UpdateDrawing() {
    // A flic played a frame at a time keeps its first frame's palette, as a whole one does.
    const std::span<const RgbQuad> palette = unit_     ? std::span<const RgbQuad>(unit_->palette)
                                             : played_ ? std::span<const RgbQuad>(played_->Palette())
                                                       : std::span<const RgbQuad>(
                                                             picture_.Palette(),
                                                             picture_.IsEmpty() ? 0 : picture_.PaletteBytes() / 4);
    drawing_ = drawingTable(palette, civilization_ ? &*civilization_ : nullptr);
}

bool ViewerDocument::BuildUnitSheet() {
    if (!unit_ || !unitSheetPending_) return false;
    // Cleared before the attempt, so a sheet that cannot be made is reported once and not tried
    // again at the next call. False therefore also means that the sheet was made earlier.
    unitSheetPending_ = false;
    const QString name = QFileInfo(path_).fileName();
    auto sheet = unitToStoryboard(*unit_, {});
    if (!sheet) {
        notes_ = name + ": " + QString::fromStdString(sheet.error());
        return false;
    }
    picture_.TakeOver(sheet->picture);
    sheet_ = ToImage(picture_).convertToFormat(QImage::Format_RGB32);
    // The file's name goes in front only when there is no note yet; an earlier note begins with it
    // already.
    if (!sheet->warnings.empty()) notes_ = (notes_.isEmpty() ? name + ":" : notes_) + " " + Joined(sheet->warnings);
    return true;
}

// A zero in the grid, as with a flic that has no frames, leaves no cell to draw.
bool ViewerDocument::Playable() const {
    return grid_ && grid_->columns > 0 && grid_->rows > 0 && grid_->cellWidth > 0 && grid_->cellHeight > 0;
}

QString ViewerDocument::UnitRecordLine() const {
    if (played_) {
        const FlcFrame& d = played_->Described();
        return QString("No unit record: %1 frames of %2 x %3, %4 ms a frame, drawn one at a time")
            .arg(d.frameCount)
            .arg(d.width)
            .arg(d.height)
            .arg(d.speedMs);
    }
    if (!unit_) return {};
    const FlcAnimation& animation = *unit_;
    const QString speed = QString("%1 ms a frame").arg(animation.speedMs);
    // A flic without a unit record is a single direction.
    if (!animation.unit) {
        return QString("No unit record: %1 frames of %2 x %3, %4")
            .arg(animation.frames.size())
            .arg(animation.width)
            .arg(animation.height)
            .arg(speed);
    }
    // After the counts and the speed come the frame's size, its left and top on the canvas, and
    // the canvas size.
    const FlcUnitRecord& u = *animation.unit;
    const auto counted = [](std::uint32_t count, const char* what) {
        return QString::fromStdString(Counted(count, what));
    };
    // One line at the window's first size, for the largest unit file too.
    return QString("Unit: %1 of %2 at %3 ms, %4 x %5 at %6, %7 on %8 x %9")
        .arg(counted(u.directions, "direction"), counted(u.framesPerDirection, "frame"))
        .arg(animation.speedMs)
        .arg(animation.width)
        .arg(animation.height)
        .arg(u.left)
        .arg(u.top)
        .arg(u.canvasWidth)
        .arg(u.canvasHeight);
}

QStringList ViewerDocument::RowNames() const {
    QStringList names;
    if (!grid_) return names;
    for (std::uint32_t row = 0; row < grid_->rows; ++row) {
        // Eight rows are the eight orientations in storyboard order; fewer are only numbered.
        names << (grid_->rows == kOrientationCount ? QString(orientationName(kStoryboardOrder[row]))
                                                   : QString("Row %1").arg(row + 1));
    }
    return names;
}

// Empty for a picture, which has no speed of its own. A stored speed of 0 is given as 1 ms, so the
// interval is never 0.
std::optional<int> ViewerDocument::FileIntervalMs() const {
    if (played_) return static_cast<int>(std::max<std::uint32_t>(1, played_->Described().speedMs));
    if (!unit_) return std::nullopt;
    return static_cast<int>(std::max<std::uint32_t>(1, unit_->speedMs));
}

ShownCell ViewerDocument::Cell(std::uint32_t row, std::uint32_t column) {
    ShownCell shown;
    if (!Playable()) return shown;
    // The rectangle is filled in before the frame is looked up, so a frame that cannot be shown
    // comes back as a rectangle with a null image.
    shown.rect = QRect(static_cast<int>(grid_->cellLeft(column)), static_cast<int>(grid_->cellTop(row)),
                       static_cast<int>(grid_->cellWidth), static_cast<int>(grid_->cellHeight));
    if (played_) {
        if (!played_->Show(column)) return shown;
        NotePlayedWarnings();
        const FlcFrame& d = played_->Described();
        // This QImage borrows the decoded bytes without copying, so it has to be used before they
        // change. The row length is passed because the rows are packed, where QImage would
        // otherwise expect them padded to four bytes.
        const QImage stored(played_->Pixels().data(), d.width, d.height, d.width, QImage::Format_Indexed8);
        shown.image = GameDrawnFrame(stored, drawing_);
        const TileOffset offset = offsetOnTile(d.width, d.height, 0, 0);
        shown.offset = QPoint(offset.x, offset.y);
        return shown;
    }
    // A picture with alpha is drawn by it, and one with 8-bit indices goes through the colour
    // table, where the civilization colours count. Any other is cut from its sheet.
    if (!unit_) {
        shown.image = !alpha_.isNull()    ? alpha_.copy(shown.rect)
                      : indexed_.isNull() ? SeeThroughCell(sheet_, shown.rect)
                                          : GameDrawnFrame(indexed_.copy(shown.rect), drawing_);
        // Role marks are painted last, over the finished cell, and for pictures only.
        if (roleMarks_ && !shown.image.isNull()) {
            const QImage marks = RoleOverlay(picture_, *grid_, column, row, *roleMarks_);
            QPainter painter(&shown.image);
            if (!marks.isNull()) painter.drawImage(0, 0, marks);
        }
        return shown;
    }
    // Frames lie direction after direction: row 2, column 3 in a grid of 10 columns is frame 23.
    const std::size_t index = std::size_t{row} * grid_->columns + column;
    if (index >= unit_->frames.size()) return shown;
    const std::vector<std::uint8_t>& pixels = unit_->frames[index];
    const QImage stored(pixels.data(), unit_->width, unit_->height, unit_->width, QImage::Format_Indexed8);
    shown.image = GameDrawnFrame(stored, drawing_);
    const FlcUnitRecord* record = unit_->unit ? &*unit_->unit : nullptr;
    // The image is the frame alone, not the whole cell, so the frame's left and top on the canvas
    // go into the offset.
    const TileOffset offset = offsetOnTile(static_cast<std::int32_t>(grid_->cellWidth),
                                           static_cast<std::int32_t>(grid_->cellHeight), record ? record->left : 0,
                                           record ? record->top : 0);
    shown.offset = QPoint(offset.x, offset.y);
    return shown;
}

// Pictures and whole flics are cut from picture_. A flic played by frames has no sheet, so its
// frame is decoded and copied, and the row is not used.
bool ViewerDocument::CutOut(std::uint32_t row, std::uint32_t column, CDibImage& frame) {
    if (!grid_) return false;
    if (played_) {
        // The frame as the file stores it: its indices and the palette in force there.
        if (!played_->Show(column)) return false;
        const FlcFrame& d = played_->Described();
        if (frame.Allocate(d.width, d.height, 8, FORMAT_BMP) == nullptr) return false;
        frame.LoadPalette(played_->Palette().data(), 256);
        const auto width = static_cast<std::size_t>(d.width);
        for (std::int32_t y = 0; y < d.height; ++y)
            std::memcpy(frame.Row(d.height - 1 - y), played_->Pixels().data() + static_cast<std::size_t>(y) * width,
                        width);
        return true;
    }
    // A whole flic has no picture until its sheet is made, so this must come before the cut. The
    // result is not tested, since false also means that the sheet is there already.
    BuildUnitSheet();
    // In 64 bits, adding the cell size to the left and top below cannot overflow.
    const auto left = static_cast<std::int64_t>(grid_->cellLeft(column));
    const auto top = static_cast<std::int64_t>(grid_->cellTop(row));
    return picture_.CutOut(left, top, left + grid_->cellWidth, top + grid_->cellHeight, &frame);
}

}  // namespace korvane
