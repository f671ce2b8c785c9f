// The road a tool takes with a file: decode (as BMP or PCX, chosen by the first byte), then
// rescale, mirror and cut out, and encode the result as BMP and as PCX, checking that each
// encoding decodes to the same pixels.
#include <cstdlib>
#include <cstring>

#include "fuzz/FuzzSupport.h"

using namespace korvane;

namespace {

// The bits of each row that hold pixels; padding and the unused low bits of a last byte
// are free to differ between formats.
bool SamePixels(const CDibImage& a, const CDibImage& b) {
    if (a.Width() != b.Width() || a.Height() != b.Height() || a.BitCount() != b.BitCount()) return false;
    const std::uint64_t bits = std::uint64_t(a.Width()) * a.BitCount();
    const std::size_t whole = static_cast<std::size_t>(bits / 8);
    const auto lastMask = static_cast<std::uint8_t>(0xFF00 >> (bits % 8));
    for (std::int32_t y = 0; y < a.Height(); ++y) {
        const std::uint8_t* ra = a.Row(y);
        const std::uint8_t* rb = b.Row(y);
        if (std::memcmp(ra, rb, whole) != 0) return false;
        if (bits % 8 != 0 && ((ra[whole] ^ rb[whole]) & lastMask) != 0) return false;
    }
    return true;
}

// Encodes into memory and decodes again; false when the encoder refused the picture.
bool RoundTrip(CDibImage& image, std::int32_t format, CDibImage& again) {
    CMemoryStream encoded;
    if (!image.Encode(&encoded, format)) return false;
    CMemoryStream reread(encoded.Data(), encoded.Size());
    if (!again.Decode(&reread, format)) std::abort();
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1) return 0;
    const std::int32_t format = (data[0] & 1) ? FORMAT_PCX : FORMAT_BMP;
    CDibImage image;
    if (!fuzz::DecodeBuffer(data + 1, size - 1, format, image) || image.IsEmpty()) return 0;
    const std::int64_t pixels = std::int64_t{image.Width()} * image.Height();
    if (pixels > fuzz::kMaxTransformPixels) return 0;

    // Sizes and the cut rectangle come from the picture itself, so every run is repeatable.
    const std::int32_t w = image.Width(), h = image.Height();
    image.Rescale(w / 2 + 1, h * 3 / 2 + 1, true);
    image.MirrorHorizontal();
    image.CutOut(-1, h / 3, image.Width() - 1, image.Height() + 2, nullptr);
    if (image.IsEmpty()) return 0;

    // BMP is the picture's own layout: the palette and every row, padding included, come
    // back byte for byte.
    CDibImage bmp;
    if (!RoundTrip(image, FORMAT_BMP, bmp)) std::abort();
    if (!SamePixels(bmp, image) || bmp.PaletteBytes() != image.PaletteBytes() ||
        bmp.head.biSizeImage != image.head.biSizeImage ||
        std::memcmp(bmp.Bits(), image.Bits(), image.head.biSizeImage) != 0 ||
        (image.PaletteBytes() != 0 && std::memcmp(bmp.Palette(), image.Palette(), image.PaletteBytes()) != 0)) {
        std::abort();
    }

    // PCX keeps the pixels and the alpha plane, and the palette of 4- and 8-bit pictures
    // (a monochrome file is always black and white). Its extent stops at 65536 pixels, and
    // its 16-bit bytes per line, rounded up to even, at 65534 for 8- and 24-bit pictures.
    CDibImage pcx;
    if (!RoundTrip(image, FORMAT_PCX, pcx)) {
        const bool bytePlanes = image.BitCount() == 8 || image.BitCount() == 24;
        const std::int32_t widest = bytePlanes ? 0xFFFE : 0x10000;
        if (image.Width() <= widest && image.Height() <= 0x10000) std::abort();
        return 0;
    }
    if (!SamePixels(pcx, image) || pcx.HasAlpha() != image.HasAlpha()) std::abort();
    if (image.HasAlpha() && std::memcmp(pcx.AlphaPlane(), image.AlphaPlane(), static_cast<std::size_t>(pixels)) != 0) {
        std::abort();
    }
    for (std::uint32_t i = 0; image.BitCount() != 1 && i < image.PaletteBytes() / 4; ++i) {
        if (!SameRgb(pcx.PaletteColour(i), image.PaletteColour(i))) std::abort();
    }
    return 0;
}
