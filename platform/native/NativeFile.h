#pragma once
// The few file calls of the image core that differ between systems, each taking UTF-8 paths.
// Errors come back as errno values, so SystemReason words them the same way everywhere; a
// Windows error is translated to the errno value that means the same.
#include <cstdint>
#include <cstdio>
#include <string>

namespace korvane {

// std::fopen for a UTF-8 name (on Windows the wide call, since the narrow one reads the ANSI
// code page). Binary modes only are meant: Korvane writes no text files through it.
std::FILE* OpenPath(const std::string& utf8, const char* mode);

// Creates `utf8` for writing in binary, only when nothing of that name exists yet, not
// inherited by programs started later; the system applies its usual default permissions
// (umask, inherited access lists). Null with `error` set when it cannot.
std::FILE* CreateNewFile(const std::string& utf8, int& error);

// Gives the newly created `file` the permissions of the existing file `model`, so that a file
// replaced by a new copy keeps them. Does nothing where the replace itself keeps them.
void KeepPermissionsOf(const std::string& model, std::FILE* file);

// Flushes the stream and asks the system to put the file's data on the disk; 0 or an errno.
int FlushToDisk(std::FILE* file);

// Puts the file `from` in the place of `to` in one step, replacing an existing `to` (POSIX
// rename; on Windows ReplaceFileW, or MoveFileExW with write-through when `to` is new);
// 0 or an errno. A failure leaves `to` as it was.
int MoveIntoPlace(const std::string& from, const std::string& to);

// Removes a file; 0 or an errno.
int RemoveFile(const std::string& utf8);

// A file opened for reading at given offsets, with no stream position to keep in step.
class CReadOnlyFile {
public:
    explicit CReadOnlyFile(const std::string& utf8);
    ~CReadOnlyFile();
    CReadOnlyFile(const CReadOnlyFile&) = delete;
    CReadOnlyFile& operator=(const CReadOnlyFile&) = delete;

    bool IsOpen() const;
    // Up to `bytes` bytes from `offset`; fewer only where the file ends or cannot be read.
    std::size_t ReadAt(std::uint8_t* buffer, std::size_t bytes, std::int64_t offset) const;

private:
    std::intptr_t handle_;  // a file descriptor, or a Windows HANDLE
};

}  // namespace korvane
