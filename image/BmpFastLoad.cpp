#include "BmpFastLoad.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "BmpCodec.h"
#include "ByteStream.h"
#include "DibImage.h"
#include "RowOperations.h"

namespace korvane {

namespace {

class OpenFile {
public:
    explicit OpenFile(const char* path) : file_(path != nullptr ? std::fopen(path, "rb") : nullptr) {}
    ~OpenFile() {
        if (file_ != nullptr) std::fclose(file_);
    }
    OpenFile(const OpenFile&) = delete;
    OpenFile& operator=(const OpenFile&) = delete;
    std::FILE* get() const { return file_; }

private:
    std::FILE* file_;
};

std::int32_t DpiFrom(std::int32_t pelsPerMeter) {
    return static_cast<std::int32_t>(std::floor(pelsPerMeter * 0.0254 + 0.5));
}

// The pixel rows in stored order; a top-down file's rows land mirrored. Whatever the file
// lacks, from the first byte it cannot give, is zero.
void ReadRows(CByteStream& stream, CDibImage& image, bool topDown) {
    std::uint8_t* bits = image.Bits();
    const std::size_t rowBytes = image.RowBytes();
    const std::size_t total = rowBytes * static_cast<std::size_t>(image.Height());
    if (!topDown) {
        const std::size_t got = stream.Read(bits, 1, total);
        std::memset(bits + got, 0, total - got);
        return;
    }
    const std::int32_t height = image.Height();
    std::int32_t row = 0;
    for (; row < height; ++row) {
        std::uint8_t* target = image.Row(height - 1 - row);
        const std::size_t got = stream.Read(target, 1, rowBytes);
        if (got < rowBytes) {
            std::memset(target + got, 0, rowBytes - got);
            ++row;
            break;
        }
    }
    // Rows never reached are the lowest ones of the picture.
    std::memset(bits, 0, rowBytes * static_cast<std::size_t>(height - row));
}

}  // namespace

bool ReadBmpSize(const char* path, std::int32_t& width, std::int32_t& height) {
    OpenFile file(path);
    if (file.get() == nullptr) return false;
    CFileStream stream(file.get());
    BmpLayout layout;
    if (CBmpCodec::ReadLayout(&stream, layout) != nullptr) return false;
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
    OpenFile file(path);
    if (file.get() == nullptr) return fail();
    CFileStream stream(file.get());
    BmpLayout layout;
    if (CBmpCodec::ReadLayout(&stream, layout) != nullptr) return fail();
    const BitmapInfoHeader& fields = layout.info.fields;
    if (fields.biBitCount != 24 || fields.biCompression != 0) {
        // Every other layout takes the decoder's own path.
        CDibImage loaded(path, FORMAT_BMP);
        if (loaded.IsEmpty()) return fail();
        image.TakeOver(loaded);
        return true;
    }
    if (!EnsureShape(image, layout.width, layout.height, 24)) return fail();
    stream.Seek(layout.PixelStart(), SEEK_SET);
    ReadRows(stream, image, layout.topDown);
    // The resolution as the decoder leaves it: a top-down file is reset as a flip resets it.
    image.head.biXPelsPerMeter = layout.topDown ? 2835 : fields.biXPelsPerMeter;
    image.head.biYPelsPerMeter = layout.topDown ? 2835 : fields.biYPelsPerMeter;
    image.info.dpiX = DpiFrom(fields.biXPelsPerMeter);
    image.info.dpiY = DpiFrom(fields.biYPelsPerMeter);
    image.SyncBlockHeader();
    return true;
}

}  // namespace korvane
