#pragma once
// The messages of one input of a batch, kept while it runs beside others: what went to its
// standard output and what to its standard error, in the order they were written, so that
// they reach the real streams later exactly as a run of that input alone would print them.
#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace korvane::cli {

class MessageBuffer {
public:
    MessageBuffer();
    ~MessageBuffer();
    MessageBuffer(const MessageBuffer&) = delete;
    MessageBuffer& operator=(const MessageBuffer&) = delete;

    std::ostream& Out() { return out_; }
    std::ostream& Err() { return err_; }
    // Writes everything kept to `out` and `err`, in the order it was written, and flushes both.
    void Replay(std::ostream& out, std::ostream& err) const;

    struct Piece {
        bool toErr = false;
        std::string text;
    };

private:
    class Sink;
    std::vector<Piece> pieces_;
    std::unique_ptr<Sink> outSink_, errSink_;
    std::ostream out_, err_;
};

}  // namespace korvane::cli
