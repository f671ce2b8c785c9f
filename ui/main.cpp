/*
 * Runs the launcher application and returns its result as the exit code.
 */
#include "LauncherApp.h"

int main(int argc, char** argv) {
    korvane::CLauncherApp application(argc, argv);
    return application.Run();
}
