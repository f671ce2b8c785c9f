// Writes the starting corpora of the harnesses: small, valid BMP and PCX files that reach
// every header variant, bit count, compression and plane layout the decoders know, GIF, TGA,
// icon and WBMP files written by Korvane's own encoders at every depth they take (an
// animation among them), plus the test fixtures. A fuzzer finds the paths behind a valid header far sooner when it
// starts from one than when it has to guess a signature, a header length and a plane count.
// The FLC harness starts from flics of every chunk kind and unit files (fuzz/FlcSeeds.cpp).
//
//   korvane-fuzz-seeds OUTDIR [FIXTURES]
//
// writes one folder per harness under OUTDIR (LoadPathFuzzer's inputs carry one leading byte:
// even for BMP, odd for PCX). Every generated file is decoded
// once; one that does not decode is a fault of this program and makes it exit 1.
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <vector>

#include "fuzz/FlcSeeds.h"
#include "image/ByteStream.h"
#include "image/DibImage.h"
#include "image/GifAnimationWriter.h"
#include "image/LittleEndian.h"

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;
using korvane::AppendLE;
using korvane::WriteLE;

namespace {

void Append(Bytes& out, const Bytes& more) { out.insert(out.end(), more.begin(), more.end()); }

// A repeatable byte pattern, so neighbouring pixels differ and runs are rare.
std::uint8_t Pattern(std::size_t i, std::uint32_t salt) {
    return static_cast<std::uint8_t>((i * 37 + salt * 11 + (i >> 3)) & 0xFF);
}
Bytes PatternBytes(std::size_t count, std::uint32_t salt) {
    Bytes out(count);
    for (std::size_t i = 0; i < count; ++i) out[i] = Pattern(i, salt);
    return out;
}

// ---- BMP

struct BmpSeed {
    std::uint32_t headerBytes = 40;  // 12 (OS/2 1.x), 16 to 64 (OS/2 2.x), 40, 52, 56, 108, 124
    std::int32_t width = 5;
    std::int32_t height = 3;  // negative: top-down
    std::uint16_t bitCount = 8;
    std::uint32_t compression = 0;
    std::uint32_t colours = 0;      // palette entries written; 0: 2^bits up to 8 bits
    bool masksAfterHeader = false;  // bit fields after a 40-byte header
    std::uint32_t masks[3] = {0, 0, 0};
    bool fileHeader = true;
    Bytes pixels;  // empty: uncompressed pattern rows of the right size
};

std::uint32_t PaletteEntries(const BmpSeed& s) {
    if (s.bitCount > 8) return s.colours;
    return s.colours != 0 ? s.colours : 1u << s.bitCount;
}

Bytes InfoHeader(const BmpSeed& s, std::uint32_t pixelBytes) {
    Bytes h;
    if (s.headerBytes == 12) {
        AppendLE<std::uint32_t>(h, 12);
        AppendLE<std::uint16_t>(h, static_cast<std::uint32_t>(s.width));
        AppendLE<std::uint16_t>(h, static_cast<std::uint32_t>(s.height));
        AppendLE<std::uint16_t>(h, 1);
        AppendLE<std::uint16_t>(h, s.bitCount);
        return h;
    }
    AppendLE<std::uint32_t>(h, s.headerBytes);
    AppendLE<std::uint32_t>(h, static_cast<std::uint32_t>(s.width));
    AppendLE<std::uint32_t>(h, static_cast<std::uint32_t>(s.height));
    AppendLE<std::uint16_t>(h, 1);
    AppendLE<std::uint16_t>(h, s.bitCount);
    AppendLE<std::uint32_t>(h, s.compression);
    AppendLE<std::uint32_t>(h, pixelBytes);
    AppendLE<std::uint32_t>(h, 2835);
    AppendLE<std::uint32_t>(h, 3780);
    AppendLE<std::uint32_t>(h, s.bitCount <= 8 ? s.colours : 0);
    AppendLE<std::uint32_t>(h, 0);
    if (s.headerBytes >= 52) {
        for (std::uint32_t m : s.masks) AppendLE<std::uint32_t>(h, m);
    }
    if (s.headerBytes >= 56) AppendLE<std::uint32_t>(h, s.bitCount == 32 ? 0xFF000000u : 0);  // alpha mask
    // The rest of the longer headers (colour space, end points, gamma, intent, profile).
    for (std::uint32_t i = 0; h.size() < s.headerBytes; ++i) h.push_back(static_cast<std::uint8_t>(i == 0 ? 'B' : 0));
    h.resize(s.headerBytes);
    return h;
}

Bytes Bmp(BmpSeed s) {
    const std::uint32_t rows = static_cast<std::uint32_t>(s.height < 0 ? -s.height : s.height);
    if (s.pixels.empty()) {
        const std::uint32_t rowBytes = ((static_cast<std::uint32_t>(s.width) * s.bitCount + 31) / 32) * 4;
        s.pixels = PatternBytes(std::size_t{rowBytes} * rows, s.bitCount + s.headerBytes);
    }
    Bytes palette;
    const std::uint32_t entries = PaletteEntries(s);
    for (std::uint32_t i = 0; i < entries; ++i) {
        palette.push_back(static_cast<std::uint8_t>(i * 29));
        palette.push_back(static_cast<std::uint8_t>(255 - i * 7));
        palette.push_back(static_cast<std::uint8_t>(i * 53));
        if (s.headerBytes != 12) palette.push_back(0);
    }
    Bytes masks;
    if (s.masksAfterHeader) {
        for (std::uint32_t m : s.masks) AppendLE<std::uint32_t>(masks, m);
    }
    const Bytes info = InfoHeader(s, static_cast<std::uint32_t>(s.pixels.size()));
    Bytes out;
    if (s.fileHeader) {
        const auto offBits = static_cast<std::uint32_t>(14 + info.size() + masks.size() + palette.size());
        out.push_back('B');
        out.push_back('M');
        AppendLE<std::uint32_t>(out, offBits + static_cast<std::uint32_t>(s.pixels.size()));
        AppendLE<std::uint32_t>(out, 0);
        AppendLE<std::uint32_t>(out, offBits);
    }
    Append(out, info);
    Append(out, masks);
    Append(out, palette);
    Append(out, s.pixels);
    return out;
}

// Every escape of both run-length modes: runs, an odd and an even absolute run (with and
// without the padding byte), end of line, a delta, a run past the row's end, end of bitmap.
const Bytes kRle8 = {
    0x03, 0x05,                                      // run of three
    0x00, 0x03, 0x10, 0x11, 0x12, 0x00,              // odd absolute run and its padding
    0x00, 0x00,                                      // end of line
    0x00, 0x04, 0x20, 0x21, 0x22, 0x23,              // even absolute run
    0x04, 0x30,                                      // run that passes the end of the row
    0x00, 0x02, 0x01, 0x01,                          // delta one right, one up
    0x02, 0x40, 0x00, 0x00, 0x06, 0x50, 0x00, 0x01,  // end of bitmap
};
const Bytes kRle4 = {
    0x03, 0xAB,                                      // three pixels A, B, A
    0x00, 0x03, 0x12, 0x30,                          // three pixels in two bytes: no padding
    0x00, 0x00, 0x00, 0x05, 0x12, 0x34, 0x50, 0x00,  // five pixels in three bytes and a padding byte
    0x04, 0xCD,                                      // run past the end of the row
    0x00, 0x02, 0x02, 0x01,                          // delta
    0x02, 0xEF, 0x00, 0x00, 0x06, 0x98, 0x00, 0x01,
};

struct Named {
    std::string name;
    Bytes bytes;
};

std::vector<Named> BmpSeeds() {
    std::vector<Named> seeds;
    auto add = [&seeds](const std::string& name, const BmpSeed& s) { seeds.push_back({name + ".bmp", Bmp(s)}); };
    for (std::uint16_t bits : {1, 2, 4, 8, 16, 24, 32}) {
        BmpSeed s;
        s.bitCount = bits;
        add("bits" + std::to_string(bits), s);
        s.height = -4;
        add("bits" + std::to_string(bits) + "-topdown", s);
        s.height = 3;
        s.fileHeader = false;
        add("bits" + std::to_string(bits) + "-headerless", s);
    }
    {
        BmpSeed s;
        s.colours = 16;  // a short palette in an 8-bit file
        add("bits8-16colours", s);
        s.width = 1;
        s.height = 1;
        s.colours = 0;
        add("bits8-1x1", s);
    }
    {
        BmpSeed s;
        s.width = 6;
        s.height = 4;
        s.compression = 1;
        s.pixels = kRle8;
        add("rle8", s);
        s.height = -4;
        add("rle8-topdown", s);
        s.height = 4;
        s.bitCount = 4;
        s.compression = 2;
        s.pixels = kRle4;
        add("rle4", s);
        s.bitCount = 8;  // the compression code alone picks the routine
        add("rle4-in-8bit", s);
    }
    for (std::uint16_t bits : {1, 4, 8, 24}) {
        BmpSeed s;
        s.headerBytes = 12;
        s.bitCount = bits;
        s.height = 8;  // the decoder reads 40 header bytes whatever the header's length
        add("os2-core-bits" + std::to_string(bits), s);
    }
    for (std::uint32_t length : {16u, 24u, 64u}) {
        BmpSeed s;
        s.headerBytes = length;
        s.bitCount = 4;
        add("os2v2-" + std::to_string(length), s);
    }
    {
        BmpSeed s;
        s.bitCount = 16;
        s.compression = 3;
        s.masksAfterHeader = true;
        s.masks[0] = 0xF800, s.masks[1] = 0x07E0, s.masks[2] = 0x001F;
        add("bits16-565-masks-after-header", s);
        s.bitCount = 32;
        s.masks[0] = 0x00FF0000, s.masks[1] = 0x0000FF00, s.masks[2] = 0x000000FF;
        add("bits32-masks-after-header", s);
        s.masks[0] = 0x000003FF, s.masks[1] = 0x000FFC00, s.masks[2] = 0x3FF00000;
        add("bits32-10bit-masks-after-header", s);
    }
    for (std::uint32_t length : {52u, 56u, 108u, 124u}) {
        BmpSeed s;
        s.headerBytes = length;
        s.bitCount = 16;
        s.compression = 3;
        s.masks[0] = 0xF800, s.masks[1] = 0x07E0, s.masks[2] = 0x001F;
        add("v" + std::to_string(length) + "-bits16-565", s);
        s.height = -3;
        s.masks[0] = 0x7C00, s.masks[1] = 0x03E0, s.masks[2] = 0x001F;
        add("v" + std::to_string(length) + "-bits16-555-topdown", s);
        s.height = 3;
        s.bitCount = 32;
        s.masks[0] = 0xFF000000, s.masks[1] = 0x00FF0000, s.masks[2] = 0x0000FF00;
        add("v" + std::to_string(length) + "-bits32-masks", s);
        s.bitCount = 8;
        s.compression = 0;
        add("v" + std::to_string(length) + "-bits8", s);
    }
    return seeds;
}

// ---- PCX

struct PcxSeed {
    std::int8_t bitsPerPixel = 8;
    std::int8_t planes = 1;
    std::uint16_t width = 7, height = 3;
    std::uint16_t xMin = 0, yMin = 0;
    std::uint16_t extraLineBytes = 0;  // bytes per line beyond the even minimum
};

// Runs may cross line and plane boundaries; the decoder must take the data as one stream.
Bytes EncodeRuns(const Bytes& data) {
    Bytes out;
    for (std::size_t i = 0; i < data.size();) {
        std::size_t run = 1;
        while (i + run < data.size() && run < 63 && data[i + run] == data[i]) ++run;
        if (run > 1 || data[i] >= 0xC0) out.push_back(static_cast<std::uint8_t>(0xC0 | run));
        out.push_back(data[i]);
        i += run;
    }
    return out;
}

Bytes Pcx(const PcxSeed& s) {
    const std::uint32_t needed = (std::uint32_t{s.width} * static_cast<std::uint32_t>(s.bitsPerPixel) + 7) / 8;
    const std::uint32_t bytesPerLine = needed + (needed & 1) + s.extraLineBytes;
    Bytes out(128, 0);
    out[0] = 10;
    out[1] = 5;
    out[2] = 1;
    out[3] = static_cast<std::uint8_t>(s.bitsPerPixel);
    auto word = [&out](std::size_t at, std::uint32_t v) { WriteLE<std::uint16_t>(out.data() + at, v); };
    word(4, s.xMin);
    word(6, s.yMin);
    word(8, s.xMin + s.width - 1u);
    word(10, s.yMin + s.height - 1u);
    word(12, 72);
    word(14, 96);
    for (std::size_t i = 0; i < 48; ++i) out[16 + i] = static_cast<std::uint8_t>(i * 17);
    out[65] = static_cast<std::uint8_t>(s.planes);
    word(66, bytesPerLine);
    word(68, 1);

    // Scan lines with a few long stretches of one byte, so both literals and runs occur.
    Bytes data = PatternBytes(std::size_t{bytesPerLine} * static_cast<std::size_t>(s.planes) * s.height,
                              static_cast<std::uint32_t>(s.bitsPerPixel * 8 + s.planes));
    for (std::size_t i = 0; i < data.size(); ++i) {
        if ((i / 5) % 3 == 1) data[i] = (i / 15) % 2 ? 0xC7 : 0x11;
    }
    Append(out, EncodeRuns(data));
    if (s.bitsPerPixel == 8 && s.planes == 1) {
        out.push_back(12);
        Append(out, PatternBytes(768, 3));
    }
    return out;
}

std::vector<Named> PcxSeeds() {
    std::vector<Named> seeds;
    auto add = [&seeds](const std::string& name, const PcxSeed& s) { seeds.push_back({name + ".pcx", Pcx(s)}); };
    struct Layout {
        const char* name;
        std::int8_t bits, planes;
    };
    const Layout layouts[] = {
        {"mono", 1, 1},          {"bits2", 2, 1},         {"bits4", 4, 1},
        {"planes2x1", 1, 2},     {"planes3x1", 1, 3},     {"ega-planes4x1", 1, 4},
        {"bits8-palette", 8, 1}, {"rgb-planes3x8", 8, 3}, {"rgba-planes4x8", 8, 4},
    };
    for (const Layout& l : layouts) {
        PcxSeed s;
        s.bitsPerPixel = l.bits;
        s.planes = l.planes;
        add(l.name, s);
        s.width = 1;
        s.height = 1;
        add(std::string(l.name) + "-1x1", s);
    }
    {
        PcxSeed s;
        s.xMin = 10;  // width 10 from an extent that does not start at 0
        s.width = 10;
        s.yMin = 3;
        s.extraLineBytes = 6;  // lines longer than the picture needs
        add("bits8-offset-extent", s);
        s.bitsPerPixel = 1;
        s.planes = 4;
        add("ega-offset-extent", s);
    }
    return seeds;
}

// ---- the other formats, written by the encoders

// A small picture of the given depth whose pixels and palette change everywhere.
void Paint(korvane::CDibImage& image, std::uint32_t salt) {
    for (std::uint32_t i = 0; i < image.head.biClrUsed; ++i) {
        image.SetPaletteColour(i, Pattern(i, salt), Pattern(i + 1, salt + 1), Pattern(i + 2, salt + 2));
    }
    for (std::int32_t y = 0; y < image.Height(); ++y) {
        for (std::int32_t x = 0; x < image.Width(); ++x) {
            const std::uint8_t v = Pattern(static_cast<std::size_t>(y * image.Width() + x), salt);
            if (image.BitCount() == 24) {
                image.SetPixelColour(
                    x, y, korvane::MakeColour(v, static_cast<std::uint8_t>(v * 3), static_cast<std::uint8_t>(x * 40)));
            } else {
                image.SetPixelIndex(x, y, (v >> 3) ^ static_cast<std::uint8_t>(x));
            }
        }
    }
}

Bytes Encoded(korvane::CDibImage& image, std::int32_t format) {
    korvane::CMemoryStream stream;
    if (!image.Encode(&stream, format)) return {};
    return Bytes(stream.Data(), stream.Data() + stream.Size());
}

struct Depth {
    int bits;
    bool alpha;
};

std::vector<Named> EncodedSeeds(std::int32_t format, const char* extension, std::initializer_list<Depth> depths) {
    std::vector<Named> seeds;
    std::uint32_t salt = 0;
    for (const Depth& depth : depths) {
        for (auto [w, h] : {std::pair{1, 1}, std::pair{7, 3}, std::pair{20, 17}}) {
            korvane::CDibImage image(w, h, depth.bits, korvane::FORMAT_BMP);
            if (depth.alpha) image.CreateAlpha();
            Paint(image, ++salt);
            for (std::int32_t x = 0; depth.alpha && x < w; ++x)
                image.SetAlphaAt(x, 0, static_cast<std::uint8_t>(x * 50));
            if (format == korvane::FORMAT_GIF && depth.bits == 8) image.info.backgroundIndex = 3;
            const Bytes bytes = Encoded(image, format);
            if (bytes.empty()) continue;
            seeds.push_back({std::to_string(depth.bits) + (depth.alpha ? "a" : "") + "-" + std::to_string(w) + "x" +
                                 std::to_string(h) + extension,
                             bytes});
        }
    }
    return seeds;
}

// Three frames, the middle one placed off the corner and see-through, so every disposal the
// writer uses shows up.
Bytes Animation() {
    korvane::CMemoryStream stream;
    korvane::CGifAnimationWriter writer(&stream, 9, 7);
    for (std::uint32_t k = 0; k < 3; ++k) {
        korvane::CDibImage frame(k == 1 ? 5 : 9, k == 1 ? 4 : 7, k == 2 ? 4 : 8, korvane::FORMAT_BMP);
        Paint(frame, 40 + k);
        korvane::GifFrameSettings settings;
        settings.delay = 5 + k;
        if (k == 1) settings = {7, 2, 3, 2};
        writer.AddFrame(frame, settings);
    }
    writer.Finish();
    return Bytes(stream.Data(), stream.Data() + stream.Size());
}

// ---- output

bool WriteFile(const fs::path& path, const Bytes& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out);
}

bool Decodes(const Bytes& bytes, std::int32_t format) {
    korvane::CMemoryStream stream(bytes.data(), static_cast<std::int64_t>(bytes.size()));
    korvane::CDibImage image;
    return image.Decode(&stream, format);
}

Bytes Prefixed(std::uint8_t formatByte, const Bytes& bytes) {
    Bytes out{formatByte};
    Append(out, bytes);
    return out;
}

Bytes ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2 || argc > 3) {
        std::cerr << "usage: korvane-fuzz-seeds OUTDIR [FIXTURES]\n";
        return 2;
    }
    const fs::path root = argv[1];
    const fs::path bmpDir = root / "BmpDecoderFuzzer", pcxDir = root / "PcxDecoderFuzzer",
                   pathDir = root / "LoadPathFuzzer", gifDir = root / "GifDecoderFuzzer",
                   tgaDir = root / "TgaDecoderFuzzer", icoDir = root / "IcoDecoderFuzzer",
                   wbmpDir = root / "WbmpDecoderFuzzer";
    const fs::path flcDir = root / "FlcDecoderFuzzer";
    for (const fs::path& dir : {bmpDir, pcxDir, pathDir, gifDir, tgaDir, icoDir, wbmpDir, flcDir}) {
        fs::create_directories(dir);
    }

    bool ok = true;
    auto emit = [&](const fs::path& dir, const std::string& name, const Bytes& bytes, std::int32_t format,
                    bool mustDecode) {
        if (mustDecode && !Decodes(bytes, format)) {
            std::cerr << "korvane-fuzz-seeds: generated seed " << name << " does not decode\n";
            ok = false;
        }
        ok = WriteFile(dir / name, bytes) && ok;
        if (format == korvane::FORMAT_BMP || format == korvane::FORMAT_PCX) {
            const std::uint8_t formatByte = format == korvane::FORMAT_PCX ? 1 : 0;
            ok = WriteFile(pathDir / name, Prefixed(formatByte, bytes)) && ok;
        }
    };
    for (const Named& seed : BmpSeeds()) emit(bmpDir, seed.name, seed.bytes, korvane::FORMAT_BMP, true);
    for (const Named& seed : PcxSeeds()) emit(pcxDir, seed.name, seed.bytes, korvane::FORMAT_PCX, true);
    for (const Named& seed :
         EncodedSeeds(korvane::FORMAT_GIF, ".gif", {{1, false}, {4, false}, {8, false}, {24, false}})) {
        emit(gifDir, seed.name, seed.bytes, korvane::FORMAT_GIF, true);
    }
    emit(gifDir, "animation.gif", Animation(), korvane::FORMAT_GIF, true);
    for (const Named& seed : EncodedSeeds(korvane::FORMAT_TGA, ".tga", {{8, false}, {24, false}, {24, true}})) {
        emit(tgaDir, seed.name, seed.bytes, korvane::FORMAT_TGA, true);
    }
    for (const Named& seed :
         EncodedSeeds(korvane::FORMAT_ICO, ".ico", {{1, false}, {4, false}, {8, false}, {24, false}, {24, true}})) {
        emit(icoDir, seed.name, seed.bytes, korvane::FORMAT_ICO, true);
    }
    for (const Named& seed : EncodedSeeds(korvane::FORMAT_WBMP, ".wbmp", {{1, false}})) {
        emit(wbmpDir, seed.name, seed.bytes, korvane::FORMAT_WBMP, true);
    }
    for (const auto& [name, bytes] : korvane::fuzz::FlcSeeds()) emit(flcDir, name, bytes, korvane::FORMAT_FLC, true);

    // The fixtures are mostly damaged files: they start the fuzzers next to known faults.
    // Their format is the one their extension names; other files are left out.
    if (argc == 3 && fs::is_directory(argv[2])) {
        for (const auto& entry : fs::recursive_directory_iterator(argv[2])) {
            if (!entry.is_regular_file()) continue;
            std::string extension = entry.path().extension().string();
            for (char& c : extension) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
            const std::string name = "fixture-" + entry.path().filename().string();
            if (extension == ".bmp") emit(bmpDir, name, ReadFile(entry.path()), korvane::FORMAT_BMP, false);
            if (extension == ".pcx") emit(pcxDir, name, ReadFile(entry.path()), korvane::FORMAT_PCX, false);
            if (extension == ".gif") emit(gifDir, name, ReadFile(entry.path()), korvane::FORMAT_GIF, false);
            if (extension == ".tga") emit(tgaDir, name, ReadFile(entry.path()), korvane::FORMAT_TGA, false);
            if (extension == ".ico") emit(icoDir, name, ReadFile(entry.path()), korvane::FORMAT_ICO, false);
            if (extension == ".wbmp") emit(wbmpDir, name, ReadFile(entry.path()), korvane::FORMAT_WBMP, false);
            if (extension == ".flc" || extension == ".fli") {
                emit(flcDir, name, ReadFile(entry.path()), korvane::FORMAT_FLC, false);
            }
        }
    }
    return ok ? 0 : 1;
}
