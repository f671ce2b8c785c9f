/*
 * Carries byte-stream calls over to a stdio handle that the stream either owns or borrows. Every
 * method checks for a null handle first, the state Close leaves an owned stream in, so later calls
 * never reach stdio.
 */
#include "image/ByteStream.h"

namespace korvane {

CFileStream::~CFileStream() {
    if (ownsFile_ && file_ != nullptr) std::fclose(file_);
}

bool CFileStream::Close() {
    if (!ownsFile_ || file_ == nullptr) return true;
    const bool closed = std::fclose(file_) == 0;
    // Cleared even when fclose fails: the handle is gone either way, and the destructor must not
    // close it again.
    file_ = nullptr;
    return closed;
}

std::size_t CFileStream::Read(void* buffer, std::size_t itemSize, std::size_t count) {
    if (file_ == nullptr || buffer == nullptr) return 0;
    return std::fread(buffer, itemSize, count, file_);
}

std::size_t CFileStream::Write(const void* buffer, std::size_t itemSize, std::size_t count) {
    if (file_ == nullptr || buffer == nullptr) return 0;
    return std::fwrite(buffer, itemSize, count, file_);
}

bool CFileStream::Seek(std::int64_t offset, int origin) {
    return file_ != nullptr && fseeko(file_, static_cast<off_t>(offset), origin) == 0;
}

std::int64_t CFileStream::Tell() { return file_ == nullptr ? 0 : static_cast<std::int64_t>(ftello(file_)); }

std::int64_t CFileStream::Size() {
    if (file_ == nullptr) return -1;
    // The position is kept and put back, so asking for the size between reads does not move the
    // stream.
    const off_t here = ftello(file_);
    fseeko(file_, 0, SEEK_END);
    const off_t size = ftello(file_);
    fseeko(file_, here, SEEK_SET);
    return static_cast<std::int64_t>(size);
}

bool CFileStream::Flush() { return file_ != nullptr && std::fflush(file_) == 0; }

bool CFileStream::AtEnd() { return file_ == nullptr || std::feof(file_) != 0; }

int CFileStream::HasError() { return file_ == nullptr ? -1 : std::ferror(file_); }

// fputc returns the byte written, 0 to 255, or the negative EOF, which equals no byte.
bool CFileStream::PutByte(std::uint8_t byte) { return file_ != nullptr && std::fputc(byte, file_) == byte; }

int CFileStream::GetByte() { return file_ == nullptr ? -1 : std::fgetc(file_); }

}  // namespace korvane
