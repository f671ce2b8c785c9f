// Reading FLC and FLI animations: the header into a struct, a list of the frame chunks (every
// size checked against the file), which of them are ring frames, then each frame applied in
// order to one running picture and its palette. Damage inside a frame is drawn as far as it
// goes and noted as a warning; only a file that cannot give one picture is refused.
#include <algorithm>
#include <cerrno>
#include <cstring>

#include "image/FileBytes.h"
#include "image/FlcAnimation.h"
#include "image/FlcFormat.h"
#include "image/LittleEndian.h"
#include "image/WriteFailure.h"
#include "platform/native/NativePath.h"

namespace korvane {

namespace {

using namespace flc;

struct FlcHeader {
    std::uint16_t magic = 0;
    std::uint16_t frames = 0;  // without ring frames
    std::uint16_t width = 0, height = 0, depth = 0;
    std::uint32_t speedMs = 0;
    std::optional<FlcUnitRecord> unit;
    bool maskBeforeItsPlace = false;  // a mask at 0x6E and none at 0x70, as Korvane once wrote it
};

FlcHeader ParseHeader(const std::uint8_t* raw) {
    FlcHeader h;
    h.magic = ReadLE<std::uint16_t>(raw + kMagicAt);
    h.frames = ReadLE<std::uint16_t>(raw + kFramesAt);
    h.width = ReadLE<std::uint16_t>(raw + kWidthAt);
    h.height = ReadLE<std::uint16_t>(raw + kHeightAt);
    h.depth = ReadLE<std::uint16_t>(raw + kDepthAt);
    // FLI counts its speed in 70ths of a second, in 16 bits.
    h.speedMs = h.magic == kMagicFli ? ReadLE<std::uint16_t>(raw + kSpeedAt) * 1000u / 70u
                                     : ReadLE<std::uint32_t>(raw + kSpeedAt);
    FlcUnitRecord u;
    u.directions = ReadLE<std::uint16_t>(raw + kDirectionsAt);
    u.framesPerDirection = ReadLE<std::uint16_t>(raw + kFramesPerDirectionAt);
    u.left = ReadLE<std::uint16_t>(raw + kLeftAt);
    u.top = ReadLE<std::uint16_t>(raw + kTopAt);
    u.canvasWidth = ReadLE<std::uint16_t>(raw + kCanvasWidthAt);
    u.canvasHeight = ReadLE<std::uint16_t>(raw + kCanvasHeightAt);
    u.animationTime = ReadLE<std::uint16_t>(raw + kAnimationTimeAt);
    u.directionMask = ReadLE<std::uint16_t>(raw + kDirectionMaskAt);
    if (u.directions != 0 && u.framesPerDirection != 0) h.unit = u;
    h.maskBeforeItsPlace = u.directionMask == 0 && ReadLE<std::uint16_t>(raw + kZeroBeforeMaskAt) != 0;
    return h;
}

// One frame chunk: where its sub-chunks lie and how many it declares.
struct FrameChunk {
    std::size_t begin = 0, end = 0;
    std::uint16_t declared = 0;
    bool ring = false;
    bool cut = false;  // by the end of the file
};

// Bounded reading of one sub-chunk's data: every read checks what is left.
class Cursor {
public:
    Cursor(const std::uint8_t* data, std::size_t size) : p_(data), end_(data + size) {}
    bool Has(std::size_t n) const { return static_cast<std::size_t>(end_ - p_) >= n; }
    std::size_t Left() const { return static_cast<std::size_t>(end_ - p_); }
    std::uint8_t U8() { return *p_++; }
    std::int8_t S8() { return static_cast<std::int8_t>(*p_++); }
    std::uint16_t U16() {
        const auto v = ReadLE<std::uint16_t>(p_);
        p_ += 2;
        return v;
    }
    const std::uint8_t* Take(std::size_t n) {
        const std::uint8_t* at = p_;
        p_ += n;
        return at;
    }

private:
    const std::uint8_t* p_;
    const std::uint8_t* end_;
};

// The running picture, rows from the top, and its palette. The rows drawn since the picture
// was last black are kept, so that a BLACK chunk, six bytes that ask for a whole picture of
// work, clears only those: a long flic of black frames costs what its bytes draw.
struct Canvas {
    std::int64_t width = 0, height = 0;
    std::vector<std::uint8_t> pixels;
    std::array<RgbQuad, 256> palette{};
    std::vector<bool> drawn;
    std::vector<std::int64_t> drawnRows;

    std::uint8_t* Row(std::int64_t y) {
        if (!drawn[static_cast<std::size_t>(y)]) {
            drawn[static_cast<std::size_t>(y)] = true;
            drawnRows.push_back(y);
        }
        return pixels.data() + y * width;
    }
    void Black() {
        for (const std::int64_t y : drawnRows) {
            std::memset(pixels.data() + y * width, 0, static_cast<std::size_t>(width));
            drawn[static_cast<std::size_t>(y)] = false;
        }
        drawnRows.clear();
    }
    // Every row at once, as a COPY chunk draws them.
    std::uint8_t* All() {
        for (std::int64_t y = 0; y < height; ++y) Row(y);
        return pixels.data();
    }
};

// Writes `count` bytes from `source` at (x, row), keeping what falls outside the row out;
// false when something did.
bool PutClipped(std::uint8_t* row, std::int64_t width, std::int64_t x, const std::uint8_t* source, std::int64_t count) {
    const std::int64_t from = std::max<std::int64_t>(x, 0), to = std::min(x + count, width);
    if (from < to) std::memcpy(row + from, source + (from - x), static_cast<std::size_t>(to - from));
    return x >= 0 && x + count <= width;
}

bool FillClipped(std::uint8_t* row, std::int64_t width, std::int64_t x, std::uint8_t value, std::int64_t count) {
    const std::int64_t from = std::max<std::int64_t>(x, 0), to = std::min(x + count, width);
    if (from < to) std::memset(row + from, value, static_cast<std::size_t>(to - from));
    return x >= 0 && x + count <= width;
}

// COLOR_256 and COLOR_64: packets of a skip and a count of RGB triples. Without a palette
// to fill, it only walks the packets, which is how a palette sub-chunk is measured.
bool DecodeColours(Cursor& c, std::array<RgbQuad, 256>* palette, bool sixBits) {
    if (!c.Has(2)) return false;
    const std::uint16_t packets = c.U16();
    std::size_t index = 0;
    for (std::uint16_t k = 0; k < packets; ++k) {
        if (!c.Has(2)) return false;
        index += c.U8();
        std::size_t count = c.U8();
        if (count == 0) count = 256;
        if (!c.Has(3 * count)) return false;
        const std::uint8_t* rgb = c.Take(3 * count);
        if (palette == nullptr) continue;
        if (index + count > 256) return false;
        // 0-63 spread over 0-255, so 63 becomes 255.
        auto channel = [&](std::uint8_t v) {
            return sixBits ? static_cast<std::uint8_t>(((v & 63) << 2) | ((v & 63) >> 4)) : v;
        };
        for (std::size_t i = 0; i < count; ++i, ++index) {
            (*palette)[index] = {channel(rgb[3 * i + 2]), channel(rgb[3 * i + 1]), channel(rgb[3 * i]), 0};
        }
    }
    return true;
}

// The bytes a palette sub-chunk really takes, measured from its packets within `available`:
// the game's own tools leave garbage (0xCDCDCDCD) in its size field.
std::size_t MeasuredPaletteBytes(const std::uint8_t* chunk, std::size_t available) {
    Cursor c(chunk + kChunkHeaderBytes, available - kChunkHeaderBytes);
    if (!DecodeColours(c, nullptr, false)) return available;
    std::size_t bytes = available - c.Left();
    bytes += bytes & 1;  // the pad byte writers add
    return std::min(bytes, available);
}

// BYTE_RUN: every row from its own packets; the packet count of a row is not relied on.
bool DecodeByteRun(Cursor c, Canvas& canvas) {
    bool clean = true;
    for (std::int64_t y = 0; y < canvas.height; ++y) {
        std::uint8_t* row = canvas.Row(y);
        if (!c.Has(1)) return false;
        c.U8();
        for (std::int64_t x = 0; x < canvas.width;) {
            if (!c.Has(1)) return false;
            const std::int64_t count = c.S8();
            if (count > 0) {
                if (!c.Has(1)) return false;
                clean &= FillClipped(row, canvas.width, x, c.U8(), count);
                x += count;
            } else if (count < 0) {
                if (!c.Has(static_cast<std::size_t>(-count))) return false;
                clean &= PutClipped(row, canvas.width, x, c.Take(static_cast<std::size_t>(-count)), -count);
                x -= count;
            }
        }
    }
    return clean;
}

// DELTA_FLC: changes by 16-bit words, line by line.
bool DecodeDeltaFlc(Cursor c, Canvas& canvas) {
    if (!c.Has(2)) return false;
    const std::uint16_t lines = c.U16();
    bool clean = true;
    std::int64_t y = 0;
    for (std::uint16_t line = 0; line < lines; ++line) {
        std::uint16_t op = 0;
        for (;;) {
            if (!c.Has(2)) return false;
            op = c.U16();
            const unsigned kind = op >> 14;
            if (kind == 3) {
                y += 0x10000 - op;  // the negated count of lines to skip
            } else if (kind == 2) {
                // The last pixel of an odd-width row, which no word covers.
                if (y >= canvas.height) return false;
                canvas.Row(y)[canvas.width - 1] = static_cast<std::uint8_t>(op);
            } else if (kind == 1) {
                return false;  // no meaning is defined for it
            } else {
                break;
            }
        }
        if (y >= canvas.height) return false;
        std::uint8_t* row = canvas.Row(y);
        std::int64_t x = 0;
        for (std::uint16_t k = 0; k < op; ++k) {
            if (!c.Has(2)) return false;
            x += c.U8();
            const std::int64_t count = c.S8();
            if (count > 0) {
                if (!c.Has(static_cast<std::size_t>(2 * count))) return false;
                clean &= PutClipped(row, canvas.width, x, c.Take(static_cast<std::size_t>(2 * count)), 2 * count);
                x += 2 * count;
            } else if (count < 0) {
                if (!c.Has(2)) return false;
                const std::uint8_t pair[2] = {c.U8(), c.U8()};
                for (std::int64_t i = 0; i < -count; ++i, x += 2) clean &= PutClipped(row, canvas.width, x, pair, 2);
            }
        }
        ++y;
    }
    return clean;
}

// DELTA_FLI: changes by bytes over a band of lines.
bool DecodeDeltaFli(Cursor c, Canvas& canvas) {
    if (!c.Has(4)) return false;
    const std::int64_t first = c.U16(), lines = c.U16();
    bool clean = true;
    for (std::int64_t y = first; y < first + lines; ++y) {
        if (y >= canvas.height || !c.Has(1)) return false;
        std::uint8_t* row = canvas.Row(y);
        const std::uint8_t packets = c.U8();
        std::int64_t x = 0;
        for (std::uint8_t k = 0; k < packets; ++k) {
            if (!c.Has(2)) return false;
            x += c.U8();
            const std::int64_t count = c.S8();
            if (count > 0) {
                if (!c.Has(static_cast<std::size_t>(count))) return false;
                clean &= PutClipped(row, canvas.width, x, c.Take(static_cast<std::size_t>(count)), count);
                x += count;
            } else if (count < 0) {
                if (!c.Has(1)) return false;
                clean &= FillClipped(row, canvas.width, x, c.U8(), -count);
                x -= count;
            }
        }
    }
    return clean;
}

bool DecodeCopy(Cursor c, Canvas& canvas) {
    const std::size_t n = std::min(c.Left(), canvas.pixels.size());
    std::memcpy(canvas.All(), c.Take(n), n);
    return n == canvas.pixels.size();
}

const char* ChunkName(std::uint16_t type) {
    switch (type) {
        case COLOR_256: return "COLOR_256";
        case COLOR_64: return "COLOR_64";
        case DELTA_FLC: return "DELTA_FLC";
        case DELTA_FLI: return "DELTA_FLI";
        case BYTE_RUN: return "BYTE_RUN";
        case COPY: return "COPY";
        default: return "sub-chunk";
    }
}

constexpr std::size_t kMostWarnings = 16;

// The whole walk over one file, up to the frame a caller needs.
class FlcWalker {
public:
    FlcWalker(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}

    // Header, frame list and ring frames; false with the reason in Error().
    bool Open() {
        if (size_ < kHeaderBytes) return Refuse("not an FLC or FLI file: too short for its header");
        header_ = ParseHeader(data_);
        if (header_.magic != kMagicFlc && header_.magic != kMagicFli) return Refuse("not an FLC or FLI file");
        if (header_.depth != 8 && header_.depth != 0) {
            return Refuse("FLC of " + std::to_string(header_.depth) + " bits per pixel not supported");
        }
        if (header_.width == 0 || header_.height == 0) return Refuse("FLC picture has no pixels");
        if (BlockBytesFor(header_.width, header_.height, 8) == 0) return Refuse("Can't allocate memory");
        ListFrames();
        if (chunks_.empty()) return Refuse("FLC holds no frame");
        MarkRingFrames();
        return true;
    }

    // Frames without the ring frames.
    std::size_t FrameCount() const { return frameCount_; }
    const FlcHeader& Header() const { return header_; }
    const std::optional<FlcUnitRecord>& Unit() const { return unit_; }
    const Canvas& Picture() const { return canvas_; }
    // The running picture's pixels, for a walk that ends with them.
    std::vector<std::uint8_t> TakePixels() { return std::move(canvas_.pixels); }
    std::vector<std::string>& Warnings() { return warnings_; }
    const std::string& Error() const { return error_; }

    // Applies frame chunks until the next shown frame is on the canvas; false after the last.
    bool NextFrame() {
        paletteChanged_ = false;
        // Only a walk that draws needs the picture: a description holds none.
        if (canvas_.pixels.empty()) {
            canvas_.width = header_.width;
            canvas_.height = header_.height;
            canvas_.pixels.assign(static_cast<std::size_t>(canvas_.width * canvas_.height), 0);
            canvas_.drawn.assign(static_cast<std::size_t>(canvas_.height), false);
        }
        while (next_ < chunks_.size()) {
            const FrameChunk& chunk = chunks_[next_];
            Apply(chunk);
            ++next_;
            if (!chunk.ring) {
                ++shown_;
                return true;
            }
        }
        return false;
    }
    // Whether the chunks the last NextFrame drew changed the palette.
    bool PaletteChanged() const { return paletteChanged_; }

private:
    bool Refuse(std::string reason) {
        error_ = std::move(reason);
        return false;
    }

    void Warn(std::string text) {
        if (warnings_.size() < kMostWarnings) {
            warnings_.push_back(std::move(text));
        } else if (warnings_.size() == kMostWarnings) {
            warnings_.push_back("further warnings left out");
        }
    }

    void ListFrames() {
        std::size_t pos = FirstFrameAt();
        while (size_ - pos >= kChunkHeaderBytes) {
            const std::uint64_t declared = ReadLE<std::uint32_t>(data_ + pos);
            const std::uint16_t type = ReadLE<std::uint16_t>(data_ + pos + 4);
            const std::uint64_t left = size_ - pos;
            if (type == kFrameType) {
                if (declared < kFrameHeaderBytes) {
                    Warn("damaged frame chunk at byte " + std::to_string(pos) + "; the rest of the file is ignored");
                    return;
                }
                // What the end of the file cut off is said once the frames are counted, so that
                // a unit file can say which of its directions are missing.
                if (left < kFrameHeaderBytes) {
                    cutAt_ = pos;
                    return;
                }
                std::uint64_t bytes = declared;
                if (bytes > left) {
                    cutAt_ = pos;
                    bytes = left;
                }
                chunks_.push_back({pos + kFrameHeaderBytes, static_cast<std::size_t>(pos + bytes),
                                   ReadLE<std::uint16_t>(data_ + pos + 6), false, bytes < declared});
                pos += static_cast<std::size_t>(bytes);
            } else {
                // A prefix chunk, or one this reader has no use for.
                if (declared < kChunkHeaderBytes || declared > left) {
                    Warn("damaged chunk at byte " + std::to_string(pos) + "; the rest of the file is ignored");
                    return;
                }
                pos += static_cast<std::size_t>(declared);
            }
        }
    }

    // Frames follow the header, after a prefix chunk at most; an FLC also names where its first
    // frame starts, which is believed when a frame chunk stands there and the header's end holds
    // none.
    std::size_t FirstFrameAt() const {
        auto frameAt = [&](std::uint64_t pos) {
            return pos + kFrameHeaderBytes <= size_ && ReadLE<std::uint16_t>(data_ + pos + 4) == kFrameType;
        };
        const std::uint64_t named = ReadLE<std::uint32_t>(data_ + kFrame1At);
        const bool usualStart = size_ < kHeaderBytes + kChunkHeaderBytes ||
                                ReadLE<std::uint16_t>(data_ + kHeaderBytes + 4) == kFrameType ||
                                ReadLE<std::uint16_t>(data_ + kHeaderBytes + 4) == kPrefixType;
        if (header_.magic == kMagicFlc && !usualStart && named > kHeaderBytes && frameAt(named)) {
            return static_cast<std::size_t>(named);
        }
        return kHeaderBytes;
    }

    // A unit file follows each direction with its own ring frame; a plain one holds the frames
    // its header counts, with or without a single ring frame at its end. Any other count, a
    // header of no frames among them: every chunk is shown, so a file that opens always has a
    // frame to show.
    void MarkRingFrames() {
        const std::size_t counted = header_.frames;
        const auto& u = header_.unit;
        const bool unitCounts = u && std::size_t{u->directions} * u->framesPerDirection == counted;
        bool cutSaid = false;
        if (unitCounts && chunks_.size() < std::size_t{u->directions} * (u->framesPerDirection + 1u)) {
            cutSaid = KeepWholeDirections(*u);
        } else if (unitCounts && chunks_.size() == std::size_t{u->directions} * (u->framesPerDirection + 1u)) {
            MarkUnitRings(u->framesPerDirection);
        } else if (counted > 0 && chunks_.size() == counted + 1) {
            chunks_.back().ring = true;
        } else if (chunks_.size() != counted) {
            Warn("the header counts " + std::to_string(counted) + " frames but the file holds " +
                 std::to_string(chunks_.size()) + " frame chunks; each is shown as a frame");
        }
        if (u && header_.maskBeforeItsPlace) {
            Warn(
                "the direction mask stands at byte 0x6E, where the game's files hold 0, and byte 0x70, where the "
                "game reads it, holds none: write the unit again to put it there");
        }
        if (cutAt_ && !cutSaid) {
            Warn("the frame chunk at byte " + std::to_string(*cutAt_) + " is cut short by the end of the file");
        }
        frameCount_ = static_cast<std::size_t>(
            std::count_if(chunks_.begin(), chunks_.end(), [](const FrameChunk& c) { return !c.ring; }));
        if (u && !unit_) {
            if (std::size_t{u->directions} * u->framesPerDirection == frameCount_) {
                unit_ = u;
            } else if (!cutSaid) {
                Warn("the unit fields count " + std::to_string(u->directions) + " directions of " +
                     std::to_string(u->framesPerDirection) + " frames but the file shows " +
                     std::to_string(frameCount_) + "; they are ignored");
            }
        }
    }

    void MarkUnitRings(std::size_t framesPerDirection) {
        for (std::size_t i = framesPerDirection; i < chunks_.size(); i += framesPerDirection + 1)
            chunks_[i].ring = true;
    }

    // A unit file that ends too soon: the directions whose frames are all there are shown as
    // they are, the rest left out, and one warning says what is missing. True when it said so.
    bool KeepWholeDirections(const FlcUnitRecord& u) {
        const std::size_t perDirection = u.framesPerDirection, withRing = perDirection + 1u;
        const std::size_t all = std::size_t{u.directions} * withRing;
        const std::size_t held = chunks_.size();
        const std::size_t whole = held - (held > 0 && chunks_.back().cut ? 1 : 0);
        const std::size_t complete = whole < perDirection ? 0 : (whole - perDirection) / withRing + 1;
        std::string said = "the file ends after " + std::to_string(held) + " of its " + std::to_string(all) +
                           " frame chunks";
        if (complete == 0) {
            // Not one direction is whole: what there is plays as one row, a frame cut short drawn
            // as far as it goes, and no ring frame is among it.
            Warn(said + ", before its first direction is whole: " + std::to_string(u.directions) + " directions of " +
                 std::to_string(perDirection) + " frames are missing, and the " + std::to_string(held) +
                 " frames it holds are shown as one row");
            return true;
        }
        const std::size_t partial = held > complete * withRing ? held - complete * withRing : 0;
        chunks_.resize(std::min(held, complete * withRing));
        MarkUnitRings(perDirection);
        // The mask stays as read: it is what the header says, and info shows it.
        FlcUnitRecord kept = u;
        kept.directions = static_cast<std::uint16_t>(complete);
        unit_ = kept;
        if (complete == u.directions) {
            Warn(said + ": every direction is whole, only the last one's ring frame is missing");
        } else {
            const std::size_t missing = u.directions - complete;
            said += ": " + std::to_string(complete) + " of its " + std::to_string(u.directions) +
                    (complete == 1 ? " directions is whole; " : " directions are whole; ") +
                    (missing == 1 ? "direction " + std::to_string(complete + 1) + " is missing"
                                  : "directions " + std::to_string(complete + 1) + " to " +
                                        std::to_string(u.directions) + " are missing");
            if (partial > 0) {
                said += ", and the " + std::to_string(partial) + " of direction " + std::to_string(complete + 1) +
                        "'s frames it holds are left out";
            }
            Warn(said);
        }
        return true;
    }

    // The sub-chunks of one frame, bounded by the frame's own size: the game's tools declare
    // one sub-chunk more than they write, so the frame's end is what stops the walk.
    // Chunks are named by where they start, as every warning of the frame list names them, and
    // by the frame they show, counted from 0 as everywhere else.
    void Apply(const FrameChunk& chunk) {
        const std::string where = "the frame chunk at byte " + std::to_string(chunk.begin - kFrameHeaderBytes) +
                                  (chunk.ring ? " (a ring frame)" : " (frame " + std::to_string(shown_) + ")");
        std::size_t pos = chunk.begin;
        for (std::uint16_t i = 0; i < chunk.declared && chunk.end - pos >= kChunkHeaderBytes; ++i) {
            const std::uint8_t* at = data_ + pos;
            const std::size_t left = chunk.end - pos;
            std::uint64_t bytes = ReadLE<std::uint32_t>(at);
            const std::uint16_t type = ReadLE<std::uint16_t>(at + 4);
            const bool palette = type == COLOR_256 || type == COLOR_64;
            if (palette && bytes > left) bytes = MeasuredPaletteBytes(at, left);
            if (bytes < kChunkHeaderBytes) {
                Warn(where + ": damaged sub-chunk size; the rest of the frame is ignored");
                return;
            }
            if (bytes > left) {
                Warn(where + ": a " + ChunkName(type) + " runs past the end of its frame");
                bytes = left;
            }
            const Cursor body(at + kChunkHeaderBytes, static_cast<std::size_t>(bytes) - kChunkHeaderBytes);
            bool clean = true;
            switch (type) {
                case COLOR_256:
                case COLOR_64: {
                    const auto before = canvas_.palette;
                    Cursor colours = body;
                    clean = DecodeColours(colours, &canvas_.palette, type == COLOR_64);
                    paletteChanged_ |= std::memcmp(before.data(), canvas_.palette.data(), sizeof before) != 0;
                    break;
                }
                case BYTE_RUN: clean = DecodeByteRun(body, canvas_); break;
                case DELTA_FLC: clean = DecodeDeltaFlc(body, canvas_); break;
                case DELTA_FLI: clean = DecodeDeltaFli(body, canvas_); break;
                case BLACK: canvas_.Black(); break;
                case COPY: clean = DecodeCopy(body, canvas_); break;
                default: break;  // a stamp or a kind no picture depends on
            }
            if (!clean) Warn(where + ": damaged " + ChunkName(type) + " data, drawn as far as it goes");
            pos += static_cast<std::size_t>(bytes);
        }
    }

    const std::uint8_t* data_;
    std::size_t size_;
    FlcHeader header_;
    std::vector<FrameChunk> chunks_;
    std::optional<std::size_t> cutAt_;  // where the end of the file cut a frame chunk short
    std::size_t frameCount_ = 0;
    std::optional<FlcUnitRecord> unit_;
    Canvas canvas_;
    std::size_t next_ = 0;
    std::size_t shown_ = 0;  // shown frames drawn so far
    bool paletteChanged_ = false;
    std::vector<std::string> warnings_;
    std::string error_;
};

// The file's bytes through `decode`; a failure is the reason alone, as ReadPictureFile gives it.
template <class Decode>
auto ReadAndDecode(const std::string& path, Decode decode) -> decltype(decode(nullptr, 0)) {
    auto bytes = ReadFileBytes(path);
    if (!bytes) return Failure{bytes.error()};
    return decode(bytes->data(), bytes->size());
}

// Draws the shown frames in turn, up to and including `last`, handing each to `take` with its
// number; one palette holds for the whole animation, so a change is said once.
template <class Take>
void WalkFrames(FlcWalker& walker, std::size_t last, Take take) {
    bool paletteWarned = false;
    for (std::size_t shown = 0; shown <= last && walker.NextFrame(); ++shown) {
        if (shown > 0 && walker.PaletteChanged() && !paletteWarned) {
            walker.Warnings().push_back("the palette changes at frame " + std::to_string(shown) +
                                        "; every frame keeps the first frame's palette");
            paletteWarned = true;
        }
        take(shown, walker.Picture());
    }
}

// The header's description of the animation, without a frame drawn.
FlcFrame Described(FlcWalker& walker) {
    FlcFrame frame;
    frame.frameCount = walker.FrameCount();
    frame.width = walker.Header().width;
    frame.height = walker.Header().height;
    frame.speedMs = walker.Header().speedMs;
    frame.unit = walker.Unit();
    return frame;
}

}  // namespace

Result<FlcAnimation> DecodeFlc(const std::uint8_t* data, std::size_t size) {
    FlcWalker walker(data, size);
    if (!walker.Open()) return Failure{walker.Error()};
    // Every frame is held at once, so together they obey the picture cap.
    if (!FlcFitsWhole(Described(walker))) return Failure{"Can't allocate memory"};
    FlcAnimation animation;
    animation.width = walker.Header().width;
    animation.height = walker.Header().height;
    animation.speedMs = walker.Header().speedMs;
    animation.unit = walker.Unit();
    animation.frames.reserve(walker.FrameCount());
    WalkFrames(walker, walker.FrameCount(), [&animation](std::size_t shown, const Canvas& picture) {
        if (shown == 0) animation.palette = picture.palette;
        animation.frames.push_back(picture.pixels);
    });
    animation.warnings = std::move(walker.Warnings());
    return animation;
}

Result<FlcFrame> DecodeFlcFrame(const std::uint8_t* data, std::size_t size, std::size_t index) {
    FlcWalker walker(data, size);
    if (!walker.Open()) return Failure{walker.Error()};
    FlcFrame frame = Described(walker);
    if (index >= walker.FrameCount()) return frame;
    // Only the running picture is held, and handed over: any flic whose one picture fits the
    // cap gives each of its frames.
    WalkFrames(walker, index, [](std::size_t, const Canvas&) {});
    frame.palette = walker.Picture().palette;
    frame.pixels = walker.TakePixels();
    frame.warnings = std::move(walker.Warnings());
    return frame;
}

bool FlcFitsWhole(const FlcFrame& described) {
    const std::uint64_t picture = std::uint64_t(std::max(described.width, 0)) *
                                  std::uint64_t(std::max(described.height, 0));
    return picture * described.frameCount <= kMaxImageBytes;
}

Result<FlcFrame> DescribeFlc(const std::uint8_t* data, std::size_t size, FlcLook look) {
    FlcWalker walker(data, size);
    if (!walker.Open()) return Failure{walker.Error()};
    FlcFrame frame = Described(walker);
    if (look == FlcLook::EveryFrame) WalkFrames(walker, walker.FrameCount(), [](std::size_t, const Canvas&) {});
    frame.warnings = std::move(walker.Warnings());
    return frame;
}

Result<FlcAnimation> ReadFlcFile(const std::string& path) { return ReadAndDecode(path, DecodeFlc); }

Result<FlcFrame> ReadFlcFrameFile(const std::string& path, std::size_t index) {
    return ReadAndDecode(
        path, [index](const std::uint8_t* data, std::size_t size) { return DecodeFlcFrame(data, size, index); });
}

Result<FlcFrame> DescribeFlcFile(const std::string& path, FlcLook look) {
    return ReadAndDecode(path,
                         [look](const std::uint8_t* data, std::size_t size) { return DescribeFlc(data, size, look); });
}

struct FlcPlayback::Walk {
    std::vector<std::uint8_t> bytes;
    std::optional<FlcWalker> walker;
    FlcFrame described;
    std::size_t index = 0;
    // The frames drawn before warn once: a walk from the start draws them again.
    std::size_t farthest = 0;
    std::vector<std::string> warnings;
    bool paletteWarned = false;

    void Collect(bool fresh) {
        std::vector<std::string>& found = walker->Warnings();
        for (std::string& warning : found) {
            if (!fresh) break;
            if (warnings.size() < kMostWarnings) {
                warnings.push_back(std::move(warning));
            } else if (warnings.size() == kMostWarnings) {
                warnings.push_back("further warnings left out");
            }
        }
        found.clear();
    }
    bool Start(bool fresh) {
        walker.emplace(bytes.data(), bytes.size());
        if (!walker->Open()) return false;
        const bool drawn = walker->NextFrame();
        index = 0;
        Collect(fresh);
        return drawn;
    }
    void Advance() {
        walker->NextFrame();
        ++index;
        const bool fresh = index > farthest;
        if (fresh && walker->PaletteChanged() && !paletteWarned) {
            walker->Warnings().push_back("the palette changes at frame " + std::to_string(index) +
                                         "; every frame keeps the first frame's palette");
            paletteWarned = true;
        }
        Collect(fresh);
        farthest = std::max(farthest, index);
    }
};

FlcPlayback::FlcPlayback() = default;
FlcPlayback::FlcPlayback(FlcPlayback&&) noexcept = default;
FlcPlayback& FlcPlayback::operator=(FlcPlayback&&) noexcept = default;
FlcPlayback::~FlcPlayback() = default;

Result<FlcPlayback> FlcPlayback::Open(std::vector<std::uint8_t> bytes) {
    auto walk = std::make_unique<Walk>();
    walk->bytes = std::move(bytes);
    if (!walk->Start(true)) {
        if (!walk->walker->Error().empty()) return Failure{walk->walker->Error()};
        return Failure{"FLC holds no frame"};
    }
    walk->described = korvane::Described(*walk->walker);
    FlcPlayback playback;
    playback.walk_ = std::move(walk);
    return playback;
}

Result<FlcPlayback> FlcPlayback::OpenFile(const std::string& path) {
    auto bytes = ReadFileBytes(path);
    if (!bytes) return Failure{bytes.error()};
    return Open(std::move(bytes).value());
}

bool FlcPlayback::Show(std::size_t index) {
    Walk& walk = *walk_;
    if (index >= walk.described.frameCount) return false;
    if (index < walk.index && !walk.Start(false)) return false;
    while (walk.index < index) walk.Advance();
    return true;
}

std::size_t FlcPlayback::Index() const { return walk_->index; }
const FlcFrame& FlcPlayback::Described() const { return walk_->described; }
const std::vector<std::uint8_t>& FlcPlayback::Pixels() const { return walk_->walker->Picture().pixels; }
const std::array<RgbQuad, 256>& FlcPlayback::Palette() const { return walk_->walker->Picture().palette; }
const std::vector<std::string>& FlcPlayback::Warnings() const { return walk_->warnings; }

}  // namespace korvane
