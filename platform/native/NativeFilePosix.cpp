#include "platform/native/NativeFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace korvane {

namespace {

int ErrnoOr(int fallback) { return errno != 0 ? errno : fallback; }

}  // namespace

std::FILE* OpenPath(const std::string& utf8, const char* mode) { return std::fopen(utf8.c_str(), mode); }

std::FILE* CreateNewFile(const std::string& utf8, int& error) {
    // 0666 as an ordinary open creates a file: the system applies the umask and the folder's
    // default access list. Reading the umask instead would mean changing it for a moment, which
    // races with every other thread that creates a file meanwhile.
    const int fd = ::open(utf8.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0) {
        error = ErrnoOr(EIO);
        return nullptr;
    }
    std::FILE* file = ::fdopen(fd, "wb");
    if (file == nullptr) {
        error = ErrnoOr(ENOMEM);
        ::close(fd);
        ::unlink(utf8.c_str());
    }
    return file;
}

void KeepPermissionsOf(const std::string& model, std::FILE* file) {
    struct stat existing {};
    if (::stat(model.c_str(), &existing) == 0) ::fchmod(::fileno(file), existing.st_mode & 07777);
}

int FlushToDisk(std::FILE* file) {
    errno = 0;
    if (std::fflush(file) != 0 || std::ferror(file) != 0) return ErrnoOr(EIO);
    if (::fsync(::fileno(file)) != 0) return ErrnoOr(EIO);
    return 0;
}

int MoveIntoPlace(const std::string& from, const std::string& to) {
    return ::rename(from.c_str(), to.c_str()) == 0 ? 0 : ErrnoOr(EIO);
}

int RemoveFile(const std::string& utf8) { return ::unlink(utf8.c_str()) == 0 ? 0 : ErrnoOr(EIO); }

CReadOnlyFile::CReadOnlyFile(const std::string& utf8) : handle_(::open(utf8.c_str(), O_RDONLY | O_CLOEXEC)) {}

CReadOnlyFile::~CReadOnlyFile() {
    if (handle_ >= 0) ::close(static_cast<int>(handle_));
}

bool CReadOnlyFile::IsOpen() const { return handle_ >= 0; }

std::size_t CReadOnlyFile::ReadAt(std::uint8_t* buffer, std::size_t bytes, std::int64_t offset) const {
    std::size_t got = 0;
    while (got < bytes) {
        const ssize_t n = ::pread(static_cast<int>(handle_), buffer + got, bytes - got,
                                  static_cast<off_t>(offset) + static_cast<off_t>(got));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        got += static_cast<std::size_t>(n);
    }
    return got;
}

}  // namespace korvane
