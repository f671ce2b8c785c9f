#pragma once
// An INI file as its author left it: every line kept with its own ending, so that a file read and
// written again is the same bytes, and a change touches only the line it names.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace korvane {

struct IniEntry {
    std::string key;    // as the file spells it
    std::string value;  // everything after the first '='
    std::size_t line = 0;
};

class IniDocument {
public:
    // Any bytes are taken: lines that are neither a section nor a key are kept as they are.
    static IniDocument Parse(std::string_view text);

    // The file's bytes: exactly what was parsed, with the changes made since.
    std::string Text() const;

    // Section and key names are compared without regard to ASCII letter case, as the game's
    // loader does; Latin-1 letters are bytes and compared as they are.
    bool HasSection(std::string_view section) const;
    std::vector<std::string> Sections() const;  // as spelled, in file order
    std::vector<IniEntry> Entries(std::string_view section) const;
    std::optional<std::string> Value(std::string_view section, std::string_view key) const;

    // Changes the value of the key's first line in the section; a key not there is added after
    // the section's last key, a section not there at the end of the file. Every other line keeps
    // its bytes.
    void Set(std::string_view section, std::string_view key, std::string_view value);
    // The same, but a key not there goes before the first key that `order` puts after it, so
    // that a section written in a known order keeps it.
    void Set(std::string_view section, std::string_view key, std::string_view value,
             const std::vector<std::string_view>& order);
    // A new section at the end of the file, after a blank line (nothing when it is there already).
    void AddSection(std::string_view section);

    // The ending new lines take: the file's first one, CRLF for an empty file.
    const std::string& LineEnd() const { return newLineEnd_; }
    bool HasByteOrderMark() const { return !bom_.empty(); }

private:
    struct Line {
        std::string text, end;
    };
    std::optional<std::string> SectionOf(const Line& line) const;
    // [begin, end) of the section's lines after its header; nullopt when absent.
    std::optional<std::pair<std::size_t, std::size_t>> Range(std::string_view section) const;
    void InsertLine(std::size_t at, std::string text);

    std::string bom_;
    std::vector<Line> lines_;
    std::string newLineEnd_ = "\r\n";
};

// ASCII letters compared without regard to case.
bool SameIniName(std::string_view a, std::string_view b);

}  // namespace korvane
