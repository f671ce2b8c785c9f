#pragma once
// Byte streams the codecs read and write, with the semantics of the buffered file
// functions (item size and count, SEEK_SET/SEEK_CUR/SEEK_END origins).
#include <cstddef>
#include <cstdint>
#include <cstdio>

namespace korvane {

class CByteStream {
public:
    virtual ~CByteStream() = default;
    virtual bool Close() = 0;
    virtual std::size_t Read(void* buffer, std::size_t itemSize, std::size_t count) = 0;
    virtual std::size_t Write(const void* buffer, std::size_t itemSize, std::size_t count) = 0;
    virtual bool Seek(std::int64_t offset, int origin) = 0;
    virtual std::int64_t Tell() = 0;
    virtual std::int64_t Size() = 0;
    virtual bool Flush() = 0;
    virtual bool AtEnd() = 0;
    virtual int HasError() = 0;
    virtual bool PutByte(std::uint8_t byte) { return Write(&byte, 1, 1) == 1; }
    virtual int GetByte() = 0;
};

// A thin wrapper over an open FILE. It closes the file only when it was built without one
// (and so owns nothing); the opener of a FILE always stays responsible for closing it.
class CFileStream final : public CByteStream {
public:
    explicit CFileStream(std::FILE* file) : file_(file), ownsFile_(file == nullptr) {}
    ~CFileStream() override;
    bool Close() override;
    std::size_t Read(void* buffer, std::size_t itemSize, std::size_t count) override;
    std::size_t Write(const void* buffer, std::size_t itemSize, std::size_t count) override;
    bool Seek(std::int64_t offset, int origin) override;
    std::int64_t Tell() override;
    std::int64_t Size() override;
    bool Flush() override;
    bool AtEnd() override;
    int HasError() override;
    bool PutByte(std::uint8_t byte) override;
    int GetByte() override;

private:
    std::FILE* file_;
    bool ownsFile_;
};

// A growable buffer in memory; capacity grows in whole steps of 4096 bytes.
class CMemoryStream final : public CByteStream {
public:
    static constexpr std::int64_t kGrowStep = 4096;

    CMemoryStream() = default;
    // Reads over bytes the caller keeps; the stream never frees or grows them in place.
    CMemoryStream(const std::uint8_t* data, std::int64_t size);
    ~CMemoryStream() override;
    CMemoryStream(const CMemoryStream&) = delete;
    CMemoryStream& operator=(const CMemoryStream&) = delete;

    bool Close() override;
    std::size_t Read(void* buffer, std::size_t itemSize, std::size_t count) override;
    std::size_t Write(const void* buffer, std::size_t itemSize, std::size_t count) override;
    bool Seek(std::int64_t offset, int origin) override;
    std::int64_t Tell() override;
    std::int64_t Size() override;
    bool Flush() override;
    bool AtEnd() override;
    int HasError() override;
    bool PutByte(std::uint8_t byte) override;
    int GetByte() override;

    const std::uint8_t* Data() const { return buffer_; }
    std::int64_t Capacity() const { return capacity_; }

private:
    bool Reserve(std::int64_t needed);

    std::uint8_t* buffer_ = nullptr;
    std::int64_t size_ = 0;
    bool ownsBuffer_ = true;
    std::int64_t position_ = 0;
    std::int64_t capacity_ = 0;
};

}  // namespace korvane
