#pragma once
// CLauncherApp: the program. It prepares Qt, runs the launcher and ends when it closes.
#include <QApplication>

namespace korvane {

class CLauncherApp {
public:
    CLauncherApp(int& argc, char** argv);
    // Runs the launcher modally; the program's exit status.
    int Run();

private:
    QApplication application_;
};

}  // namespace korvane
