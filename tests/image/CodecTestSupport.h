#pragma once
// What the codec tests share: encoding and decoding through memory, a picture filled with a
// pattern that changes every pixel, and a stream that takes only so many bytes.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "image/ByteStream.h"
#include "image/DibImage.h"

namespace korvane::test {

using Bytes = std::vector<std::uint8_t>;

inline bool DecodeAs(const Bytes& bytes, std::int32_t format, CDibImage& image) {
    CMemoryStream stream(bytes.data(), static_cast<std::int64_t>(bytes.size()));
    return image.Decode(&stream, format);
}

inline Bytes EncodeAs(CDibImage& image, std::int32_t format) {
    CMemoryStream stream;
    EXPECT_TRUE(image.Encode(&stream, format)) << image.LastError();
    return Bytes(stream.Data(), stream.Data() + stream.Size());
}

// A palette of distinct colours and pixels that differ from their neighbours; 1-bit pictures
// get black and white.
inline void FillPicture(CDibImage& image, std::uint32_t salt = 0) {
    for (std::uint32_t i = 0; i < image.head.biClrUsed; ++i) {
        image.SetPaletteColour(i, static_cast<std::uint8_t>(i * 3 + salt), static_cast<std::uint8_t>(255 - i),
                               static_cast<std::uint8_t>(i ^ 0x5A));
    }
    if (image.BitCount() == 1) {
        image.SetPaletteColour(0, 0, 0, 0);
        image.SetPaletteColour(1, 255, 255, 255);
    }
    for (std::int32_t y = 0; y < image.Height(); ++y) {
        for (std::int32_t x = 0; x < image.Width(); ++x) {
            const auto v = static_cast<std::uint8_t>(x * 37 + y * 11 + salt + (x >> 2) * (y + 1));
            if (image.BitCount() == 24) {
                image.SetPixelColour(
                    x, y, MakeColour(v, static_cast<std::uint8_t>(v * 7 + 1), static_cast<std::uint8_t>(~v)));
            } else {
                image.SetPixelIndex(x, y, v);
            }
        }
    }
}

// Same size and the same colour at every pixel (the palette behind an index may differ).
inline ::testing::AssertionResult SameColours(const CDibImage& a, const CDibImage& b) {
    if (a.Width() != b.Width() || a.Height() != b.Height()) {
        return ::testing::AssertionFailure()
               << "size " << a.Width() << "x" << a.Height() << " against " << b.Width() << "x" << b.Height();
    }
    for (std::int32_t y = 0; y < a.Height(); ++y) {
        for (std::int32_t x = 0; x < a.Width(); ++x) {
            if (!SameRgb(a.PixelColour(x, y), b.PixelColour(x, y))) {
                return ::testing::AssertionFailure() << "pixel " << x << "," << y << ": " << std::hex
                                                     << a.PixelColour(x, y) << " against " << b.PixelColour(x, y);
            }
        }
    }
    return ::testing::AssertionSuccess();
}

// The sizes every round trip goes through: 1 x 1 to 17 x 15, odd widths among them.
inline std::vector<std::pair<std::int32_t, std::int32_t>> SweepSizes() {
    std::vector<std::pair<std::int32_t, std::int32_t>> sizes;
    for (std::int32_t w : {1, 2, 3, 5, 7, 8, 9, 13, 16, 17}) {
        for (std::int32_t h : {1, 2, 3, 8, 15}) sizes.emplace_back(w, h);
    }
    return sizes;
}

// Accepts only the first `limit` bytes written to it, like a full disk.
class ShortWriteStream final : public CByteStream {
public:
    explicit ShortWriteStream(std::size_t limit) : limit_(limit) {}
    bool Close() override { return true; }
    std::size_t Read(void*, std::size_t, std::size_t) override { return 0; }
    std::size_t Write(const void*, std::size_t itemSize, std::size_t count) override {
        const std::size_t room = limit_ - written_;
        const std::size_t items = std::min(count, itemSize == 0 ? 0 : room / itemSize);
        written_ += items * itemSize;
        return items;
    }
    bool Seek(std::int64_t, int) override { return false; }
    std::int64_t Tell() override { return static_cast<std::int64_t>(written_); }
    std::int64_t Size() override { return static_cast<std::int64_t>(written_); }
    bool Flush() override { return true; }
    bool AtEnd() override { return true; }
    int HasError() override { return 0; }
    int GetByte() override { return -1; }

private:
    std::size_t limit_;
    std::size_t written_ = 0;
};

inline std::string FixturePath(const std::string& relative) {
    return std::string(KORVANE_FIXTURES_DIR) + "/" + relative;
}

}  // namespace korvane::test
