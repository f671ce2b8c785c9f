/*
 * Splits INI text into lines that keep their own endings, answers lookups by scanning those lines
 * afresh, and writes changes back into them. No index of sections or keys is held, so an edit
 * leaves nothing else to update, but the line numbers from Entries go stale once a line is
 * inserted. Lookups and edits go through Range, which takes the first section of a name; a second
 * one of that name is listed by Sections, but its keys are not reached.
 */
#include "unit/IniDocument.h"

namespace korvane {

namespace {

// The result is a view into the argument and lives no longer than its characters.
std::string_view Trimmed(std::string_view text) {
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos) return {};
    const auto last = text.find_last_not_of(" \t");
    return text.substr(first, last - first + 1);
}

char Upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

}  // namespace

bool SameIniName(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (Upper(a[i]) != Upper(b[i])) return false;
    return true;
}

IniDocument IniDocument::Parse(std::string_view text) {
    IniDocument document;
    constexpr std::string_view kBom = "\xEF\xBB\xBF";
    if (text.substr(0, kBom.size()) == kBom) {
        document.bom_ = kBom;
        text.remove_prefix(kBom.size());
    }
    std::size_t at = 0;
    while (at < text.size()) {
        const auto stop = text.find_first_of("\r\n", at);
        Line line;
        if (stop == std::string_view::npos) {
            line.text = text.substr(at);
            at = text.size();
        } else {
            line.text = text.substr(at, stop - at);
            // CR followed by LF is one ending of two bytes; either alone is an ending of one. "a",
            // CR, LF, "b" gives "a" with a two-byte ending, then "b" with none.
            const std::size_t endSize = text[stop] == '\r' && stop + 1 < text.size() && text[stop + 1] == '\n' ? 2 : 1;
            line.end = text.substr(stop, endSize);
            at = stop + endSize;
        }
        document.lines_.push_back(std::move(line));
    }
    // The first line lacks an ending only when the text has no line break at all; the CRLF default
    // then stays.
    if (!document.lines_.empty() && !document.lines_.front().end.empty())
        document.newLineEnd_ = document.lines_.front().end;
    return document;
}

std::string IniDocument::Text() const {
    std::string text = bom_;
    for (const Line& line : lines_) text += line.text + line.end;
    return text;
}

std::optional<std::string> IniDocument::SectionOf(const Line& line) const {
    const std::string_view text = Trimmed(line.text);
    // What follows the first ']' is ignored, so "[ Unit ] x" names "Unit", while a '[' without a
    // ']' leaves an ordinary line.
    if (text.size() < 2 || text.front() != '[') return std::nullopt;
    const auto close = text.find(']');
    if (close == std::string_view::npos) return std::nullopt;
    return std::string(Trimmed(text.substr(1, close - 1)));
}

std::optional<std::pair<std::size_t, std::size_t>> IniDocument::Range(std::string_view section) const {
    for (std::size_t i = 0; i < lines_.size(); ++i) {
        const auto name = SectionOf(lines_[i]);
        if (!name || !SameIniName(*name, section)) continue;
        std::size_t end = i + 1;
        while (end < lines_.size() && !SectionOf(lines_[end])) ++end;
        return std::pair{i + 1, end};
    }
    return std::nullopt;
}

bool IniDocument::HasSection(std::string_view section) const { return Range(section).has_value(); }

std::vector<std::string> IniDocument::Sections() const {
    std::vector<std::string> names;
    for (const Line& line : lines_)
        if (auto name = SectionOf(line)) names.push_back(std::move(*name));
    return names;
}

std::vector<IniEntry> IniDocument::Entries(std::string_view section) const {
    std::vector<IniEntry> entries;
    const auto range = Range(section);
    if (!range) return entries;
    for (std::size_t i = range->first; i < range->second; ++i) {
        const std::string& text = lines_[i].text;
        const auto equals = text.find('=');
        if (equals == std::string::npos) continue;
        // Only the key is trimmed: "Name = x" gives the key "Name" and the value " x", its blank
        // included.
        entries.push_back({std::string(Trimmed(std::string_view(text).substr(0, equals))), text.substr(equals + 1), i});
    }
    return entries;
}

std::optional<std::string> IniDocument::Value(std::string_view section, std::string_view key) const {
    for (IniEntry& entry : Entries(section))
        if (SameIniName(entry.key, key)) return std::move(entry.value);
    return std::nullopt;
}

// Passing the line count as the position appends; otherwise the lines from there on move down by
// one.
void IniDocument::InsertLine(std::size_t at, std::string text) {
    // The line before gets an ending if the file stopped without one.
    if (at > 0 && lines_[at - 1].end.empty()) lines_[at - 1].end = newLineEnd_;
    lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(at), Line{std::move(text), newLineEnd_});
}

void IniDocument::AddSection(std::string_view section) {
    if (HasSection(section)) return;
    // Sections stand apart by a blank line, as in the game's own files.
    if (!lines_.empty() && !Trimmed(lines_.back().text).empty()) InsertLine(lines_.size(), "");
    InsertLine(lines_.size(), "[" + std::string(section) + "]");
}

void IniDocument::Set(std::string_view section, std::string_view key, std::string_view value) {
    Set(section, key, value, {});
}

void IniDocument::Set(std::string_view section, std::string_view key, std::string_view value,
                      const std::vector<std::string_view>& order) {
    for (const IniEntry& entry : Entries(section)) {
        if (!SameIniName(entry.key, key)) continue;
        std::string& text = lines_[entry.line].text;
        // What stands before the '=' stays as spelled, and so does the line's ending: "Name =old"
        // set to "new" becomes "Name =new".
        text = text.substr(0, text.find('=') + 1) + std::string(value);
        return;
    }
    AddSection(section);
    // The range is used without a check, so the section's name must read back unchanged from its
    // own header: no outer blanks and no ']'.
    const auto range = Range(section);
    std::size_t at = range->first;
    // Stops after the last key, so blank lines that part this section from the next stay below the
    // new key. Without any key, the place is right after the header.
    for (std::size_t i = range->first; i < range->second; ++i)
        if (lines_[i].text.find('=') != std::string::npos) at = i + 1;
    auto rank = [&](std::string_view name) {
        for (std::size_t r = 0; r < order.size(); ++r)
            if (SameIniName(order[r], name)) return r;
        return order.size();
    };
    // With the order A, B, C and a section holding A and C, B has rank 1 and goes before C, of
    // rank 2. Keys that the order does not name have the rank order.size() and are passed over; an
    // empty order skips this step.
    if (rank(key) < order.size()) {
        for (const IniEntry& entry : Entries(section)) {
            if (rank(entry.key) > rank(key) && rank(entry.key) < order.size()) {
                at = entry.line;
                break;
            }
        }
    }
    InsertLine(at, std::string(key) + "=" + std::string(value));
}

}  // namespace korvane
