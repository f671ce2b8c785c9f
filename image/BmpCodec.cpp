// BMP reading and writing. The decoder parses the file header and the info header into
// records, lets Allocate check the picture's size, and only then touches pixel data; every
// write into the picture is bounded by its pixel area, so a hostile file can make a load
// fail or come out partly black, but never reach memory outside the picture.
#include "image/BmpCodec.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <new>

#include "image/ByteStream.h"
#include "image/LittleEndian.h"
#include "image/Resolution.h"
#include "image/StreamWriter.h"

namespace korvane {

namespace {

constexpr std::uint16_t kSignature = 0x4D42;  // "BM"
constexpr std::uint32_t kFileHeaderBytes = 14;
constexpr std::uint32_t kInfoHeaderBytes = 40;
constexpr std::uint32_t kCoreHeaderBytes = 12;
// OS/2 2.x headers may stop after any field from 16 bytes on; Windows headers from 52 bytes
// on (V2, V3, V4 = 108, V5 = 124) carry the red, green and blue masks at bytes 40 to 51.
constexpr std::uint32_t kShortestOs2HeaderBytes = 16;
constexpr std::uint32_t kHeaderWithMasksBytes = 52;
constexpr std::uint32_t kLongestHeaderBytes = 124;

enum Compression : std::uint32_t { kUncompressed = 0, kRle8 = 1, kRle4 = 2, kBitFields = 3 };

struct FileHeader {
    std::uint16_t type = 0;
    std::uint32_t size = 0;
    std::uint32_t offBits = 0;
};

bool ReadFileHeader(CByteStream& stream, FileHeader& header) {
    std::uint8_t raw[kFileHeaderBytes];
    if (stream.Read(raw, kFileHeaderBytes, 1) != 1) return false;
    header.type = ReadLE<std::uint16_t>(raw);
    header.size = ReadLE<std::uint32_t>(raw + 2);
    header.offBits = ReadLE<std::uint32_t>(raw + 10);
    return true;
}

// One colour channel of a packed pixel: the bits under its mask are moved down to bit 0 and
// then shifted so that the channel's top bit becomes bit 7 of the byte. For the packed
// 5-5-5, 5-6-5 and 8-8-8 layouts that is the classic shift of each channel (31 gives 248);
// odd masks (empty, 1 bit, 32 bits, holes) still give a defined byte with no shift out of range.
class ChannelMask {
public:
    explicit ChannelMask(std::uint32_t mask) : mask_(mask) {
        if (mask == 0) return;
        low_ = std::countr_zero(mask);
        width_ = std::bit_width(mask) - low_;  // 1 to 32
    }
    std::uint8_t Extract(std::uint32_t pixel) const {
        if (mask_ == 0) return 0;
        const std::uint32_t value = (pixel & mask_) >> low_;
        return static_cast<std::uint8_t>(width_ >= 8 ? value >> (width_ - 8) : value << (8 - width_));
    }

private:
    std::uint32_t mask_;
    int low_ = 0;
    int width_ = 0;
};

struct ColourMasks {
    std::uint32_t red = 0x7C00, green = 0x03E0, blue = 0x001F;  // 5-5-5, the 16-bit default

    bool IsPlainBgr() const { return red == 0xFF0000 && green == 0x00FF00 && blue == 0x0000FF; }
};

class PixelUnpacker {
public:
    explicit PixelUnpacker(const ColourMasks& masks) : red_(masks.red), green_(masks.green), blue_(masks.blue) {}
    void Store(std::uint32_t pixel, std::uint8_t* bgr) const {
        bgr[0] = blue_.Extract(pixel);
        bgr[1] = green_.Extract(pixel);
        bgr[2] = red_.Extract(pixel);
    }

private:
    ChannelMask red_, green_, blue_;
};

std::uint8_t* AllocateNoThrow(std::uint64_t bytes, std::unique_ptr<std::uint8_t[]>& owner) {
    if (bytes == 0 || bytes > kMaxImageBytes) return nullptr;
    owner.reset(new (std::nothrow) std::uint8_t[static_cast<std::size_t>(bytes)]);
    return owner.get();
}

// ---- pixel decoders; each writes only inside the image's pixel area

// Row `fileRow` of the file (in stored order) lands in this row of the picture.
std::int64_t PictureRow(const CDibImage& image, std::int64_t fileRow, bool topDown) {
    return topDown ? image.Height() - 1 - fileRow : fileRow;
}

// Rows of the file's layout are the image's rows: a bottom-up file is one read straight into
// the pixel area; a top-down one is read row by row into the mirrored rows, which leaves the
// same picture as reading it whole and reversing the rows, without touching rows it never reaches.
void ReadStraight(CByteStream& stream, CDibImage& image, bool topDown) {
    if (!topDown) {
        stream.Read(image.Bits(), 1, image.head.biSizeImage);
        return;
    }
    CRowCursor cursor(image);
    for (std::int64_t y = 0; y < image.Height(); ++y) {
        if (stream.Read(cursor.SelectRow(PictureRow(image, y, true)), 1, image.RowBytes()) < image.RowBytes()) return;
    }
}

// Two-bit rows widened into the image's four-bit rows, pixel by pixel.
void ReadTwoBit(CByteStream& stream, CDibImage& image, bool topDown) {
    const std::uint64_t fileRowBytes = RowBytesFor(image.Width(), 2);
    std::unique_ptr<std::uint8_t[]> owner;
    std::uint8_t* fileRow = AllocateNoThrow(fileRowBytes, owner);
    if (fileRow == nullptr) return;
    CRowCursor cursor(image);
    for (std::int32_t y = 0; y < image.Height(); ++y) {
        std::memset(fileRow, 0, static_cast<std::size_t>(fileRowBytes));
        const std::size_t got = stream.Read(fileRow, 1, static_cast<std::size_t>(fileRowBytes));
        if (got == 0) return;
        std::uint8_t* row = cursor.SelectRow(PictureRow(image, y, topDown));
        // Pixels past the bytes read are 0 and would change nothing: a short file costs
        // work in proportion to its data, not to the width its header claims.
        const std::int64_t pixels = std::min<std::int64_t>(image.Width(), static_cast<std::int64_t>(got) * 4);
        for (std::int64_t x = 0; x < pixels; ++x) {
            const int index = (fileRow[x >> 2] >> (6 - 2 * (x & 3))) & 3;
            row[x >> 1] |= static_cast<std::uint8_t>((x & 1) ? index : index << 4);
        }
        if (got < fileRowBytes) return;
    }
}

// A bottom-up file's 16-bit rows are read into the front of the wider 24-bit pixel area and
// widened in place from the last pixel backwards, so no byte is overwritten before it has
// been read. A top-down file goes row by row through a one-row buffer into the mirrored rows.
void ReadSixteenBit(CByteStream& stream, CDibImage& image, const ColourMasks& masks, bool topDown) {
    const std::uint64_t fileRowBytes = RowBytesFor(image.Width(), 16);
    const std::uint64_t rowBytes = image.RowBytes();
    // A 16-bit row never outgrows the 24-bit row it turns into; the in-place walk relies on it.
    if (fileRowBytes > rowBytes) return;
    std::uint8_t* bits = image.Bits();
    const auto height = static_cast<std::uint64_t>(image.Height());
    const auto width = static_cast<std::uint64_t>(image.Width());
    const PixelUnpacker unpack(masks);
    if (topDown) {
        std::unique_ptr<std::uint8_t[]> owner;
        std::uint8_t* fileRow = AllocateNoThrow(fileRowBytes, owner);
        if (fileRow == nullptr) return;
        CRowCursor cursor(image);
        for (std::int64_t y = 0; y < image.Height(); ++y) {
            const std::size_t got = stream.Read(fileRow, 1, static_cast<std::size_t>(fileRowBytes));
            if (got == 0) return;
            std::memset(fileRow + got, 0, static_cast<std::size_t>(fileRowBytes - got));
            std::uint8_t* target = cursor.SelectRow(PictureRow(image, y, true));
            const std::uint64_t pixels = std::min<std::uint64_t>(width, (got + 1) / 2);  // the rest stays black
            for (std::uint64_t x = 0; x < pixels; ++x) {
                unpack.Store(ReadLE<std::uint16_t>(fileRow + 2 * x), target + 3 * x);
            }
            if (got < fileRowBytes) return;
        }
        return;
    }
    const std::size_t got = stream.Read(bits, 1, static_cast<std::size_t>(fileRowBytes * height));
    // Rows the file never reached are still zero in the wider layout, and zero stays black.
    const std::uint64_t rowsRead = (got + fileRowBytes - 1) / fileRowBytes;
    for (std::uint64_t y = rowsRead; y-- > 0;) {
        const std::uint8_t* source = bits + y * fileRowBytes;
        std::uint8_t* target = bits + y * rowBytes;
        std::memset(target + 3 * width, 0, static_cast<std::size_t>(rowBytes - 3 * width));
        // Only the last row read can be partial; its pixels past the data are zero in both layouts.
        const std::uint64_t pixels = std::min<std::uint64_t>(width, (got - y * fileRowBytes + 1) / 2);
        for (std::uint64_t x = pixels; x-- > 0;) unpack.Store(ReadLE<std::uint16_t>(source + 2 * x), target + 3 * x);
    }
}

// 32-bit rows pass through a staging buffer of a few rows; the fourth byte is dropped.
bool ReadThirtyTwoBit(CByteStream& stream, CDibImage& image, const ColourMasks* masks, bool topDown) {
    const std::uint64_t width = static_cast<std::uint64_t>(image.Width());
    const std::uint64_t fileRowBytes = width * 4;
    const std::uint64_t rowsPerChunk = std::max<std::uint64_t>(1, (std::uint64_t{1} << 18) / fileRowBytes);
    const std::uint64_t chunkRows = std::min<std::uint64_t>(rowsPerChunk, static_cast<std::uint64_t>(image.Height()));
    std::unique_ptr<std::uint8_t[]> owner;
    std::uint8_t* staging = AllocateNoThrow(fileRowBytes * chunkRows, owner);
    if (staging == nullptr) return false;
    const PixelUnpacker unpack(masks != nullptr ? *masks : ColourMasks{});
    const bool plainCopy = masks == nullptr || masks->IsPlainBgr();
    CRowCursor cursor(image);
    for (std::int64_t y = 0; y < image.Height();) {
        const std::uint64_t rows = std::min<std::uint64_t>(chunkRows, static_cast<std::uint64_t>(image.Height() - y));
        const std::size_t wanted = static_cast<std::size_t>(rows * fileRowBytes);
        const std::size_t got = stream.Read(staging, 1, wanted);
        // Bytes the file lacks stay black: the pixel cut short is completed with zeros, and
        // rows and pixels past the data are left as Allocate zeroed them.
        std::memset(staging + got, 0, std::min<std::size_t>(wanted - got, 3));
        const std::uint64_t pixelsRead = (got + 3) / 4;
        for (std::uint64_t r = 0; r < rows && r * width < pixelsRead; ++r, ++y) {
            const std::uint8_t* source = staging + r * fileRowBytes;
            std::uint8_t* target = cursor.SelectRow(PictureRow(image, y, topDown));
            const std::uint64_t pixels = std::min<std::uint64_t>(width, pixelsRead - r * width);
            if (plainCopy) {
                for (std::uint64_t x = 0; x < pixels; ++x, source += 4, target += 3) {
                    target[0] = source[0];
                    target[1] = source[1];
                    target[2] = source[2];
                }
            } else {
                for (std::uint64_t x = 0; x < pixels; ++x) {
                    unpack.Store(ReadLE<std::uint32_t>(source + 4 * x), target + 3 * x);
                }
            }
        }
        if (got < wanted) break;
    }
    return true;
}

// The drawing surface of the run-length decoders. Rows at or above the height receive
// nothing and a byte at or past the end of the pixel area is never written; a run that
// passes the end of its row goes on into the padding and the next row.
class RleCanvas {
public:
    explicit RleCanvas(CDibImage& image)
        : bits_(image.Bits()),
          rowBytes_(image.RowBytes()),
          height_(image.Height()),
          pixelBytes_(image.head.biSizeImage) {}

    // Rows only ever grow, so once past the top nothing more can be drawn.
    bool Finished() const { return y_ >= height_; }
    // Rows from this one up were never written.
    std::int64_t RowsReached() const { return static_cast<std::int64_t>((reached_ + rowBytes_ - 1) / rowBytes_); }
    void EndOfLine() {
        x_ = 0;
        ++y_;
    }
    void Move(int dx, int dy) {
        x_ += dx;
        y_ += dy;
    }
    // RLE8: `count` bytes of `value` from x on.
    void PutBytes(std::uint8_t value, std::int64_t count) {
        if (y_ < height_) {
            const std::uint64_t begin = static_cast<std::uint64_t>(y_) * rowBytes_ + static_cast<std::uint64_t>(x_);
            const std::uint64_t end = std::min<std::uint64_t>(begin + static_cast<std::uint64_t>(count), pixelBytes_);
            if (begin < end) {
                std::memset(bits_ + begin, value, static_cast<std::size_t>(end - begin));
                reached_ = std::max(reached_, end);
            }
        }
        x_ += count;
    }
    // RLE4: one pixel at x, into the high nibble for even x; the other nibble is kept.
    void PutNibble(std::uint8_t value) {
        if (y_ < height_) {
            const std::uint64_t at = static_cast<std::uint64_t>(y_) * rowBytes_ + static_cast<std::uint64_t>(x_ >> 1);
            if (at < pixelBytes_) {
                std::uint8_t& byte = bits_[at];
                byte = (x_ & 1) ? static_cast<std::uint8_t>((byte & 0xF0) | (value & 0x0F))
                                : static_cast<std::uint8_t>((byte & 0x0F) | (value << 4));
                reached_ = std::max(reached_, at + 1);
            }
        }
        ++x_;
    }

private:
    std::uint8_t* bits_;
    std::uint64_t rowBytes_;
    std::int64_t height_;
    std::uint64_t pixelBytes_;
    std::uint64_t reached_ = 0;  // end of the furthest byte written
    std::int64_t x_ = 0;         // grows at most 255 per byte read: far from overflowing
    std::int64_t y_ = 0;
};

enum RleEscape { kEndOfLine = 0, kEndOfBitmap = 1, kDelta = 2 };

// How runs and absolute runs become pixels: RLE8 counts bytes, RLE4 counts nibbles, each run
// starting with the high nibble whatever the column.
struct Rle8 {
    static std::size_t LiteralBytes(int pixels) { return static_cast<std::size_t>(pixels); }
    static void Run(RleCanvas& canvas, std::uint8_t value, int pixels) { canvas.PutBytes(value, pixels); }
    static void Literal(RleCanvas& canvas, const std::uint8_t* bytes, std::size_t got, int) {
        for (std::size_t i = 0; i < got; ++i) canvas.PutBytes(bytes[i], 1);
    }
};

struct Rle4 {
    static std::size_t LiteralBytes(int pixels) { return (static_cast<std::size_t>(pixels) + 1) / 2; }
    static void Run(RleCanvas& canvas, std::uint8_t value, int pixels) {
        for (int i = 0; i < pixels; ++i) canvas.PutNibble((i & 1) ? value & 0x0F : value >> 4);
    }
    static void Literal(RleCanvas& canvas, const std::uint8_t* bytes, std::size_t got, int pixels) {
        for (int i = 0; i < pixels && static_cast<std::size_t>(i / 2) < got; ++i) {
            canvas.PutNibble((i & 1) ? bytes[i / 2] & 0x0F : bytes[i / 2] >> 4);
        }
    }
};

// Stops at end-of-bitmap or where the data runs out, keeping what it drew so far, and
// returns the number of rows it reached.
template <class Mode>
std::int64_t DecodeRunLength(CByteStream& stream, CDibImage& image) {
    RleCanvas canvas(image);
    std::uint8_t literal[255];
    while (!canvas.Finished()) {
        const int count = stream.GetByte();
        const int second = stream.GetByte();
        if (count < 0 || second < 0) break;
        if (count > 0) {
            Mode::Run(canvas, static_cast<std::uint8_t>(second), count);
            continue;
        }
        if (second == kEndOfBitmap) break;
        switch (second) {
            case kEndOfLine: canvas.EndOfLine(); continue;
            case kDelta: {
                const int dx = stream.GetByte();
                const int dy = stream.GetByte();
                if (dx < 0 || dy < 0) return canvas.RowsReached();
                canvas.Move(dx, dy);
                continue;
            }
            default: break;
        }
        // An absolute run, padded to a whole number of 16-bit words.
        const std::size_t bytes = Mode::LiteralBytes(second);
        const std::size_t got = stream.Read(literal, 1, bytes);
        Mode::Literal(canvas, literal, got, second);
        if (got < bytes) break;
        if (bytes & 1) stream.GetByte();
    }
    return canvas.RowsReached();
}

// Top-down files decoded in stored order: the rows are swapped in place, first with last.
// Rows from `used` up are known to be zero, so a pair of them needs no work and a written
// row paired with one of them simply moves.
void ReverseRows(CDibImage& image, std::int64_t used) {
    const std::size_t rowBytes = image.RowBytes();
    CRowCursor low(image), high(image);
    for (std::int64_t y = 0, top = image.Height() - 1; y < used && y < top; ++y, --top) {
        std::uint8_t* bottomRow = low.SelectRow(y);
        std::uint8_t* topRow = high.SelectRow(top);
        if (top < used) {
            std::swap_ranges(bottomRow, bottomRow + rowBytes, topRow);
        } else {
            std::memcpy(topRow, bottomRow, rowBytes);
            std::memset(bottomRow, 0, rowBytes);
        }
    }
}

}  // namespace

bool CBmpCodec::ReadInfoHeader(CByteStream* stream, BmpInfoHeader& header) {
    if (stream == nullptr) return false;
    std::uint8_t raw[kHeaderWithMasksBytes] = {};
    if (stream->Read(raw, kInfoHeaderBytes, 1) != 1) return false;
    std::uint32_t consumed = kInfoHeaderBytes;
    header = BmpInfoHeader{};
    header.storedSize = ReadLE<std::uint32_t>(raw);
    BitmapInfoHeader& f = header.fields;

    // Where the header ends and the palette begins; a length no variant has counts as 40.
    std::uint32_t length = kInfoHeaderBytes;
    if (header.storedSize == kCoreHeaderBytes) {
        header.core = true;
        length = kCoreHeaderBytes;
        f.biSize = kCoreHeaderBytes;
        f.biWidth = ReadLE<std::uint16_t>(raw + 4);
        f.biHeight = ReadLE<std::uint16_t>(raw + 6);
        f.biPlanes = ReadLE<std::uint16_t>(raw + 8);
        f.biBitCount = ReadLE<std::uint16_t>(raw + 10);
    } else {
        if (header.storedSize >= kShortestOs2HeaderBytes && header.storedSize <= kLongestHeaderBytes) {
            length = header.storedSize;
        }
        if (length < kInfoHeaderBytes) std::memset(raw + length, 0, kInfoHeaderBytes - length);
        if (length >= kHeaderWithMasksBytes) {
            if (stream->Read(raw + kInfoHeaderBytes, kHeaderWithMasksBytes - kInfoHeaderBytes, 1) != 1) return false;
            consumed = kHeaderWithMasksBytes;
            header.hasMasks = true;
            header.redMask = ReadLE<std::uint32_t>(raw + 40);
            header.greenMask = ReadLE<std::uint32_t>(raw + 44);
            header.blueMask = ReadLE<std::uint32_t>(raw + 48);
        }
        f.biSize = header.storedSize;
        f.biWidth = ReadLE<std::int32_t>(raw + 4);
        f.biHeight = ReadLE<std::int32_t>(raw + 8);
        f.biPlanes = ReadLE<std::uint16_t>(raw + 12);
        f.biBitCount = ReadLE<std::uint16_t>(raw + 14);
        f.biCompression = ReadLE<std::uint32_t>(raw + 16);
        f.biSizeImage = ReadLE<std::uint32_t>(raw + 20);
        f.biXPelsPerMeter = ReadLE<std::int32_t>(raw + 24);
        f.biYPelsPerMeter = ReadLE<std::int32_t>(raw + 28);
        f.biClrUsed = ReadLE<std::uint32_t>(raw + 32);
        f.biClrImportant = ReadLE<std::uint32_t>(raw + 36);
    }
    if (length != consumed &&
        !stream->Seek(static_cast<std::int64_t>(length) - static_cast<std::int64_t>(consumed), SEEK_CUR)) {
        return false;
    }
    if (f.biClrUsed == 0 && f.biBitCount <= 8) f.biClrUsed = 1u << f.biBitCount;
    return true;
}

namespace {

// Depths and compressions the decoder reads; anything else fails with its message. Other
// depths (0 with an embedded JPEG or PNG stream among them) have no pixels we could read:
// loading them would only hand back a blank picture.
const char* UnsupportedCompression(std::uint16_t bits, std::uint32_t compression) {
    switch (bits) {
        case 1:
        case 4:
        case 8: return compression <= kRle4 ? nullptr : "compression type not supported";
        case 2: return compression == kUncompressed ? nullptr : "compression type not supported";
        case 24: return compression == kUncompressed ? nullptr : "unknown compression";
        case 16:
        case 32: return compression == kUncompressed || compression == kBitFields ? nullptr : "unknown compression";
        default: return "bit count not supported";
    }
}

}  // namespace

const char* CBmpCodec::ReadLayout(CByteStream* stream, BmpLayout& layout) {
    if (stream == nullptr) return "Not a BMP";
    layout = BmpLayout{};
    layout.start = stream->Tell();
    FileHeader file;
    if (!ReadFileHeader(*stream, file)) return "Not a BMP";
    if (file.type != kSignature) {
        // No file header: the info header starts right here.
        stream->Seek(layout.start, SEEK_SET);
        file.offBits = 0;
    }
    layout.offBits = file.offBits;
    if (!ReadInfoHeader(stream, layout.info)) return "Error reading BMP info";
    // Without the "BM" signature only a plausible header length says the data is a bitmap at
    // all; a PNG or JPEG file read as BMP would otherwise be refused for its memory.
    const std::uint32_t length = layout.info.storedSize;
    const bool knownLength = length == kCoreHeaderBytes ||
                             (length >= kShortestOs2HeaderBytes && length <= kLongestHeaderBytes);
    if (file.type != kSignature && !knownLength) return "not a BMP file";
    layout.afterHeader = stream->Tell();
    const BitmapInfoHeader& f = layout.info.fields;
    layout.topDown = f.biHeight < 0;
    const std::int64_t height = layout.topDown ? -static_cast<std::int64_t>(f.biHeight) : f.biHeight;
    // Allocate refuses widths and heights below 1 and blocks over kMaxImageBytes.
    if (height > std::numeric_limits<std::int32_t>::max() || BlockBytesFor(f.biWidth, height, f.biBitCount) == 0) {
        return "Can't allocate memory";
    }
    layout.width = f.biWidth;
    layout.height = static_cast<std::int32_t>(height);
    return UnsupportedCompression(f.biBitCount, f.biCompression);
}

bool CBmpCodec::ReadFrom(CByteStream* stream) {
    if (stream == nullptr) return false;
    BmpLayout layout;
    if (const char* failure = ReadLayout(stream, layout)) return Fail(failure);
    const std::int64_t start = layout.start;
    const BmpInfoHeader& infoHeader = layout.info;
    const BitmapInfoHeader& fileInfo = infoHeader.fields;
    const std::uint16_t fileBits = fileInfo.biBitCount;
    const std::uint32_t compression = fileInfo.biCompression;
    const std::uint32_t fileColours = fileInfo.biClrUsed;
    const bool topDown = layout.topDown;

    head = fileInfo;
    head.biSize = kInfoHeaderBytes;
    if (Allocate(layout.width, layout.height, fileBits, FORMAT_BMP) == nullptr) return Fail("Can't allocate memory");
    info.dpiX = DpiFromPelsPerMeter(head.biXPelsPerMeter);
    info.dpiY = DpiFromPelsPerMeter(head.biYPelsPerMeter);
    if (info.cancelRequest != 0) return Fail("Cancelled");

    if (RgbQuad* palette = Palette()) {
        // Never more entries than the picture's palette holds, whatever biClrUsed claims.
        const std::uint32_t entries = std::min(fileColours, head.biClrUsed);
        if (infoHeader.core) {
            std::uint8_t triples[256 * 3] = {};
            stream->Read(triples, 1, entries * 3);
            for (std::uint32_t i = 0; i < entries; ++i) {
                palette[i] = RgbQuad{triples[3 * i], triples[3 * i + 1], triples[3 * i + 2], 0};
            }
        } else {
            stream->Read(palette, 1, entries * 4);
        }
    }

    ColourMasks masks;
    const bool bitFields = compression == kBitFields && (fileBits == 16 || fileBits == 32);
    if (bitFields) {
        if (infoHeader.hasMasks) {
            masks = ColourMasks{infoHeader.redMask, infoHeader.greenMask, infoHeader.blueMask};
        } else {
            // A 40-byte header is followed by its three masks; missing ones are empty.
            std::uint8_t raw[12] = {};
            stream->Read(raw, 1, sizeof raw);
            masks = ColourMasks{ReadLE<std::uint32_t>(raw), ReadLE<std::uint32_t>(raw + 4),
                                ReadLE<std::uint32_t>(raw + 8)};
        }
    }
    if (info.cancelRequest != 0) return Fail("Cancelled");
    if (layout.offBits != 0) stream->Seek(start + static_cast<std::int64_t>(layout.offBits), SEEK_SET);

    // Readers that go row by row place a top-down file's rows themselves; the run-length
    // decoders draw in stored order and the rows they reached are reversed afterwards.
    std::int64_t rowsToReverse = 0;
    // ReadLayout refused every depth and compression not read here.
    switch (fileBits) {
        case 1:
        case 4:
        case 8:
            if (compression == kRle8) {
                rowsToReverse = DecodeRunLength<Rle8>(*stream, *this);
            } else if (compression == kRle4) {
                rowsToReverse = DecodeRunLength<Rle4>(*stream, *this);
            } else {
                ReadStraight(*stream, *this, topDown);
            }
            break;
        case 2: ReadTwoBit(*stream, *this, topDown); break;
        case 16: ReadSixteenBit(*stream, *this, masks, topDown); break;
        case 24: ReadStraight(*stream, *this, topDown); break;
        case 32:
            if (!ReadThirtyTwoBit(*stream, *this, bitFields ? &masks : nullptr, topDown)) {
                return Fail("Can't allocate memory");
            }
            break;
        default: break;
    }

    if (topDown) ReverseRows(*this, rowsToReverse);
    if (topDown) {
        // As a vertical flip would leave it: the header's resolution is reset, dpi kept.
        head.biXPelsPerMeter = kDefaultPelsPerMeter;
        head.biYPelsPerMeter = kDefaultPelsPerMeter;
        SyncBlockHeader();
    }
    return true;
}

bool CBmpCodec::WriteTo(CByteStream* stream) {
    if (stream == nullptr) return false;
    if (Block() == nullptr) return Fail("there is no picture to write");
    SyncBlockHeader();
    const std::uint64_t offBits = kFileHeaderBytes + kInfoHeaderBytes + std::uint64_t{PaletteBytes()};
    const std::uint64_t blockBytes = BlockSize();

    std::uint8_t fileHeader[kFileHeaderBytes] = {};
    WriteLE<std::uint16_t>(fileHeader, kSignature);
    WriteLE<std::uint32_t>(fileHeader + 2, static_cast<std::uint32_t>(kFileHeaderBytes + blockBytes));
    WriteLE<std::uint32_t>(fileHeader + 10, static_cast<std::uint32_t>(offBits));
    CStreamWriter output(*stream);
    if (!output.Write(fileHeader, sizeof fileHeader)) return Fail(output.Failure("cannot write BMP header"));
    if (!output.Write(Block(), static_cast<std::size_t>(blockBytes)) || !output.Flush()) {
        return Fail(output.Failure("cannot write BMP data"));
    }
    return true;
}

}  // namespace korvane
