#pragma once
// The variable-length LZW of GIF image data: codes of 3 to 12 bits, packed from the least
// significant bit, a clear code and an end code after the literals.
#include <cstdint>
#include <functional>
#include <vector>

namespace korvane::gif {

constexpr int kMaxCodeBits = 12;
constexpr int kTableSize = 1 << kMaxCodeBits;

// Turns the codes of one image back into pixel indices. It takes the data as it comes (in any
// number of pieces) and hands every decoded string to `sink`; a full table is kept until the
// encoder clears it. A code that cannot occur stops the decoding for good.
class LzwDecoder {
public:
    using Sink = std::function<void(const std::uint8_t* indices, std::size_t count)>;

    // minimumCodeSize must be 2 to 8.
    LzwDecoder(int minimumCodeSize, Sink sink);
    // False once the end code was read or the data went wrong; later data is then ignored.
    bool Feed(const std::uint8_t* data, std::size_t size);
    bool Finished() const { return stopped_; }

private:
    void Reset();
    bool Code(std::uint32_t code);

    Sink sink_;
    int minimumCodeSize_;
    std::uint32_t clear_, end_;
    int codeBits_ = 0;
    std::uint32_t next_ = 0;
    std::int32_t previous_ = -1;
    std::uint32_t bitBuffer_ = 0;
    int bitCount_ = 0;
    bool stopped_ = false;
    std::uint16_t prefix_[kTableSize];
    std::uint8_t suffix_[kTableSize];
    std::uint8_t first_[kTableSize];
    std::uint16_t length_[kTableSize];
    std::uint8_t string_[kTableSize];
};

// Compresses pixel indices of at most 2^minimumCodeSize colours. The output is the bare code
// stream (clear first, end last); the caller cuts it into sub-blocks.
std::vector<std::uint8_t> LzwEncode(const std::uint8_t* indices, std::size_t count, int minimumCodeSize);

// The smallest code size that covers `colours` palette entries: 2 to 8.
int MinimumCodeSizeFor(std::uint32_t colours);

// Appends `data` as sub-blocks of at most 255 bytes and the zero-length terminator.
void AppendSubBlocks(std::vector<std::uint8_t>& out, const std::vector<std::uint8_t>& data);

}  // namespace korvane::gif
