// Files built to hurt the decoders (and inputs the fuzzers found): each must end in a picture
// or in its own one-line message, and a picture must hold only what the file supplied.
#include <gtest/gtest.h>

#include <cctype>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "platform/native/NativePath.h"
#include "image/ByteStream.h"
#include "image/DibImage.h"
#include "tests/support/FileContents.h"

using namespace korvane;
namespace fs = std::filesystem;

using korvane::test::ReadBytes;
namespace {

std::string Hostile(const std::string& name) { return std::string(KORVANE_FIXTURES_DIR) + "/hostile/" + name; }

struct HostileCase {
    const char* file;
    ImageFormat format;
    const char* error;  // null: the file loads
    std::int32_t width = 0, height = 0;
    std::uint16_t bitCount = 0;
};

// What each file is, and how its load ends.
const HostileCase kCases[] = {
    // ---- BMP
    {"truncated-file-header.bmp", FORMAT_BMP, "Not a BMP"},
    {"truncated-info-header.bmp", FORMAT_BMP, "Error reading BMP info"},
    {"huge-dimensions.bmp", FORMAT_BMP, "Can't allocate memory"},  // 2^31-1 squared
    {"negative-width.bmp", FORMAT_BMP, "Can't allocate memory"},
    {"most-negative-height.bmp", FORMAT_BMP, "Can't allocate memory"},  // -INT32_MIN overflows 32 bits
    {"zero-height.bmp", FORMAT_BMP, "Can't allocate memory"},
    {"over-block-cap.bmp", FORMAT_BMP, "Can't allocate memory"},  // 65536 x 8193 bytes: just over 512 MiB
    {"rle-in-24bit.bmp", FORMAT_BMP, "unknown compression"},
    // Depths with no pixels to read: they used to load as blank pictures.
    {"bitcount-zero.bmp", FORMAT_BMP, "bit count not supported"},
    {"bitcount-seven.bmp", FORMAT_BMP, "bit count not supported"},
    {"bitcount-65535.bmp", FORMAT_BMP, "bit count not supported"},
    // Short pixel data, data at an offset past the end, nonsense header fields: a picture.
    {"truncated-pixels.bmp", FORMAT_BMP, nullptr, 64, 64, 24},
    {"offbits-past-end.bmp", FORMAT_BMP, nullptr, 2, 2, 24},
    {"header-length-huge.bmp", FORMAT_BMP, nullptr, 2, 2, 24},
    {"palette-count-huge.bmp", FORMAT_BMP, nullptr, 2, 2, 8},
    {"bitfields-empty-masks.bmp", FORMAT_BMP, nullptr, 2, 2, 24},
    // Runs longer than a row, deltas off the right and the top, end-of-line past the last row,
    // data that stops without an end-of-bitmap code, an absolute run longer than the file.
    {"rle8-deltas-leave-picture.bmp", FORMAT_BMP, nullptr, 4, 4, 8},
    {"rle8-no-end-of-bitmap.bmp", FORMAT_BMP, nullptr, 4, 4, 8},
    {"rle8-in-top-down-file.bmp", FORMAT_BMP, nullptr, 4, 4, 8},
    {"rle4-absolute-run-past-data.bmp", FORMAT_BMP, nullptr, 6, 3, 4},
    {"rle-in-1bit.bmp", FORMAT_BMP, nullptr, 8, 2, 1},
    // ---- PCX
    {"truncated-header.pcx", FORMAT_PCX, "Can't read PCX image"},
    {"unknown-encoding.pcx", FORMAT_PCX, "PCX file has unknown encoding scheme"},
    {"inverted-extent.pcx", FORMAT_PCX, "PCX image has a negative extent"},
    {"lines-shorter-than-width.pcx", FORMAT_PCX, "PCX bytes per line too small for the image width"},
    {"zero-bytes-per-line.pcx", FORMAT_PCX, "PCX bytes per line too small for the image width"},
    {"five-planes.pcx", FORMAT_PCX, "Can't handle image with more than 4 planes"},
    {"zero-planes.pcx", FORMAT_PCX, "PCX file has no image planes"},
    {"negative-bits.pcx", FORMAT_PCX, "PCX file has an invalid number of bits per pixel"},
    {"two-bit-three-planes.pcx", FORMAT_PCX, "Can't handle more than 1 bit per pixel"},
    {"huge-extent-four-planes.pcx", FORMAT_PCX, "Can't allocate memory"},
    {"empty-runs-forever.pcx", FORMAT_PCX, "corrupted PCX"},  // C0 00 pairs produce nothing
    {"rgba-gigabyte-extent-without-data.pcx", FORMAT_PCX, "corrupted PCX"},
    {"three-bit-pixels.pcx", FORMAT_PCX, nullptr, 8, 2, 4},  // nothing to unpack: a black picture
    {"runs-cross-planes.pcx", FORMAT_PCX, nullptr, 16, 2, 4},
    // ---- GIF
    {"gif-huge-screen.gif", FORMAT_GIF, "Can't allocate memory"},
    {"gif-code-size-12.gif", FORMAT_GIF, "corrupted GIF: LZW code size out of range"},
    {"gif-no-image.gif", FORMAT_GIF, "GIF holds no image"},
    {"gif-truncated-global-table.gif", FORMAT_GIF, "corrupted GIF"},
    {"gif-huge-image-tiny-data.gif", FORMAT_GIF, nullptr, 2, 2, 4},  // drawn where it meets the screen
    {"gif-code-past-table.gif", FORMAT_GIF, nullptr, 2, 1, 4},       // stops at the impossible code
    {"gif-data-stops-early.gif", FORMAT_GIF, nullptr, 4, 3, 4},
    // ---- TGA
    {"tga-truncated-header.tga", FORMAT_TGA, "Not a TGA"},
    {"tga-huge-dimensions.tga", FORMAT_TGA, "TGA Create failed"},
    {"tga-zero-width.tga", FORMAT_TGA, "TGA Create failed"},
    {"tga-no-pixel-data.tga", FORMAT_TGA, "corrupted TGA"},
    {"tga-rle-without-data.tga", FORMAT_TGA, "corrupted TGA"},
    {"tga-colour-map-past-end.tga", FORMAT_TGA, "corrupted TGA"},
    {"tga-id-past-end.tga", FORMAT_TGA, "corrupted TGA"},
    {"tga-image-type-7.tga", FORMAT_TGA, "Unknown TGA image type"},
    {"tga-map-entry-index-past-255.tga", FORMAT_TGA, nullptr, 2, 1, 8},
    // Found by the TGA fuzzer as a time-out: an identification field reaching past the end hid
    // that no pixel data follows, so 16 MB were allocated for a 23-byte file.
    {"tga-identification-past-end-of-huge-picture.tga", FORMAT_TGA, "corrupted TGA"},
    // ---- icons
    {"ico-type-3.ico", FORMAT_ICO, "Not an icon"},
    {"ico-count-without-entries.ico", FORMAT_ICO, "corrupted icon directory"},
    {"ico-entry-offset-past-end.ico", FORMAT_ICO, "corrupted icon image"},
    {"ico-huge-bitmap.ico", FORMAT_ICO, "corrupted icon image"},
    {"ico-wide-bitmap-without-data.ico", FORMAT_ICO, "corrupted icon image"},
    {"ico-odd-bit-count.ico", FORMAT_ICO, "icon bit count not supported"},
    // ---- WBMP
    {"wbmp-type-2.wbmp", FORMAT_WBMP, "Unsupported WBMP type"},
    {"wbmp-zero-height.wbmp", FORMAT_WBMP, "Corrupted WBMP"},
    {"wbmp-width-over-28-bits.wbmp", FORMAT_WBMP, "Corrupted WBMP"},
    {"wbmp-huge-without-data.wbmp", FORMAT_WBMP, "WBMP Create failed"},
    {"wbmp-short-data.wbmp", FORMAT_WBMP, "Corrupted WBMP"},
    // ---- PNG
    {"png-bad-crc.png", FORMAT_PNG, "corrupted PNG: IDAT: CRC error"},
    {"png-truncated-idat.png", FORMAT_PNG, "corrupted PNG: the file ends too soon"},
    {"png-65535-square-header.png", FORMAT_PNG, "Can't allocate memory"},  // 16 GiB promised by 64 bytes
    // One pixel whose image data inflates to 16 MiB.
    {"png-zlib-bomb.png", FORMAT_PNG, "corrupted PNG: IDAT: Too much image data"},
    // 57 bytes whose sCAL or pCAL chunk claims 1 or 2 GiB: refused at the chunk cap, before
    // libpng allocates what the chunk claims.
    {"png-scal-chunk-of-1-gib.png", FORMAT_PNG, "corrupted PNG: sCAL: chunk data is too large"},
    {"png-pcal-chunk-of-2-gib.png", FORMAT_PNG, "corrupted PNG: pCAL: chunk data is too large"},
    // A comment that inflates to 16 MiB is skipped unread; the picture behind it loads.
    {"png-ztxt-bomb.png", FORMAT_PNG, nullptr, 1, 1, 8},
    // ---- FLC and FLI (frame 0; the damage of later frames is checked with the FLC reader)
    {"flc-truncated-header.flc", FORMAT_FLC, "not an FLC or FLI file: too short for its header"},
    {"flc-not-a-flic.flc", FORMAT_FLC, "not an FLC or FLI file"},
    {"flc-zero-by-zero.flc", FORMAT_FLC, "FLC picture has no pixels"},
    {"flc-65535-square.flc", FORMAT_FLC, "Can't allocate memory"},
    {"flc-depth-16.flc", FORMAT_FLC, "FLC of 16 bits per pixel not supported"},
    {"flc-no-frame.flc", FORMAT_FLC, "FLC holds no frame"},
    // Ten black frames of 64 MiB: too many to hold together, but one is all frame 0 needs.
    {"flc-black-frames-over-cap.flc", FORMAT_FLC, nullptr, 8192, 8192, 8},
    {"flc-truncated-frame.flc", FORMAT_FLC, nullptr, 4, 2, 8},
    {"flc-65535-frames-in-200-bytes.flc", FORMAT_FLC, nullptr, 4, 2, 8},
    {"flc-chunk-larger-than-frame.flc", FORMAT_FLC, nullptr, 4, 2, 8},
    {"flc-byte-run-past-row.flc", FORMAT_FLC, nullptr, 4, 2, 8},
    {"flc-delta-past-picture.flc", FORMAT_FLC, nullptr, 4, 2, 8},
    {"flc-delta-fli-past-picture.fli", FORMAT_FLC, nullptr, 4, 2, 8},
    // Found by the FLC fuzzer: a header of no frames over one frame chunk took that chunk for
    // a ring frame and opened as an animation with nothing to show.
    {"flc-header-counts-no-frame.flc", FORMAT_FLC, nullptr, 4, 2, 8},
};

// The format each fixture's name gives it.
bool FormatOfExtension(std::string extension, ImageFormat& format) {
    for (char& ch : extension) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    const std::pair<const char*, ImageFormat> known[] = {
        {".bmp", FORMAT_BMP},   {".pcx", FORMAT_PCX}, {".gif", FORMAT_GIF}, {".tga", FORMAT_TGA}, {".ico", FORMAT_ICO},
        {".wbmp", FORMAT_WBMP}, {".png", FORMAT_PNG}, {".flc", FORMAT_FLC}, {".fli", FORMAT_FLC}};
    for (const auto& [name, value] : known) {
        if (extension == name) {
            format = value;
            return true;
        }
    }
    return false;
}

}  // namespace

TEST(HostileFiles, EachEndsInAPictureOrItsMessage) {
    for (const HostileCase& c : kCases) {
        SCOPED_TRACE(c.file);
        CDibImage image(4, 3, 24, FORMAT_BMP);
        image.SetPixelColour(1, 1, MakeColour(1, 2, 3, 0));
        const bool loaded = image.Load(Hostile(c.file).c_str(), c.format);
        if (c.error != nullptr) {
            EXPECT_FALSE(loaded);
            EXPECT_EQ(image.LastError(), c.error);
            // A failed load leaves the target as it was.
            EXPECT_EQ(image.Width(), 4);
            EXPECT_EQ(image.PixelColour(1, 1), MakeColour(1, 2, 3, 0));
        } else {
            ASSERT_TRUE(loaded) << image.LastError();
            EXPECT_EQ(image.Width(), c.width);
            EXPECT_EQ(image.Height(), c.height);
            EXPECT_EQ(image.BitCount(), c.bitCount);
        }
    }
}

// Every fixture of the suite, the damaged ones included, ends in a picture within the block
// cap or in one short line that can stand in a message box.
TEST(HostileFiles, EveryFixtureEndsInAPictureOrOneLine) {
    int files = 0;
    for (const auto& entry : fs::recursive_directory_iterator(KORVANE_FIXTURES_DIR)) {
        ImageFormat format = FORMAT_BMP;
        if (!entry.is_regular_file() || !FormatOfExtension(entry.path().extension().string(), format)) continue;
        SCOPED_TRACE(entry.path().string());
        ++files;
        CDibImage image;
        if (image.Load(Utf8Path(entry.path()).c_str(), format)) {
            EXPECT_FALSE(image.IsEmpty());
            EXPECT_GT(image.Width(), 0);
            EXPECT_GT(image.Height(), 0);
            EXPECT_LE(image.BlockSize(), kMaxImageBytes);
        } else {
            EXPECT_FALSE(image.LastError().empty());
            EXPECT_LE(image.LastError().size(), 255u);
            EXPECT_EQ(image.LastError().find('\n'), std::string::npos);
        }
    }
    EXPECT_GE(files, static_cast<int>(std::size(kCases)));
}

TEST(HostileFiles, RunLengthDataNeverDrawsOutsideThePicture) {
    // 4 x 4 RLE8: a 255-pixel run of 0x11 from (0, 0), a delta 255 to the right, a run of 0x22
    // there, end of line, a delta 255 up, more runs and end-of-lines. Only the first run lands:
    // it goes on from row 0 through every row and stops at the end of the pixel area.
    CDibImage image;
    ASSERT_TRUE(image.Load(Hostile("rle8-deltas-leave-picture.bmp").c_str(), FORMAT_BMP)) << image.LastError();
    for (std::int32_t y = 0; y < 4; ++y) {
        for (std::int32_t x = 0; x < 4; ++x) EXPECT_EQ(image.PixelIndex(x, y), 0x11) << x << "," << y;
    }
}

TEST(HostileFiles, ShortPixelDataLeavesTheRestBlack) {
    CDibImage image;
    ASSERT_TRUE(image.Load(Hostile("truncated-pixels.bmp").c_str(), FORMAT_BMP));
    // 30 bytes: ten pixels of row 0, bytes 0, 1, 2, ... as blue, green, red.
    EXPECT_EQ(image.PixelColour(0, 0), MakeColour(2, 1, 0, 0));
    EXPECT_EQ(image.PixelColour(9, 0), MakeColour(29, 28, 27, 0));
    EXPECT_EQ(image.PixelColour(10, 0), MakeColour(0, 0, 0, 0));
    EXPECT_EQ(image.PixelColour(63, 63), MakeColour(0, 0, 0, 0));
}

namespace {

// A headerless bitmap (info header, no palette) of the given depth with `data` as its pixels.
std::vector<std::uint8_t> Headerless(std::int32_t width, std::int32_t height, std::uint16_t bits,
                                     const std::vector<std::uint8_t>& data) {
    BitmapInfoHeader h;
    h.biWidth = width;
    h.biHeight = height;
    h.biPlanes = 1;
    h.biBitCount = bits;
    std::vector<std::uint8_t> out(sizeof h);
    std::memcpy(out.data(), &h, sizeof h);
    out.insert(out.end(), data.begin(), data.end());
    return out;
}

}  // namespace

// Data that stops inside a pixel: the bytes given count, the missing ones are zero, and
// every later pixel stays black, bottom-up and top-down alike.
TEST(HostileFiles, DataEndingInsideAPixel) {
    struct Case {
        const char* name;
        std::uint16_t bits;
        std::vector<std::uint8_t> data;
        Colour secondPixel;
    };
    const Case cases[] = {
        {"32-bit, two bytes of pixel 1", 32, {1, 2, 3, 9, 0x40, 0x50}, MakeColour(0, 0x50, 0x40, 0)},
        {"16-bit, one byte of pixel 1", 16, {0, 0, 0xFF}, MakeColour(0, 56, 248, 0)},
    };
    for (const Case& c : cases) {
        for (std::int32_t height : {2, -2}) {
            SCOPED_TRACE(std::string(c.name) + (height < 0 ? ", top-down" : ", bottom-up"));
            const std::vector<std::uint8_t> file = Headerless(3, height, c.bits, c.data);
            CMemoryStream stream(file.data(), static_cast<std::int64_t>(file.size()));
            CDibImage image;
            ASSERT_TRUE(image.Decode(&stream, FORMAT_BMP)) << image.LastError();
            const std::int32_t firstRow = height < 0 ? 1 : 0;
            EXPECT_EQ(image.PixelColour(1, firstRow), c.secondPixel);
            EXPECT_EQ(image.PixelColour(2, firstRow), MakeColour(0, 0, 0, 0));
            for (std::int32_t x = 0; x < 3; ++x) EXPECT_EQ(image.PixelColour(x, 1 - firstRow), MakeColour(0, 0, 0, 0));
        }
    }
}

// Found by the load-path fuzzer as a time-out: a top-down 2-bit file 33,554,437 pixels wide
// with 16 bytes of pixel data. The row widening walked the whole claimed width for every
// short row; it now stops where the data does, with the same picture.
TEST(HostileFiles, TimeOutWideTwoBitRowWithShortData) {
    const std::string path = Hostile("two-bit-wide-rows-short-data.bmp");
    const std::vector<std::uint8_t> file = ReadBytes(path);
    ASSERT_EQ(file.size(), 86u);
    CDibImage image;
    ASSERT_TRUE(image.Load(path.c_str(), FORMAT_BMP)) << image.LastError();
    ASSERT_EQ(image.Width(), 33554437);
    ASSERT_EQ(image.Height(), 4);
    ASSERT_EQ(image.BitCount(), 4);
    // The data starts at offset 70 and is the first file row, the top row of the picture.
    for (std::int64_t x = 0; x < 64; ++x) {
        const int expected = (file[70 + x / 4] >> (6 - 2 * (x % 4))) & 3;
        EXPECT_EQ(image.PixelIndex(x, 3), expected) << x;
    }
    for (std::int64_t x : {64LL, 65LL, 1000LL, 33554436LL}) EXPECT_EQ(image.PixelIndex(x, 3), 0) << x;
    EXPECT_EQ(image.PixelIndex(0, 2), 0);
}

// Found by the PCX fuzzer as a time-out: a 128-byte header of 65534 x 2048 pixels in four
// 8-bit planes of 65535 bytes made the decoder allocate the picture, its alpha plane and a
// 512 MiB decoding buffer (over a gigabyte) before finding that no data follows. A stream that
// cannot hold the picture, even in runs of 63, now fails before the plane and the buffer are
// allocated; one that holds exactly enough still loads.
TEST(HostileFiles, TimeOutPcxHeaderClaimingAGigabyteWithoutData) {
    CDibImage image;
    EXPECT_FALSE(image.Load(Hostile("rgba-gigabyte-extent-without-data.pcx").c_str(), FORMAT_PCX));
    EXPECT_EQ(image.LastError(), "corrupted PCX");

    // 21 pixels in three 8-bit planes: 63 bytes, all in one run of two bytes.
    std::vector<std::uint8_t> file(128, 0);
    file[0] = 10;
    file[1] = 5;
    file[2] = 1;
    file[3] = 8;
    file[8] = 20;   // xMax
    file[65] = 3;   // planes
    file[66] = 21;  // bytes per line
    file.push_back(0xC0 | 63);
    file.push_back(7);
    CMemoryStream stream(file.data(), static_cast<std::int64_t>(file.size()));
    ASSERT_TRUE(image.Decode(&stream, FORMAT_PCX)) << image.LastError();
    EXPECT_EQ(image.Width(), 21);
    EXPECT_EQ(image.PixelColour(20, 0), MakeColour(7, 7, 7, 0));

    file.pop_back();  // one byte short of the run's value
    CMemoryStream shorter(file.data(), static_cast<std::int64_t>(file.size()));
    EXPECT_FALSE(image.Decode(&shorter, FORMAT_PCX));
    EXPECT_EQ(image.LastError(), "corrupted PCX");
}
