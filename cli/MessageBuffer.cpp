#include "cli/MessageBuffer.h"

#include <streambuf>

namespace korvane::cli {

// Without a buffer of its own, every write reaches the list of pieces at once, so the two
// streams of one input stay interleaved as they were written.
class MessageBuffer::Sink : public std::streambuf {
public:
    Sink(std::vector<Piece>& pieces, bool toErr) : pieces_(pieces), toErr_(toErr) {}

protected:
    int_type overflow(int_type c) override {
        if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
        const char ch = traits_type::to_char_type(c);
        Append(&ch, 1);
        return c;
    }
    std::streamsize xsputn(const char* text, std::streamsize count) override {
        Append(text, static_cast<std::size_t>(count));
        return count;
    }

private:
    void Append(const char* text, std::size_t count) {
        if (pieces_.empty() || pieces_.back().toErr != toErr_) pieces_.push_back(Piece{toErr_, {}});
        pieces_.back().text.append(text, count);
    }

    std::vector<Piece>& pieces_;
    bool toErr_;
};

MessageBuffer::MessageBuffer()
    : outSink_(std::make_unique<Sink>(pieces_, false)),
      errSink_(std::make_unique<Sink>(pieces_, true)),
      out_(outSink_.get()),
      err_(errSink_.get()) {}

MessageBuffer::~MessageBuffer() = default;

void MessageBuffer::Replay(std::ostream& out, std::ostream& err) const {
    for (const Piece& piece : pieces_) {
        std::ostream& target = piece.toErr ? err : out;
        target << piece.text;
        target.flush();
    }
}

}  // namespace korvane::cli
