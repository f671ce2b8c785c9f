// Load, Save, Decode and Encode: every picture read or written goes through the codec of
// the format the caller names; nothing is guessed from names or contents.
#include <cerrno>
#include <cstring>
#include <memory>

#include "AtomicFile.h"
#include "BmpCodec.h"
#include "ByteStream.h"
#include "DibImage.h"
#include "PcxCodec.h"

namespace korvane {

namespace {

constexpr const char* kUnsupported = "Unsupported operation for this format";

// Formats the dispatch knows but this build carries no codec for.
const char* MissingCodecMessage(std::int32_t format) {
    switch (format) {
        case FORMAT_GIF: return "GIF files are not supported by Korvane";
        case FORMAT_ICO: return "ICO files are not supported by Korvane";
        case FORMAT_TGA: return "TGA files are not supported by Korvane";
        case FORMAT_WBMP: return "WBMP files are not supported by Korvane";
        case FORMAT_WMF: return "WMF files are not supported by Korvane";
        default: return nullptr;
    }
}

bool IsKnownFormat(std::int32_t format) { return format >= FORMAT_BMP && format <= FORMAT_WMF; }

// Runs one codec's decoder in a temporary and hands its result over only on success.
template <class Codec>
bool DecodeWith(CDibImage& target, CByteStream* stream) {
    auto codec = std::make_unique<Codec>();
    if (!codec->ReadFrom(stream)) {
        target.SetLastError(codec->LastError());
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
    std::FILE* file = std::fopen(path, "rb");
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
        default: break;
    }
    const char* missing = MissingCodecMessage(format);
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
    if (const char* missing = MissingCodecMessage(format)) {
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
        if (info.lastError.empty()) SetLastError(std::strerror(errno ? errno : EIO));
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
        default: break;
    }
    const char* missing = MissingCodecMessage(format);
    SetLastError(missing != nullptr ? missing : kUnsupported);
    return false;
}

}  // namespace korvane
