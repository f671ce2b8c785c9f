// Unit animations (FLC) in the viewer: taken out into the storyboard `unflc` writes, so that
// they are shown, played and drawn the way storyboards are, at the file's own speed.
#include <QComboBox>
#include <QFileInfo>
#include <QLabel>
#include <QSpinBox>
#include <QTimer>
#include <cmath>

#include "image/CountedNoun.h"
#include "image/FlcAnimation.h"
#include "storyboard/Orientation.h"
#include "ui/services/DialogServices.h"
#include "ui/services/BitmapBridge.h"
#include "ui/services/PathConversion.h"
#include "ui/viewer/GameDrawnFrame.h"
#include "ui/viewer/StoryboardViews.h"
#include "ui/viewer/StoryboardViewer.h"
#include "unit/UnitToStoryboard.h"

namespace korvane {

namespace {

// The header's unit record in one line; a flic without one is a single direction.
QString UnitRecordLine(const FlcAnimation& animation) {
    const QString speed = QString("%1 ms a frame").arg(animation.speedMs);
    if (!animation.unit) {
        return QString("No unit record: %1 frames of %2 x %3, %4")
            .arg(animation.frames.size())
            .arg(animation.width)
            .arg(animation.height)
            .arg(speed);
    }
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

}  // namespace

QString UnitFilePatterns() { return "*.flc *.FLC *.fli *.FLI"; }

bool StoryboardViewer::OpenUnitFile(const QString& path) {
    const std::string file = ToPath(path);
    auto animation = ReadFlcFile(file);
    if (!animation) {
        services_.Inform(this, "Cannot open " + path + ":\n" + QString::fromLocal8Bit(animation.error().c_str()),
                         kTitle, MessageIcon::Error);
        return false;
    }
    CDibImage none;
    ShowPicture(none, path);
    unit_ = std::move(animation.value());
    if (unit_->unit && std::size_t{unit_->unit->directions} * unit_->unit->framesPerDirection != unit_->frames.size()) {
        // The reader warned already; the frames still play, as one direction.
        unit_->unit.reset();
    }
    QStringList warnings;
    for (const std::string& warning : unit_->warnings) warnings << QString::fromStdString(warning);
    statusLabel_->setText(warnings.isEmpty() ? QString() : QFileInfo(path).fileName() + ": " + warnings.join(" "));
    unitLabel_->setText(UnitRecordLine(*unit_));
    // The speed box starts at the file's speed; the clock keeps its exact interval until the
    // user sets another.
    {
        const QSignalBlocker blocker(fpsSpin_);
        fpsSpin_->setValue(static_cast<int>(std::lround(1000.0 / std::max<std::uint32_t>(1, unit_->speedMs))));
    }
    fileIntervalMs_ = static_cast<int>(std::max<std::uint32_t>(1, unit_->speedMs));
    UpdateDrawing();
    const FlcUnitRecord* record = unit_->unit ? &*unit_->unit : nullptr;
    StoryboardGeometry grid;
    grid.rows = record ? record->directions : 1;
    grid.columns = record ? record->framesPerDirection : static_cast<std::uint32_t>(unit_->frames.size());
    // A canvas that does not hold the frame is as large as it must be, as the storyboard makes it.
    grid.cellWidth = static_cast<std::uint32_t>(
        std::max<std::int64_t>(record ? record->canvasWidth : 0, (record ? record->left : 0) + unit_->width));
    grid.cellHeight = static_cast<std::uint32_t>(
        std::max<std::int64_t>(record ? record->canvasHeight : 0, (record ? record->top : 0) + unit_->height));
    UseGrid(grid);
    // The first frame shows before the sheet is made: taking out the whole storyboard costs
    // more than drawing one frame.
    unitSheetPending_ = true;
    QTimer::singleShot(0, this, &StoryboardViewer::BuildUnitSheet);
    RememberFile(path);
    return true;
}

void StoryboardViewer::ShowUnitFrame(std::uint32_t row, std::uint32_t column) {
    const std::size_t index = std::size_t{row} * grid_->columns + column;
    if (index >= unit_->frames.size()) return;
    const std::vector<std::uint8_t>& pixels = unit_->frames[index];
    const QImage stored(pixels.data(), unit_->width, unit_->height, unit_->width, QImage::Format_Indexed8);
    cellImage_ = GameDrawnFrame(stored, drawing_);
    const FlcUnitRecord* record = unit_->unit ? &*unit_->unit : nullptr;
    const TileOffset offset = offsetOnTile(static_cast<std::int32_t>(grid_->cellWidth),
                                           static_cast<std::int32_t>(grid_->cellHeight), record ? record->left : 0,
                                           record ? record->top : 0);
    frameView_->SetFrame(cellImage_, QPoint(offset.x, offset.y));
}

void StoryboardViewer::BuildUnitSheet() {
    if (!unit_ || !unitSheetPending_) return;
    unitSheetPending_ = false;
    auto sheet = unitToStoryboard(*unit_, {});
    if (!sheet) {
        statusLabel_->setText(QFileInfo(path_).fileName() + ": " + QString::fromStdString(sheet.error()));
        return;
    }
    picture_.TakeOver(sheet->picture);
    sheet_ = ToImage(picture_).convertToFormat(QImage::Format_RGB32);
    sheetView_->SetSheet(sheet_);
    if (!sheet->warnings.empty()) {
        QStringList warnings;
        for (const std::string& warning : sheet->warnings) warnings << QString::fromStdString(warning);
        const QString shown = statusLabel_->text();
        statusLabel_->setText((shown.isEmpty() ? QFileInfo(path_).fileName() + ":" : shown) + " " + warnings.join(" "));
    }
    ShowFrame(frame_);
}

}  // namespace korvane
