// Writing FLC animations the way the game's unit files are laid out: the palette once, in the
// first frame; a BYTE_RUN key frame at the start of every direction; DELTA_FLC for every
// other frame; and after each direction a ring frame, the delta back to its first frame.
#include <algorithm>
#include <cstring>
#include <limits>

#include "image/AtomicFile.h"
#include "image/ByteStream.h"
#include "image/FlcAnimation.h"
#include "image/FlcFormat.h"
#include "image/LittleEndian.h"
#include "image/StreamWriter.h"

namespace korvane {

namespace {

using namespace flc;
using Bytes = std::vector<std::uint8_t>;

// A chunk's size is known only once its data is written: room is kept and filled in at the end.
std::size_t BeginChunk(Bytes& out, std::uint16_t type) {
    const std::size_t at = out.size();
    AppendLE<std::uint32_t>(out, 0);
    AppendLE<std::uint16_t>(out, type);
    return at;
}

// Sub-chunks are padded to an even size, the pad byte counted in it.
void EndChunk(Bytes& out, std::size_t at) {
    if ((out.size() - at) & 1) out.push_back(0);
    WriteLE<std::uint32_t>(out.data() + at, static_cast<std::uint32_t>(out.size() - at));
}

void AppendPalette(Bytes& out, const std::array<RgbQuad, 256>& palette) {
    const std::size_t at = BeginChunk(out, COLOR_256);
    AppendLE<std::uint16_t>(out, 1);  // one packet
    out.push_back(0);                 // skip nothing
    out.push_back(0);                 // 0: all 256 entries
    for (const RgbQuad& q : palette) {
        out.push_back(q.red);
        out.push_back(q.green);
        out.push_back(q.blue);
    }
    EndChunk(out, at);
}

// Runs of three or more equal bytes repeat; everything else goes as literals.
void AppendByteRunRow(Bytes& out, const std::uint8_t* row, std::size_t width) {
    const std::size_t countAt = out.size();
    out.push_back(0);
    std::size_t packets = 0;
    for (std::size_t x = 0; x < width; ++packets) {
        std::size_t run = 1;
        while (x + run < width && run < 127 && row[x + run] == row[x]) ++run;
        if (run >= 3) {
            out.push_back(static_cast<std::uint8_t>(run));
            out.push_back(row[x]);
            x += run;
            continue;
        }
        const std::size_t start = x;
        while (x < width && x - start < 128) {
            if (x + 2 < width && row[x] == row[x + 1] && row[x] == row[x + 2]) break;
            ++x;
        }
        out.push_back(static_cast<std::uint8_t>(-static_cast<std::int32_t>(x - start)));
        out.insert(out.end(), row + start, row + x);
    }
    // Readers that trust the count get the real one while it fits in its byte.
    out[countAt] = packets <= 255 ? static_cast<std::uint8_t>(packets) : 0;
}

void AppendByteRun(Bytes& out, const std::uint8_t* pixels, std::size_t width, std::size_t height) {
    const std::size_t at = BeginChunk(out, BYTE_RUN);
    for (std::size_t y = 0; y < height; ++y) AppendByteRunRow(out, pixels + y * width, width);
    EndChunk(out, at);
}

// One changed row of a DELTA_FLC: packets of 2-pixel words, each after a column skip of at most
// 255 pixels. Unchanged words between two changes are sent along when a single one stands
// between them (a new packet would cost as much).
std::size_t AppendDeltaRow(Bytes& out, const std::uint8_t* before, const std::uint8_t* after, std::size_t words) {
    auto word = [](const std::uint8_t* row, std::size_t w) {
        std::uint16_t value;
        std::memcpy(&value, row + 2 * w, 2);
        return value;
    };
    auto changed = [&](std::size_t w) { return word(before, w) != word(after, w); };
    auto same = [&](std::size_t a, std::size_t b) { return word(after, a) == word(after, b); };
    // Unchanged stretches, most of a unit's row, are passed over four words at a time.
    auto unchangedFour = [&](std::size_t w) {
        std::uint64_t b, a;
        std::memcpy(&b, before + 2 * w, 8);
        std::memcpy(&a, after + 2 * w, 8);
        return a == b;
    };
    std::size_t packets = 0, x = 0, i = 0;  // x: the pixel the next packet's skip starts from
    for (;;) {
        while (i + 4 <= words && unchangedFour(i)) i += 4;
        while (i < words && !changed(i)) ++i;
        if (i == words) break;
        std::size_t end = i + 1;
        while (end < words && (changed(end) || (end + 1 < words && changed(end + 1)))) ++end;
        std::size_t gap = 2 * i - x;
        // A skip longer than a byte holds is bridged by one unchanged word sent as it is.
        while (gap > 255) {
            out.push_back(254);
            out.push_back(1);
            out.push_back(after[x + 254]);
            out.push_back(after[x + 255]);
            ++packets;
            x += 256;
            gap -= 256;
        }
        for (std::size_t j = i; j < end; ++packets) {
            std::size_t run = 1;
            while (j + run < end && run < 128 && same(j, j + run)) ++run;
            out.push_back(static_cast<std::uint8_t>(j == i ? gap : 0));
            if (run >= 2) {
                out.push_back(static_cast<std::uint8_t>(-static_cast<std::int32_t>(run)));
                out.push_back(after[2 * j]);
                out.push_back(after[2 * j + 1]);
                j += run;
                continue;
            }
            const std::size_t start = j;
            while (j < end && j - start < 127 && !(j + 1 < end && same(j, j + 1))) ++j;
            if (j == start) ++j;  // never an empty literal
            out.push_back(static_cast<std::uint8_t>(j - start));
            out.insert(out.end(), after + 2 * start, after + 2 * j);
        }
        x = 2 * end;
        i = end;
    }
    return packets;
}

void AppendDeltaFlc(Bytes& out, const std::uint8_t* before, const std::uint8_t* after, std::size_t width,
                    std::size_t height) {
    const std::size_t at = BeginChunk(out, DELTA_FLC);
    const std::size_t linesAt = out.size();
    AppendLE<std::uint16_t>(out, 0);
    std::size_t lines = 0, skipped = 0;
    const std::size_t words = width / 2;
    for (std::size_t y = 0; y < height; ++y) {
        const std::uint8_t* b = before + y * width;
        const std::uint8_t* a = after + y * width;
        if (std::memcmp(a, b, width) == 0) {
            ++skipped;
            continue;
        }
        // A line skip holds at most 16384 lines in its negated 14 bits.
        for (; skipped > 0; skipped -= std::min<std::size_t>(skipped, 16384)) {
            AppendLE<std::uint16_t>(out, static_cast<std::uint16_t>(0x10000 - std::min<std::size_t>(skipped, 16384)));
        }
        // The last pixel of an odd width lies outside every word.
        if ((width & 1) && a[width - 1] != b[width - 1]) AppendLE<std::uint16_t>(out, 0x8000 | a[width - 1]);
        const std::size_t packetsAt = out.size();
        AppendLE<std::uint16_t>(out, 0);
        // The row's packets may move the buffer, so its address is taken after them.
        const std::size_t packets = AppendDeltaRow(out, b, a, words);
        WriteLE<std::uint16_t>(out.data() + packetsAt, static_cast<std::uint16_t>(packets));
        ++lines;
    }
    WriteLE<std::uint16_t>(out.data() + linesAt, static_cast<std::uint16_t>(lines));
    EndChunk(out, at);
}

std::size_t BeginFrame(Bytes& out) {
    const std::size_t at = out.size();
    AppendLE<std::uint32_t>(out, 0);
    AppendLE<std::uint16_t>(out, kFrameType);
    AppendLE<std::uint16_t>(out, 0);
    out.insert(out.end(), 8, 0);
    return at;
}

void EndFrame(Bytes& out, std::size_t at, std::uint16_t subChunks) {
    WriteLE<std::uint32_t>(out.data() + at, static_cast<std::uint32_t>(out.size() - at));
    WriteLE<std::uint16_t>(out.data() + at + 6, subChunks);
}

// Why the animation cannot be written, or empty.
std::string Refusal(const FlcAnimation& a) {
    if (a.width < 1 || a.height < 1 || a.width > 0xFFFF || a.height > 0xFFFF) {
        return "FLC pictures are 1 to 65535 pixels wide and high, not " + std::to_string(a.width) + " x " +
               std::to_string(a.height);
    }
    if (BlockBytesFor(a.width, a.height, 8) == 0) return "Can't allocate memory";
    if (a.frames.empty()) return "an FLC needs at least one frame";
    if (a.frames.size() > 0xFFFF) return "an FLC holds at most 65535 frames";
    const std::size_t pixels = static_cast<std::size_t>(a.width) * static_cast<std::size_t>(a.height);
    for (std::size_t k = 0; k < a.frames.size(); ++k) {
        if (a.frames[k].size() != pixels) {
            return "frame " + std::to_string(k) + " holds " + std::to_string(a.frames[k].size()) + " pixels where " +
                   std::to_string(a.width) + " x " + std::to_string(a.height) + " needs " + std::to_string(pixels);
        }
    }
    if (a.unit) {
        const FlcUnitRecord& u = *a.unit;
        if (u.directions == 0 || u.framesPerDirection == 0) {
            return "the unit record needs at least one direction and one frame per direction";
        }
        if (std::size_t{u.directions} * u.framesPerDirection != a.frames.size()) {
            return "the unit record counts " + std::to_string(u.directions) + " directions of " +
                   std::to_string(u.framesPerDirection) + " frames, but the animation holds " +
                   std::to_string(a.frames.size());
        }
    }
    return {};
}

void WriteHeader(Bytes& out, const FlcAnimation& a, std::size_t secondFrameAt) {
    std::uint8_t* h = out.data();
    WriteLE<std::uint32_t>(h + kSizeAt, static_cast<std::uint32_t>(out.size()));
    WriteLE<std::uint16_t>(h + kMagicAt, kMagicFlc);
    WriteLE<std::uint16_t>(h + kFramesAt, static_cast<std::uint16_t>(a.frames.size()));
    WriteLE<std::uint16_t>(h + kWidthAt, static_cast<std::uint16_t>(a.width));
    WriteLE<std::uint16_t>(h + kHeightAt, static_cast<std::uint16_t>(a.height));
    WriteLE<std::uint16_t>(h + kDepthAt, 8);
    WriteLE<std::uint16_t>(h + kFlagsAt, kFlagsFinished);
    WriteLE<std::uint32_t>(h + kSpeedAt, a.speedMs);
    WriteLE<std::uint16_t>(h + kAspectXAt, 1);  // square pixels
    WriteLE<std::uint16_t>(h + kAspectYAt, 1);
    WriteLE<std::uint32_t>(h + kFrame1At, static_cast<std::uint32_t>(kHeaderBytes));
    WriteLE<std::uint32_t>(h + kFrame2At, static_cast<std::uint32_t>(secondFrameAt));
    if (!a.unit) return;
    const FlcUnitRecord& u = *a.unit;
    WriteLE<std::uint16_t>(h + kUnitMarkAt, kUnitMark);
    WriteLE<std::uint16_t>(h + kDirectionsAt, u.directions);
    WriteLE<std::uint16_t>(h + kFramesPerDirectionAt, u.framesPerDirection);
    WriteLE<std::uint16_t>(h + kLeftAt, u.left);
    WriteLE<std::uint16_t>(h + kTopAt, u.top);
    WriteLE<std::uint16_t>(h + kCanvasWidthAt, u.canvasWidth);
    WriteLE<std::uint16_t>(h + kCanvasHeightAt, u.canvasHeight);
    WriteLE<std::uint16_t>(h + kAnimationTimeAt, u.animationTime);
    WriteLE<std::uint16_t>(h + kZeroBeforeMaskAt, 0);
    WriteLE<std::uint16_t>(h + kDirectionMaskAt, u.directionMask);
}

}  // namespace

Result<std::vector<std::uint8_t>> EncodeFlc(const FlcAnimation& animation) {
    if (std::string why = Refusal(animation); !why.empty()) return Failure{why};
    const std::size_t width = static_cast<std::size_t>(animation.width);
    const std::size_t height = static_cast<std::size_t>(animation.height);
    // A plain animation is one direction of all its frames.
    const std::size_t directions = animation.unit ? animation.unit->directions : 1;
    const std::size_t perDirection = animation.frames.size() / directions;

    Bytes out(kHeaderBytes, 0);
    // Deltas of moving units are a small part of a key frame; this keeps most growth away.
    out.reserve(kHeaderBytes + 1024 + animation.frames.size() * (width * height / 4 + 64));
    std::size_t secondFrameAt = 0;
    for (std::size_t d = 0; d < directions; ++d) {
        const std::size_t first = d * perDirection;
        for (std::size_t k = 0; k <= perDirection; ++k) {
            const std::size_t frameAt = BeginFrame(out);
            if (frameAt != kHeaderBytes && secondFrameAt == 0) secondFrameAt = frameAt;
            std::uint16_t subChunks = 1;
            if (frameAt == kHeaderBytes) {
                AppendPalette(out, animation.palette);
                ++subChunks;
            }
            if (k == 0) {
                AppendByteRun(out, animation.frames[first].data(), width, height);
            } else {
                // k == perDirection is the ring frame: from the direction's last frame to its first.
                const std::size_t to = k == perDirection ? first : first + k;
                AppendDeltaFlc(out, animation.frames[first + k - 1].data(), animation.frames[to].data(), width, height);
            }
            EndFrame(out, frameAt, subChunks);
            if (out.size() > std::numeric_limits<std::uint32_t>::max()) {
                return Failure{"the animation is too large for an FLC file (over 4 GiB)"};
            }
        }
    }
    WriteHeader(out, animation, secondFrameAt);
    return out;
}

Status WriteFlcFile(const std::string& path, const FlcAnimation& animation) {
    auto bytes = EncodeFlc(animation);
    if (!bytes) return Failure{bytes.error()};
    CAtomicFile file(path);
    std::FILE* handle = file.Open();
    if (handle == nullptr) return Failure{file.Error()};
    CFileStream stream(handle);
    CStreamWriter writer(stream);
    if (!writer.Write(bytes->data(), bytes->size()) || !writer.Flush()) {
        return Failure{writer.Failure("cannot write FLC data")};
    }
    if (!file.Commit()) return Failure{file.Error()};
    return Success();
}

}  // namespace korvane
