/*
 * Converts between pixel indices and GIF's LZW code stream, and cuts such a stream into
 * sub-blocks. The decoder collects bits in Feed, passes whole codes to Code and sends each string
 * to the sink. The encoder does the reverse through a small bit writer. Neither side stores its
 * string table in the data, so both must add entries, widen codes and reset at matching moments.
 */
#include "image/GifLzw.h"

#include <algorithm>
#include <unordered_map>

namespace korvane::gif {

// Literal codes are set up once and stay valid for the decoder's life. With a minimum size of 2
// they are 0 to 3, clear is 4, end is 5 and the first free entry is 6.
LzwDecoder::LzwDecoder(int minimumCodeSize, Sink sink)
    : sink_(std::move(sink)), minimumCodeSize_(minimumCodeSize), clear_(1u << minimumCodeSize), end_(clear_ + 1) {
    for (std::uint32_t i = 0; i < clear_; ++i) {
        prefix_[i] = 0;
        suffix_[i] = first_[i] = static_cast<std::uint8_t>(i);
        length_[i] = 1;
    }
    Reset();
}

// Old strings are not erased; lowering next_ is enough, since Code accepts no entry at or above it
// except the one being defined.
void LzwDecoder::Reset() {
    codeBits_ = minimumCodeSize_ + 1;
    next_ = clear_ + 2;
    previous_ = -1;
}

// Bits left over stay in bitBuffer_ between calls, so a code may straddle two pieces. At most 11
// bits wait when a byte arrives, which makes 19 and fits the 32-bit buffer.
bool LzwDecoder::Feed(const std::uint8_t* data, std::size_t size) {
    for (std::size_t i = 0; i < size && !stopped_; ++i) {
        bitBuffer_ |= std::uint32_t{data[i]} << bitCount_;
        bitCount_ += 8;
        while (bitCount_ >= codeBits_ && !stopped_) {
            const std::uint32_t code = bitBuffer_ & ((1u << codeBits_) - 1);
            bitBuffer_ >>= codeBits_;
            bitCount_ -= codeBits_;
            stopped_ = !Code(code);
        }
    }
    return !stopped_;
}

// Handles one code; false at the end code or a code that cannot occur.
bool LzwDecoder::Code(std::uint32_t code) {
    if (code == clear_) {
        Reset();
        return true;
    }
    if (code == end_) return false;
    std::uint32_t emitted;
    if (previous_ < 0) {
        if (code >= clear_) return false;  // only a literal can follow a clear
        emitted = code;
    } else if (code < next_ && (code < clear_ || code > end_)) {
        // A known string also completes a new entry: the previous string plus the first index of
        // this one. A full table skips that step but still decodes.
        emitted = code;
        if (next_ < kTableSize) {
            prefix_[next_] = static_cast<std::uint16_t>(previous_);
            suffix_[next_] = first_[code];
            first_[next_] = first_[previous_];
            length_[next_] = static_cast<std::uint16_t>(length_[previous_] + 1);
            ++next_;
        }
    } else if (code == next_ && next_ < kTableSize) {
        // The string being defined: the previous one and its own first index.
        prefix_[next_] = static_cast<std::uint16_t>(previous_);
        // Example with minimum size 2: after a clear, code 1 is followed by code 6 while next_ is
        // 6. Entry 6 becomes 1 1 and is emitted at once.
        suffix_[next_] = first_[previous_];
        first_[next_] = first_[previous_];
        length_[next_] = static_cast<std::uint16_t>(length_[previous_] + 1);
        emitted = next_++;
    } else {
        return false;
    }
    // With 3-bit codes, making entry 7 moves next_ to 8, so the following code has 4 bits. Width
    // stops at 12.
    if (next_ == (1u << codeBits_) && codeBits_ < kMaxCodeBits) ++codeBits_;
    previous_ = static_cast<std::int32_t>(emitted);

    // Strings are stored back to front as a chain of prefixes; write them out in order.
    const std::uint16_t length = length_[emitted];
    std::uint32_t at = emitted;
    for (std::uint16_t i = length; i-- > 0;) {
        string_[i] = suffix_[at];
        at = prefix_[at];
    }
    // The next code overwrites string_, so the sink must use the indices during the call.
    sink_(string_, length);
    return true;
}

namespace {

// Packs codes from the low bit up. Put(4, 3) and Put(5, 3) leave 4 | 5 << 3 = 0x2C, which Flush
// writes as one byte padded with zero bits. A code must fit its width, or it would spill into the
// next one.
class BitWriter {
public:
    explicit BitWriter(std::vector<std::uint8_t>& out) : out_(out) {}
    void Put(std::uint32_t code, int bits) {
        buffer_ |= code << count_;
        count_ += bits;
        while (count_ >= 8) {
            out_.push_back(static_cast<std::uint8_t>(buffer_));
            buffer_ >>= 8;
            count_ -= 8;
        }
    }
    void Flush() {
        if (count_ > 0) out_.push_back(static_cast<std::uint8_t>(buffer_));
        buffer_ = 0;
        count_ = 0;
    }

private:
    std::vector<std::uint8_t>& out_;
    std::uint32_t buffer_ = 0;
    int count_ = 0;
};

}  // namespace

// Extends the current string while the table knows it, and writes its code when it doesn't. With
// minimum size 2, the indices 1 1 1 become the codes 4, 1, 6, 5. Empty input gives just clear and
// end.
std::vector<std::uint8_t> LzwEncode(const std::uint8_t* indices, std::size_t count, int minimumCodeSize) {
    std::vector<std::uint8_t> out;
    BitWriter writer(out);
    const std::uint32_t clear = 1u << minimumCodeSize, end = clear + 1;
    const std::uint32_t literalMask = clear - 1;
    int codeBits = minimumCodeSize + 1;
    std::uint32_t next = clear + 2;
    // Strings known so far, keyed by (prefix code, next index).
    std::unordered_map<std::uint32_t, std::uint16_t> table;
    table.reserve(kTableSize * 2);
    writer.Put(clear, codeBits);
    if (count > 0) {
        std::uint32_t prefix = indices[0] & literalMask;
        for (std::size_t i = 1; i < count; ++i) {
            const std::uint32_t index = indices[i] & literalMask;
            // An index fits 8 bits and a prefix 12, so no two pairs share a key.
            const std::uint32_t key = (prefix << 8) | index;
            if (auto found = table.find(key); found != table.end()) {
                prefix = found->second;
                continue;
            }
            writer.Put(prefix, codeBits);
            if (next < kTableSize) {
                table.emplace(key, static_cast<std::uint16_t>(next++));
                // The decoder learns each string one code later, so it widens its codes
                // when it has made the entry that this side made one step before.
                if (next > (1u << codeBits) && codeBits < kMaxCodeBits) ++codeBits;
            } else {
                // A full table starts afresh, for every decoder's sake.
                writer.Put(clear, codeBits);
                // The clear code has gone out at the old width; only then may the width and the
                // next free code fall back to the values the decoder's Reset sets.
                table.clear();
                codeBits = minimumCodeSize + 1;
                next = clear + 2;
            }
            prefix = index;
        }
        // The last match is still pending when the input runs out.
        writer.Put(prefix, codeBits);
    }
    writer.Put(end, codeBits);
    writer.Flush();
    return out;
}

// Five colours need 3 bits and 256 need 8; one or two still get 2, the least the decoder takes.
int MinimumCodeSizeFor(std::uint32_t colours) {
    int bits = 2;
    while (bits < 8 && (1u << bits) < colours) ++bits;
    return bits;
}

// 600 bytes become blocks of 255, 255 and 90; empty data leaves only the terminator.
void AppendSubBlocks(std::vector<std::uint8_t>& out, const std::vector<std::uint8_t>& data) {
    for (std::size_t at = 0; at < data.size();) {
        const std::size_t size = std::min<std::size_t>(255, data.size() - at);
        out.push_back(static_cast<std::uint8_t>(size));
        out.insert(out.end(), data.begin() + static_cast<std::ptrdiff_t>(at),
                   data.begin() + static_cast<std::ptrdiff_t>(at + size));
        at += size;
    }
    out.push_back(0);
}

}  // namespace korvane::gif
