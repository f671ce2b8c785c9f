/*
 * Converts pictures to Qt images and back row by row, reversing the vertical order and carrying
 * the palette along at every depth but 24 bits. Rows are copied whole where the pixel layouts
 * agree; only 4-bit pictures are unpacked to one byte per pixel and packed again on the way back.
 * The pixmap functions go through the image functions, so the same depth rules hold for them.
 */
#include "ui/services/BitmapBridge.h"

#include "image/Resolution.h"

#include <cstring>

namespace korvane {
namespace {

QRgb RgbOf(const RgbQuad& entry) { return qRgb(entry.red, entry.green, entry.blue); }

RgbQuad QuadOf(QRgb rgb) {
    return RgbQuad{static_cast<std::uint8_t>(qBlue(rgb)), static_cast<std::uint8_t>(qGreen(rgb)),
                   static_cast<std::uint8_t>(qRed(rgb)), 0};
}

// Picture rows run bottom-up, image rows top-down.
const std::uint8_t* PictureRowFor(const CDibImage& picture, int imageRow) {
    // With a height of 10, image row 0 is picture row 9 and image row 9 is picture row 0.
    return picture.Row(picture.Height() - 1 - imageRow);
}

}  // namespace

QImage ToImage(const CDibImage& picture) {
    if (picture.IsEmpty() || picture.Width() <= 0 || picture.Height() <= 0) return QImage();
    const int width = picture.Width(), height = picture.Height();
    const int bits = picture.BitCount();
    QImage image(width, height,
                 bits == 1    ? QImage::Format_Mono
                 : bits == 24 ? QImage::Format_BGR888
                              : QImage::Format_Indexed8);
    // QImage is null when its pixel memory cannot be allocated, and there would be no scan lines
    // to write to.
    if (image.isNull()) return image;

    if (bits != 24) {
        QList<QRgb> table;
        for (std::uint32_t i = 0; i < picture.head.biClrUsed; ++i) table.append(RgbOf(picture.Palette()[i]));
        image.setColorTable(table);
    }
    for (int y = 0; y < height; ++y) {
        const std::uint8_t* source = PictureRowFor(picture, y);
        std::uint8_t* target = image.scanLine(y);
        if (bits == 4) {
            // The left pixel sits in the high half of the byte: 0x3A gives index 3, then index 10.
            for (int x = 0; x < width; ++x) target[x] = x % 2 == 0 ? source[x / 2] >> 4 : source[x / 2] & 0x0F;
        } else {
            // 1-bit rows are most significant bit first in both, 24-bit rows blue first.
            const int bytes = bits == 1 ? (width + 7) / 8 : bits == 8 ? width : width * 3;
            // Only the pixel bytes are copied, since the two sides may pad their rows differently;
            // a 1-bit row 10 pixels wide takes 2 bytes.
            std::memcpy(target, source, static_cast<std::size_t>(bytes));
        }
    }
    image.setDotsPerMeterX(picture.head.biXPelsPerMeter);
    image.setDotsPerMeterY(picture.head.biYPelsPerMeter);
    return image;
}

bool FromImage(CDibImage& picture, const QImage& image) {
    // Released before the null test, so a null image counts as success and still empties the
    // picture.
    picture.Release();
    if (image.isNull()) return true;

    QImage source = image;
    int bits = 24;
    if (source.format() == QImage::Format_Mono || source.format() == QImage::Format_MonoLSB) {
        // MonoLSB stores the bits of each byte in reverse, so it is brought to Mono before rows
        // can be copied as they are.
        source = source.convertToFormat(QImage::Format_Mono);
        bits = 1;
    } else if (source.format() == QImage::Format_Indexed8) {
        bits = source.colorCount() <= 16 ? 4 : 8;
    } else {
        source = source.convertToFormat(QImage::Format_BGR888);
    }
    if (source.isNull() || picture.Allocate(source.width(), source.height(), bits, FORMAT_BMP) == nullptr) {
        picture.Release();
        picture.SetLastError("Can't allocate memory");
        return false;
    }

    if (bits != 24) {
        const QList<QRgb> table = source.colorTable();
        // Palette entries beyond the image's own table become black, so none is left unset.
        for (std::uint32_t i = 0; i < picture.head.biClrUsed; ++i)
            picture.Palette()[i] = i < static_cast<std::uint32_t>(table.size()) ? QuadOf(table[i])
                                                                                : RgbQuad{0, 0, 0, 0};
    }
    const int width = source.width(), height = source.height();
    for (int y = 0; y < height; ++y) {
        std::uint8_t* target = picture.Row(height - 1 - y);
        const std::uint8_t* row = source.constScanLine(y);
        // Clearing comes first because the 4-bit packing below ORs each pixel into its byte; it
        // also leaves the row's padding zero.
        std::memset(target, 0, picture.RowBytes());
        if (bits == 4) {
            // The reverse of the unpacking in ToImage: indices 3 and 10 become the byte 0x3A.
            for (int x = 0; x < width; ++x) target[x / 2] |= x % 2 == 0 ? (row[x] & 0x0F) << 4 : row[x] & 0x0F;
        } else {
            const int bytes = bits == 1 ? (width + 7) / 8 : bits == 8 ? width : width * 3;
            std::memcpy(target, row, static_cast<std::size_t>(bytes));
        }
    }
    // Zero means the image states no resolution, and the picture's value is then left alone.
    if (image.dotsPerMeterX() > 0) picture.SetDpiX(DpiFromPelsPerMeter(image.dotsPerMeterX()));
    if (image.dotsPerMeterY() > 0) picture.SetDpiY(DpiFromPelsPerMeter(image.dotsPerMeterY()));
    picture.SyncBlockHeader();
    return true;
}

QPixmap ToBitmapHandle(const CDibImage& picture) { return QPixmap::fromImage(ToImage(picture)); }

bool FromBitmapHandle(CDibImage& picture, const QPixmap& bitmap) { return FromImage(picture, bitmap.toImage()); }

}  // namespace korvane
