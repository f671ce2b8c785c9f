// What the viewer remembers between runs: read into its controls once, written back on
// every change, so that nothing depends on the window being closed in good order.
#include <QFileInfo>

#include "ui/services/RememberedSettings.h"
#include "ui/viewer/RecentFilesMenu.h"
#include "ui/viewer/StoryboardViewer.h"
#include "ui/viewer/ViewerControls.h"

namespace korvane {

namespace {

const QString kGroup = "viewer";

}  // namespace

void StoryboardViewer::ApplySettings() {
    settings_ = ReadViewerSettings(*RememberedSettings(kGroup));
    settings_.recentFiles = ExistingFiles(settings_.recentFiles);
    recentMenu_->SetFiles(settings_.recentFiles);
    controls_->Restore(settings_);
}

void StoryboardViewer::RememberSettings() {
    controls_->Remember(settings_);
    WriteViewerSettings(*RememberedSettings(kGroup), settings_);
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
