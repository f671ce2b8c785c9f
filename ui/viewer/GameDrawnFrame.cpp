#include "ui/viewer/GameDrawnFrame.h"

#include <QList>

#include "image/DibImage.h"
#include "image/RowOperations.h"
#include "storyboard/TileOutline.h"
#include "ui/services/BitmapBridge.h"
#include "ui/viewer/StoryboardViews.h"

namespace korvane {

QImage GameDrawnFrame(const QImage& indexed, const std::array<DrawnColour, 256>& table) {
    QList<QRgb> colours(256);
    for (std::size_t i = 0; i < table.size(); ++i) {
        const DrawnColour& c = table[i];
        colours[static_cast<int>(i)] = qRgba(RedOf(c.colour), GreenOf(c.colour), BlueOf(c.colour), c.alpha);
    }
    QImage looked = indexed;
    looked.setColorTable(colours);
    return looked.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

QImage TileOutlineImage() {
    // An odd height puts the outline's centre row, counted from the bottom as the outline is
    // drawn, on the middle row counted from the top as it is shown.
    CDibImage outline(130, 65, 24, FORMAT_BMP);
    FillRect(outline, 0, 0, outline.Width(), outline.Height(), kMagenta);
    drawTileOutline(outline);
    const QImage image = ToImage(outline);
    return SeeThroughCell(image, image.rect());
}

}  // namespace korvane
