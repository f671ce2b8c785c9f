#pragma once
// The bridge between pictures (CDibImage) and what Qt displays (QImage, QPixmap).
// 1, 4 and 8-bit pictures travel as indexed images with their palette (4-bit ones as
// 8-bit indexed images with a 16-entry colour table), 24-bit pictures as BGR888 images.
#include <QImage>
#include <QPixmap>

#include "image/DibImage.h"

namespace korvane {

// A null image when the picture is empty.
QImage ToImage(const CDibImage& picture);
// Replaces the picture's storage with the image's pixels. Mono and indexed images keep
// their depth and palette (a colour table of at most 16 entries gives 4 bits); every other
// format becomes 24 bits. A null image leaves the picture empty. False, with lastError
// set, when the storage cannot be allocated.
bool FromImage(CDibImage& picture, const QImage& image);

// The display bitmap of a picture, null when the picture is empty.
QPixmap ToBitmapHandle(const CDibImage& picture);
// A display bitmap read back: it holds the screen's colours, so the picture gets 24 bits
// unless the pixmap still keeps an indexed image.
bool FromBitmapHandle(CDibImage& picture, const QPixmap& bitmap);

}  // namespace korvane
