// korvane-cli: every Korvane tool without a window, on the same logic as the dialogs.
#include <iostream>
#include <string>
#include <vector>

#include "cli/CommandSupport.h"
#include "cli/Commands.h"
#include "generated/Version.h"
#include "platform/CommandLine.h"
#include "platform/Console.h"

int main(int argc, char** argv) {
    using namespace korvane::cli;
    korvane::PrepareConsole();
    // Every file name is UTF-8 from here on, whatever code page the system gave main() its words in.
    std::vector<std::string> arguments = korvane::Utf8Arguments(argc, argv);
    std::vector<char*> words;
    for (std::string& argument : arguments) words.push_back(argument.data());
    CLI::App app{"Korvane: builds Civilization III unit storyboards and converts sprite material.", "korvane-cli"};
    app.require_subcommand(1);
    // The same options on every system: CLI11 would take "/name" for an option on Windows, and a
    // path such as /tmp/unit.flc for one it does not know.
    app.allow_windows_style_options(false);
    app.fallthrough();  // -q may follow the sub-command too
    CommandContext context;
    app.add_flag("-q,--quiet", context.quiet, "Draw no progress bar");
    app.set_version_flag("--version", std::string("korvane-cli ") + korvane::kVersion);

    // In the order a user meets the tools: the two builders, the converters, pictures, then
    // storyboards taken apart and animated, and the game's unit files.
    AddSingleCommand(app, context);
    AddMultiCommand(app, context);
    AddLegionCommand(app, context);
    AddCossacksCommand(app, context);
    AddConquestCommand(app, context);
    AddInfoCommand(app, context);
    AddConvertCommand(app, context);
    AddSplitCommand(app, context);
    AddAnimateCommand(app, context);
    AddFlcCommand(app, context);
    AddUnflcCommand(app, context);
    AddUnitCommand(app, context);
    AddCheckCommand(app, context);
    AddPaletteCommand(app, context);

    try {
        app.parse(static_cast<int>(words.size()), words.data());
    } catch (const CLI::CallForHelp& e) {
        return app.exit(e);
    } catch (const CLI::CallForAllHelp& e) {
        return app.exit(e);
    } catch (const CLI::CallForVersion& e) {
        return app.exit(e);
    } catch (const CLI::ParseError& e) {
        return UsageError(e.what());
    }
    return context.exitCode;
}
