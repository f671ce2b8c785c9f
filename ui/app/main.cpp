// korvane: the desktop program. Its command line is read before the application object
// exists, because creating that object already needs a display.
#include <QProcessEnvironment>
#include <QStringList>
#include <cstdio>

#include "ui/app/LauncherApp.h"
#include "ui/app/StartupOptions.h"
#include "ui/services/PathConversion.h"

int main(int argc, char** argv) {
    using korvane::StartupOptions;
    QStringList arguments;
    // Read as a path, so a file to open keeps its bytes whatever they are.
    for (int i = 0; i < argc; ++i) arguments << korvane::FromPath(argv[i]);
    const StartupOptions options = korvane::ReadStartupOptions(arguments);
    switch (options.action) {
        case StartupOptions::Action::ShowHelp:
        case StartupOptions::Action::ShowVersion: std::fputs(options.text.toLocal8Bit().constData(), stdout); return 0;
        case StartupOptions::Action::UsageError:
            std::fprintf(stderr, "%s\n", options.text.toLocal8Bit().constData());
            return 2;
        case StartupOptions::Action::Run: break;
    }
    if (!korvane::CanShowWindows(options, QProcessEnvironment::systemEnvironment())) {
        std::fprintf(stderr, "%s\n", korvane::NoDisplayMessage().toLocal8Bit().constData());
        return 1;
    }
    korvane::CLauncherApp application(argc, argv);
    return application.Run(options.fileToOpen);
}
