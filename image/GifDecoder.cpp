// GIF reading. The file is walked block by block: the screen descriptor and global table
// first, then extensions and images up to the trailer. Images before the one asked for are
// drawn onto a canvas of the logical screen as their disposal methods say; the one asked for
// is drawn last and the canvas becomes the picture, paletted when its table holds every
// colour on the canvas, 24-bit otherwise. Images after it are only counted.
#include <algorithm>
#include <cstring>
#include <memory>
#include <unordered_map>
#include <vector>

#include "image/ByteStream.h"
#include "image/CodecSupport.h"
#include "image/GifBlocks.h"
#include "image/GifCodec.h"
#include "image/GifLzw.h"
#include "image/LittleEndian.h"

namespace korvane {

namespace {

constexpr std::uint8_t kExtension = 0x21, kImage = 0x2C;
constexpr std::uint8_t kGraphicControlLabel = 0xF9;
// A canvas pixel no image has covered (or that was given back to the background).
constexpr Colour kClear = 0xFF000000u;

struct ScreenDescriptor {
    std::uint16_t width = 0, height = 0;
    std::uint8_t flags = 0;
    std::uint8_t backgroundIndex = 0;
    bool HasGlobalTable() const { return (flags & 0x80) != 0; }
    int TableBits() const { return (flags & 7) + 1; }
};

struct ImageDescriptor {
    std::uint16_t left = 0, top = 0, width = 0, height = 0;
    std::uint8_t flags = 0;
    bool HasLocalTable() const { return (flags & 0x80) != 0; }
    bool Interlaced() const { return (flags & 0x40) != 0; }
    int TableBits() const { return (flags & 7) + 1; }
};

struct GraphicControl {
    gif::Disposal disposal = gif::kNoDisposal;
    std::int32_t transparentIndex = -1;
    std::uint16_t delay = 0;
};

bool ReadTable(CByteStream& stream, int bits, std::vector<Colour>& table) {
    std::uint8_t raw[256 * 3];
    const std::size_t entries = std::size_t{1} << bits;
    if (stream.Read(raw, 3, entries) != entries) return false;
    table.resize(entries);
    for (std::size_t i = 0; i < entries; ++i) table[i] = MakeColour(raw[3 * i], raw[3 * i + 1], raw[3 * i + 2]);
    return true;
}

// Reads sub-blocks up to their terminator, handing each to `take` (null: skip them).
template <class Take>
bool ReadSubBlocks(CByteStream& stream, Take take) {
    std::uint8_t block[255];
    for (;;) {
        const int size = stream.GetByte();
        if (size < 0) return false;
        if (size == 0) return true;
        const std::size_t got = stream.Read(block, 1, static_cast<std::size_t>(size));
        if (got > 0) take(block, got);
        if (got < static_cast<std::size_t>(size)) return false;
    }
}
bool SkipSubBlocks(CByteStream& stream) {
    return ReadSubBlocks(stream, [](const std::uint8_t*, std::size_t) {});
}

// Row of the image that the n-th stored row fills: stored order for plain images, the four
// passes (every 8th row from 0, every 8th from 4, every 4th from 2, every 2nd from 1) for
// interlaced ones.
std::uint32_t InterlacedRow(std::uint32_t stored, std::uint32_t height) {
    const std::uint32_t pass1 = (height + 7) / 8, pass2 = (height + 3) / 8, pass3 = (height + 1) / 4;
    if (stored < pass1) return stored * 8;
    stored -= pass1;
    if (stored < pass2) return stored * 8 + 4;
    stored -= pass2;
    if (stored < pass3) return stored * 4 + 2;
    return (stored - pass3) * 2 + 1;
}

// The composed picture: one colour per pixel of the logical screen, rows from the top.
class Canvas {
public:
    bool Make(std::uint32_t width, std::uint32_t height) {
        width_ = width;
        height_ = height;
        pixels_.assign(std::size_t{width} * height, kClear);
        return true;
    }
    std::uint32_t Width() const { return width_; }
    std::uint32_t Height() const { return height_; }
    Colour At(std::uint32_t x, std::uint32_t y) const { return pixels_[std::size_t{y} * width_ + x]; }

    // The part of an image's rectangle that lies on the canvas.
    struct Box {
        std::uint32_t left = 0, top = 0, right = 0, bottom = 0;
    };
    Box Clip(const ImageDescriptor& d) const {
        return {std::min<std::uint32_t>(d.left, width_), std::min<std::uint32_t>(d.top, height_),
                std::min<std::uint32_t>(std::uint32_t{d.left} + d.width, width_),
                std::min<std::uint32_t>(std::uint32_t{d.top} + d.height, height_)};
    }
    void Fill(const Box& box, Colour colour) {
        for (std::uint32_t y = box.top; y < box.bottom; ++y) {
            std::fill_n(pixels_.begin() + static_cast<std::ptrdiff_t>(std::size_t{y} * width_ + box.left),
                        box.right - box.left, colour);
        }
    }
    std::vector<Colour> Save(const Box& box) const {
        std::vector<Colour> saved;
        for (std::uint32_t y = box.top; y < box.bottom; ++y) {
            const auto row = pixels_.begin() + static_cast<std::ptrdiff_t>(std::size_t{y} * width_);
            saved.insert(saved.end(), row + box.left, row + box.right);
        }
        return saved;
    }
    void Restore(const Box& box, const std::vector<Colour>& saved) {
        auto from = saved.begin();
        for (std::uint32_t y = box.top; y < box.bottom; ++y, from += box.right - box.left) {
            std::copy(from, from + (box.right - box.left),
                      pixels_.begin() + static_cast<std::ptrdiff_t>(std::size_t{y} * width_ + box.left));
        }
    }
    void Put(std::uint32_t x, std::uint32_t y, Colour colour) {
        if (x < width_ && y < height_) pixels_[std::size_t{y} * width_ + x] = colour;
    }

private:
    std::uint32_t width_ = 0, height_ = 0;
    std::vector<Colour> pixels_;
};

// Draws one image's LZW data onto the canvas; data that stops early or goes wrong leaves the
// rest of the image as it was. False only when the stream ends inside the data.
bool DrawImage(CByteStream& stream, const ImageDescriptor& d, int codeSize, const std::vector<Colour>& table,
               std::int32_t transparentIndex, Canvas& canvas) {
    const std::uint64_t total = std::uint64_t{d.width} * d.height;
    std::uint64_t n = 0;
    auto sink = [&](const std::uint8_t* indices, std::size_t count) {
        for (std::size_t i = 0; i < count && n < total; ++i, ++n) {
            const std::uint32_t index = indices[i];
            if (static_cast<std::int32_t>(index) == transparentIndex) continue;
            const auto stored = static_cast<std::uint32_t>(n / d.width);
            const std::uint32_t row = d.Interlaced() ? InterlacedRow(stored, d.height) : stored;
            const Colour colour = index < table.size() ? table[index] : 0;
            canvas.Put(d.left + static_cast<std::uint32_t>(n % d.width), std::uint32_t{d.top} + row, colour);
        }
    };
    auto lzw = std::make_unique<gif::LzwDecoder>(codeSize, sink);
    // Once the image is complete, or the codes went wrong, the rest is skipped unread.
    return ReadSubBlocks(stream, [&](const std::uint8_t* block, std::size_t size) {
        if (n < total && !lzw->Finished()) lzw->Feed(block, size);
    });
}

// Palette entries by colour, the first entry of a colour winning; runs of one colour, the
// common case, skip the search.
class ColourLookup {
public:
    explicit ColourLookup(const std::vector<Colour>& table) {
        for (std::size_t i = table.size(); i-- > 0;) entries_[table[i]] = static_cast<std::uint8_t>(i);
    }
    bool Find(Colour colour, std::uint8_t& index) {
        if (!cached_ || colour != lastColour_) {
            const auto found = entries_.find(colour);
            cached_ = found != entries_.end();
            if (!cached_) return false;
            lastColour_ = colour;
            lastIndex_ = found->second;
        }
        index = lastIndex_;
        return true;
    }

private:
    std::unordered_map<Colour, std::uint8_t> entries_;
    bool cached_ = false;
    Colour lastColour_ = 0;
    std::uint8_t lastIndex_ = 0;
};

// Turns the canvas into the picture: paletted by the table's size when the table holds every
// colour, 24-bit otherwise. Clear pixels take the transparent index when the image has one,
// the background colour otherwise.
bool ToPicture(const Canvas& canvas, const std::vector<Colour>& table, std::int32_t transparentIndex, Colour background,
               CDibImage& picture) {
    ColourLookup lookup(table);
    const bool transparent = transparentIndex >= 0 && static_cast<std::size_t>(transparentIndex) < table.size();
    const Colour clearColour = transparent ? table[static_cast<std::size_t>(transparentIndex)] : background;
    std::uint8_t clearEntry = static_cast<std::uint8_t>(transparent ? transparentIndex : 0);
    bool exact = !table.empty() && (transparentIndex < 0 || transparent);
    std::uint8_t index = 0;
    for (std::uint32_t y = 0; y < canvas.Height() && exact; ++y) {
        for (std::uint32_t x = 0; x < canvas.Width() && exact; ++x) {
            const Colour c = canvas.At(x, y);
            exact = c == kClear ? transparent || lookup.Find(background, clearEntry) : lookup.Find(c, index);
        }
    }
    const int bits = !exact ? 24 : table.size() <= 2 ? 1 : table.size() <= 16 ? 4 : 8;
    if (picture.Allocate(static_cast<std::int32_t>(canvas.Width()), static_cast<std::int32_t>(canvas.Height()), bits,
                         FORMAT_BMP) == nullptr) {
        return false;
    }
    if (exact) {
        for (std::size_t i = 0; i < table.size() && i < picture.head.biClrUsed; ++i) {
            picture.SetPaletteColour(static_cast<std::uint32_t>(i), RedOf(table[i]), GreenOf(table[i]),
                                     BlueOf(table[i]));
        }
    }
    for (std::uint32_t y = 0; y < canvas.Height(); ++y) {
        // Allocate zeroed the rows, so packed indices are or-ed in.
        std::uint8_t* target = picture.Row(static_cast<std::int32_t>(canvas.Height() - 1 - y));
        for (std::uint32_t x = 0; x < canvas.Width(); ++x) {
            const Colour c = canvas.At(x, y);
            if (!exact) {
                const Colour shown = c == kClear ? clearColour : c;
                target[3 * x] = BlueOf(shown);
                target[3 * x + 1] = GreenOf(shown);
                target[3 * x + 2] = RedOf(shown);
                continue;
            }
            if (c == kClear) {
                index = clearEntry;
            } else {
                lookup.Find(c, index);
            }
            switch (bits) {
                case 8: target[x] = index; break;
                case 4: target[x >> 1] |= static_cast<std::uint8_t>((index & 0x0F) << ((x & 1) ? 0 : 4)); break;
                default: target[x >> 3] |= static_cast<std::uint8_t>((index & 1) << (7 - (x & 7))); break;
            }
        }
    }
    return true;
}

}  // namespace

bool CGifCodec::ReadFrom(CByteStream* stream) {
    if (stream == nullptr) return false;
    std::uint8_t raw[13];
    if (stream->Read(raw, sizeof raw, 1) != 1 || std::memcmp(raw, "GIF8", 4) != 0) return Fail("Not a GIF");
    // Other readers take any version after "GIF8", so this one does too, and keeps it to tell.
    info.version.assign(reinterpret_cast<const char*>(raw + 3), 3);
    ScreenDescriptor screen{ReadLE<std::uint16_t>(raw + 6), ReadLE<std::uint16_t>(raw + 8), raw[10], raw[11]};
    std::vector<Colour> globalTable;
    if (screen.HasGlobalTable() && !ReadTable(*stream, screen.TableBits(), globalTable)) return Fail("corrupted GIF");
    // The background index belongs to the global table; without one there is no colour to give
    // back, and black stands in.
    const Colour background = screen.backgroundIndex < globalTable.size() ? globalTable[screen.backgroundIndex] : 0;

    const std::int32_t wanted = info.frameIndex;
    std::int32_t count = 0;
    GraphicControl control;
    Canvas canvas;
    // What the previous drawn image asks to be done with its rectangle before the next one.
    gif::Disposal pendingDisposal = gif::kNoDisposal;
    Canvas::Box pendingBox;
    std::vector<Colour> savedUnder;
    std::vector<Colour> wantedTable;
    GraphicControl wantedControl;
    bool drawn = false;

    for (bool more = true; more;) {
        const int introducer = stream->GetByte();
        if (introducer == kExtension) {
            const int label = stream->GetByte();
            if (label == kGraphicControlLabel) {
                std::uint8_t block[6] = {};
                std::size_t got = 0;
                if (!ReadSubBlocks(*stream, [&](const std::uint8_t* data, std::size_t size) {
                        const std::size_t take = std::min(size, sizeof block - got);
                        std::memcpy(block + got, data, take);
                        got += take;
                    })) {
                    break;
                }
                control.disposal = static_cast<gif::Disposal>((block[0] >> 2) & 7);
                control.transparentIndex = (block[0] & 1) ? block[3] : -1;
                control.delay = ReadLE<std::uint16_t>(block + 1);
            } else if (label < 0 || !SkipSubBlocks(*stream)) {
                break;  // comments, application and plain-text blocks carry nothing we show
            }
            continue;
        }
        if (introducer != kImage) break;  // the trailer, the end of the data, or damage

        std::uint8_t rawImage[9];
        if (stream->Read(rawImage, sizeof rawImage, 1) != 1) break;
        const ImageDescriptor d{ReadLE<std::uint16_t>(rawImage), ReadLE<std::uint16_t>(rawImage + 2),
                                ReadLE<std::uint16_t>(rawImage + 4), ReadLE<std::uint16_t>(rawImage + 6), rawImage[8]};
        std::vector<Colour> localTable;
        if (d.HasLocalTable() && !ReadTable(*stream, d.TableBits(), localTable)) break;
        const int codeSize = stream->GetByte();
        if (codeSize < 0) break;
        info.frameCount = ++count;
        const GraphicControl imageControl = control;
        control = GraphicControl{};
        if (count - 1 > wanted || drawn) {
            more = SkipSubBlocks(*stream);
            continue;
        }

        if (count == 1) {
            // The screen, or the first image's extent when the screen claims none.
            const std::uint32_t width = screen.width != 0 ? screen.width : std::uint32_t{d.left} + d.width;
            const std::uint32_t height = screen.height != 0 ? screen.height : std::uint32_t{d.top} + d.height;
            if (width == 0 || height == 0) return Fail("corrupted GIF");
            if (std::uint64_t{width} * height * sizeof(Colour) > kMaxImageBytes ||
                BlockBytesFor(width, height, 24) == 0) {
                return Fail("Can't allocate memory");
            }
            canvas.Make(width, height);
        }
        if (info.cancelRequest != 0) return Fail("Cancelled");
        if (codeSize < 2 || codeSize > 8) return Fail("corrupted GIF: LZW code size out of range");

        switch (pendingDisposal) {
            case gif::kRestoreBackground: canvas.Fill(pendingBox, kClear); break;
            case gif::kRestorePrevious: canvas.Restore(pendingBox, savedUnder); break;
            default: break;
        }
        pendingDisposal = imageControl.disposal;
        pendingBox = canvas.Clip(d);
        if (pendingDisposal == gif::kRestorePrevious && count - 1 < wanted) savedUnder = canvas.Save(pendingBox);

        std::vector<Colour>& table = d.HasLocalTable() ? localTable : globalTable;
        if (table.empty()) {
            // No table at all: a grey ramp, as good a guess as any.
            for (std::uint32_t i = 0; i < 256; ++i) table.push_back(MakeColour(i, i, i));
        }
        more = DrawImage(*stream, d, codeSize, table, imageControl.transparentIndex, canvas);
        if (count - 1 == wanted) {
            drawn = true;
            wantedTable = table;
            wantedControl = imageControl;
        }
    }

    info.frameCount = count;
    if (count == 0) return Fail("GIF holds no image");
    if (!drawn) {
        return Fail("GIF has no image " + std::to_string(wanted) + " (it holds " + std::to_string(count) + ")");
    }
    if (!ToPicture(canvas, wantedTable, wantedControl.transparentIndex, background, *this)) {
        return Fail("Can't allocate memory");
    }
    info.frameDelay = wantedControl.delay;
    info.backgroundIndex = wantedControl.transparentIndex >= 0 && BitCount() <= 8 ? wantedControl.transparentIndex : -1;
    return true;
}

}  // namespace korvane
