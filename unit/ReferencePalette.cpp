/*
 * Reads a picture file and hands back its palette as plain colours, index by index, or a reason
 * why it has none to give.
 */
#include "unit/ReferencePalette.h"

#include "image/PictureFile.h"
#include "platform/native/NativePath.h"

namespace korvane {

Result<std::vector<Colour>> readReferencePalette(const std::string& path) {
    const auto picture = ReadPictureFile(path);
    if (!picture) return Failure{"cannot read the palette " + DisplayPath(path) + ": " + picture.error()};
    if (picture->BitCount() != 8 || picture->head.biClrUsed == 0) {
        return Failure{path + " is a " + std::to_string(picture->BitCount()) +
                       "-bit picture; a palette to keep comes from an 8-bit one (the unit's PCX or FLC, a figure "
                       "sheet, a civilization colour palette)"};
    }
    std::vector<Colour> entries;
    // Stops at 256, the most an 8-bit index can reach, even if the header claims more; a smaller
    // count gives a shorter list.
    for (std::uint32_t i = 0; i < picture->head.biClrUsed && i < 256; ++i)
        entries.push_back(picture->PaletteColour(i) & 0xFFFFFFu);
    return entries;
}

}  // namespace korvane
