// PNG reading. libpng gives up on a damaged file by a long jump, so every libpng call that
// can fail is made from one of two small functions that own nothing with a destructor: the
// first reads the chunks before the pixels and sets the transforms, the second reads the rows
// into storage the caller made. Between them the caller checks the sizes against the cap, so
// a header that claims too much costs no memory.
#include <png.h>

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "image/ByteStream.h"
#include "image/PngCodec.h"
#include "image/Resolution.h"
#include "platform/native/NativeFile.h"

namespace korvane {

namespace {

constexpr std::size_t kSignatureBytes = 8;
// No chunk this decoder keeps comes near this; it bounds what a chunk can make libpng allocate.
constexpr png_alloc_size_t kLargestChunk = 1 << 20;
// Chunks nothing here uses, some of them compressed: skipped unread, so a compressed bomb in a
// comment or a colour profile costs nothing.
constexpr png_byte kIgnoredChunks[] = {'i', 'C', 'C', 'P', 0, 'i', 'T', 'X', 't', 0, 't', 'E', 'X', 't', 0,
                                       'z', 'T', 'X', 't', 0, 's', 'P', 'L', 'T', 0, 'e', 'X', 'I', 'f', 0};

// What the two reading steps share with libpng and with each other: plain data only.
struct PngReader {
    CByteStream* stream = nullptr;
    png_structp png = nullptr;
    png_infop info = nullptr;
    char message[160] = {};

    // The header, and the rows libpng was asked for: one index per byte, or R, G, B, A.
    png_uint_32 width = 0, height = 0;
    int bitDepth = 0, colourType = 0;
    bool indexed = false;
    int indexBits = 0;
    std::size_t rowBytes = 0;

    // A palette picture's colours and their alphas (255 where tRNS gives none).
    int paletteCount = 0;
    png_byte palette[256][3] = {};
    png_byte paletteAlpha[256] = {};
    bool hasAlpha = false;

    png_uint_32 xPixelsPerMetre = 0, yPixelsPerMetre = 0;
};

void OnError(png_structp png, png_const_charp text) {
    auto* reader = static_cast<PngReader*>(png_get_error_ptr(png));
    std::snprintf(reader->message, sizeof reader->message, "%s", text);
    png_longjmp(png, 1);
}

// Whether libpng skips the chunk of this name unread (no memory for its data).
bool IsIgnoredChunk(const char* name) {
    for (std::size_t i = 0; i + 4 < sizeof kIgnoredChunks; i += 5) {
        if (std::memcmp(kIgnoredChunks + i, name, 4) == 0) return true;
    }
    return false;
}

// libpng only warns of a chunk longer than the chunk cap while it reads the header, and then
// allocates all of it (a 57-byte file can claim 2 GiB in sCAL); such a chunk is damage unless
// it is one that is skipped unread. Chunk warnings start with the chunk's name.
void OnWarning(png_structp png, png_const_charp text) {
    constexpr char kTooLarge[] = ": chunk data is too large";
    const std::size_t length = std::strlen(text);
    if (length == 4 + sizeof kTooLarge - 1 && std::strcmp(text + 4, kTooLarge) == 0 && !IsIgnoredChunk(text)) {
        png_error(png, text);
    }
}

void OnRead(png_structp png, png_bytep data, std::size_t length) {
    auto* reader = static_cast<PngReader*>(png_get_io_ptr(png));
    if (reader->stream->Read(data, 1, length) != length) png_error(png, "the file ends too soon");
}

// Palette pictures, and grey ones without transparency, keep their indices (grey levels index
// a ramp); every other kind is read as 8-bit R, G, B, A.
void ChooseTransforms(PngReader& r) {
    png_structp png = r.png;
    const bool transparentColour = png_get_valid(png, r.info, PNG_INFO_tRNS) != 0;
    if (r.colourType == PNG_COLOR_TYPE_PALETTE || (r.colourType == PNG_COLOR_TYPE_GRAY && !transparentColour)) {
        r.indexed = true;
        r.indexBits = std::min(r.bitDepth, 8);
        if (r.bitDepth < 8) png_set_packing(png);
        if (r.bitDepth == 16) png_set_scale_16(png);
    } else {
        png_set_expand(png);
        png_set_scale_16(png);
        png_set_gray_to_rgb(png);
        if ((r.colourType & PNG_COLOR_MASK_ALPHA) == 0 && !transparentColour) {
            png_set_filler(png, 0xFF, PNG_FILLER_AFTER);
        } else {
            r.hasAlpha = true;
        }
    }
}

void ReadPalette(PngReader& r) {
    std::fill(std::begin(r.paletteAlpha), std::end(r.paletteAlpha), png_byte{255});
    if (r.colourType == PNG_COLOR_TYPE_GRAY) {
        const int levels = 1 << r.indexBits;
        r.paletteCount = levels;
        for (int i = 0; i < levels; ++i) {
            const auto grey = static_cast<png_byte>(i * 255 / (levels - 1));
            r.palette[i][0] = r.palette[i][1] = r.palette[i][2] = grey;
        }
        return;
    }
    png_colorp entries = nullptr;
    int count = 0;
    if (png_get_PLTE(r.png, r.info, &entries, &count) == 0) count = 0;
    r.paletteCount = std::clamp(count, 0, 1 << r.indexBits);
    for (int i = 0; i < r.paletteCount; ++i) {
        r.palette[i][0] = entries[i].red;
        r.palette[i][1] = entries[i].green;
        r.palette[i][2] = entries[i].blue;
    }
    png_bytep alphas = nullptr;
    int alphaCount = 0;
    if (png_get_tRNS(r.png, r.info, &alphas, &alphaCount, nullptr) != 0 && alphas != nullptr) {
        alphaCount = std::clamp(alphaCount, 0, 256);
        std::copy(alphas, alphas + alphaCount, r.paletteAlpha);
        r.hasAlpha = std::any_of(alphas, alphas + alphaCount, [](png_byte a) { return a != 255; });
    }
}

// The first step: signature checked by the caller, chunks up to the pixels, transforms.
bool ReadHeader(PngReader& r) {
    if (setjmp(png_jmpbuf(r.png))) return false;
    png_set_read_fn(r.png, &r, OnRead);
    png_set_sig_bytes(r.png, kSignatureBytes);
    // The sides any picture within the cap can have; the cap itself is checked on the whole.
    png_set_user_limits(r.png, static_cast<png_uint_32>(std::min<std::uint64_t>(kMaxImageBytes * 8, PNG_UINT_31_MAX)),
                        static_cast<png_uint_32>(std::min<std::uint64_t>(kMaxImageBytes / 4, PNG_UINT_31_MAX)));
    png_set_chunk_malloc_max(r.png, kLargestChunk);
    // Every chunk's CRC already guards the data; the second sum inside the compressed stream
    // only costs time on frames read by the hundred.
    png_set_option(r.png, PNG_IGNORE_ADLER32, PNG_OPTION_ON);
    png_set_keep_unknown_chunks(r.png, PNG_HANDLE_CHUNK_NEVER, kIgnoredChunks, sizeof kIgnoredChunks / 5);
    png_read_info(r.png, r.info);
    r.width = png_get_image_width(r.png, r.info);
    r.height = png_get_image_height(r.png, r.info);
    r.bitDepth = png_get_bit_depth(r.png, r.info);
    r.colourType = png_get_color_type(r.png, r.info);
    ChooseTransforms(r);
    if (r.indexed) ReadPalette(r);
    png_read_update_info(r.png, r.info);
    r.rowBytes = png_get_rowbytes(r.png, r.info);
    png_uint_32 x = 0, y = 0;
    int unit = 0;
    if (png_get_pHYs(r.png, r.info, &x, &y, &unit) != 0 && unit == PNG_RESOLUTION_METER) {
        r.xPixelsPerMetre = x;
        r.yPixelsPerMetre = y;
    }
    return true;
}

// Puts one of libpng's rows (counted from the top) into the picture: plain data and a plain
// function, called between libpng's calls, never from inside them. A row of an interlaced
// picture's pass holds every `step`-th pixel from `firstX`.
struct RowPlacer {
    CDibImage* image = nullptr;
    const PngReader* reader = nullptr;
    int bits = 0;
    bool alphaPlane = false;
    std::int32_t threshold = kAlphaThreshold;

    void Place(std::int64_t fromTop, const png_byte* source, std::int64_t firstX = 0, std::int64_t step = 1) const {
        // A whole row is placed by the hundred thousand: its loops know their step.
        if (step == 1) {
            PlaceEvery(fromTop, source, 0, 1);
        } else {
            PlaceEvery(fromTop, source, firstX, step);
        }
    }

private:
    void PlaceEvery(std::int64_t fromTop, const png_byte* source, std::int64_t firstX, std::int64_t step) const;
};

void PutIndex(std::uint8_t* row, std::int64_t x, int bits, std::uint8_t index) {
    if (bits == 8) {
        row[x] = index;
    } else if (bits == 4) {
        const int shift = (x & 1) ? 0 : 4;
        row[x >> 1] = static_cast<std::uint8_t>(row[x >> 1] | ((index & 0x0F) << shift));
    } else {
        row[x >> 3] = static_cast<std::uint8_t>(row[x >> 3] | ((index & 1) << (7 - (x & 7))));
    }
}

inline void RowPlacer::PlaceEvery(std::int64_t fromTop, const png_byte* source, std::int64_t firstX,
                                  std::int64_t step) const {
    // PNG rows run from the top, the picture's from the bottom.
    const std::int64_t y = image->Height() - 1 - fromTop;
    std::uint8_t* row = image->Row(static_cast<std::int32_t>(y));
    const std::int64_t width = image->Width();
    if (reader->indexed) {
        for (std::int64_t x = firstX; x < width; x += step, ++source) {
            PutIndex(row, x, bits, source[0]);
            if (alphaPlane) image->SetAlphaAt(x, y, reader->paletteAlpha[source[0]]);
        }
        return;
    }
    row += 3 * firstX;
    if (alphaPlane) {
        std::uint8_t* alpha = image->AlphaPlane() + y * width;
        for (std::int64_t x = firstX; x < width; x += step, source += 4, row += 3 * step) {
            row[0] = source[2], row[1] = source[1], row[2] = source[0];
            alpha[x] = source[3];
        }
        return;
    }
    // Written without a branch, so the loop runs as fast on a figure's ragged edge as inside it.
    for (std::int64_t x = firstX; x < width; x += step, source += 4, row += 3 * step) {
        const bool clear = source[3] < threshold;
        row[0] = clear ? std::uint8_t{255} : source[2];
        row[1] = clear ? std::uint8_t{0} : source[1];
        row[2] = clear ? std::uint8_t{255} : source[0];
    }
}

// The second step: every row, then the chunks to the end, each row placed as it comes into
// `row`, which holds one. A picture drawn in passes (interlaced) is read pass by pass, each
// pass's rows holding every so many pixels, so it needs no more memory than any other.
// Image data beyond the last row is damage (and the mark of a compression bomb): libpng would
// only warn and inflate all of it, so from here on its lesser complaints end the reading too.
bool ReadRows(PngReader& r, bool interlaced, png_bytep row, const RowPlacer& placer) {
    if (setjmp(png_jmpbuf(r.png))) return false;
    png_set_benign_errors(r.png, 0);
    if (interlaced) {
        // libpng skips the passes that hold no pixel, as this loop does.
        for (int pass = 0; pass < PNG_INTERLACE_ADAM7_PASSES; ++pass) {
            if (PNG_PASS_COLS(r.width, pass) == 0) continue;
            const png_uint_32 rows = PNG_PASS_ROWS(r.height, pass);
            for (png_uint_32 y = 0; y < rows; ++y) {
                png_read_row(r.png, row, nullptr);
                placer.Place(PNG_ROW_FROM_PASS_ROW(y, pass), row, PNG_PASS_START_COL(pass),
                             std::int64_t{1} << PNG_PASS_COL_SHIFT(pass));
            }
        }
    } else {
        for (png_uint_32 y = 0; y < r.height; ++y) {
            png_read_row(r.png, row, nullptr);
            placer.Place(y, row);
        }
    }
    png_read_end(r.png, nullptr);
    return true;
}

// libpng's structures, freed however the reading ends.
class PngReadHandle {
public:
    explicit PngReadHandle(PngReader& reader) : reader_(reader) {
        reader.png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &reader, OnError, OnWarning);
        if (reader.png != nullptr) reader.info = png_create_info_struct(reader.png);
    }
    ~PngReadHandle() {
        if (reader_.png != nullptr) png_destroy_read_struct(&reader_.png, &reader_.info, nullptr);
    }
    PngReadHandle(const PngReadHandle&) = delete;
    PngReadHandle& operator=(const PngReadHandle&) = delete;
    bool ok() const { return reader_.png != nullptr && reader_.info != nullptr; }

private:
    PngReader& reader_;
};

// The depth the picture is stored with, and whether it and libpng's rows stay within the cap.
int StoredBitCount(const PngReader& r) { return r.indexed ? NormalisedBitCount(r.indexBits) : 24; }

bool FitsTheCap(const PngReader& r) {
    const std::uint64_t decodedBytes = std::uint64_t{r.rowBytes} * r.height;
    return BlockBytesFor(r.width, r.height, StoredBitCount(r)) != 0 && decodedBytes <= kMaxImageBytes &&
           r.rowBytes == std::size_t{r.width} * (r.indexed ? 1 : 4);
}

// The resolution of the pHYs chunk, when it gives one in pixels per metre that fits.
void TakeResolution(const PngReader& r, CDibImage& image) {
    if (r.xPixelsPerMetre > 0 && r.yPixelsPerMetre > 0 && r.xPixelsPerMetre <= PNG_UINT_31_MAX &&
        r.yPixelsPerMetre <= PNG_UINT_31_MAX) {
        image.head.biXPelsPerMeter = static_cast<std::int32_t>(r.xPixelsPerMetre);
        image.head.biYPelsPerMeter = static_cast<std::int32_t>(r.yPixelsPerMetre);
        image.info.dpiX = DpiFromPelsPerMeter(image.head.biXPelsPerMeter);
        image.info.dpiY = DpiFromPelsPerMeter(image.head.biYPelsPerMeter);
    }
}

bool HasSignature(CByteStream& stream) {
    png_byte signature[kSignatureBytes] = {};
    return stream.Read(signature, 1, sizeof signature) == sizeof signature &&
           png_sig_cmp(signature, 0, sizeof signature) == 0;
}

}  // namespace

bool CPngCodec::ReadFrom(CByteStream* stream) { return Read(stream, true); }

bool CPngCodec::Read(CByteStream* stream, bool withPixels) {
    if (stream == nullptr) return false;
    if (!HasSignature(*stream)) return Fail("Not a PNG file");
    auto reader = std::make_unique<PngReader>();
    PngReader& r = *reader;
    r.stream = stream;
    PngReadHandle handle(r);
    if (!handle.ok()) return Fail("Can't allocate memory");
    if (!ReadHeader(r)) return Fail(std::string("corrupted PNG: ") + r.message);

    const std::int64_t width = r.width, height = r.height;
    const int bits = StoredBitCount(r);
    if (!FitsTheCap(r)) return Fail("Can't allocate memory");
    if (!withPixels) {
        Release();
        Describe(static_cast<std::int32_t>(width), static_cast<std::int32_t>(height), bits, FORMAT_BMP);
        TakeResolution(r, *this);
        return true;
    }
    if (Allocate(static_cast<std::int32_t>(width), static_cast<std::int32_t>(height), bits, FORMAT_BMP) == nullptr) {
        return Fail("Can't allocate memory");
    }
    if (info.cancelRequest != 0) return Fail("Cancelled");

    const bool keepPlane = keepAlphaPlane_ || info.alphaThreshold == kKeepAlphaPlane;
    const bool alphaPlane = keepPlane && r.hasAlpha;
    if (alphaPlane && !CreateAlpha()) return Fail("Can't allocate memory");
    if (r.indexed) {
        for (int i = 0; i < r.paletteCount; ++i) {
            // Without a plane to keep it in, a see-through entry is given the key colour.
            if (!keepPlane && r.paletteAlpha[i] < info.alphaThreshold) {
                SetPaletteColour(static_cast<std::uint32_t>(i), 255, 0, 255);
            } else {
                SetPaletteColour(static_cast<std::uint32_t>(i), r.palette[i][0], r.palette[i][1], r.palette[i][2]);
            }
        }
    }
    const RowPlacer placer{this, &r, bits, alphaPlane, info.alphaThreshold};
    const bool interlaced = png_get_interlace_type(r.png, r.info) != PNG_INTERLACE_NONE;
    std::vector<png_byte> row(r.rowBytes);
    if (!ReadRows(r, interlaced, row.data(), placer)) return Fail(std::string("corrupted PNG: ") + r.message);
    if (alphaPlane) {
        const std::uint8_t* alpha = AlphaPlane();
        if (std::all_of(alpha, alpha + width * height, [](std::uint8_t a) { return a == 255; })) DropAlpha();
    }
    TakeResolution(r, *this);
    SyncBlockHeader();
    return true;
}

bool CPngCodec::ReadHeaderFrom(CByteStream* stream) { return Read(stream, false); }

bool ReadPngSize(const char* path, std::int32_t& width, std::int32_t& height) {
    std::FILE* file = path != nullptr ? OpenPath(path, "rb") : nullptr;
    if (file == nullptr) return false;
    CFileStream stream(file);
    auto reader = std::make_unique<PngReader>();
    reader->stream = &stream;
    bool ok = HasSignature(stream);
    if (ok) {
        PngReadHandle handle(*reader);
        ok = handle.ok() && ReadHeader(*reader) && FitsTheCap(*reader);
    }
    std::fclose(file);
    if (!ok) return false;
    width = static_cast<std::int32_t>(reader->width);
    height = static_cast<std::int32_t>(reader->height);
    return true;
}

}  // namespace korvane
