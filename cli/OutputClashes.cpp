/*
 * Reduces each output name to a key under which different spellings of one path meet, then goes
 * through the batch once with a map from key to the first item that claimed it. A later item with
 * the same key is reported together with that first one.
 */
#include "cli/OutputClashes.h"
#include "platform/native/NativePath.h"

#include <filesystem>
#include <map>

namespace korvane::cli {

std::string OutputKey(const std::string& path) {
    std::error_code ec;
    std::filesystem::path resolved = std::filesystem::absolute(NativePath(path), ec);
    if (ec) resolved = path;
    const std::filesystem::path canonical = std::filesystem::weakly_canonical(resolved, ec);
    std::string key = Utf8Path((ec ? resolved : canonical).lexically_normal());
    for (char& c : key) {
        // Only the letters A to Z are changed, so the bytes of other UTF-8 characters stay intact.
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return key;
}

std::vector<OutputClash> FindOutputClashes(const std::vector<BatchItem>& items) {
    std::vector<OutputClash> clashes;
    std::map<std::string, std::size_t> writer;
    for (std::size_t item = 0; item < items.size(); ++item) {
        for (const std::string& output : items[item].outputs) {
            // emplace keeps an existing entry, so at->second is the first item to claim the key.
            // An item that lists one file twice does not clash with itself.
            const auto [at, first] = writer.emplace(OutputKey(output), item);
            if (!first && at->second != item) clashes.push_back(OutputClash{at->second, item, output});
        }
    }
    return clashes;
}

}  // namespace korvane::cli
