#pragma once
// Small checks the decoders share before they allocate anything.
#include <cstdint>

#include "image/ByteStream.h"

namespace korvane {

// Bytes left between the stream's position and its end (0 past the end), or -1 when the
// stream cannot tell.
inline std::int64_t RemainingBytes(CByteStream& stream) {
    const std::int64_t size = stream.Size(), position = stream.Tell();
    if (size < 0 || position < 0) return -1;
    return size < position ? 0 : size - position;  // a seek may have gone past the end
}

// True when the stream surely holds fewer than `needed` bytes.
inline bool SurelyShorterThan(CByteStream& stream, std::uint64_t needed) {
    const std::int64_t left = RemainingBytes(stream);
    return left >= 0 && static_cast<std::uint64_t>(left) < needed;
}

}  // namespace korvane
