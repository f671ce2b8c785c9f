#pragma once
// The blocks a GIF file is written from, shared by the picture encoder and the animation
// writer. Each appends to a byte buffer; the caller writes the buffer out.
#include <cstdint>
#include <string>
#include <vector>

#include "image/DibImage.h"

namespace korvane::gif {

enum Disposal : std::uint8_t { kNoDisposal = 0, kLeaveInPlace = 1, kRestoreBackground = 2, kRestorePrevious = 3 };

// A colour table as written: 2^bits entries of red, green, blue (unused entries black).
struct ColourTable {
    std::vector<Colour> colours;  // at most 256
    int Bits() const;             // 1 to 8: the table holds 2^Bits() entries
};

ColourTable TableOf(const CDibImage& picture);  // the palette of a picture of up to 8 bits

// "GIF89a" and the logical screen descriptor, with the global table when one is given.
void AppendScreen(std::vector<std::uint8_t>& out, std::uint32_t width, std::uint32_t height,
                  const ColourTable* globalTable);
// The looping application extension; 0 loops for ever.
void AppendLoop(std::vector<std::uint8_t>& out, std::uint16_t loops);
// transparentIndex -1: none.
void AppendGraphicControl(std::vector<std::uint8_t>& out, Disposal disposal, std::uint32_t delay,
                          std::int32_t transparentIndex);
void AppendComment(std::vector<std::uint8_t>& out, const std::string& text);

struct ImagePlacement {
    std::uint32_t left = 0, top = 0, width = 0, height = 0;
};
// The image descriptor, the local table when one is given, and the compressed indices
// (width x height of them, rows from the top).
void AppendImage(std::vector<std::uint8_t>& out, const ImagePlacement& place, const ColourTable* localTable,
                 const std::vector<std::uint8_t>& indices, int colourBits);

// The palette indices of a picture of up to 8 bits, rows from the top.
std::vector<std::uint8_t> TopDownIndices(const CDibImage& picture);

constexpr std::uint8_t kTrailer = 0x3B;

}  // namespace korvane::gif
