/*
 * Keeps one line on stderr up to date by starting each redraw with a carriage return. Update turns
 * a count into a percentage and calls Draw only when that percentage has changed, so many small
 * steps cost few writes. SetDetail and Clear reset the remembered percentage, which makes the next
 * Update draw again.
 */
#include "cli/ProgressBar.h"

#include <algorithm>
#include <cstdio>

#include "platform/Console.h"

namespace korvane::cli {

namespace {

constexpr int kBarWidth = 30;
constexpr std::size_t kFallbackColumns = 80;

std::size_t StderrColumns() {
    const std::size_t columns = TerminalColumns(stderr);
    return columns > 0 ? columns : kFallbackColumns;
}

// A line that wraps cannot be drawn over again with a carriage return, so a long detail keeps
// its end, which tells units apart better than the folders they share.
std::string Fitted(const std::string& detail, std::size_t room) {
    if (detail.size() <= room) return detail;
    if (room <= 3) return std::string();
    return "..." + detail.substr(detail.size() - (room - 3));
}

}  // namespace

ProgressBar::ProgressBar(std::string label, std::int64_t total, bool quiet)
    : label_(std::move(label)), total_(total), enabled_(!quiet && IsTerminal(stderr)) {}

ProgressBar::~ProgressBar() { Finish(); }

void ProgressBar::Update(std::int64_t done) {
    done_ = done;
    if (!enabled_) return;
    // 7 of 30 gives 23; a count past the total stays at 100, which keeps Draw's bar from needing
    // more than kBarWidth characters. A total of zero counts as finished and avoids the division.
    const int percent = total_ > 0 ? static_cast<int>(std::min<std::int64_t>(done_, total_) * 100 / total_) : 100;
    if (percent == lastPercent_) return;
    lastPercent_ = percent;
    Draw();
}

void ProgressBar::SetDetail(std::string detail) {
    if (detail == detail_) return;
    detail_ = std::move(detail);
    lastPercent_ = -1;
}

void ProgressBar::Draw() {
    const int filled = lastPercent_ * kBarWidth / 100;
    std::string bar(static_cast<std::size_t>(filled), '#');
    bar.append(static_cast<std::size_t>(kBarWidth - filled), '-');
    std::fprintf(stderr, "\r%s [%s] %3d%%", label_.c_str(), bar.c_str(), lastPercent_);
    if (!detail_.empty()) {
        // The 9 are the brackets, spaces, three-digit percentage and its sign. The label "Drawing
        // frames" (14) gives 53, so 80 columns leave 26 for the detail, with the last column kept
        // free against wrapping.
        const std::size_t used = label_.size() + kBarWidth + 9;
        const std::size_t columns = StderrColumns();
        const std::string shown = Fitted(detail_, columns > used + 1 ? columns - used - 1 : 0);
        // Erases what a longer detail left behind.
        std::fprintf(stderr, " %s\x1b[K", shown.c_str());
    }
    std::fflush(stderr);
    drawn_ = true;
}

void ProgressBar::Clear() {
    if (!drawn_) return;
    std::fputs("\r\x1b[K", stderr);
    std::fflush(stderr);
    drawn_ = false;
    lastPercent_ = -1;
}

void ProgressBar::Finish() {
    if (drawn_) {
        std::fputc('\n', stderr);
        drawn_ = false;
    }
}

}  // namespace korvane::cli
