#include "image/WriteFailure.h"

#include <cstring>

namespace korvane {

std::string WithSystemReason(const std::string& what, int error) {
    if (error == 0) return what;
    return what + ": " + std::strerror(error);
}

}  // namespace korvane
