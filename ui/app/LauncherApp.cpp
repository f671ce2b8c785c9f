#include "ui/app/LauncherApp.h"

#include "ui/services/ApplicationIcon.h"
#include "ui/services/ComboBoxAccessible.h"
#include "ui/app/LauncherDlg.h"
#include "ui/services/QtDialogServices.h"
#include "ui/viewer/StoryboardViewer.h"

namespace korvane {

CLauncherApp::CLauncherApp(int& argc, char** argv) : application_(argc, argv) {
    // Only the name: a display name would be appended to every window title.
    QApplication::setApplicationName("Korvane");
    // Settings live under the program's own name (~/.config/Korvane/ on Linux), not under
    // Qt's "Unknown Organization".
    QApplication::setOrganizationName("Korvane");
    QApplication::setDesktopFileName("korvane");
    QApplication::setWindowIcon(ApplicationIcon());
    InstallComboBoxAccessibility();
}

int CLauncherApp::Run(const QString& fileToOpen) {
    QtDialogServices services;
    if (!fileToOpen.isEmpty()) {
        // "Open with" on a storyboard: the viewer is the program's only window and ends it.
        OpenStoryboardViewer(services, nullptr, fileToOpen);
        return QApplication::exec();
    }
    CLauncherDlg launcher(services, DefaultLauncherTools(services));
    // Shown without a modal loop of its own, so that the storyboard viewers it opens are not
    // blocked by it and outlive it: the program ends when its last window closes, launcher or
    // viewer. The tools stay modal over the launcher.
    launcher.show();
    return QApplication::exec();
}

}  // namespace korvane
