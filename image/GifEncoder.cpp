// GIF writing. A picture of up to 8 bits is one image under a global table; a 24-bit picture
// is cut into tiles small enough that each holds at most 255 colours, and every tile is an
// image of its own with a local table of exactly its colours, so nothing is lost to a palette.
#include <algorithm>
#include <unordered_map>
#include <vector>

#include "image/ByteStream.h"
#include "image/GifBlocks.h"
#include "image/GifCodec.h"
#include "image/StreamWriter.h"

namespace korvane {

// Saves the current picture as a GIF by appending blocks to a memory buffer and handing that
// buffer to a stream writer. The bit count picks the route: up to 8 bits gives one image, anything
// deeper goes tile by tile. Both routes begin with the screen block and share the trailer and the
// last flush. Blocks must be appended in file order, because the buffer is emptied whenever it is
// written out.
bool CGifCodec::WriteTo(CByteStream* stream) {
    if (stream == nullptr) return Fail("Can't open GIF for writing");
    if (Bits() == nullptr) return Fail("there is no picture to save");
    if (Width() > 0xFFFF || Height() > 0xFFFF) return Fail("image too large for GIF");

    const auto width = static_cast<std::uint32_t>(Width());
    const auto height = static_cast<std::uint32_t>(Height());
    std::vector<std::uint8_t> out;
    CStreamWriter output(*stream);
    auto flush = [&]() {
        const bool ok = output.Write(out.data(), out.size());
        out.clear();
        return ok;
    };

    if (BitCount() <= 8) {
        const gif::ColourTable table = gif::TableOf(*this);
        gif::AppendScreen(out, width, height, &table);
        // The transparent index counts only if it lies inside the used palette; with 16 colours,
        // 15 is kept and 16 becomes -1, meaning none. The sign test comes first because a negative
        // index would turn huge in the cast.
        const std::int32_t transparent = info.backgroundIndex >= 0 &&
                                                 static_cast<std::uint32_t>(info.backgroundIndex) < head.biClrUsed
                                             ? info.backgroundIndex
                                             : -1;
        gif::AppendGraphicControl(out, gif::kNoDisposal, static_cast<std::uint32_t>(std::max(info.frameDelay, 0)),
                                  transparent);
        gif::AppendImage(out, {0, 0, width, height}, nullptr, gif::TopDownIndices(*this), BitCount());
    } else {
        gif::AppendScreen(out, width, height, nullptr);
        std::vector<std::uint8_t> indices;
        std::unordered_map<Colour, std::uint8_t> entries;
        for (std::uint32_t top = 0; top < height; top += kTileHeight) {
            for (std::uint32_t left = 0; left < width; left += kTileWidth) {
                const gif::ImagePlacement place{left, top, std::min<std::uint32_t>(kTileWidth, width - left),
                                                std::min<std::uint32_t>(kTileHeight, height - top)};
                gif::ColourTable table;
                table.colours.push_back(0);  // entry 0 stays free for a transparent colour
                // Indices belong to one tile's table, so both containers start empty for each
                // tile.
                entries.clear();
                indices.clear();
                for (std::uint32_t y = top; y < top + place.height; ++y) {
                    // Rows are stored bottom up, so y = 0 at the top reads row height - 1.
                    const std::uint8_t* row = Row(static_cast<std::int32_t>(height - 1 - y));
                    for (std::uint32_t x = left; x < left + place.width; ++x) {
                        const Colour c = MakeColour(row[3 * x + 2], row[3 * x + 1], row[3 * x]);
                        // A repeated colour keeps its first index, as emplace then changes
                        // nothing. The first colour of a tile gets 1, and a 255th would get 255,
                        // the last value a byte holds.
                        auto [found, added] = entries.emplace(c, static_cast<std::uint8_t>(table.colours.size()));
                        if (added) table.colours.push_back(c);
                        indices.push_back(found->second);
                    }
                }
                gif::AppendGraphicControl(out, gif::kLeaveInPlace, 0, -1);
                gif::AppendImage(out, place, &table, indices, table.Bits());
                // Writing out at 1 MiB keeps memory bounded for large pictures.
                if (out.size() >= (std::size_t{1} << 20) && !flush()) {
                    return Fail(output.Failure("cannot write GIF data"));
                }
            }
        }
    }
    out.push_back(gif::kTrailer);
    if (!flush() || !output.Flush()) return Fail(output.Failure("cannot write GIF data"));
    return true;
}

}  // namespace korvane
