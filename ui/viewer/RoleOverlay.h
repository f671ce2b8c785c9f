#pragma once
// What the viewer lays over a frame of rendered material to show the palette rules at work
// before an export: shadow pixels blue, civilization colours yellow, and pixels that hold
// something yet become see-through (faint traces, edges cut away) red. The roles are the
// export's own (unit/RoleFrames.h), read with the export dialog's last choices.
#include <QImage>
#include <cstdint>

#include "unit/PixelRoles.h"

namespace korvane {

class CDibImage;
struct StoryboardGeometry;

inline constexpr QRgb kShadowMark = qRgba(40, 120, 255, 170);
inline constexpr QRgb kCivilizationMark = qRgba(255, 220, 0, 170);
inline constexpr QRgb kDroppedMark = qRgba(255, 40, 40, 170);

// The marks of the cell at (`column`, `rowFromTop`) as an ARGB picture of the cell's size; a null
// picture for a storyboard whose pixels are read by index (8 bits) rather than by their colours.
QImage RoleOverlay(const CDibImage& storyboard, const StoryboardGeometry& grid, std::uint32_t column,
                   std::uint32_t rowFromTop, const PixelRoleRules& rules);

}  // namespace korvane
