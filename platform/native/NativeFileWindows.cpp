/*
 * Reaches files through wide Windows and C runtime calls, with Wide turning each UTF-8 path into
 * one they accept. Runtime calls such as _wopen leave their reason in errno, while system calls
 * such as DeleteFileW leave theirs in GetLastError, which LastErrno translates. CReadOnlyFile owns
 * one handle from constructor to destructor; a failed open shows in IsOpen, a failed read as a
 * short count.
 */
#include "platform/native/NativeFile.h"

#include <windows.h>

#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <limits>

#include "platform/native/NativePath.h"
#include "platform/native/WindowsErrors.h"

namespace korvane {

namespace {

// Backslashes throughout: some calls (ReplaceFileW under Wine among them) take no slashes.
std::wstring Wide(const std::string& utf8) { return NativePath(utf8).make_preferred().wstring(); }

// Must run straight after the failed call, since a later system call may overwrite the thread's
// last error.
int LastErrno() { return ErrnoOfWindowsError(::GetLastError()); }

}  // namespace

std::FILE* OpenPath(const std::string& utf8, const char* mode) {
    // Mode strings are plain ASCII, so widening them one char at a time is enough.
    return ::_wfopen(Wide(utf8).c_str(), std::wstring(mode, mode + std::char_traits<char>::length(mode)).c_str());
}

std::FILE* CreateNewFile(const std::string& utf8, int& error) {
    // _O_CREAT with _O_EXCL makes the existence check and the creation one step, so an existing
    // file fails with EEXIST and stays untouched.
    const int fd = ::_wopen(Wide(utf8).c_str(), _O_WRONLY | _O_CREAT | _O_EXCL | _O_BINARY | _O_NOINHERIT,
                            _S_IREAD | _S_IWRITE);
    if (fd < 0) {
        error = errno != 0 ? errno : EIO;
        return nullptr;
    }
    std::FILE* file = ::_fdopen(fd, "wb");
    // Without a stream the descriptor is still ours. It is closed before the unlink, as Windows
    // will not delete a file the runtime holds open.
    if (file == nullptr) {
        error = errno != 0 ? errno : ENOMEM;
        ::_close(fd);
        ::_wunlink(Wide(utf8).c_str());
    }
    return file;
}

// ReplaceFileW carries the replaced file's attributes and access list over to the new one.
void KeepPermissionsOf(const std::string&, std::FILE*) {}

int FlushToDisk(std::FILE* file) {
    errno = 0;
    // The stream's own buffer must reach the system first, or FlushFileBuffers would miss it.
    // ferror also catches an earlier failed write, whose errno is gone by now, hence EIO.
    if (std::fflush(file) != 0 || std::ferror(file) != 0) return errno != 0 ? errno : EIO;
    const auto handle = reinterpret_cast<HANDLE>(::_get_osfhandle(::_fileno(file)));
    if (handle == INVALID_HANDLE_VALUE || !::FlushFileBuffers(handle)) return LastErrno();
    return 0;
}

int MoveIntoPlace(const std::string& from, const std::string& to) {
    const std::wstring source = Wide(from);
    const std::wstring target = Wide(to);
    // ReplaceFileW needs an existing target, so a new name goes straight to the move below.
    if (::GetFileAttributesW(target.c_str()) != INVALID_FILE_ATTRIBUTES) {
        if (::ReplaceFileW(target.c_str(), source.c_str(), nullptr, REPLACEFILE_IGNORE_MERGE_ERRORS, nullptr, nullptr))
            return 0;
        const DWORD failure = ::GetLastError();
        // Where the target's attributes cannot be carried over (some network shares, FAT), a
        // plain replacing move still swaps the file in one step.
        if (failure != ERROR_UNABLE_TO_MOVE_REPLACEMENT && failure != ERROR_INVALID_PARAMETER &&
            failure != ERROR_NOT_SUPPORTED)
            return ErrnoOfWindowsError(failure);
    }
    // Copying is not allowed here, so a move to another volume fails with EXDEV instead of
    // becoming a copy that could stop halfway.
    if (::MoveFileExW(source.c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) return 0;
    return LastErrno();
}

int RemoveFile(const std::string& utf8) { return ::DeleteFileW(Wide(utf8).c_str()) ? 0 : LastErrno(); }

CReadOnlyFile::CReadOnlyFile(const std::string& utf8)
    : handle_(reinterpret_cast<std::intptr_t>(::CreateFileW(Wide(utf8).c_str(), GENERIC_READ,
                                                            FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                                            nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr))) {}

CReadOnlyFile::~CReadOnlyFile() {
    if (IsOpen()) ::CloseHandle(reinterpret_cast<HANDLE>(handle_));
}

bool CReadOnlyFile::IsOpen() const { return reinterpret_cast<HANDLE>(handle_) != INVALID_HANDLE_VALUE; }

std::size_t CReadOnlyFile::ReadAt(std::uint8_t* buffer, std::size_t bytes, std::int64_t offset) const {
    std::size_t got = 0;
    while (got < bytes) {
        // An OVERLAPPED offset on a handle opened for plain reads is a positioned read.
        OVERLAPPED at{};
        const auto position = static_cast<std::uint64_t>(offset) + got;
        at.Offset = static_cast<DWORD>(position & 0xffffffffu);
        at.OffsetHigh = static_cast<DWORD>(position >> 32);
        // ReadFile counts in 32 bits, so larger requests take several rounds: 3000000000 bytes are
        // asked for as 2147483647, then 852516353.
        const DWORD ask = static_cast<DWORD>(std::min<std::size_t>(bytes - got, std::numeric_limits<DWORD>::max() / 2));
        DWORD n = 0;
        if (!::ReadFile(reinterpret_cast<HANDLE>(handle_), buffer + got, ask, &n, &at) || n == 0) break;
        got += n;
    }
    return got;
}

}  // namespace korvane
