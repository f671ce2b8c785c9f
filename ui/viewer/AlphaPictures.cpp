/*
 * Turns a storyboard with an alpha plane into two kinds of Qt picture: an opaque sheet with
 * magenta for its fainter pixels, and an ARGB image that keeps the alpha. Both walk the image from
 * the top while the picture's rows count from the bottom, so each row number is turned round
 * first.
 */
#include "ui/viewer/AlphaPictures.h"

#include "image/DibImage.h"
#include "ui/services/BitmapBridge.h"

namespace korvane {

QImage KeyedSheet(const CDibImage& picture) {
    QImage sheet = ToImage(picture).convertToFormat(QImage::Format_RGB32);
    if (!picture.HasAlpha() || picture.BitCount() != 24 || sheet.isNull()) return sheet;
    for (int y = 0; y < sheet.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(sheet.scanLine(y));
        // In a picture 65 rows high, y = 0 reads alpha row 64 and y = 64 reads row 0.
        const std::uint8_t* alpha = picture.AlphaPlane() + std::size_t(picture.Height() - 1 - y) * picture.Width();
        for (int x = 0; x < sheet.width(); ++x) {
            if (alpha[x] < kAlphaThreshold) line[x] = qRgb(255, 0, 255);
        }
    }
    return sheet;
}

QImage AlphaImage(const CDibImage& picture) {
    if (!picture.HasAlpha() || picture.BitCount() != 24) return {};
    QImage image(picture.Width(), picture.Height(), QImage::Format_ARGB32);
    if (image.isNull()) return image;
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        const std::int32_t fromBottom = picture.Height() - 1 - y;
        // The bytes of a pixel lie blue, green, red, hence p[2] for red.
        const std::uint8_t* p = picture.Row(fromBottom);
        const std::uint8_t* alpha = picture.AlphaPlane() + std::size_t(fromBottom) * picture.Width();
        for (int x = 0; x < image.width(); ++x, p += 3) {
            // The key colour is see-through whatever its alpha, as the export reads it.
            const bool key = p[2] == 255 && p[1] == 0 && p[0] == 255;
            line[x] = qRgba(p[2], p[1], p[0], key ? 0 : alpha[x]);
        }
    }
    return image;
}

}  // namespace korvane
