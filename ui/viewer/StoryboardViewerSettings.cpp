// What the viewer remembers between runs: read into its controls once, written back on
// every change, so that nothing depends on the window being closed in good order.
#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QSettings>
#include <QSpinBox>

#include "ui/viewer/CivilizationPaletteList.h"
#include "ui/viewer/RecentFilesMenu.h"
#include "ui/viewer/StoryboardViewer.h"
#include "ui/viewer/StoryboardViews.h"

namespace korvane {

void StoryboardViewer::ApplySettings() {
    {
        QSettings stored;
        settings_ = ReadViewerSettings(stored);
    }
    settings_.recentFiles = ExistingFiles(settings_.recentFiles);
    recentMenu_->SetFiles(settings_.recentFiles);
    backgroundColour_ = settings_.colour;
    frameView_->SetBackground(backgroundColour_);
    fpsSpin_->setValue(settings_.fps);
    zoomSpin_->setValue(settings_.zoom);
    if (settings_.background >= 0 && settings_.background < backgroundCombo_->count()) {
        backgroundCombo_->setCurrentIndex(settings_.background);
    }
    outlineCheck_->setChecked(settings_.tileOutline);
    civilizationList_->Restore(settings_.civilizationColours);

    for (QSpinBox* spin : {fpsSpin_, zoomSpin_}) {
        connect(spin, &QSpinBox::valueChanged, this, &StoryboardViewer::RememberSettings);
    }
    connect(backgroundCombo_, &QComboBox::currentIndexChanged, this, &StoryboardViewer::RememberSettings);
    connect(outlineCheck_, &QCheckBox::toggled, this, &StoryboardViewer::RememberSettings);
    connect(civilizationList_, &CivilizationPaletteList::ColoursChanged, this, &StoryboardViewer::RememberSettings);
}

void StoryboardViewer::RememberSettings() {
    settings_.background = backgroundCombo_->currentIndex();
    settings_.colour = backgroundColour_;
    // While a unit file plays at its own speed, the speed box shows the file's, not the user's.
    if (!fileIntervalMs_) settings_.fps = fpsSpin_->value();
    settings_.zoom = zoomSpin_->value();
    settings_.tileOutline = outlineCheck_->isChecked();
    settings_.civilizationColours = civilizationList_->Choice();
    QSettings stored;
    WriteViewerSettings(stored, settings_);
}

void StoryboardViewer::RememberFile(const QString& path) {
    settings_.recentFiles = ExistingFiles(settings_.recentFiles);
    if (!path.isEmpty()) {
        const QFileInfo opened(path);
        settings_.recentFiles = WithRecentFile(settings_.recentFiles, opened.absoluteFilePath());
        settings_.lastFolder = opened.absolutePath();
    }
    recentMenu_->SetFiles(settings_.recentFiles);
    RememberSettings();
}

}  // namespace korvane
