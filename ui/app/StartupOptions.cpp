/*
 * Turns the command line into a StartupOptions value and judges whether a window can be shown.
 * Nothing here prints, exits or needs an application object: the caller gets an action and the
 * text to go with it, and acts on them itself. The display check uses the parsed options, so
 * parsing comes first.
 */
#include "ui/app/StartupOptions.h"

#include <QCommandLineParser>

#include "generated/Version.h"
#include "platform/Desktop.h"

namespace korvane {

namespace {

constexpr const char* kProgram = "korvane";

}  // namespace

StartupOptions ReadStartupOptions(const QStringList& arguments) {
    QCommandLineParser parser;
    // Qt's own options are spelled with one dash (-platform offscreen).
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    parser.setApplicationDescription(
        "Korvane builds Civilization III unit storyboards and converts sprite material of other games.\n"
        "It opens a launcher with one button per tool; korvane-cli runs the same tools without a window.");
    const QCommandLineOption help({"h", "help"}, "Shows this help and exits.");
    const QCommandLineOption version({"v", "version"}, "Shows the version and exits.");
    // Declared so that the parser accepts the option and takes the next argument as its value, not
    // as a file to open. Only its presence is recorded below.
    const QCommandLineOption platform("platform",
                                      "The Qt platform plugin to show windows on (xcb, wayland, offscreen).", "name");
    parser.addOption(help);
    parser.addOption(version);
    parser.addOption(platform);
    parser.addPositionalArgument("file", "A storyboard to open in the storyboard viewer alone, without the launcher.",
                                 "[FILE]");

    StartupOptions options;
    // parse() reports failure through its result, whereas process() would print and end the
    // program. An unknown option or a missing value ends up here.
    if (!parser.parse(arguments)) {
        options.action = StartupOptions::Action::UsageError;
        options.text = QString("%1: %2 (try %1 --help)").arg(kProgram, parser.errorText());
        return options;
    }
    // Help is tested before version and both before the file count, so "korvane --help a b" shows
    // the help and not a usage error.
    if (parser.isSet(help)) {
        options.action = StartupOptions::Action::ShowHelp;
        // Without an application object the parser cannot know the program's name.
        options.text = parser.helpText().replace("<executable_name>", kProgram);
        return options;
    }
    if (parser.isSet(version)) {
        options.action = StartupOptions::Action::ShowVersion;
        options.text = QString("%1 %2\n").arg(kProgram, kVersion);
        return options;
    }
    const QStringList files = parser.positionalArguments();
    if (files.size() > 1) {
        options.action = StartupOptions::Action::UsageError;
        // The first arg() replaces both occurrences of %1 with the program name; the second then
        // fills %2 with the count.
        options.text = QString("%1: one file at most, %2 were given (try %1 --help)").arg(kProgram).arg(files.size());
        return options;
    }
    // With no file given, fileToOpen and the action keep the values StartupOptions starts with.
    if (!files.isEmpty()) options.fileToOpen = files.front();
    options.platformChosen = parser.isSet(platform);
    return options;
}

bool CanShowWindows(const StartupOptions& options, const QProcessEnvironment& environment) {
    // An explicit platform counts as enough without a look at the environment, since a plugin such
    // as offscreen needs no display.
    if (options.platformChosen || DesktopAlwaysThere()) return true;
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) {
        // One non-empty variable is enough; a variable that is set but empty counts the same as
        // one that is missing.
        if (!environment.value(name).isEmpty()) return true;
    }
    return false;
}

// Returns the text only, without a trailing newline, and leaves showing it to the caller.
QString NoDisplayMessage() {
    return QString(
               "%1: no display to show the launcher on (DISPLAY and WAYLAND_DISPLAY are not set; "
               "korvane-cli runs every tool without one)")
        .arg(kProgram);
}

}  // namespace korvane
