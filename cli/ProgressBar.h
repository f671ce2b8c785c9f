#pragma once
// A one-line progress bar on stderr, drawn only when stderr is a terminal and not silenced.
#include <cstdint>
#include <string>

namespace korvane::cli {

class ProgressBar {
public:
    ProgressBar(std::string label, std::int64_t total, bool quiet);
    ~ProgressBar();  // ends the line if anything was drawn
    ProgressBar(const ProgressBar&) = delete;
    ProgressBar& operator=(const ProgressBar&) = delete;

    void SetTotal(std::int64_t total) { total_ = total; }
    void Step(std::int64_t steps = 1) { Update(done_ + steps); }
    void Update(std::int64_t done);
    // A text after the bar (what is being worked on), cut to fit the terminal's width; shown
    // from the next update on.
    void SetDetail(std::string detail);
    // Takes the line off the terminal so that messages can be printed; the next update draws
    // it again.
    void Clear();
    void Finish();
    bool Enabled() const { return enabled_; }

private:
    void Draw();

    std::string label_;
    std::string detail_;
    std::int64_t total_;
    std::int64_t done_ = 0;
    bool enabled_;
    bool drawn_ = false;
    int lastPercent_ = -1;
};

}  // namespace korvane::cli
