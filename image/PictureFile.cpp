#include "image/PictureFile.h"

#include <cerrno>
#include <cstdio>
#include <filesystem>

#include "image/ByteStream.h"
#include "image/FormatNames.h"
#include "image/PngCodec.h"
#include "image/WriteFailure.h"

namespace korvane {

namespace {

// The file opened for reading, or the system's reason why not. A folder opens for reading
// here and only its reads fail; it is named for what it is.
Result<std::FILE*> OpenForReading(const std::string& path) {
    std::error_code ec;
    if (std::filesystem::is_directory(path, ec)) return Failure{SystemReason(EISDIR)};
    std::FILE* file = std::fopen(path.c_str(), "rb");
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

Result<CDibImage> ReadPictureHeaders(const std::string& path, std::optional<ImageFormat> format) {
    const ImageFormat chosen = format ? *format : FormatFromPath(path).value_or(FORMAT_BMP);
    if (chosen != FORMAT_PNG) return ReadPictureFile(path, chosen);
    const Result<std::FILE*> opened = OpenForReading(path);
    if (!opened) return Failure{opened.error()};
    CFileStream stream(opened.value());
    CPngCodec png;
    const bool ok = png.ReadHeaderFrom(&stream);
    std::fclose(opened.value());
    if (!ok) return Failure{png.LastError()};
    CDibImage described;
    described.head = png.head;
    described.info = png.info;
    described.info.format = FORMAT_PNG;
    return described;
}

}  // namespace korvane
