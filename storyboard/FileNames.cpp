/*
 * Matches, cuts and joins path text, and looks names up on disk. The cutting functions share one
 * separator search, which takes the platform's separator and '/' alike, so a folder part and its
 * file name always add up to the path again. The disk lookups use error codes, so a folder that
 * cannot be opened looks like one without entries.
 */
#include "storyboard/FileNames.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <system_error>

#include "platform/native/NativePath.h"

namespace korvane {

namespace fs = std::filesystem;

namespace {

bool isSeparator(char c) { return c == kPathSeparator || c == '/'; }

std::size_t lastSeparator(const std::string& path) {
    // `i` stays one above the index looked at, because an unsigned counter could not pass below
    // zero to end the loop.
    for (std::size_t i = path.size(); i > 0; --i) {
        if (isSeparator(path[i - 1])) return i - 1;
    }
    return std::string::npos;
}

bool SameLetter(char a, char b) {
    // std::tolower is undefined for negative values other than EOF, so a char above 127 has to
    // pass through unsigned char first.
    return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
}

bool Glob(std::string_view name, std::string_view pattern) {
    // Iterative matcher with one backtrack point: linear in practice, never recursive.
    std::size_t n = 0, p = 0, starP = std::string_view::npos, starN = 0;
    while (n < name.size()) {
        // The star is tested before the literal comparison; otherwise a '*' in the name would pair
        // with the pattern's star and use it up as one character.
        if (p < pattern.size() && pattern[p] == '*') {
            starP = p++;
            starN = n;
        } else if (p < pattern.size() && (pattern[p] == '?' || SameLetter(pattern[p], name[n]))) {
            ++p;
            ++n;
        } else if (starP != std::string_view::npos) {
            // Lets the last star swallow one more character and retries behind it: "aab" against
            // "*ab" fails at the second 'a', then matches with the star holding the first.
            p = starP + 1;
            n = ++starN;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == '*') ++p;
    return p == pattern.size();
}

}  // namespace

bool SameNameIgnoringCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), SameLetter);
}

bool WildcardMatch(std::string_view name, std::string_view pattern) {
    if (Glob(name, pattern)) return true;
    // "README" fails "*.*" for want of a dot, so it is tried again against "*".
    if (pattern.size() >= 2 && pattern.substr(pattern.size() - 2) == ".*" && name.find('.') == std::string_view::npos) {
        return Glob(name, pattern.substr(0, pattern.size() - 2));
    }
    return false;
}

std::vector<std::string> ListMatching(const std::string& folder, std::string_view pattern) {
    std::vector<std::string> names;
    std::error_code ec;
    fs::directory_iterator it(NativePath(folder.empty() ? std::string(".") : folder), ec);
    for (; !ec && it != fs::directory_iterator(); it.increment(ec)) {
        std::string name = Utf8Path(it->path().filename());
        if (name != "." && name != ".." && WildcardMatch(name, pattern)) names.push_back(std::move(name));
    }
    // Directory iteration has no defined order. The sort goes by byte, so "B.png" comes before
    // "a.png".
    std::sort(names.begin(), names.end());
    return names;
}

std::optional<std::string> FindCaseInsensitive(const std::string& path) {
    std::error_code ec;
    if (path.empty()) return std::nullopt;
    if (fs::exists(NativePath(path), ec)) return path;

    const fs::path wanted = NativePath(path);
    fs::path resolved = wanted.root_path();
    for (const fs::path& part : wanted.relative_path()) {
        const std::string component = Utf8Path(part);
        fs::path candidate = resolved / part;
        // An exact spelling wins over one that differs in case, and only a component that fails
        // here costs a folder listing.
        if (component == "." || component == ".." || fs::exists(candidate, ec)) {
            resolved = std::move(candidate);
            continue;
        }
        const fs::path folder = resolved.empty() ? fs::path(".") : resolved;
        std::optional<fs::path> match;
        fs::directory_iterator it(folder, ec);
        for (; !ec && it != fs::directory_iterator(); it.increment(ec)) {
            const std::string name = Utf8Path(it->path().filename());
            // Several entries may differ only in case. The lowest by byte wins, HOP.bmp before
            // Hop.bmp, so the answer does not hang on listing order.
            if (SameNameIgnoringCase(name, component) && (!match || name < Utf8Path(match->filename()))) {
                match = it->path().filename();
            }
        }
        if (!match) return std::nullopt;
        resolved /= *match;
    }
    return Utf8Path(resolved);
}

std::string folderOfChosenFile(const std::string& path) {
    const std::size_t cut = lastSeparator(path);
    return cut == std::string::npos ? std::string() : path.substr(0, cut + 1);
}

std::string fileNameOf(const std::string& path) {
    const std::size_t cut = lastSeparator(path);
    return cut == std::string::npos ? path : path.substr(cut + 1);
}

bool hasExtension(const std::string& path, std::string_view extension) {
    const std::string name = fileNameOf(path);
    // Strictly longer, so a file named just ".png" has no extension here; the test also keeps the
    // subtraction from wrapping.
    return name.size() > extension.size() &&
           SameNameIgnoringCase(std::string_view(name).substr(name.size() - extension.size()), extension);
}

std::string titleOf(const std::string& path) {
    std::string name = fileNameOf(path);
    const std::size_t dot = name.rfind('.');
    if (dot != std::string::npos) name.erase(dot);
    return name;
}

std::string withTrailingSeparator(std::string folder) {
    // An empty folder stays empty: a separator added to it would turn the current folder into the
    // root.
    if (!folder.empty() && !isSeparator(folder.back())) folder.push_back(kPathSeparator);
    return folder;
}

std::string paddedNumber(std::int64_t number, int digits) {
    char text[32];
    // The width counts a minus sign, so -1 at four digits gives "-001", while a longer number such
    // as 12345 is written whole.
    std::snprintf(text, sizeof text, "%0*lld", digits, static_cast<long long>(number));
    return text;
}

}  // namespace korvane
