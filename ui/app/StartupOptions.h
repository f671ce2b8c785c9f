#pragma once
// The desktop program's command line, read before any window system is touched, so that
// --help and --version answer on a machine without a display and a missing display is told
// in one line rather than by a platform plugin's complaint.
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

namespace korvane {

struct StartupOptions {
    enum class Action { Run, ShowHelp, ShowVersion, UsageError };
    Action action = Action::Run;
    QString text;                 // the help, the version line or the usage error, ready to print
    QString fileToOpen;           // empty when none was given
    bool platformChosen = false;  // -platform NAME was given, which Qt itself takes
};

// `arguments` as the program received them, its own name first.
StartupOptions ReadStartupOptions(const QStringList& arguments);

// False when no window can be shown: no X or Wayland display and no platform chosen, by the
// options or by QT_QPA_PLATFORM.
bool CanShowWindows(const StartupOptions& options, const QProcessEnvironment& environment);

// The one line said when there is nothing to show the launcher on.
QString NoDisplayMessage();

}  // namespace korvane
