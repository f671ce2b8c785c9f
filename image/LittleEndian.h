#pragma once
// Little-endian fields of file headers, read from and written into byte buffers. The type
// names the field's width, so a 16-bit field is never read as 32 bits by a slip of a name:
// ReadLE<std::uint16_t>(raw + 4), WriteLE<std::uint32_t>(raw + 2, size).
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <vector>

namespace korvane {

// Signed fields read as the same bits would as unsigned; the cast keeps them.
template <std::integral T>
constexpr T ReadLE(const std::uint8_t* bytes) {
    using Unsigned = std::make_unsigned_t<T>;
    Unsigned value = 0;
    for (std::size_t i = 0; i < sizeof(T); ++i) value |= static_cast<Unsigned>(Unsigned{bytes[i]} << (8 * i));
    return static_cast<T>(value);
}

// Only the low sizeof(T) bytes of `value` are written; wider callers get them cut, as the field is.
template <std::integral T>
constexpr void WriteLE(std::uint8_t* bytes, T value) {
    using Unsigned = std::make_unsigned_t<T>;
    const auto bits = static_cast<Unsigned>(value);
    for (std::size_t i = 0; i < sizeof(T); ++i) bytes[i] = static_cast<std::uint8_t>(bits >> (8 * i));
}

template <std::integral T>
void AppendLE(std::vector<std::uint8_t>& out, T value) {
    std::uint8_t bytes[sizeof(T)];
    WriteLE<T>(bytes, value);
    out.insert(out.end(), bytes, bytes + sizeof(T));
}

}  // namespace korvane
