/*
 * Keeps a byte stream in one block of memory that is either borrowed from the caller or owned and
 * freed here. Reads work directly on either kind, while a write first passes through Reserve,
 * which swaps a borrowed block for a heap copy and enlarges it when needed. All calls share one
 * position, which Seek may put beyond the end; reads there give nothing, and a write there extends
 * the data.
 */
#include <cstdlib>
#include <cstring>
#include <limits>

#include "image/ByteStream.h"

namespace korvane {

// The const is cast away only to fit the member: no write reaches the lender's bytes, because
// Reserve replaces the block first. A null pointer or a size of zero or less gives an empty
// stream.
CMemoryStream::CMemoryStream(const std::uint8_t* data, std::int64_t size)
    : buffer_(const_cast<std::uint8_t*>(data)),
      size_(data != nullptr && size > 0 ? size : 0),
      ownsBuffer_(false),
      capacity_(size_) {}

CMemoryStream::~CMemoryStream() {
    if (ownsBuffer_) std::free(buffer_);
}

bool CMemoryStream::Close() {
    // A borrowed block stays attached, so such a stream can still be read after Close.
    if (ownsBuffer_) {
        std::free(buffer_);
        buffer_ = nullptr;
        size_ = 0;
        capacity_ = 0;
        position_ = 0;
    }
    return true;
}

bool CMemoryStream::Reserve(std::int64_t needed) {
    // A borrowed block fails this test even when it is large enough, which sends the first write
    // on to the copy below.
    if (needed <= capacity_ && (ownsBuffer_ || buffer_ == nullptr)) return true;
    if (needed < 0) return false;
    std::int64_t capacity = capacity_;
    if (capacity < needed) {
        // The shortfall is rounded up to whole steps: one missing byte adds one kGrowStep,
        // kGrowStep + 1 missing bytes add two.
        const std::int64_t steps = (needed - capacity + kGrowStep - 1) / kGrowStep;
        if (steps > (std::numeric_limits<std::int64_t>::max() - capacity) / kGrowStep) return false;
        capacity += steps * kGrowStep;
    }
    std::uint8_t* grown;
    if (ownsBuffer_) {
        grown = static_cast<std::uint8_t*>(std::realloc(buffer_, static_cast<std::size_t>(capacity)));
    } else {
        // A borrowed buffer is copied before the first write, so the lender's bytes stay intact.
        grown = static_cast<std::uint8_t*>(std::malloc(static_cast<std::size_t>(capacity)));
        if (grown != nullptr && size_ > 0) std::memcpy(grown, buffer_, static_cast<std::size_t>(size_));
    }
    // On failure the members still describe the old block, which realloc leaves valid.
    if (grown == nullptr) return false;
    buffer_ = grown;
    capacity_ = capacity;
    ownsBuffer_ = true;
    return true;
}

std::size_t CMemoryStream::Read(void* buffer, std::size_t itemSize, std::size_t count) {
    if (buffer_ == nullptr || buffer == nullptr || itemSize == 0 || count == 0) return 0;
    if (position_ > size_) return 0;
    // A product too large for 64 bits is capped rather than wrapped, so a huge request simply
    // reads what is left.
    const std::uint64_t wanted = count > std::numeric_limits<std::uint64_t>::max() / itemSize
                                     ? std::numeric_limits<std::uint64_t>::max()
                                     : std::uint64_t{itemSize} * count;
    const std::uint64_t available = static_cast<std::uint64_t>(size_ - position_);
    const std::uint64_t copied = wanted < available ? wanted : available;
    std::memcpy(buffer, buffer_ + position_, static_cast<std::size_t>(copied));
    position_ += static_cast<std::int64_t>(copied);
    // Only whole items are counted, though the position also passes a partial last one: with 10
    // bytes left and items of 4, all 10 are copied and 2 is returned.
    return static_cast<std::size_t>(copied / itemSize);
}

std::size_t CMemoryStream::Write(const void* buffer, std::size_t itemSize, std::size_t count) {
    if (buffer == nullptr || itemSize == 0 || count == 0) return 0;
    if (count > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()) / itemSize) return 0;
    const auto bytes = static_cast<std::int64_t>(itemSize * count);
    if (position_ > std::numeric_limits<std::int64_t>::max() - bytes) return 0;
    if (!Reserve(position_ + bytes)) return 0;
    // Zeroes the gap left by a seek past the end: with size 10 and position 15, bytes 10 to 14 are
    // cleared.
    if (position_ > size_) std::memset(buffer_ + size_, 0, static_cast<std::size_t>(position_ - size_));
    std::memcpy(buffer_ + position_, buffer, static_cast<std::size_t>(bytes));
    position_ += bytes;
    if (size_ < position_) size_ = position_;
    return count;
}

bool CMemoryStream::Seek(std::int64_t offset, int origin) {
    std::int64_t base;
    switch (origin) {
        case SEEK_SET: base = 0; break;
        case SEEK_CUR: base = position_; break;
        case SEEK_END: base = size_; break;
        default: return false;
    }
    // Only a positive offset can overflow, as the base is never negative.
    if ((offset > 0 && base > std::numeric_limits<std::int64_t>::max() - offset)) return false;
    const std::int64_t target = base + offset;
    if (target < 0) return false;
    position_ = target;
    return true;
}

// A stream that has never held a buffer answers like a closed one.
std::int64_t CMemoryStream::Tell() { return buffer_ == nullptr ? -1 : position_; }

std::int64_t CMemoryStream::Size() { return buffer_ == nullptr ? -1 : size_; }

bool CMemoryStream::Flush() { return buffer_ != nullptr; }

bool CMemoryStream::AtEnd() { return buffer_ == nullptr || position_ >= size_; }

int CMemoryStream::HasError() {
    if (buffer_ == nullptr) return -1;
    // Standing exactly at the end is no error; only a position beyond it is.
    return position_ > size_ ? 1 : 0;
}

bool CMemoryStream::PutByte(std::uint8_t byte) { return Write(&byte, 1, 1) == 1; }

int CMemoryStream::GetByte() {
    if (AtEnd() || buffer_ == nullptr) return -1;
    return buffer_[position_++];
}

}  // namespace korvane
