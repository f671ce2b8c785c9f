// korvane-cli check: what the game would trip over in a unit folder, one finding a line.
#include <iostream>

#include "cli/CommandSupport.h"
#include "cli/Commands.h"
#include "platform/native/NativePath.h"
#include "unit/UnitCheck.h"

namespace korvane::cli {

namespace {

struct CheckOptions {
    std::vector<std::string> folders;
};

// Goes on to the remaining folders after a failure. The status is raised to 1 and not lowered
// again, so a failing folder followed by a passing one still exits 1.
int RunCheck(const CheckOptions& options) {
    int status = 0;
    for (const std::string& folder : options.folders) {
        const UnitCheck check = checkUnitFolder(folder);
        for (const UnitFinding& finding : check.findings) std::cout << findingLine(finding, folder) << '\n';
        std::cout << DisplayPath(folder) << ": " << check.summary() << '\n';
        if (check.failed()) status = kExitFailure;
    }
    return status;
}

}  // namespace

void AddCheckCommand(CLI::App& app, CommandContext& context) {
    auto* command = app.add_subcommand("check",
                                       "Check a unit folder for what the game would trip over: exit 1 on any error");
    // CLI11 fills the options and runs the callback after this function has returned. The
    // callback's shared_ptr copy keeps the options alive until then, while context is held by
    // reference and must outlive the parse.
    auto options = std::make_shared<CheckOptions>();
    command
        ->add_option("UNITFOLDER", options->folders,
                     "The unit's folder, holding its INI and FLCs; several are "
                     "checked one after the other")
        ->required();
    command->callback([&context, options] { context.exitCode = RunCheck(*options); });
}

}  // namespace korvane::cli
