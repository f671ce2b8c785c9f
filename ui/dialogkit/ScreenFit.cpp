/*
 * Computes the window size for content in limited room, where one scroll bar can make the other
 * necessary.
 */
#include "ui/dialogkit/ScreenFit.h"

#include <algorithm>

namespace korvane {

QSize FittedSize(QSize content, QSize room, int scrollBarExtent) {
    if (content.width() <= room.width() && content.height() <= room.height()) return content;
    bool horizontal = content.width() > room.width();
    bool vertical = content.height() > room.height();
    // One scroll bar takes room the other direction may then lack.
    for (int pass = 0; pass < 2; ++pass) {
        // With content 100x50, room 100x40 and bars of 10, the vertical bar pushes the width to
        // 110, so both bars appear.
        horizontal = horizontal || content.width() + (vertical ? scrollBarExtent : 0) > room.width();
        vertical = vertical || content.height() + (horizontal ? scrollBarExtent : 0) > room.height();
    }
    return QSize(std::min(content.width() + (vertical ? scrollBarExtent : 0), room.width()),
                 std::min(content.height() + (horizontal ? scrollBarExtent : 0), room.height()));
}

}  // namespace korvane
