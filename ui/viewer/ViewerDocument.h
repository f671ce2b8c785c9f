#pragma once
// The file the viewer has open, apart from any widget: the picture or the unit animation, the
// grid its cells lie on, the unit record, and how its 8-bit pixels are drawn. The window shows
// what it holds; the tests read it without a window.
#include <QImage>
#include <QPoint>
#include <QRect>
#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>
#include <optional>

#include "image/DibImage.h"
#include "image/FlcAnimation.h"
#include "storyboard/StoryboardGeometry.h"
#include "unit/PixelRoles.h"
#include "unit/UnitDrawing.h"

namespace korvane {

// One cell as the animation shows it.
struct ShownCell {
    QImage image;                  // ARGB, see-through pixels clear; null when there is none
    QRect rect;                    // where it lies on the sheet
    std::optional<QPoint> offset;  // a unit frame's place on its tile; none: centred on it
};

class ViewerDocument {
public:
    // Opens a storyboard or a unit animation (by its extension); a file that cannot be read
    // gives its reason in `error` and leaves the open file as it was.
    bool Open(const QString& path, QString& error);
    // Reads the open picture's grid again with the cell size the user gives; a size that does
    // not fit leaves the grid as it was and says why in the notes.
    bool UseCellSize(std::uint32_t width, std::uint32_t height);
    // The colours civilization indices are drawn in; null for the file's own.
    void SetCivilizationColours(const CivilizationColours* colours);
    // The rules whose palette roles are marked over each cell of rendered frames; none: no marks.
    void SetRoleMarks(const std::optional<PixelRoleRules>& rules) { roleMarks_ = rules; }
    // The storyboard of an open unit file, for the sheet and for cutting frames out: taking the
    // whole file apart costs more than showing a frame, so it is made when first needed.
    // True when it was made now.
    bool BuildUnitSheet();

    const QString& Path() const { return path_; }
    bool IsEmpty() const { return path_.isEmpty(); }
    bool IsUnitFile() const { return unit_.has_value(); }
    // A plain flic too long to hold whole: each frame is drawn when shown, and no sheet is made.
    bool IsPlayedFrameByFrame() const { return played_.has_value(); }
    // The storyboard; for a unit file, empty until its sheet is made.
    const CDibImage& Picture() const { return picture_; }
    // The picture as the sheet shows it, opaque.
    const QImage& Sheet() const { return sheet_; }
    const std::optional<StoryboardGeometry>& Grid() const { return grid_; }
    bool Playable() const;
    // What the user is told about the file: why no grid was found, what the reader warned of.
    const QString& Notes() const { return notes_; }
    void SetNotes(const QString& notes) { notes_ = notes; }
    // A unit file's header record in one line; empty for a storyboard.
    QString UnitRecordLine() const;
    // The rows by name: the eight orientations, or numbered.
    QStringList RowNames() const;
    // The time a unit file gives each frame; none for a storyboard.
    std::optional<int> FileIntervalMs() const;

    // The cell at `row` and `column` drawn for the screen: magenta see-through, or an 8-bit
    // picture's indices drawn as the game draws them.
    // A flic played a frame at a time draws the frame now, and adds what it found to the notes.
    ShownCell Cell(std::uint32_t row, std::uint32_t column);
    // The cell as it is in the file: an 8-bit frame keeps its indices and palette.
    bool CutOut(std::uint32_t row, std::uint32_t column, CDibImage& frame);

private:
    void TakePicture(CDibImage& picture, const QString& path);
    void UpdateDrawing();
    bool OpenFrameByFrame(const std::string& file, const QString& path, QString& error);
    void NotePlayedWarnings();

    CDibImage picture_;
    QImage sheet_;
    QImage indexed_;  // an 8-bit picture's indices, drawn as the game draws them; else null
    QImage alpha_;    // a storyboard that keeps its frames' alpha, with it; else null
    std::optional<PixelRoleRules> roleMarks_;
    std::optional<FlcAnimation> unit_;  // an open unit file's frames, shown as they are stored
    std::optional<FlcPlayback> played_;
    std::size_t playedWarnings_ = 0;  // how many of its warnings the notes hold
    bool unitSheetPending_ = false;
    std::optional<CivilizationColours> civilization_;
    std::array<DrawnColour, 256> drawing_{};
    std::optional<StoryboardGeometry> grid_;
    QString path_;
    QString notes_;
};

}  // namespace korvane
