#pragma once
// A folder of its own for one test, removed with everything in it when the test ends.
#include <unistd.h>

#include <filesystem>
#include <string>

#include "tests/support/TestPath.h"

namespace korvane::test {

class ScratchFolder {
public:
    explicit ScratchFolder(const std::string& tag = "test") {
        path_ = std::filesystem::temp_directory_path() /
                ("korvane-" + tag + "-" + std::to_string(::getpid()) + "-" + std::to_string(counter_++));
        std::filesystem::remove_all(path_);
        std::filesystem::create_directories(path_);
    }
    ~ScratchFolder() {
        std::error_code ec;
        // Tests may have taken write permission away; give it back so everything goes.
        std::filesystem::permissions(path_, std::filesystem::perms::owner_all, std::filesystem::perm_options::add, ec);
        std::filesystem::remove_all(path_, ec);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    const TestPath& path() const { return path_; }
    // The folder as the tools take it: with its trailing separator.
    std::string folder() const { return path_.string() + "/"; }
    TestPath operator/(const std::string& name) const { return path_ / name; }

private:
    static inline int counter_ = 0;
    TestPath path_;
};

}  // namespace korvane::test
