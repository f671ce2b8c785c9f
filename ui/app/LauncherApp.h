#pragma once
// CLauncherApp: the program. It prepares Qt, runs the launcher and ends when it closes.
#include <QApplication>
#include <QString>

namespace korvane {

class CLauncherApp {
public:
    CLauncherApp(int& argc, char** argv);
    // Runs the launcher, or with a file the storyboard viewer alone on that file, until the
    // last window closes; the program's exit status.
    int Run(const QString& fileToOpen = QString());

private:
    QApplication application_;
};

}  // namespace korvane
