#pragma once
// A file's bytes as they lie on disk, for comparing what a tool wrote; empty when it cannot be
// read, which the comparison then shows.
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>
#include <algorithm>

namespace korvane::test {

inline std::string ReadText(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The same bytes as numbers, for comparing with an encoder's buffer.
inline std::vector<std::uint8_t> ReadBytes(const std::filesystem::path& path) {
    const std::string text = ReadText(path);
    return {text.begin(), text.end()};
}

// Every file directly in `folder`, by name, with its bytes: two folders compared byte for byte.
inline std::vector<std::pair<std::string, std::string>> FolderContents(const std::filesystem::path& folder) {
    std::vector<std::pair<std::string, std::string>> files;
    std::error_code ec;
    for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
        files.emplace_back(it->path().filename().string(), ReadText(it->path()));
    std::sort(files.begin(), files.end());
    return files;
}

}  // namespace korvane::test
