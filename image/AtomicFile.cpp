#include "image/AtomicFile.h"

#include "image/WriteFailure.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdint>
#include <functional>
#include <random>
#include <thread>

#include "image/WriteFailure.h"

namespace korvane {

namespace {

constexpr int kNameAttempts = 100;

// Only unlike the names other writers pick: O_EXCL, not the name, keeps the file ours.
std::uint64_t NameSeed() {
    std::uint64_t seed = static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()) ^
                         std::hash<std::thread::id>{}(std::this_thread::get_id());
    try {
        std::random_device entropy;
        seed ^= (static_cast<std::uint64_t>(entropy()) << 32) | entropy();
    } catch (...) {
        // The clock and the thread keep names apart well enough; a clash only costs a retry.
    }
    return seed;
}

// Creates a file of a new name beside `target`, as an ordinary open creates a file: the system
// applies the umask and the folder's default access list. Reading the umask instead would mean
// changing it for a moment, which races with every other thread that creates a file meanwhile
// (and two savers side by side could leave the process with no umask at all).
int CreateBeside(const std::string& target, std::string& name, int& error) {
    static constexpr char kLetters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    std::mt19937_64 pick(NameSeed());
    for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
        std::string candidate = target + ".";
        std::uint64_t bits = pick();
        for (int k = 0; k < 6; ++k, bits /= sizeof kLetters - 1) candidate += kLetters[bits % (sizeof kLetters - 1)];
        const int fd = ::open(candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0) {
            name = candidate;
            return fd;
        }
        if (errno != EEXIST) break;
    }
    error = errno;
    return -1;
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
    const bool replaces = ::stat(target_.c_str(), &existing) == 0;
    if (replaces && S_ISDIR(existing.st_mode)) {
        error_ = SystemReason(EISDIR);
        return nullptr;
    }
    int createError = 0;
    const int fd = CreateBeside(target_, temporary_, createError);
    if (fd < 0) {
        error_ = CreationReason(target_, createError);
        return nullptr;
    }
    // A replaced file keeps its own permissions.
    if (replaces) ::fchmod(fd, existing.st_mode & 07777);
    file_ = ::fdopen(fd, "wb");
    if (file_ == nullptr) {
        error_ = SystemReason(errno);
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
        error_ = SystemReason(!ok ? (writeError ? writeError : EIO) : (closeError ? closeError : EIO));
        Discard();
        return false;
    }
    if (::rename(temporary_.c_str(), target_.c_str()) != 0) {
        error_ = SystemReason(errno);
        Discard();
        return false;
    }
    temporary_.clear();
    committed_ = true;
    return true;
}

}  // namespace korvane
