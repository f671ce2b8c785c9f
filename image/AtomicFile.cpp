#include "image/AtomicFile.h"

#include "image/WriteFailure.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

namespace korvane {

namespace {

std::string Reason(int error) { return std::strerror(error); }

// New files get the permissions an ordinary open would give them; an existing target keeps its own.
mode_t ModeFor(const std::string& target) {
    struct stat existing {};
    if (::stat(target.c_str(), &existing) == 0) return existing.st_mode & 07777;
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

}  // namespace

CAtomicFile::CAtomicFile(std::string target) : target_(std::move(target)) {}

CAtomicFile::~CAtomicFile() {
    if (!committed_) Discard();
}

void CAtomicFile::Discard() {
    if (file_ != nullptr) {
        std::fclose(file_);
        file_ = nullptr;
    }
    if (!temporary_.empty()) {
        ::unlink(temporary_.c_str());
        temporary_.clear();
    }
}

std::FILE* CAtomicFile::Open() {
    Discard();
    if (target_.empty()) {
        error_ = "no file name";
        return nullptr;
    }
    struct stat existing {};
    if (::stat(target_.c_str(), &existing) == 0 && S_ISDIR(existing.st_mode)) {
        error_ = Reason(EISDIR);
        return nullptr;
    }
    std::string pattern = target_ + ".XXXXXX";
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    const int fd = ::mkstemp(name.data());
    if (fd < 0) {
        error_ = CreationReason(target_, errno);
        return nullptr;
    }
    temporary_ = name.data();
    ::fchmod(fd, ModeFor(target_));
    file_ = ::fdopen(fd, "wb");
    if (file_ == nullptr) {
        error_ = Reason(errno);
        ::close(fd);
        Discard();
        return nullptr;
    }
    return file_;
}

bool CAtomicFile::Commit() {
    if (file_ == nullptr) {
        if (error_.empty()) error_ = "file was not opened";
        return false;
    }
    errno = 0;
    bool ok = std::fflush(file_) == 0 && std::ferror(file_) == 0;
    if (ok && ::fsync(::fileno(file_)) != 0) ok = false;
    const int writeError = errno;
    const bool closed = std::fclose(file_) == 0;
    const int closeError = errno;
    file_ = nullptr;
    if (!ok || !closed) {
        error_ = Reason(!ok ? (writeError ? writeError : EIO) : (closeError ? closeError : EIO));
        Discard();
        return false;
    }
    if (::rename(temporary_.c_str(), target_.c_str()) != 0) {
        error_ = Reason(errno);
        Discard();
        return false;
    }
    temporary_.clear();
    committed_ = true;
    return true;
}

}  // namespace korvane
