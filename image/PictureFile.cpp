#include "image/PictureFile.h"

#include <cerrno>
#include <cstdio>
#include <filesystem>

#include "image/FormatNames.h"
#include "image/WriteFailure.h"
#include "platform/native/NativePath.h"
#include "platform/native/NativeFile.h"

namespace korvane {

Result<CDibImage> ReadPictureFile(const std::string& path, std::optional<ImageFormat> format, std::int32_t frameIndex,
                                  std::int32_t alphaThreshold) {
    // A folder opens for reading here and only its reads fail; it is named for what it is.
    std::error_code ec;
    if (std::filesystem::is_directory(NativePath(path), ec)) return Failure{SystemReason(EISDIR)};
    // Opened here rather than by Load, which keeps no reason for a file it cannot open.
    std::FILE* file = OpenPath(path, "rb");
    if (file == nullptr) return Failure{SystemReason(errno)};
    CDibImage picture;
    picture.info.frameIndex = frameIndex;
    picture.info.alphaThreshold = alphaThreshold;
    const bool ok = picture.Load(file, format ? *format : FormatFromPath(path).value_or(FORMAT_BMP));
    std::fclose(file);
    if (!ok) return Failure{picture.LastError().empty() ? "not a readable picture" : picture.LastError()};
    return picture;
}

}  // namespace korvane
