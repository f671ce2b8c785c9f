// The road a tool takes with a file: decode (as BMP or PCX, chosen by the first byte), then
// rescale, mirror, cut out and encode as BMP, and check that the BMP decodes to the same pixels.
#include <cstdlib>
#include <cstring>

#include "FuzzSupport.h"

using namespace korvane;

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

    CMemoryStream encoded;
    if (!image.Encode(&encoded, FORMAT_BMP)) std::abort();
    CDibImage again;
    CMemoryStream reread(encoded.Data(), encoded.Size());
    if (!again.Decode(&reread, FORMAT_BMP)) std::abort();
    if (again.Width() != image.Width() || again.Height() != image.Height() ||
        again.BitCount() != image.BitCount()) {
        std::abort();
    }
    for (std::int32_t y = 0; y < image.Height(); ++y) {
        for (std::int32_t x = 0; x < image.Width(); ++x) {
            if (!SameRgb(again.PixelColour(x, y), image.PixelColour(x, y))) std::abort();
        }
    }
    return 0;
}
