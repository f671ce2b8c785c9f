// Load, Save, Decode and Encode: every picture read or written goes through the codec of
// the format the caller names; nothing is guessed from names or contents.
#include <cerrno>
#include <memory>

#include "image/AtomicFile.h"
#include "image/BmpCodec.h"
#include "image/ByteStream.h"
#include "image/DibImage.h"
#include "image/FlcCodec.h"
#include "image/GifCodec.h"
#include "image/IcoCodec.h"
#include "image/PcxCodec.h"
#include "image/PngCodec.h"
#include "image/TgaCodec.h"
#include "image/WbmpCodec.h"
#include "image/WriteFailure.h"
#include "platform/native/NativeFile.h"

namespace korvane {

namespace {

constexpr const char* kUnsupported = "Unsupported operation for this format";

// Formats the dispatch knows but this build carries no codec for.
const char* MissingCodecMessage(std::int32_t format, bool reading) {
    if (format != FORMAT_WMF) return nullptr;
    return reading ? "Korvane does not read metafiles (WMF)" : "Korvane does not write metafiles (WMF)";
}

bool IsKnownFormat(std::int32_t format) { return format >= FORMAT_BMP && format <= FORMAT_FLC; }

// Runs one codec's decoder in a temporary and hands its result over only on success. The
// files that hold several pictures decode the one the target's frameIndex names and report
// how many there are, also when that one cannot be read.
template <class Codec>
bool DecodeWith(CDibImage& target, CByteStream* stream, bool multiImage = false) {
    auto codec = std::make_unique<Codec>();
    if (multiImage) codec->info.frameIndex = target.info.frameIndex;
    codec->info.alphaThreshold = target.info.alphaThreshold;
    if (!codec->ReadFrom(stream)) {
        target.SetLastError(codec->LastError());
        if (multiImage) target.info.frameCount = codec->info.frameCount;
        return false;
    }
    target.TakeOver(*codec);
    target.info.lastError.clear();
    return true;
}

template <class Codec>
bool EncodeWith(CDibImage& source, CByteStream* stream) {
    auto codec = std::make_unique<Codec>();
    codec->ShareFrom(source);
    if (codec->WriteTo(stream)) return true;
    source.SetLastError(codec->LastError());
    return false;
}

}  // namespace

bool CDibImage::Load(const char* path, std::int32_t format) {
    if (path == nullptr) return false;
    std::FILE* file = OpenPath(path, "rb");
    if (file == nullptr) return false;
    const bool ok = Load(file, format);
    std::fclose(file);
    return ok;
}

bool CDibImage::Load(std::FILE* file, std::int32_t format) {
    CFileStream stream(file);
    return Decode(&stream, format);
}

bool CDibImage::Decode(CByteStream* stream, std::int32_t format) {
    switch (format) {
        case FORMAT_BMP: return DecodeWith<CBmpCodec>(*this, stream);
        case FORMAT_PCX: return DecodeWith<CPcxCodec>(*this, stream);
        case FORMAT_GIF: return DecodeWith<CGifCodec>(*this, stream, true);
        case FORMAT_ICO: return DecodeWith<CIcoCodec>(*this, stream, true);
        case FORMAT_TGA: return DecodeWith<CTgaCodec>(*this, stream);
        case FORMAT_WBMP: return DecodeWith<CWbmpCodec>(*this, stream);
        case FORMAT_PNG: return DecodeWith<CPngCodec>(*this, stream);
        case FORMAT_FLC: return DecodeWith<CFlcCodec>(*this, stream, true);
        default: break;
    }
    const char* missing = MissingCodecMessage(format, true);
    SetLastError(missing != nullptr ? missing : kUnsupported);
    return false;
}

bool CDibImage::Save(const char* path, std::int32_t format) {
    if (path == nullptr) return false;
    // Refuse before touching the disk, so an unknown format never truncates an existing file.
    if (!IsKnownFormat(format)) {
        SetLastError(kUnsupported);
        return false;
    }
    if (const char* missing = MissingCodecMessage(format, false)) {
        SetLastError(missing);
        return false;
    }
    if (block_ == nullptr) {
        SetLastError("there is no picture to save");
        return false;
    }
    CAtomicFile output(path);
    std::FILE* file = output.Open();
    if (file == nullptr) {
        SetLastError(output.Error());
        return false;
    }
    if (!Save(file, format)) {
        if (info.lastError.empty()) SetLastError(SystemReason(errno ? errno : EIO));
        return false;
    }
    if (!output.Commit()) {
        SetLastError(output.Error());
        return false;
    }
    return true;
}

bool CDibImage::Save(std::FILE* file, std::int32_t format) {
    CFileStream stream(file);
    return Encode(&stream, format);
}

bool CDibImage::Encode(CByteStream* stream, std::int32_t format) {
    info.lastError.clear();
    switch (format) {
        case FORMAT_BMP: return EncodeWith<CBmpCodec>(*this, stream);
        case FORMAT_PCX: return EncodeWith<CPcxCodec>(*this, stream);
        case FORMAT_GIF: return EncodeWith<CGifCodec>(*this, stream);
        case FORMAT_ICO: return EncodeWith<CIcoCodec>(*this, stream);
        case FORMAT_TGA: return EncodeWith<CTgaCodec>(*this, stream);
        case FORMAT_WBMP: return EncodeWith<CWbmpCodec>(*this, stream);
        case FORMAT_PNG: return EncodeWith<CPngCodec>(*this, stream);
        case FORMAT_FLC: return EncodeWith<CFlcCodec>(*this, stream);
        default: break;
    }
    const char* missing = MissingCodecMessage(format, false);
    SetLastError(missing != nullptr ? missing : kUnsupported);
    return false;
}

}  // namespace korvane
