#pragma once
// CDibImage: the one in-memory picture. Its storage is a single block laid out as a packed
// device-independent bitmap (40-byte header, palette, rows bottom-up padded to 4 bytes),
// so a BMP file is that block with a 14-byte file header in front.
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "image/Colour.h"

namespace korvane {

class CByteStream;

// Any picture whose block (header + palette + pixels) would exceed this is refused as if
// the allocation had failed. It bounds what a hostile file can make us allocate. Fuzzing
// builds use a far lower cap, so that the fuzzer spends its time on decoding rather than on
// filling half a gigabyte for every header that asks for it.
#ifdef FUZZING_BUILD_MODE_UNSAFE_FOR_PRODUCTION
constexpr std::uint64_t kMaxImageBytes = std::uint64_t{16} << 20;
#else
constexpr std::uint64_t kMaxImageBytes = std::uint64_t{512} << 20;
#endif

struct BitmapInfoHeader {
    std::uint32_t biSize = 40;
    std::int32_t biWidth = 0;
    std::int32_t biHeight = 0;
    std::uint16_t biPlanes = 0;
    std::uint16_t biBitCount = 0;
    std::uint32_t biCompression = 0;
    std::uint32_t biSizeImage = 0;
    std::int32_t biXPelsPerMeter = 0;
    std::int32_t biYPelsPerMeter = 0;
    std::uint32_t biClrUsed = 0;
    std::uint32_t biClrImportant = 0;
};
static_assert(sizeof(BitmapInfoHeader) == 40);

struct RgbQuad {
    std::uint8_t blue, green, red, reserved;
};

struct MaskBox {
    std::int32_t left = 0, top = 0, right = 0, bottom = 0;
};

// Pixels whose alpha is below this become the key colour when a picture with alpha is read.
constexpr std::int32_t kAlphaThreshold = 128;
// As a threshold: nothing becomes the key colour, the alpha goes into the picture's alpha plane
// instead, for whoever reads the alpha itself (a rendered unit's shadow and soft edges).
constexpr std::int32_t kKeepAlphaPlane = -1;

// Settings and status kept beside the header.
struct DibInfo {
    std::uint32_t rowBytes = 0;
    std::uint8_t* bits = nullptr;            // row 0 inside the block
    const class CDibImage* owner = nullptr;  // set only on views made by ShareFrom
    std::int32_t format = FORMAT_BMP;
    std::string lastError;  // at most 255 characters
    std::int32_t progress = 0;
    std::int32_t cancelRequest = 0;
    std::int32_t backgroundIndex = -1;
    Colour backgroundColour = 0;
    std::int32_t frameIndex = 0, frameCount = 0, frameDelay = 0;
    // The version the file declares, for formats whose files name one (a GIF's "87a", "89a" or
    // whatever else it carries); empty for the others.
    std::string version;
    std::int32_t dpiX = 0, dpiY = 0;
    std::int32_t alphaThreshold = kAlphaThreshold;
    MaskBox maskBox;
    // What a reader accepted although the file did not agree with itself (a damaged frame of a
    // flic drawn as far as it goes, say), for the front end to say; empty for a sound file.
    std::vector<std::string> warnings;
};

// Bytes per row of a picture: ((width * bits + 31) / 32) * 4, in 64-bit arithmetic.
constexpr std::uint64_t RowBytesFor(std::int64_t width, std::int64_t bitCount) {
    return width <= 0 || bitCount <= 0
               ? 0
               : ((static_cast<std::uint64_t>(width) * static_cast<std::uint64_t>(bitCount) + 31) / 32) * 4;
}

// The bit count an image of `requested` bits is stored with: 1, 4, 8 or 24.
constexpr std::uint16_t NormalisedBitCount(std::int64_t requested) {
    return requested <= 1 ? 1 : requested <= 4 ? 4 : requested <= 8 ? 8 : 24;
}

// The block (header, palette, pixels) Allocate would make for such a picture, or 0 when it
// refuses one: no pixel at all, or more than kMaxImageBytes. Decoders ask it before they
// allocate anything, so a header that claims too much costs no memory.
constexpr std::uint64_t BlockBytesFor(std::int64_t width, std::int64_t height, std::int64_t bitCount) {
    const std::uint16_t bits = NormalisedBitCount(bitCount);
    // The bounds on width and height only keep the products below from wrapping.
    if (width < 1 || height < 1 || static_cast<std::uint64_t>(width) > (kMaxImageBytes << 3) ||
        static_cast<std::uint64_t>(height) > kMaxImageBytes) {
        return 0;
    }
    const std::uint64_t total = 40 + (bits >= 24 ? 0 : (std::uint64_t{4} << bits)) +
                                RowBytesFor(width, bits) * static_cast<std::uint64_t>(height);
    return total > kMaxImageBytes ? 0 : total;
}

class CDibImage {
public:
    explicit CDibImage(std::int32_t format = FORMAT_BMP);
    CDibImage(const char* path, std::int32_t format);
    CDibImage(std::int32_t width, std::int32_t height, std::int32_t bitCount, std::int32_t format);
    CDibImage(const CDibImage& source, bool withPixels, bool withMask, bool withAlpha);
    virtual ~CDibImage();

    CDibImage(const CDibImage&) = delete;
    CDibImage& operator=(const CDibImage&) = delete;
    // Moving hands the storage over as TakeOver does and leaves the source empty, so a picture
    // can be returned by value.
    CDibImage(CDibImage&& source) noexcept;
    CDibImage& operator=(CDibImage&& source) noexcept;

    // The public description; callers read head.biWidth, head.biHeight, head.biBitCount.
    BitmapInfoHeader head;
    DibInfo info;

    // ---- storage
    void Reset(std::int32_t format);
    std::uint8_t* Allocate(std::int32_t width, std::int32_t height, std::int32_t bitCount, std::int32_t format);
    // The header Allocate gives such a picture, without its storage: what a file's headers
    // tell of its picture. An empty picture stays empty.
    void Describe(std::int32_t width, std::int32_t height, std::int32_t bitCount, std::int32_t format);
    void Release();
    void CopyFrom(const CDibImage& source, bool withPixels, bool withMask, bool withAlpha);
    void TakeOver(CDibImage& source);
    void ShareFrom(const CDibImage& source);
    void CopySettingsFrom(const CDibImage& source);

    // ---- queries
    bool IsEmpty() const { return block_ == nullptr; }
    std::int32_t Width() const { return head.biWidth; }
    std::int32_t Height() const { return head.biHeight; }
    std::uint16_t BitCount() const { return head.biBitCount; }
    std::uint8_t* Bits() const { return block_ ? info.bits : nullptr; }
    std::uint8_t* Block() const { return block_; }
    std::uint32_t RowBytes() const { return info.rowBytes; }
    std::uint8_t* Row(std::int32_t y) const {
        return block_ ? info.bits + static_cast<std::size_t>(y) * info.rowBytes : nullptr;
    }
    std::uint64_t BlockSize() const;
    RgbQuad* Palette() const;
    std::uint32_t PaletteBytes() const { return head.biClrUsed * 4; }
    bool Contains(std::int64_t x, std::int64_t y) const {
        return x >= 0 && y >= 0 && x < head.biWidth && y < head.biHeight;
    }
    const std::string& LastError() const { return info.lastError; }
    void SetLastError(const std::string& text);

    // ---- palette
    Colour PaletteColour(std::uint32_t index) const;
    void SetPaletteColour(std::uint32_t index, std::uint8_t red, std::uint8_t green, std::uint8_t blue,
                          std::uint8_t alpha = 0);
    void LoadPalette(const RgbQuad* entries, std::uint32_t count);
    std::uint8_t NearestIndex(Colour colour) const;

    // ---- pixels (x from the left, y from the bottom)
    std::uint8_t PixelIndex(std::int64_t x, std::int64_t y) const;
    void SetPixelIndex(std::int64_t x, std::int64_t y, std::uint32_t index);
    Colour PixelColour(std::int64_t x, std::int64_t y) const;
    void SetPixelColour(std::int64_t x, std::int64_t y, Colour colour);
    void SetPixelColourRef(std::int64_t x, std::int64_t y, std::uint32_t colorref);

    // ---- resolution
    void SetDpiX(std::int32_t dpi);
    void SetDpiY(std::int32_t dpi);

    // ---- planes (one byte per pixel, width * height bytes, rows bottom-up)
    bool HasAlpha() const { return alpha_ != nullptr; }
    bool HasMask() const { return mask_ != nullptr; }
    const std::uint8_t* AlphaPlane() const { return alpha_; }
    std::uint8_t* AlphaPlane() { return alpha_; }
    const std::uint8_t* MaskPlane() const { return mask_; }
    bool CreateAlpha();
    void DropAlpha();
    void SetAlphaAt(std::int64_t x, std::int64_t y, std::uint8_t value);
    std::uint8_t AlphaAt(std::int64_t x, std::int64_t y) const;
    bool FlipAlpha();
    bool MirrorAlpha();
    void DropMask();

    // ---- whole-image operations (each builds a temporary and takes it over on success)
    bool FlipVertical();
    bool MirrorHorizontal();
    bool CutOut(std::int64_t left, std::int64_t top, std::int64_t right, std::int64_t bottom, CDibImage* target);
    bool Rescale(std::int32_t newWidth, std::int32_t newHeight, bool fast);

    // ---- files and streams
    bool Load(const char* path, std::int32_t format);
    bool Load(std::FILE* file, std::int32_t format);
    bool Decode(CByteStream* stream, std::int32_t format);
    bool Save(const char* path, std::int32_t format);
    bool Save(std::FILE* file, std::int32_t format);
    bool Encode(CByteStream* stream, std::int32_t format);

    // Copies the authoritative header into the front of the block.
    void SyncBlockHeader();

protected:
    // Codecs give up through this: the message is kept for the caller, and the false is theirs
    // to return.
    bool Fail(const std::string& text) {
        SetLastError(text);
        return false;
    }

private:
    void FreeStorage();

    std::uint8_t* block_ = nullptr;
    std::uint8_t* mask_ = nullptr;
    std::uint8_t* alpha_ = nullptr;
};

// Addresses whole rows of an image; decoders use it to place scan lines.
class CRowCursor {
public:
    CRowCursor() = default;
    explicit CRowCursor(CDibImage& image) { Attach(image); }
    void Attach(CDibImage& image);
    // 0 <= y <= height selects row y (height points just past the pixel area); any other
    // y keeps the current row. Returns the current row pointer either way.
    std::uint8_t* SelectRow(std::int64_t y);
    std::int64_t CurrentRow() const { return row_; }

private:
    CDibImage* image_ = nullptr;
    std::int64_t row_ = 0;
    std::uint8_t* pointer_ = nullptr;
};

}  // namespace korvane
