/*
 * Builds the pieces of a GIF file as bytes at the end of a buffer, without touching a stream. A
 * file is put together by calling them in file order: the screen, optionally the loop block, then
 * for each image its graphic control directly before the image itself, and kTrailer last. TableOf
 * and TopDownIndices turn a paletted picture into the table and indices that AppendImage takes.
 * Table sizes come from ColourTable::Bits in both the descriptors and the tables, which keeps the
 * two in step.
 */
#include "image/GifBlocks.h"

#include <algorithm>
#include <string>

#include "image/GifLzw.h"
#include "image/LittleEndian.h"

namespace korvane::gif {

namespace {

constexpr std::uint8_t kExtension = 0x21;
constexpr std::uint8_t kGraphicControlLabel = 0xF9;
constexpr std::uint8_t kCommentLabel = 0xFE;
constexpr std::uint8_t kApplicationLabel = 0xFF;
constexpr std::uint8_t kImageSeparator = 0x2C;

void AppendTable(std::vector<std::uint8_t>& out, const ColourTable& table) {
    // The descriptor can state only a power of two, so a reader expects exactly this many entries.
    // 17 colours give 32 entries, the last 15 of them black.
    const std::size_t entries = std::size_t{1} << table.Bits();
    for (std::size_t i = 0; i < entries; ++i) {
        const Colour c = i < table.colours.size() ? table.colours[i] : 0;
        out.insert(out.end(), {RedOf(c), GreenOf(c), BlueOf(c)});
    }
}

}  // namespace

// The smallest power of two that holds the colours: 2 colours give 1, 3 give 2, 17 give 5. It
// starts at 1 even for an empty table, because the descriptors store Bits() - 1 in three bits.
int ColourTable::Bits() const {
    int bits = 1;
    while (bits < 8 && (std::size_t{1} << bits) < colours.size()) ++bits;
    return bits;
}

ColourTable TableOf(const CDibImage& picture) {
    ColourTable table;
    // Stops at 256, the most entries a GIF table can have, even if the header claims more.
    for (std::uint32_t i = 0; i < picture.head.biClrUsed && i < 256; ++i)
        table.colours.push_back(picture.PaletteColour(i));
    return table;
}

// The packed byte is 0x70 without a global table; with one of 256 colours it is 0x70 | 0x80 | 7 =
// 0xF7.
void AppendScreen(std::vector<std::uint8_t>& out, std::uint32_t width, std::uint32_t height,
                  const ColourTable* globalTable) {
    const std::string signature = "GIF89a";
    out.insert(out.end(), signature.begin(), signature.end());
    AppendLE<std::uint16_t>(out, width);
    AppendLE<std::uint16_t>(out, height);
    // Colour resolution 8 bits; the table flag and size when there is a global table.
    out.push_back(static_cast<std::uint8_t>(0x70 | (globalTable ? 0x80 | (globalTable->Bits() - 1) : 0)));
    out.push_back(0);  // background colour index
    out.push_back(0);  // no aspect ratio
    if (globalTable != nullptr) AppendTable(out, *globalTable);
}

void AppendLoop(std::vector<std::uint8_t>& out, std::uint16_t loops) {
    const std::string application = "NETSCAPE2.0";
    // 11 is the length of the application name. The sub-block after it has 3 bytes, a 1 and the
    // 16-bit count, and a zero ends the block.
    out.insert(out.end(), {kExtension, kApplicationLabel, 11});
    out.insert(out.end(), application.begin(), application.end());
    out.insert(out.end(), {3, 1});
    AppendLE<std::uint16_t>(out, loops);
    out.push_back(0);
}

void AppendGraphicControl(std::vector<std::uint8_t>& out, Disposal disposal, std::uint32_t delay,
                          std::int32_t transparentIndex) {
    // An index outside 0 to 255 is written as none, with the flag clear and a zero in its byte.
    // Restoring the background with a see-through index gives the flags 2 << 2 | 1 = 9.
    const bool transparent = transparentIndex >= 0 && transparentIndex < 256;
    out.insert(out.end(), {kExtension, kGraphicControlLabel, 4,
                           static_cast<std::uint8_t>((disposal << 2) | (transparent ? 1 : 0))});
    // Held at the field's maximum: 70000 becomes 65535 instead of wrapping to 4464.
    AppendLE<std::uint16_t>(out, std::min<std::uint32_t>(delay, 0xFFFF));
    out.push_back(static_cast<std::uint8_t>(transparent ? transparentIndex : 0));
    out.push_back(0);
}

void AppendComment(std::vector<std::uint8_t>& out, const std::string& text) {
    out.insert(out.end(), {kExtension, kCommentLabel});
    // The text goes out as sub-blocks because one of them carries at most 255 bytes.
    AppendSubBlocks(out, std::vector<std::uint8_t>(text.begin(), text.end()));
}

void AppendImage(std::vector<std::uint8_t>& out, const ImagePlacement& place, const ColourTable* localTable,
                 const std::vector<std::uint8_t>& indices, int colourBits) {
    out.push_back(kImageSeparator);
    AppendLE<std::uint16_t>(out, place.left);
    AppendLE<std::uint16_t>(out, place.top);
    AppendLE<std::uint16_t>(out, place.width);
    AppendLE<std::uint16_t>(out, place.height);
    out.push_back(static_cast<std::uint8_t>(localTable ? 0x80 | (localTable->Bits() - 1) : 0));
    if (localTable != nullptr) AppendTable(out, *localTable);
    // The code size follows the pixels' depth, not the table's size, which may be larger: 16
    // colours plus an added see-through entry make a 5-bit table over 4-bit pixels. Every index
    // must be below 2^colourBits.
    const int codeSize = MinimumCodeSizeFor(1u << colourBits);
    out.push_back(static_cast<std::uint8_t>(codeSize));
    AppendSubBlocks(out, LzwEncode(indices.data(), indices.size(), codeSize));
}

std::vector<std::uint8_t> TopDownIndices(const CDibImage& picture) {
    std::vector<std::uint8_t> indices;
    indices.reserve(static_cast<std::size_t>(picture.Width()) * static_cast<std::size_t>(picture.Height()));
    // Row 0 is the bottom of the picture, so the rows are walked from the last one down.
    for (std::int32_t y = picture.Height() - 1; y >= 0; --y) {
        const std::uint8_t* row = picture.Row(y);
        const int bits = picture.BitCount();
        for (std::int32_t x = 0; x < picture.Width(); ++x) {
            switch (bits) {
                case 8: indices.push_back(row[x]); break;
                // The left pixel is in the high half: a byte 0xA3 gives 10, then 3.
                case 4: indices.push_back(static_cast<std::uint8_t>((row[x >> 1] >> ((x & 1) ? 0 : 4)) & 0x0F)); break;
                // Any other depth is read as 1 bit, so callers pass only 1, 4 or 8. The leftmost
                // pixel is the highest bit: x = 10 is bit 5 of byte 1.
                default: indices.push_back(static_cast<std::uint8_t>((row[x >> 3] >> (7 - (x & 7))) & 1)); break;
            }
        }
    }
    return indices;
}

}  // namespace korvane::gif
