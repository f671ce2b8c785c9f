// Any byte string handed to the FLC reader must end in an animation or a message. An animation
// must hold frames of its own size and a unit record that counts them; when the writer takes it
// back, what it writes must read as the same frames. One frame through the format dispatch
// must agree with the whole animation.
#include <cstring>

#include "fuzz/FuzzSupport.h"
#include "image/FlcAnimation.h"

namespace {

// Re-encoding costs about the work of decoding; bigger animations are only decoded.
constexpr std::uint64_t kMaxRoundTripBytes = std::uint64_t{1} << 20;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace korvane;
    const auto animation = DecodeFlc(data, size);
    if (!animation) return 0;
    const std::size_t pixels = static_cast<std::size_t>(animation->width) * animation->height;
    if (animation->frames.empty()) std::abort();
    for (const auto& frame : animation->frames) {
        if (frame.size() != pixels) std::abort();
    }
    if (animation->unit &&
        std::size_t{animation->unit->directions} * animation->unit->framesPerDirection != animation->frames.size()) {
        std::abort();
    }

    const std::size_t last = animation->frames.size() - 1;
    CDibImage picture;
    if (!fuzz::DecodeBuffer(data, size, FORMAT_FLC, picture, static_cast<std::int32_t>(last))) std::abort();
    if (picture.info.frameCount != static_cast<std::int32_t>(animation->frames.size())) std::abort();
    for (std::int32_t y = 0; y < animation->height; ++y) {
        const std::uint8_t* row = animation->frames[last].data() + static_cast<std::size_t>(y) * animation->width;
        if (std::memcmp(picture.Row(animation->height - 1 - y), row, static_cast<std::size_t>(animation->width)) != 0) {
            std::abort();
        }
    }

    if (pixels * animation->frames.size() > kMaxRoundTripBytes) return 0;
    const auto encoded = EncodeFlc(animation.value());
    if (!encoded) return 0;
    const auto again = DecodeFlc(encoded->data(), encoded->size());
    if (!again || again->frames != animation->frames || again->unit != animation->unit || !again->warnings.empty()) {
        std::abort();
    }
    if (std::memcmp(again->palette.data(), animation->palette.data(), sizeof animation->palette) != 0) std::abort();
    return 0;
}
