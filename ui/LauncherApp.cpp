#include "ui/LauncherApp.h"

#include "ui/ApplicationIcon.h"
#include "ui/ComboBoxAccessible.h"
#include "ui/LauncherDlg.h"
#include "ui/QtDialogServices.h"

namespace korvane {

CLauncherApp::CLauncherApp(int& argc, char** argv) : application_(argc, argv) {
    // Only the name: a display name would be appended to every window title.
    QApplication::setApplicationName("Korvane");
    QApplication::setDesktopFileName("korvane");
    QApplication::setWindowIcon(ApplicationIcon());
    InstallComboBoxAccessibility();
}

int CLauncherApp::Run() {
    QtDialogServices services;
    CLauncherDlg launcher(services, DefaultLauncherTools(services));
    // The launcher's own modal loop is the program's only one: when it closes, nothing is
    // left running.
    launcher.exec();
    return 0;
}

}  // namespace korvane
