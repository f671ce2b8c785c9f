// PNG writing. As in reading, the libpng calls live in one function that owns nothing with a
// destructor, since libpng leaves it by a long jump when a write fails; the rows it writes are
// prepared beforehand.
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
#include "image/StreamWriter.h"

namespace korvane {

namespace {

// What WriteTo prepares and WriteAll hands to libpng; the callbacks get it back through libpng's
// error and io pointers. It frees nothing itself: png and info belong to PngWriteHandle, the rows
// to the picture or to WriteTo's vectors, so those must outlive WriteAll.
struct PngWriter {
    CStreamWriter* output = nullptr;
    png_structp png = nullptr;
    png_infop info = nullptr;
    char message[160] = {};
    bool streamFailed = false;  // the reason is then the stream's, kept by the writer

    png_uint_32 width = 0, height = 0;
    int bitDepth = 8, colourType = PNG_COLOR_TYPE_RGB;
    bool blueFirst = false;  // rows in the picture's own blue, green, red order
    png_color palette[256] = {};
    int paletteCount = 0;
    png_uint_32 xPixelsPerMetre = 0, yPixelsPerMetre = 0;
    png_bytepp rows = nullptr;  // from the top
};

// libpng requires that this never returns. The text is copied first, cut to 159 characters, and
// the jump then lands at the setjmp in WriteAll.
void OnError(png_structp png, png_const_charp text) {
    auto* writer = static_cast<PngWriter*>(png_get_error_ptr(png));
    std::snprintf(writer->message, sizeof writer->message, "%s", text);
    png_longjmp(png, 1);
}

void OnWarning(png_structp, png_const_charp) {}

// The flag is set before png_error, which does not come back; WriteTo uses it to choose between
// the stream's reason and libpng's message.
void OnWrite(png_structp png, png_bytep data, std::size_t length) {
    auto* writer = static_cast<PngWriter*>(png_get_io_ptr(png));
    if (writer->output->Write(data, length)) return;
    writer->streamFailed = true;
    png_error(png, "write failed");
}

void OnFlush(png_structp png) {
    auto* writer = static_cast<PngWriter*>(png_get_io_ptr(png));
    if (writer->output->Flush()) return;
    writer->streamFailed = true;
    png_error(png, "flush failed");
}

bool WriteAll(PngWriter& w) {
    // Gives 0 on the first pass and 1 when OnError jumps here, so any failed call below ends as a
    // plain false.
    if (setjmp(png_jmpbuf(w.png))) return false;
    png_set_write_fn(w.png, &w, OnWrite, OnFlush);
    png_set_IHDR(w.png, w.info, w.width, w.height, w.bitDepth, w.colourType, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    // The palette has to be set before png_write_info, which writes the chunks that precede the
    // pixels.
    if (w.colourType == PNG_COLOR_TYPE_PALETTE) png_set_PLTE(w.png, w.info, w.palette, w.paletteCount);
    if (w.xPixelsPerMetre > 0 && w.yPixelsPerMetre > 0) {
        png_set_pHYs(w.png, w.info, w.xPixelsPerMetre, w.yPixelsPerMetre, PNG_RESOLUTION_METER);
    }
    png_write_info(w.png, w.info);
    if (w.blueFirst) png_set_bgr(w.png);
    png_write_image(w.png, w.rows);
    png_write_end(w.png, nullptr);
    return true;
}

class PngWriteHandle {
public:
    explicit PngWriteHandle(PngWriter& writer) : writer_(writer) {
        writer.png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &writer, OnError, OnWarning);
        if (writer.png != nullptr) writer.info = png_create_info_struct(writer.png);
    }
    ~PngWriteHandle() {
        // A failed info struct leaves info null, which libpng accepts here.
        if (writer_.png != nullptr) png_destroy_write_struct(&writer_.png, &writer_.info);
    }
    PngWriteHandle(const PngWriteHandle&) = delete;
    PngWriteHandle& operator=(const PngWriteHandle&) = delete;
    bool ok() const { return writer_.png != nullptr && writer_.info != nullptr; }

private:
    PngWriter& writer_;
};

}  // namespace

bool CPngCodec::WriteTo(CByteStream* stream) {
    if (stream == nullptr) return Fail("cannot write PNG");
    if (Bits() == nullptr) return Fail("there is no picture to save");
    const int bits = BitCount();
    if (bits != 1 && bits != 4 && bits != 8 && bits != 24) return Fail("Bit depth must be 1, 4, 8 or 24");

    CStreamWriter output(*stream);
    auto writer = std::make_unique<PngWriter>();
    PngWriter& w = *writer;
    w.output = &output;
    w.width = static_cast<png_uint_32>(Width());
    w.height = static_cast<png_uint_32>(Height());
    if (head.biXPelsPerMeter > 0 && head.biYPelsPerMeter > 0) {
        w.xPixelsPerMetre = static_cast<png_uint_32>(head.biXPelsPerMeter);
        w.yPixelsPerMetre = static_cast<png_uint_32>(head.biYPelsPerMeter);
    }

    // The picture's rows serve as they are, except where an alpha plane is woven in.
    std::vector<png_bytep> rows(static_cast<std::size_t>(Height()));
    std::vector<png_byte> withAlpha;
    // Only 24-bit pictures take this path; the alpha plane of a palette picture is not written.
    if (bits == 24 && HasAlpha()) {
        w.colourType = PNG_COLOR_TYPE_RGB_ALPHA;
        const std::size_t line = static_cast<std::size_t>(Width()) * 4;
        // Sized once, before pointers into it are taken, because growing it later would leave them
        // dangling. A 3 by 2 picture needs 12 bytes a line, 24 in all.
        withAlpha.resize(line * static_cast<std::size_t>(Height()));
        for (std::int32_t y = 0; y < Height(); ++y) {
            png_bytep out = withAlpha.data() + line * static_cast<std::size_t>(Height() - 1 - y);
            const std::uint8_t* in = Row(y);
            for (std::int32_t x = 0; x < Width(); ++x) {
                // Blue, green, red becomes red, green, blue here, which is why blueFirst stays
                // false on this path.
                out[4 * x] = in[3 * x + 2];
                out[4 * x + 1] = in[3 * x + 1];
                out[4 * x + 2] = in[3 * x];
                out[4 * x + 3] = AlphaAt(x, y);
            }
            rows[static_cast<std::size_t>(Height() - 1 - y)] = out;
        }
    } else {
        if (bits == 24) {
            // libpng swaps the bytes in its own copy of each row, so the picture is left
            // unchanged.
            w.blueFirst = true;
        } else {
            w.colourType = PNG_COLOR_TYPE_PALETTE;
            w.bitDepth = bits;
            // A count of 0 stands for a full palette: 16 entries at 4 bits. A larger count is cut
            // to what the depth can index, so 300 at 8 bits gives 256.
            const std::uint32_t stored = head.biClrUsed != 0 ? head.biClrUsed : 1u << bits;
            w.paletteCount = static_cast<int>(std::min<std::uint32_t>(stored, 1u << bits));
            for (int i = 0; i < w.paletteCount; ++i) {
                const Colour c = PaletteColour(static_cast<std::uint32_t>(i));
                w.palette[i] = png_color{RedOf(c), GreenOf(c), BlueOf(c)};
            }
        }
        for (std::int32_t y = 0; y < Height(); ++y) rows[static_cast<std::size_t>(Height() - 1 - y)] = Row(y);
    }
    w.rows = rows.data();

    // Declared after the writer it refers to, so it is destroyed first and can still reach png and
    // info.
    PngWriteHandle handle(w);
    if (!handle.ok()) return Fail("Can't allocate memory");
    if (!WriteAll(w)) {
        return Fail(w.streamFailed ? output.Failure("cannot write PNG data")
                                   : std::string("cannot write PNG: ") + w.message);
    }
    // A failure that shows only when the last bytes are pushed out must still fail the call.
    if (!output.Flush()) return Fail(output.Failure("cannot write PNG data"));
    return true;
}

}  // namespace korvane
