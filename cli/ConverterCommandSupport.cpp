#include "ConverterCommandSupport.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <iostream>

#include "CommandSupport.h"
#include "ConverterFiles.h"
#include "FileNames.h"

namespace korvane::cli {

namespace fs = std::filesystem;

namespace {

std::string Counted(std::size_t count, const std::string& what) {
    return std::to_string(count) + " " + what + (count == 1 ? "" : "s");
}

}  // namespace

bool ExistingFile(const std::string& argument, std::string& path, std::string& error) {
    const auto found = FindCaseInsensitive(argument);
    if (!found) {
        error = "cannot read " + argument + ": " + std::strerror(ENOENT);
        return false;
    }
    std::error_code ec;
    const fs::path absolute = fs::absolute(*found, ec);
    path = ec ? *found : absolute.string();
    return true;
}

bool FolderOfArgument(const std::string& argument, std::string& folder, std::string& error) {
    std::string path;
    if (!ExistingFile(argument, path, error)) return false;
    std::error_code ec;
    folder = fs::is_directory(path, ec) ? withTrailingSeparator(path) : folderOfChosenFile(path);
    return true;
}

ProgressCallback ProgressOn(ProgressBar& bar) {
    return [&bar](std::size_t done, std::size_t total) {
        bar.SetTotal(static_cast<std::int64_t>(total));
        bar.Update(static_cast<std::int64_t>(done));
    };
}

int ReportBatch(const ConversionReport& report, const std::string& writtenWhat, const std::string& skippedWhat) {
    for (const SkippedFile& skipped : report.skipped) Warn("skipped " + skipped.path + ": " + skipped.reason);
    std::cout << Counted(report.written.size(), writtenWhat) << " written, "
              << Counted(report.skipped.size(), skippedWhat) << " skipped\n";
    return report.AnySkipped() ? kExitFailure : 0;
}

}  // namespace korvane::cli
