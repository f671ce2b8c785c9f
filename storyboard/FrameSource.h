#pragma once
// Where one unit's frames lie: base folder + orientation + separator + prefix + number + ".bmp"
// (or ".png", when the frame the user chose is a PNG).
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "image/Colour.h"
#include "storyboard/Orientation.h"

namespace korvane {

class CDibImage;

// The extensions frame files may have; the chosen frame's decides for the whole unit.
inline constexpr const char* kBmpFrames = ".bmp";
inline constexpr const char* kPngFrames = ".png";

struct FrameSource {
    std::string baseFolder;              // parent of the orientation sub-folders, with its trailing separator
    std::string prefix;                  // common start of the frame names; may be empty
    std::uint32_t firstNumber = 0;       // number in the name of the first frame: 0, or 1 for "First = 1"
    std::string extension = kBmpFrames;  // of every frame file: kBmpFrames or kPngFrames
    // Frames read with their alpha plane rather than with the key colour wherever alpha is low,
    // for a storyboard that keeps the frames' transparency.
    bool keepAlpha = false;
};

// The digits that close a frame file's title: its frame number.
inline constexpr std::size_t kFrameNumberDigits = 4;

// The frame prefix a file title stands for: the title without its frame number, the last four
// digits it ends in. Digits before them belong to the unit's name (T34, M1A1, BGat1, ZX-10),
// and a title that does not end in four digits has no frame number to drop.
std::string framePrefixOf(const std::string& title);

// True when the title ends in a frame number.
bool endsInFrameNumber(const std::string& title);

// Derives base folder and prefix from any frame file the user picked: the prefix is
// framePrefixOf the file's title, the base folder the parent of the file's folder, and the
// extension ".png" when the file's is (in any letter case), else ".bmp". The folder holding
// the file is not checked against the orientation names.
FrameSource frameSourceFromChosenFile(const std::string& path);

// The folder of one orientation's frames: base folder + orientation name, no separator after.
std::string orientationFolder(const std::string& baseFolder, Orientation o);

// Frame file `number` of an orientation folder: folder + separator + prefix + the number in at
// least four digits + the extension. Every tool that reads or writes frame folders names files so.
std::string frameFileIn(const std::string& orientationFolder, const std::string& prefix, std::int64_t number,
                        const std::string& extension = kBmpFrames);

// The format the unit's frame files are read in.
ImageFormat frameFormat(const FrameSource& source);

// True for a file named as a frame of the other extension: a folder that holds both reads
// only the unit's own.
bool isOtherFramesFile(const FrameSource& source, const std::string& name);

// The nominal path of frame `index` (counted from 0) of orientation `o`.
std::string frameFilePath(const FrameSource& source, Orientation o, std::uint32_t index);

// The file that holds frame `index` of `o`: its nominal name found without regard to letter
// case or, when there is none, a file of the same title with another extension (a frame saved
// as PNG or JPEG, say). Such a file is there but may not be readable: whoever measures the
// frames names it rather than taking it for a missing frame. Nothing when neither exists.
std::optional<std::string> findFrameFile(const FrameSource& source, Orientation o, std::uint32_t index);

// A frame whose file is there but cannot be read, and why (the codec's words).
struct UnreadableFrame {
    std::string path;
    std::string reason;
};

// Loads that frame in the unit's format, finding its file without regard to letter case. A missing or
// unreadable file leaves `frame` empty (0 x 0) and gives false. Given `unreadable`, a file that is
// there but cannot be read is named in it, with the reason; after any other outcome it is cleared.
bool loadFrame(const FrameSource& source, Orientation o, std::uint32_t index, CDibImage& frame,
               UnreadableFrame* unreadable = nullptr);

// The same pixels as loadFrame, with `frame`'s storage kept when the new frame has its size.
bool loadFrameReusing(const FrameSource& source, Orientation o, std::uint32_t index, CDibImage& frame,
                      UnreadableFrame* unreadable = nullptr);

// The width and height loadFrame would give, read from the file's headers alone; false when
// it would leave the frame empty.
bool readFrameSize(const FrameSource& source, Orientation o, std::uint32_t index, std::int32_t& width,
                   std::int32_t& height);

}  // namespace korvane
