#pragma once
// Writes a file so that the target changes only when every byte arrived: the data goes to
// a temporary file beside the target, which replaces the target once it is flushed.
#include <cstdio>
#include <string>

namespace korvane {

class CAtomicFile {
public:
    explicit CAtomicFile(std::string target);
    ~CAtomicFile();  // discards the temporary unless Commit succeeded
    CAtomicFile(const CAtomicFile&) = delete;
    CAtomicFile& operator=(const CAtomicFile&) = delete;

    // Creates the temporary; null with Error() set when that is impossible.
    std::FILE* Open();
    // Flushes, syncs and renames over the target; false with Error() set on any failure.
    bool Commit();
    const std::string& Error() const { return error_; }

private:
    void Discard();

    std::string target_;
    std::string temporary_;
    std::FILE* file_ = nullptr;
    bool committed_ = false;
    std::string error_;
};

}  // namespace korvane
