// Unit animations (FLC) in the viewer: taken out into the storyboard `unflc` writes, so that
// they are shown, played and drawn the way storyboards are, at the file's own speed.
#include <QComboBox>
#include <QFileInfo>
#include <QLabel>
#include <QSpinBox>
#include <cmath>

#include "image/FlcAnimation.h"
#include "storyboard/Orientation.h"
#include "ui/services/DialogServices.h"
#include "ui/services/PathConversion.h"
#include "ui/viewer/StoryboardViewer.h"
#include "unit/UnitDirections.h"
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
    return QString("Unit: %1 directions of %2 frames, canvas %3 x %4, frames of %5 x %6 at %7, %8, %9")
        .arg(u.directions)
        .arg(u.framesPerDirection)
        .arg(u.canvasWidth)
        .arg(u.canvasHeight)
        .arg(animation.width)
        .arg(animation.height)
        .arg(u.left)
        .arg(u.top)
        .arg(speed);
}

// The reader's sentences name the file, which the viewer's message names already.
QString WithoutFileName(const std::string& reason, const std::string& path) {
    const std::string prefix = "cannot read " + path + ": ";
    return QString::fromLocal8Bit(reason.rfind(prefix, 0) == 0 ? reason.substr(prefix.size()).c_str() : reason.c_str());
}

}  // namespace

QString UnitFilePatterns() { return "*.flc *.FLC *.fli *.FLI"; }

bool StoryboardViewer::OpenUnitFile(const QString& path) {
    const std::string file = ToPath(path);
    auto animation = ReadFlcFile(file);
    auto sheet = animation ? unitToStoryboard(animation.value(), {})
                           : Result<UnitStoryboard>(Failure{animation.error()});
    if (!sheet) {
        services_.Inform(this, "Cannot open " + path + ":\n" + WithoutFileName(sheet.error(), file), kTitle,
                         MessageIcon::Error);
        return false;
    }
    ShowPicture(sheet->picture, path);
    QStringList warnings;
    for (const auto* list : {&animation->warnings, &sheet->warnings}) {
        for (const std::string& warning : *list) warnings << QString::fromStdString(warning);
    }
    statusLabel_->setText(warnings.isEmpty() ? QString() : QFileInfo(path).fileName() + ": " + warnings.join(" "));
    unitLabel_->setText(UnitRecordLine(animation.value()));
    // The speed box starts at the file's speed; the clock keeps its exact interval until the
    // user sets another.
    {
        const QSignalBlocker blocker(fpsSpin_);
        fpsSpin_->setValue(static_cast<int>(std::lround(1000.0 / std::max<std::uint32_t>(1, animation->speedMs))));
    }
    fileIntervalMs_ = static_cast<int>(std::max<std::uint32_t>(1, animation->speedMs));
    UseGrid(sheet->grid);
    if (grid_->rows == 1 && animation->unit) {
        rowCombo_->setItemText(0, QString(orientationName(singleDirectionOf(animation->unit->directionMask))));
    }
    RememberFile(path);
    return true;
}

}  // namespace korvane
