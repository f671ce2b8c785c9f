#include "image/WriteFailure.h"

#include <cstring>

namespace korvane {

namespace {

// strerror_r comes in two forms: the GNU one hands the text back, the POSIX one fills the buffer.
[[maybe_unused]] const char* TextOf(const char* result, const char*) { return result; }
[[maybe_unused]] const char* TextOf(int result, const char* buffer) { return result == 0 ? buffer : nullptr; }

}  // namespace

std::string SystemReason(int error) {
    char buffer[256] = {};
#ifdef _WIN32
    const char* text = strerror_s(buffer, sizeof buffer, error) == 0 ? buffer : nullptr;
#else
    const char* text = TextOf(strerror_r(error, buffer, sizeof buffer), buffer);
#endif
    if (text == nullptr || *text == '\0') return "Unknown error " + std::to_string(error);
    return text;
}

std::string WithSystemReason(const std::string& what, int error) {
    if (error == 0) return what;
    return what + ": " + SystemReason(error);
}

}  // namespace korvane
