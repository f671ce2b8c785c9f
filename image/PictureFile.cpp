#include "image/PictureFile.h"

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <vector>

#include "image/ByteStream.h"
#include "image/FlcAnimation.h"
#include "image/FormatNames.h"
#include "image/PngCodec.h"
#include "image/WriteFailure.h"
#include "platform/native/NativePath.h"
#include "platform/native/NativeFile.h"

namespace korvane {

namespace {

// The file opened for reading, or the system's reason why not. A folder opens for reading
// here and only its reads fail; it is named for what it is.
Result<std::FILE*> OpenForReading(const std::string& path) {
    std::error_code ec;
    if (std::filesystem::is_directory(NativePath(path), ec)) return Failure{SystemReason(EISDIR)};
    std::FILE* file = OpenPath(path, "rb");
    if (file == nullptr) return Failure{SystemReason(errno)};
    return file;
}

}  // namespace

Result<CDibImage> ReadPictureFile(const std::string& path, std::optional<ImageFormat> format, std::int32_t frameIndex,
                                  std::int32_t alphaThreshold) {
    // Opened here rather than by Load, which keeps no reason for a file it cannot open.
    const Result<std::FILE*> opened = OpenForReading(path);
    if (!opened) return Failure{opened.error()};
    std::FILE* file = opened.value();
    CDibImage picture;
    picture.info.frameIndex = frameIndex;
    picture.info.alphaThreshold = alphaThreshold;
    const bool ok = picture.Load(file, format ? *format : FormatFromPath(path).value_or(FORMAT_BMP));
    std::fclose(file);
    if (!ok) return Failure{picture.LastError().empty() ? "not a readable picture" : picture.LastError()};
    return picture;
}

namespace {

Result<CDibImage> DescribePng(CByteStream& stream) {
    CPngCodec png;
    if (!png.ReadHeaderFrom(&stream)) return Failure{png.LastError()};
    CDibImage described;
    described.head = png.head;
    described.info = png.info;
    described.info.format = FORMAT_PNG;
    return described;
}

// Every frame is drawn in turn on one picture, none kept, so that the damage a reader of the
// whole animation would meet is said.
Result<CDibImage> DescribeFlicFrom(CByteStream& stream) {
    std::vector<std::uint8_t> bytes;
    std::uint8_t buffer[1 << 16];
    for (std::size_t n; (n = stream.Read(buffer, 1, sizeof buffer)) > 0;) bytes.insert(bytes.end(), buffer, buffer + n);
    const Result<FlcFrame> flic = DescribeFlc(bytes.data(), bytes.size(), FlcLook::EveryFrame);
    if (!flic) return Failure{flic.error()};
    CDibImage described(FORMAT_FLC);
    described.Describe(flic->width, flic->height, 8, FORMAT_FLC);
    described.info.frameCount = static_cast<std::int32_t>(flic->frameCount);
    described.info.frameDelay = static_cast<std::int32_t>(flic->speedMs / 10);
    described.info.warnings = flic->warnings;
    return described;
}

}  // namespace

Result<CDibImage> ReadPictureHeaders(const std::string& path, std::optional<ImageFormat> format) {
    const ImageFormat chosen = format ? *format : FormatFromPath(path).value_or(FORMAT_BMP);
    if (chosen != FORMAT_PNG && chosen != FORMAT_FLC) return ReadPictureFile(path, chosen);
    const Result<std::FILE*> opened = OpenForReading(path);
    if (!opened) return Failure{opened.error()};
    CFileStream stream(opened.value());
    Result<CDibImage> described = chosen == FORMAT_PNG ? DescribePng(stream) : DescribeFlicFrom(stream);
    std::fclose(opened.value());
    return described;
}

}  // namespace korvane
