/*
 * Links command-line parsing to the commands through one CommandContext, passed by reference to
 * each registration function, which carries settings in and the exit status out.
 */
#pragma once
// Every sub-command of korvane-cli registers itself on the application through one of these.
#include <CLI/CLI.hpp>

namespace korvane::cli {

struct CommandContext {
    bool quiet = false;  // -q: no progress bar
    // Set by the callback of the sub-command that ran, since CLI11 callbacks return nothing. It
    // stays 0 if none sets it.
    int exitCode = 0;
};

void AddInfoCommand(CLI::App& app, CommandContext& context);
void AddConvertCommand(CLI::App& app, CommandContext& context);
void AddLegionCommand(CLI::App& app, CommandContext& context);
void AddCossacksCommand(CLI::App& app, CommandContext& context);
void AddConquestCommand(CLI::App& app, CommandContext& context);
void AddSingleCommand(CLI::App& app, CommandContext& context);
void AddMultiCommand(CLI::App& app, CommandContext& context);
void AddSplitCommand(CLI::App& app, CommandContext& context);
void AddAnimateCommand(CLI::App& app, CommandContext& context);
void AddFlcCommand(CLI::App& app, CommandContext& context);
void AddUnflcCommand(CLI::App& app, CommandContext& context);
void AddUnitCommand(CLI::App& app, CommandContext& context);
void AddCheckCommand(CLI::App& app, CommandContext& context);
void AddPaletteCommand(CLI::App& app, CommandContext& context);

}  // namespace korvane::cli
