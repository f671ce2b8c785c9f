#pragma once
// A path in a test, as the tests build them (`scratch / "unit" / "SW"`), that also converts to
// the UTF-8 std::string every Korvane function takes. On Linux std::filesystem::path does that
// by itself; on Windows its own text is wide, so without this each call would need Utf8Path.
#include <filesystem>
#include <string>

#include "platform/native/NativePath.h"

namespace korvane::test {

class TestPath : public std::filesystem::path {
public:
    TestPath() = default;
    TestPath(std::filesystem::path path) : std::filesystem::path(std::move(path)) {}
    TestPath(const std::string& utf8) : std::filesystem::path(NativePath(utf8)) {}
    TestPath(const char* utf8) : std::filesystem::path(NativePath(utf8)) {}

    operator std::string() const { return Utf8Path(*this); }
    std::string string() const { return Utf8Path(*this); }
    // UTF-8, for the functions that take a const char*; valid until the next call.
    const char* c_str() const {
        text_ = Utf8Path(*this);
        return text_.c_str();
    }

    friend TestPath operator/(const TestPath& folder, const std::string& name) {
        return TestPath(static_cast<const std::filesystem::path&>(folder) / NativePath(name));
    }
    friend TestPath operator/(const TestPath& folder, const char* name) { return folder / std::string(name); }
    friend TestPath operator/(const TestPath& folder, const std::filesystem::path& name) {
        return TestPath(static_cast<const std::filesystem::path&>(folder) / name);
    }

private:
    mutable std::string text_;
};

}  // namespace korvane::test
