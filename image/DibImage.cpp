/*
 * Manages the picture's storage and gives access to its palette, pixels and planes. Allocate fills
 * in the header fields, obtains one zeroed block and points info.bits past the palette; the pixel
 * methods then address rows through that pointer. The mask and alpha planes are separate
 * allocations. `head` is the working header and the block carries a copy, which SyncBlockHeader
 * refreshes. A non-null info.owner marks a view onto another picture's memory, and Release,
 * DropMask and DropAlpha consult it before they free anything.
 */
#include "image/DibImage.h"
#include "image/Resolution.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <utility>

#if defined(__linux__)
#include <sys/mman.h>
#endif

namespace korvane {

namespace {

// Depths 1, 4 and 8 give 2, 16 and 256 entries. The result goes into biClrUsed, where the pixel
// methods take 0 to mean that there is no palette.
std::uint32_t PaletteEntriesFor(std::uint16_t bitCount) { return bitCount >= 24 ? 0u : (1u << bitCount); }

// A storyboard of many megabytes is touched page by page as its cells are drawn; in pages of
// 2 MiB rather than 4 KiB that costs hundreds of times fewer faults. Only a hint: where the
// system has no such pages, or declines, nothing changes.
void AskForLargePages(std::uint8_t* block, std::uint64_t bytes) {
#if defined(__linux__) && defined(MADV_HUGEPAGE)
    constexpr std::uintptr_t kLargePage = std::uintptr_t{2} << 20;
    if (bytes < 2 * kLargePage) return;
    // Rounds the start up and the end down so that just the whole large pages inside the block are
    // named. A 5 MiB block that starts 1 MiB past a boundary covers 1 to 6 MiB, and 2 to 6 is
    // advised.
    const auto begin = (reinterpret_cast<std::uintptr_t>(block) + kLargePage - 1) & ~(kLargePage - 1);
    const auto end = (reinterpret_cast<std::uintptr_t>(block) + bytes) & ~(kLargePage - 1);
    if (end > begin) ::madvise(reinterpret_cast<void*>(begin), end - begin, MADV_HUGEPAGE);
#else
    (void)block;
    (void)bytes;
#endif
}

}  // namespace

CDibImage::CDibImage(std::int32_t format) { Reset(format); }

CDibImage::CDibImage(const char* path, std::int32_t format) {
    Reset(format);
    // A constructor cannot return Load's result, so it is dropped here.
    Load(path, format);
}

CDibImage::CDibImage(std::int32_t width, std::int32_t height, std::int32_t bitCount, std::int32_t format) {
    Reset(format);
    // When the allocation is refused the object still exists, with its dimensions filled in but
    // IsEmpty() true.
    Allocate(width, height, bitCount, format);
}

CDibImage::CDibImage(const CDibImage& source, bool withPixels, bool withMask, bool withAlpha) {
    Reset(source.info.format);
    CopyFrom(source, withPixels, withMask, withAlpha);
}

CDibImage::~CDibImage() { Release(); }

CDibImage::CDibImage(CDibImage&& source) noexcept {
    Reset(source.info.format);
    TakeOver(source);
}

CDibImage& CDibImage::operator=(CDibImage&& source) noexcept {
    TakeOver(source);
    return *this;
}

// Sets the pointers to null without freeing them, which suits construction; a picture that already
// holds storage has to go through Release first.
void CDibImage::Reset(std::int32_t format) {
    block_ = mask_ = alpha_ = nullptr;
    head = BitmapInfoHeader{};
    head.biSize = 40;
    info = DibInfo{};
    info.format = format;
    info.backgroundIndex = -1;
    // Comes after head and info are replaced, because the setters write to both.
    SetDpiX(kDefaultDpi);
    SetDpiY(kDefaultDpi);
}

void CDibImage::FreeStorage() {
    std::free(mask_);
    std::free(alpha_);
    std::free(block_);
    mask_ = alpha_ = block_ = nullptr;
    info.bits = nullptr;
}

// Leaves the dimensions in `head` as they were, so Width and Height can still report a size once
// the storage is gone; IsEmpty tells whether there is a block.
void CDibImage::Release() {
    if (block_ == nullptr && mask_ == nullptr && alpha_ == nullptr) return;
    if (info.owner != nullptr) {
        // A view frees nothing; it only forgets what it was looking at.
        block_ = mask_ = alpha_ = nullptr;
        info.bits = nullptr;
        info.owner = nullptr;
        return;
    }
    FreeStorage();
}

// Computed from `head`, whether or not a block exists. An 8-bit picture of 10 x 10 has rows of 12
// bytes, so it needs 40 + 1024 + 120 = 1184.
std::uint64_t CDibImage::BlockSize() const { return 40ull + std::uint64_t{head.biClrUsed} * 4 + head.biSizeImage; }

void CDibImage::Describe(std::int32_t width, std::int32_t height, std::int32_t bitCount, std::int32_t format) {
    // Depths without a storage form of their own move up to the next one: a request for 16 bits is
    // described as 24.
    const std::uint16_t bits = NormalisedBitCount(bitCount);
    const std::uint64_t rowBytes = RowBytesFor(width, bits);
    const std::uint64_t pixelBytes = height > 0 ? rowBytes * static_cast<std::uint64_t>(height) : 0;
    head.biClrUsed = PaletteEntriesFor(bits);
    head.biWidth = width;
    head.biHeight = height;
    head.biBitCount = bits;
    head.biPlanes = 1;
    head.biCompression = 0;
    head.biClrImportant = 0;
    // Narrowing can cut off the sizes of an enormous picture. Allocate therefore does not judge by
    // these fields but measures again in 64 bits with BlockBytesFor.
    info.rowBytes = static_cast<std::uint32_t>(rowBytes);
    head.biSizeImage = static_cast<std::uint32_t>(pixelBytes);
    info.format = format;
}

// The old storage goes first, so a refused or failed request leaves the picture empty rather than
// restoring its former content. Null reports the failure, and `head` then describes the picture
// that was asked for.
std::uint8_t* CDibImage::Allocate(std::int32_t width, std::int32_t height, std::int32_t bitCount, std::int32_t format) {
    Release();
    Describe(width, height, bitCount, format);
    const std::uint16_t bits = head.biBitCount;
    const std::uint32_t entries = head.biClrUsed;

    // A picture without a pixel, or larger than the cap, is refused like a failed allocation.
    const std::uint64_t total = BlockBytesFor(width, height, bits);
    if (total == 0) return nullptr;

    // Zeroed, so pixels a file never supplies are black rather than stale memory.
    auto* block = static_cast<std::uint8_t*>(std::calloc(1, static_cast<std::size_t>(total)));
    if (block == nullptr) return nullptr;
    AskForLargePages(block, total);
    block_ = block;
    // Besides clearing the pointer, this resets the mask box to the new dimensions, so it has to
    // follow Describe.
    DropMask();
    DropAlpha();
    // Row 0 starts at byte 1064 for 8 bits (40 + 256 * 4) and at byte 40 for 24 bits.
    info.bits = block_ + 40 + entries * 4;
    SyncBlockHeader();
    return block_;
}

// Code that changes `head` after Allocate must call this before the block's own header is relied
// on.
void CDibImage::SyncBlockHeader() {
    if (block_ != nullptr) std::memcpy(block_, &head, sizeof head);
}

// The pointer leads into the block, so it does not outlast a Release or a new Allocate.
RgbQuad* CDibImage::Palette() const {
    if (block_ == nullptr || head.biClrUsed == 0) return nullptr;
    return reinterpret_cast<RgbQuad*>(block_ + 40);
}

void CDibImage::CopyFrom(const CDibImage& source, bool withPixels, bool withMask, bool withAlpha) {
    if (&source == this) return;
    const std::int32_t xPels = head.biXPelsPerMeter;
    const std::int32_t yPels = head.biYPelsPerMeter;
    // Release looks at info.owner to decide whether to free, so it must run before `info` is
    // overwritten.
    Release();
    info = source.info;
    // Both values came from the source and concern its memory; keeping them would make this copy
    // pass for a view.
    info.owner = nullptr;
    info.bits = nullptr;
    Allocate(source.head.biWidth, source.head.biHeight, source.head.biBitCount, source.info.format);
    head.biXPelsPerMeter = xPels;
    head.biYPelsPerMeter = yPels;
    if (block_ == nullptr) return;
    // Equal sizes keep the copy within both blocks. Otherwise the pixels stay zero and just the
    // palette is taken over.
    if (withPixels && source.block_ != nullptr && source.BlockSize() == BlockSize()) {
        std::memcpy(block_, source.block_, static_cast<std::size_t>(BlockSize()));
        // The copied bytes begin with the source's header, so this picture's own is written back
        // over it.
        SyncBlockHeader();
    } else {
        LoadPalette(source.Palette(), 256);
    }
    const std::size_t planeBytes = static_cast<std::size_t>(head.biWidth) * static_cast<std::size_t>(head.biHeight);
    if (withMask && source.mask_ != nullptr) {
        DropMask();
        mask_ = static_cast<std::uint8_t*>(std::malloc(planeBytes));
        // If a plane cannot be allocated, the rest of the copy stands and HasMask or HasAlpha
        // reports false.
        if (mask_ != nullptr) std::memcpy(mask_, source.mask_, planeBytes);
        // Allocate and DropMask have reset the box that arrived with `info`, so it is taken from
        // the source again.
        info.maskBox = source.info.maskBox;
    }
    if (withAlpha && source.alpha_ != nullptr) {
        DropAlpha();
        alpha_ = static_cast<std::uint8_t*>(std::malloc(planeBytes));
        if (alpha_ != nullptr) std::memcpy(alpha_, source.alpha_, planeBytes);
    }
}

// Moves the pointers without copying pixels; info.bits stays valid because the block does not
// change its address. If the source was a view, its owner comes along and this picture becomes a
// view too.
void CDibImage::TakeOver(CDibImage& source) {
    if (&source == this) return;
    Release();
    head = source.head;
    info = std::move(source.info);
    block_ = source.block_;
    mask_ = source.mask_;
    alpha_ = source.alpha_;
    // Two pictures must not hold the same pointers as owners, or the memory would be freed twice.
    source.block_ = source.mask_ = source.alpha_ = nullptr;
    source.head = BitmapInfoHeader{};
    // The emptied source differs from a Reset picture, which has a biSize of 40 and a
    // backgroundIndex of -1.
    source.head.biSize = 0;
    source.info = DibInfo{};
    source.info.backgroundIndex = 0;
}

// Makes a view: writes through it change the source's pixels. The source must outlive the view and
// keep its storage meanwhile, since the pointers are copied as they stand now.
void CDibImage::ShareFrom(const CDibImage& source) {
    if (&source == this) return;
    Release();
    head = source.head;
    info = source.info;
    block_ = source.block_;
    mask_ = source.mask_;
    alpha_ = source.alpha_;
    info.owner = &source;
}

void CDibImage::CopySettingsFrom(const CDibImage& source) {
    // With a block present, replacing `info` would lose the bits pointer and row size that belong
    // to it. `head` is not copied.
    if (block_ != nullptr) return;
    info = source.info;
    info.owner = nullptr;
    info.bits = nullptr;
}

void CDibImage::SetLastError(const std::string& text) { info.lastError = text.substr(0, 255); }

// ---- palette

Colour CDibImage::PaletteColour(std::uint32_t index) const {
    // Keeps the low byte, so 257 reads entry 1. An index past a shorter palette, such as 5 with
    // two entries, yields 0.
    index &= 0xFFu;
    const RgbQuad* palette = Palette();
    if (palette == nullptr || index >= head.biClrUsed) return 0;
    const RgbQuad& e = palette[index];
    return MakeColour(e.red, e.green, e.blue, e.reserved);
}

void CDibImage::SetPaletteColour(std::uint32_t index, std::uint8_t red, std::uint8_t green, std::uint8_t blue,
                                 std::uint8_t alpha) {
    index &= 0xFFu;
    RgbQuad* palette = Palette();
    if (palette == nullptr || index >= head.biClrUsed) return;
    palette[index] = RgbQuad{blue, green, red, alpha};
}

void CDibImage::LoadPalette(const RgbQuad* entries, std::uint32_t count) {
    RgbQuad* palette = Palette();
    if (entries == nullptr || palette == nullptr) return;
    // Clips to the palette's size, so a count of 256 suits any depth; entries beyond a shorter
    // input keep their colours. The caller must supply as many entries as are copied.
    const std::uint64_t bytes = std::min<std::uint64_t>(std::uint64_t{count} * 4, PaletteBytes());
    std::memmove(palette, entries, static_cast<std::size_t>(bytes));
}

std::uint8_t CDibImage::NearestIndex(Colour colour) const {
    const RgbQuad* palette = Palette();
    if (palette == nullptr) return 0;
    const int blue = BlueOf(colour), green = GreenOf(colour), red = RedOf(colour);
    // Starts above 195075, the greatest squared distance possible, so the first entry is accepted
    // whatever its colour. Among equals the lowest index wins.
    std::int32_t best = 200000;
    std::uint32_t bestIndex = 0;
    for (std::uint32_t i = 0; i < head.biClrUsed; ++i) {
        const int db = palette[i].blue - blue, dg = palette[i].green - green, dr = palette[i].red - red;
        const std::int32_t distance = db * db + dg * dg + dr * dr;
        if (distance == 0) return static_cast<std::uint8_t>(i);
        if (distance < best) {
            best = distance;
            bestIndex = i;
        }
    }
    return static_cast<std::uint8_t>(bestIndex);
}

// ---- pixels

std::uint8_t CDibImage::PixelIndex(std::int64_t x, std::int64_t y) const {
    if (block_ == nullptr || head.biClrUsed == 0) return 0;
    if (!Contains(x, y)) {
        return info.backgroundIndex != -1 ? static_cast<std::uint8_t>(info.backgroundIndex) : 0;
    }
    const std::uint8_t* row = info.bits + static_cast<std::size_t>(y) * info.rowBytes;
    switch (head.biBitCount) {
        case 8: return row[x];
        // Two pixels share a byte, the left one in the high half: 0xA3 holds 10 at even x and 3 at
        // odd x.
        case 4: return (x & 1) ? (row[x >> 1] & 0x0F) : (row[x >> 1] >> 4);
        // The leftmost pixel sits in the top bit: x = 10 reads bit 5 of byte 1.
        case 1: return (row[x >> 3] >> (7 - (x & 7))) & 1;
        default: return 0;
    }
}

void CDibImage::SetPixelIndex(std::int64_t x, std::int64_t y, std::uint32_t index) {
    if (block_ == nullptr || head.biClrUsed == 0 || !Contains(x, y)) return;
    std::uint8_t* row = info.bits + static_cast<std::size_t>(y) * info.rowBytes;
    switch (head.biBitCount) {
        case 8: row[x] = static_cast<std::uint8_t>(index); break;
        case 4: {
            std::uint8_t& b = row[x >> 1];
            // Keeps the neighbour's half of the byte: writing 7 at odd x turns 0xA3 into 0xA7.
            // Bits of the index above the low four are dropped.
            b = (x & 1) ? static_cast<std::uint8_t>((b & 0xF0) | (index & 0x0F))
                        : static_cast<std::uint8_t>((b & 0x0F) | ((index & 0x0F) << 4));
            break;
        }
        case 1: {
            std::uint8_t& b = row[x >> 3];
            // Selects the bit that PixelIndex reads: x = 10 gives 0x20 in byte 1.
            const std::uint8_t bit = static_cast<std::uint8_t>(0x80 >> (x & 7));
            b = (index & 1) ? static_cast<std::uint8_t>(b | bit) : static_cast<std::uint8_t>(b & ~bit);
            break;
        }
        default: break;
    }
}

Colour CDibImage::PixelColour(std::int64_t x, std::int64_t y) const {
    if (block_ != nullptr && Contains(x, y)) {
        if (head.biClrUsed != 0) return PaletteColour(PixelIndex(x, y));
        if (head.biBitCount == 24) {
            const std::uint8_t* p = info.bits + static_cast<std::size_t>(y) * info.rowBytes + 3 * x;
            // Three stored bytes have no room for the reserved one, so it is borrowed from the
            // background colour.
            return MakeColour(p[2], p[1], p[0], ReservedOf(info.backgroundColour));
        }
    }
    // Reached for positions outside the picture or when there is no block. Below 24 bits a
    // background index takes precedence over the background colour.
    if (info.backgroundIndex != -1 && head.biBitCount < 24) {
        return PaletteColour(static_cast<std::uint32_t>(info.backgroundIndex));
    }
    return info.backgroundColour;
}

void CDibImage::SetPixelColour(std::int64_t x, std::int64_t y, Colour colour) {
    if (block_ == nullptr || !Contains(x, y)) return;
    if (head.biClrUsed != 0) {
        // Searches the whole palette unless an exact match turns up, and leaves the palette
        // unchanged, so the stored colour may differ from the one given.
        SetPixelIndex(x, y, NearestIndex(colour));
    } else if (head.biBitCount == 24) {
        std::uint8_t* p = info.bits + static_cast<std::size_t>(y) * info.rowBytes + 3 * x;
        p[0] = BlueOf(colour);
        p[1] = GreenOf(colour);
        p[2] = RedOf(colour);
    }
}

void CDibImage::SetPixelColourRef(std::int64_t x, std::int64_t y, std::uint32_t colorref) {
    SetPixelColour(x, y, QuadFromColorRef(colorref));
}

// ---- resolution

void CDibImage::SetDpiX(std::int32_t dpi) {
    // The dpi value and its header form are set together; a block that already exists receives the
    // new figure at the next SyncBlockHeader.
    info.dpiX = dpi;
    head.biXPelsPerMeter = PelsPerMeterFromDpi(dpi);
}

void CDibImage::SetDpiY(std::int32_t dpi) {
    info.dpiY = dpi;
    head.biYPelsPerMeter = PelsPerMeterFromDpi(dpi);
}

// ---- planes

namespace {
// Plane rows have no padding: a 10 x 10 plane takes 100 bytes, although an 8-bit picture of that
// size has rows of 12.
std::size_t PlaneBytes(const BitmapInfoHeader& h) {
    if (h.biWidth <= 0 || h.biHeight <= 0) return 0;
    return static_cast<std::size_t>(h.biWidth) * static_cast<std::size_t>(h.biHeight);
}
}  // namespace

// Any earlier plane is dropped first, even if the new one cannot be made. The new plane starts
// with alpha 0 everywhere, and its size comes from `head`, so no pixel block is needed.
bool CDibImage::CreateAlpha() {
    DropAlpha();
    const std::size_t bytes = PlaneBytes(head);
    if (bytes == 0 || bytes > kMaxImageBytes) return false;
    alpha_ = static_cast<std::uint8_t*>(std::calloc(1, bytes));
    return alpha_ != nullptr;
}

void CDibImage::DropAlpha() {
    if (info.owner == nullptr) std::free(alpha_);
    alpha_ = nullptr;
}

void CDibImage::DropMask() {
    if (info.owner == nullptr) std::free(mask_);
    mask_ = nullptr;
    // Left at the width and right at 0 make a box that spans no columns.
    info.maskBox = MaskBox{head.biWidth, 0, 0, head.biHeight};
}

void CDibImage::SetAlphaAt(std::int64_t x, std::int64_t y, std::uint8_t value) {
    if (alpha_ != nullptr && Contains(x, y)) alpha_[y * head.biWidth + x] = value;
}

// Returns 0 for a missing plane and for outside positions as well as for a stored 0; HasAlpha
// tells the first case apart.
std::uint8_t CDibImage::AlphaAt(std::int64_t x, std::int64_t y) const {
    return alpha_ != nullptr && Contains(x, y) ? alpha_[y * head.biWidth + x] : 0;
}

bool CDibImage::FlipAlpha() {
    const std::size_t bytes = PlaneBytes(head);
    if (alpha_ == nullptr || bytes == 0) return false;
    // Building the result in a second plane means a failed allocation leaves the current one
    // untouched.
    auto* flipped = static_cast<std::uint8_t*>(std::malloc(bytes));
    if (flipped == nullptr) return false;
    const std::size_t w = static_cast<std::size_t>(head.biWidth);
    const std::size_t h = static_cast<std::size_t>(head.biHeight);
    // Row y goes to h - 1 - y: with three rows, 0 and 2 change places and 1 stays.
    for (std::size_t y = 0; y < h; ++y) std::memcpy(flipped + (h - 1 - y) * w, alpha_ + y * w, w);
    std::free(alpha_);
    alpha_ = flipped;
    return true;
}

bool CDibImage::MirrorAlpha() {
    const std::size_t bytes = PlaneBytes(head);
    if (alpha_ == nullptr || bytes == 0) return false;
    auto* mirrored = static_cast<std::uint8_t*>(std::malloc(bytes));
    if (mirrored == nullptr) return false;
    const std::size_t w = static_cast<std::size_t>(head.biWidth);
    for (std::size_t i = 0; i < bytes; i += w) {
        // Reads the row from its far end: in a width of 4, column 0 takes its value from column 3.
        for (std::size_t x = 0; x < w; ++x) mirrored[i + x] = alpha_[i + w - 1 - x];
    }
    std::free(alpha_);
    alpha_ = mirrored;
    return true;
}

// ---- row cursor

void CRowCursor::Attach(CDibImage& image) {
    // Stores the address of the image, which must outlive the cursor. The row pointer is a
    // snapshot and goes stale if the image allocates again, until a valid SelectRow or another
    // Attach.
    image_ = &image;
    row_ = 0;
    pointer_ = image.Bits();
}

std::uint8_t* CRowCursor::SelectRow(std::int64_t y) {
    // An accepted y recomputes the pointer from the current block. The pointer for y equal to the
    // height marks the end and must not be written through.
    if (image_ != nullptr && image_->Bits() != nullptr && y >= 0 && y <= image_->Height()) {
        row_ = y;
        pointer_ = image_->Bits() + static_cast<std::size_t>(y) * image_->RowBytes();
    }
    return pointer_;
}

}  // namespace korvane
