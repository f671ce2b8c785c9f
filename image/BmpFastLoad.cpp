#include "image/BmpFastLoad.h"

#include <algorithm>
#include <cstring>

#include "image/BmpCodec.h"
#include "image/ByteStream.h"
#include "image/DibImage.h"
#include "image/Resolution.h"
#include "image/RowOperations.h"
#include "platform/native/NativeFile.h"

namespace korvane {

namespace {

// Every check the decoder makes before its pixels needs less than this from the file's start.
constexpr std::size_t kHeadBytes = 256;

// The headers, parsed from the file's first bytes held in memory: the decoder reads no
// further than those before its pixels, so it meets the same bytes and the same end.
const char* ReadLayoutOf(const CReadOnlyFile& file, BmpLayout& layout) {
    std::uint8_t head[kHeadBytes];
    const std::size_t got = file.ReadAt(head, sizeof head, 0);
    CMemoryStream stream(head, static_cast<std::int64_t>(got));
    return CBmpCodec::ReadLayout(&stream, layout);
}

// The pixel rows as the decoder places them: read in stored order, whatever the file lacks
// zero, then a top-down file's rows reversed.
void ReadRows(const CReadOnlyFile& file, std::int64_t offset, CDibImage& image, bool topDown) {
    std::uint8_t* bits = image.Bits();
    const std::size_t rowBytes = image.RowBytes();
    const std::size_t total = rowBytes * static_cast<std::size_t>(image.Height());
    const std::size_t got = offset >= 0 ? file.ReadAt(bits, total, offset) : 0;
    std::memset(bits + got, 0, total - got);
    if (!topDown) return;
    for (std::int32_t low = 0, high = image.Height() - 1; low < high; ++low, --high) {
        std::swap_ranges(image.Row(low), image.Row(low) + rowBytes, image.Row(high));
    }
}

}  // namespace

bool ReadBmpSize(const char* path, std::int32_t& width, std::int32_t& height) {
    const CReadOnlyFile file(path != nullptr ? path : "");
    BmpLayout layout;
    if (!file.IsOpen() || ReadLayoutOf(file, layout) != nullptr) return false;
    width = layout.width;
    height = layout.height;
    return true;
}

bool LoadBmpReusing(const char* path, CDibImage& image) {
    auto fail = [&image] {
        image.Release();
        image.head.biWidth = image.head.biHeight = 0;
        return false;
    };
    const CReadOnlyFile file(path != nullptr ? path : "");
    BmpLayout layout;
    if (!file.IsOpen() || ReadLayoutOf(file, layout) != nullptr) return fail();
    const BitmapInfoHeader& fields = layout.info.fields;
    if (fields.biBitCount != 24 || fields.biCompression != 0) {
        // Every other layout takes the decoder's own path.
        CDibImage loaded(path, FORMAT_BMP);
        if (loaded.IsEmpty()) return fail();
        image.TakeOver(loaded);
        return true;
    }
    if (!EnsureShape(image, layout.width, layout.height, 24)) return fail();
    ReadRows(file, layout.PixelStart(), image, layout.topDown);
    // The resolution as the decoder leaves it: a top-down file is reset as a flip resets it.
    image.head.biXPelsPerMeter = layout.topDown ? kDefaultPelsPerMeter : fields.biXPelsPerMeter;
    image.head.biYPelsPerMeter = layout.topDown ? kDefaultPelsPerMeter : fields.biYPelsPerMeter;
    image.info.dpiX = DpiFromPelsPerMeter(fields.biXPelsPerMeter);
    image.info.dpiY = DpiFromPelsPerMeter(fields.biYPelsPerMeter);
    image.SyncBlockHeader();
    return true;
}

}  // namespace korvane
