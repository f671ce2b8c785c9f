#pragma once
// Numbers the distinct colours of a picture in the order they are met: an open-addressed
// table, since a storyboard of millions of pixels looks a colour up for every one of them.
#include <cstdint>
#include <vector>

#include "image/Colour.h"

namespace korvane {

class CColourIds {
public:
    // The number of `colour` (red, green and blue only), given it when it is new.
    std::uint32_t IdOf(Colour colour) {
        colour &= 0xFFFFFFu;
        return colour == lastColour_ ? lastId_ : Find(colour);
    }
    // Every colour met, by its number.
    const std::vector<Colour>& Colours() const { return colours_; }

private:
    std::uint32_t Find(Colour colour) {
        if (2 * (colours_.size() + 1) > slots_.size()) Grow();
        const std::size_t mask = slots_.size() - 1;
        for (std::size_t at = Hash(colour);; at = (at + 1) & mask) {
            Slot& slot = slots_[at];
            if (slot.colour == colour) return Remember(colour, slot.id);
            if (slot.colour == kEmpty) {
                slot = Slot{colour, static_cast<std::uint32_t>(colours_.size())};
                colours_.push_back(colour);
                return Remember(colour, slot.id);
            }
        }
    }
    static constexpr Colour kEmpty = 0xFFFFFFFFu;  // no colour of 24 bits
    struct Slot {
        Colour colour = kEmpty;
        std::uint32_t id = 0;
    };
    // The high bits of a Fibonacci product: colours that differ in one channel only spread out.
    std::size_t Hash(Colour colour) const {
        return static_cast<std::size_t>((std::uint64_t{colour} * 0x9E3779B97F4A7C15u) >> shift_);
    }
    std::uint32_t Remember(Colour colour, std::uint32_t id) {
        lastColour_ = colour;
        lastId_ = id;
        return id;
    }
    void Grow() {
        std::vector<Slot> old(slots_.empty() ? 256 : 2 * slots_.size());
        old.swap(slots_);
        shift_ = 64;
        for (std::size_t size = slots_.size(); size > 1; size >>= 1) --shift_;
        const std::size_t mask = slots_.size() - 1;
        for (const Slot& slot : old) {
            if (slot.colour == kEmpty) continue;
            std::size_t at = Hash(slot.colour);
            while (slots_[at].colour != kEmpty) at = (at + 1) & mask;
            slots_[at] = slot;
        }
    }

    std::vector<Slot> slots_;
    int shift_ = 64;  // 64 - log2 of the slot count
    std::vector<Colour> colours_;
    Colour lastColour_ = kEmpty;
    std::uint32_t lastId_ = 0;
};

}  // namespace korvane
