#include "image/AtomicFile.h"

#include <cerrno>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <random>
#include <thread>

#include "image/WriteFailure.h"
#include "platform/native/NativeFile.h"
#include "platform/native/NativePath.h"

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

// Creates a file of a new name beside `target`, as an ordinary open creates a file (see
// CreateNewFile for why the permissions are left to the system).
std::FILE* CreateBeside(const std::string& target, std::string& name, int& error) {
    static constexpr char kLetters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    std::mt19937_64 pick(NameSeed());
    for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
        std::string candidate = target + ".";
        std::uint64_t bits = pick();
        for (int k = 0; k < 6; ++k, bits /= sizeof kLetters - 1) candidate += kLetters[bits % (sizeof kLetters - 1)];
        std::FILE* file = CreateNewFile(candidate, error);
        if (file != nullptr) {
            name = candidate;
            return file;
        }
        if (error != EEXIST) break;
    }
    return nullptr;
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
        RemoveFile(temporary_);
        temporary_.clear();
    }
}

std::FILE* CAtomicFile::Open() {
    Discard();
    if (target_.empty()) {
        error_ = "no file name";
        return nullptr;
    }
    std::error_code statusError;
    const std::filesystem::file_status existing = std::filesystem::status(NativePath(target_), statusError);
    const bool replaces = !statusError && std::filesystem::exists(existing);
    if (replaces && std::filesystem::is_directory(existing)) {
        error_ = SystemReason(EISDIR);
        return nullptr;
    }
    int createError = 0;
    file_ = CreateBeside(target_, temporary_, createError);
    if (file_ == nullptr) {
        error_ = CreationReason(target_, createError);
        return nullptr;
    }
    // A replaced file keeps its own permissions.
    if (replaces) KeepPermissionsOf(target_, file_);
    return file_;
}

bool CAtomicFile::Commit() {
    if (file_ == nullptr) {
        if (error_.empty()) error_ = "file was not opened";
        return false;
    }
    const int writeError = FlushToDisk(file_);
    errno = 0;
    const bool closed = std::fclose(file_) == 0;
    const int closeError = errno;
    file_ = nullptr;
    if (writeError != 0 || !closed) {
        error_ = SystemReason(writeError != 0 ? writeError : (closeError ? closeError : EIO));
        Discard();
        return false;
    }
    // The data are on the disk before the name moves, so a crash leaves one file or the other.
    if (const int moveError = MoveIntoPlace(temporary_, target_); moveError != 0) {
        error_ = SystemReason(moveError);
        Discard();
        return false;
    }
    temporary_.clear();
    committed_ = true;
    return true;
}

}  // namespace korvane
