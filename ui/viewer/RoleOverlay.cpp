/*
 * Turns the role computed for each pixel of one storyboard cell into a translucent colour on a
 * transparent picture of the same size, so that it can lie over the drawn frame.
 */
#include "ui/viewer/RoleOverlay.h"

#include "image/DibImage.h"
#include "storyboard/StoryboardGeometry.h"
#include "unit/RoleFrames.h"

namespace korvane {

QImage RoleOverlay(const CDibImage& storyboard, const StoryboardGeometry& grid, std::uint32_t column,
                   std::uint32_t rowFromTop, const PixelRoleRules& rules) {
    // The bounds are checked before the cell's roles and position are asked for.
    if (storyboard.BitCount() != 24 || column >= grid.columns || rowFromTop >= grid.rows) return {};
    const std::vector<PixelRole> roles = cellRoles(storyboard, grid, column, rowFromTop, rules, {});
    QImage marks(static_cast<int>(grid.cellWidth), static_cast<int>(grid.cellHeight), QImage::Format_ARGB32);
    if (marks.isNull()) return marks;
    marks.fill(Qt::transparent);
    const auto left = static_cast<std::int64_t>(grid.cellLeft(column));
    const std::int64_t top = static_cast<std::int64_t>(grid.cellTop(rowFromTop));
    for (std::uint32_t y = 0; y < grid.cellHeight; ++y) {
        auto* line = reinterpret_cast<QRgb*>(marks.scanLine(static_cast<int>(y)));
        // The cell counts rows from the top, alphaAt from the bottom: with a height of 100 and a
        // cell top of 40, y = 0 reads row 59.
        const std::int64_t fromBottom = storyboard.Height() - 1 - (top + y);
        for (std::uint32_t x = 0; x < grid.cellWidth; ++x) {
            switch (roles[std::size_t{y} * grid.cellWidth + x]) {
                case PixelRole::Shadow: line[x] = kShadowMark; break;
                case PixelRole::Civilization: line[x] = kCivilizationMark; break;
                // A pixel with alpha 0 was empty already, so nothing was dropped and it stays
                // unmarked.
                case PixelRole::SeeThrough:
                    if (alphaAt(storyboard, left + x, fromBottom) > 0) line[x] = kDroppedMark;
                    break;
                case PixelRole::Own: break;
            }
        }
    }
    return marks;
}

}  // namespace korvane
