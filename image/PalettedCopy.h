#pragma once
// A 24-bit picture as a paletted one, as small formats such as GIF need: exact while its
// colours fit a palette, reduced by median cut when they do not.
#include <cstddef>
#include <cstdint>
#include <optional>

#include "image/DibImage.h"

namespace korvane {

struct PalettedCopyReport {
    std::size_t colours = 0;  // distinct colours of the source, the see-through one not counted
    bool reduced = false;     // they did not fit, so the palette stands for them
    std::int32_t transparentIndex = -1;
};

// Copies a 24-bit `source` into `target` with 1, 4 or 8 bits, whichever holds its palette.
// Pixels of `seeThrough` get an entry of their own (index 0) that no other colour shares, so
// up to 255 other colours stay exact; without see-through pixels all 256 entries serve.
// False, with the reason in target's lastError, for a source that is not 24-bit or when the
// copy cannot be allocated; target is then unchanged.
bool MakePalettedCopy(const CDibImage& source, std::optional<Colour> seeThrough, CDibImage& target,
                      PalettedCopyReport& report);

}  // namespace korvane
