// The viewer's open file without a window: what it reads of a storyboard or a unit file, the
// grid given by hand, the cells drawn for the screen and cut out for saving.
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "image/FlcAnimation.h"
#include "tests/support/UnitStoryboard.h"
#include "ui/viewer/ViewerDocument.h"

using namespace korvane;

namespace {

// With a one-pixel line before, between and after the cells, column c starts at x = 1 + 5c and row
// r at y = 1 + 4r, the positions the first test relies on.
constexpr StoryboardGeometry kGrid{4, 3, 3, 8};  // cells of 4 x 3, 3 frames, 8 rows

// Each cell one colour that names its row and frame, but its top-left pixel, which is magenta.
QColor CellColour(std::uint32_t row, std::uint32_t column) {
    // Red runs from 20 to 160 over the 8 rows and green from 40 to 140 over the 3 columns, so no
    // two cells share a colour and none is magenta. A wrong row or column therefore shows in the
    // pixel compared.
    return QColor(20 + static_cast<int>(row) * 20, 40 + static_cast<int>(column) * 50, 7);
}

QString WriteStoryboard(const QTemporaryDir& dir, const char* name, const StoryboardGeometry& grid) {
    CDibImage picture;
    test::PaintStoryboard(picture, grid, [](std::uint32_t row, std::uint32_t column, std::uint32_t x, std::uint32_t y) {
        const QColor c = CellColour(row, column);
        return x == 0 && y == 0 ? kMagenta
                                : MakeColour(static_cast<std::uint8_t>(c.red()), static_cast<std::uint8_t>(c.green()),
                                             static_cast<std::uint8_t>(c.blue()));
    });
    const QString path = dir.filePath(name);
    // EXPECT and not ASSERT, since ASSERT needs a function that returns void. After a failed save
    // the path is still returned, and the caller's Open has to catch it.
    EXPECT_TRUE(picture.Save(path.toLocal8Bit().constData(), FORMAT_BMP)) << picture.LastError();
    return path;
}

}  // namespace

TEST(ViewerDocument, AStoryboardGivesItsGridItsOrientationsAndSeeThroughCells) {
    QTemporaryDir dir;
    ViewerDocument document;
    QString error;
    // Later lines dereference Grid() unchecked, so a failure to open or to find a grid must end
    // the test here.
    ASSERT_TRUE(document.Open(WriteStoryboard(dir, "Walk.bmp", kGrid), error)) << error.toStdString();
    ASSERT_TRUE(document.Playable());
    EXPECT_EQ(document.Grid()->columns, 3u);
    EXPECT_EQ(document.Grid()->rows, 8u);
    EXPECT_EQ(document.RowNames(), QStringList({"SW", "S", "SE", "E", "NE", "N", "NW", "W"}));
    EXPECT_TRUE(document.Notes().isEmpty());
    EXPECT_FALSE(document.IsUnitFile());
    EXPECT_EQ(document.UnitRecordLine(), "");
    EXPECT_FALSE(document.FileIntervalMs());

    const ShownCell cell = document.Cell(1, 2);
    // Frame 2 gives x = 1 + 2 * (4 + 1) = 11 and row 1 gives y = 1 + 1 * (3 + 1) = 5. The
    // rectangle covers the cell without its lines.
    EXPECT_EQ(cell.rect, QRect(11, 5, 4, 3));
    EXPECT_FALSE(cell.offset);
    ASSERT_EQ(cell.image.size(), QSize(4, 3));
    // The magenta pixel comes back with alpha 0, while (2, 1) keeps the cell's colour, (40, 140,
    // 7).
    EXPECT_EQ(cell.image.pixelColor(0, 0).alpha(), 0);
    EXPECT_EQ(cell.image.pixelColor(2, 1), CellColour(1, 2));

    CDibImage frame;
    ASSERT_TRUE(document.CutOut(1, 2, frame));
    EXPECT_EQ(frame.Width(), 4);
    EXPECT_EQ(frame.Height(), 3);
}

TEST(ViewerDocument, APictureWithoutAGridWaitsForItsCellSizeAndAFileThatCannotBeReadChangesNothing) {
    QTemporaryDir dir;
    CDibImage plain;
    // One even grey leaves no separator lines to find a grid by. The size still suits cells of 4 x
    // 3: 16 = 3 * 5 + 1 and 9 = 2 * 4 + 1, so 3 columns and 2 rows.
    plain.Allocate(16, 9, 24, FORMAT_BMP);
    for (int y = 0; y < plain.Height(); ++y) {
        for (int x = 0; x < plain.Width(); ++x) plain.SetPixelColour(x, y, MakeColour(90, 90, 90));
    }
    const QString path = dir.filePath("plain.bmp");
    ASSERT_TRUE(plain.Save(path.toLocal8Bit().constData(), FORMAT_BMP));

    ViewerDocument document;
    QString error;
    ASSERT_TRUE(document.Open(path, error));
    EXPECT_FALSE(document.Grid());
    EXPECT_FALSE(document.Playable());
    EXPECT_TRUE(document.RowNames().isEmpty());
    EXPECT_TRUE(document.Notes().startsWith("plain.bmp: ")) << document.Notes().toStdString();
    EXPECT_TRUE(document.Notes().endsWith("Set the cell size under Grid and press \"Use this grid\"."));

    // Cells 5 wide take 6 pixels with their line, and the 15 left after the first line are no
    // multiple of 6. The refusal leaves the grid unset and puts its reason in the notes; the size
    // accepted next clears them.
    EXPECT_FALSE(document.UseCellSize(5, 3));
    EXPECT_FALSE(document.Grid());
    EXPECT_TRUE(document.Notes().contains("does not fit")) << document.Notes().toStdString();
    ASSERT_TRUE(document.UseCellSize(4, 3));
    EXPECT_EQ(document.Grid()->rows, 2u);
    EXPECT_TRUE(document.Notes().isEmpty());

    // The failed Open must fill the error yet keep the path and the hand-set grid of the file
    // already open.
    EXPECT_FALSE(document.Open(dir.filePath("missing.bmp"), error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_FALSE(error.contains("missing.bmp")) << "the window names the file: " << error.toStdString();
    EXPECT_EQ(document.Path(), path);
    EXPECT_EQ(document.Grid()->rows, 2u);
}

TEST(ViewerDocument, AUnitFileIsItsDirectionsAtItsSpeedDrawnAsTheGameDrawsThem) {
    QTemporaryDir dir;
    FlcAnimation animation;
    animation.width = 20;
    animation.height = 10;
    animation.speedMs = 150;
    // The entry's bytes are in the order blue, green, red, so index i is shown as QColor(9, 255 -
    // i, 7).
    for (int i = 0; i < 256; ++i) animation.palette[i] = {7, static_cast<std::uint8_t>(255 - i), 9, 0};
    for (int f = 0; f < 3; ++f) {
        // 200 is 20 x 10, one index per pixel. Frame f is filled with 100 + f, which tells the
        // frames apart.
        std::vector<std::uint8_t> pixels(200, static_cast<std::uint8_t>(100 + f));
        pixels[0] = 255;  // see-through
        animation.frames.push_back(std::move(pixels));
    }
    FlcUnitRecord unit;
    unit.directions = 1;
    unit.framesPerDirection = 3;
    unit.left = 100;
    unit.top = 110;
    // Three frames at 150 ms, in step with speedMs above.
    unit.animationTime = 450;
    unit.directionMask = 0x0001;
    animation.unit = unit;
    const QString path = dir.filePath("Walk.flc");
    ASSERT_TRUE(WriteFlcFile(path.toStdString(), animation).ok());

    ViewerDocument document;
    QString error;
    ASSERT_TRUE(document.Open(path, error)) << error.toStdString();
    EXPECT_TRUE(document.IsUnitFile());
    EXPECT_EQ(document.RowNames(), QStringList({"Row 1"}));
    EXPECT_EQ(document.FileIntervalMs(), 150);
    EXPECT_EQ(document.Grid()->columns, 3u);
    EXPECT_EQ(document.UnitRecordLine().toStdString(),
              "Unit: 1 direction of 3 frames at 150 ms, 20 x 10 at 100, 110 on 240 x 240");
    EXPECT_FALSE(document.UseCellSize(4, 3)) << "a unit file's grid is its own";
    // The frames show before the whole file is taken apart into a storyboard.
    EXPECT_TRUE(document.Picture().IsEmpty());

    const ShownCell cell = document.Cell(0, 1);
    ASSERT_EQ(cell.image.size(), QSize(20, 10));
    // A unit file's cell carries an offset, where the storyboard's cell in the first test has
    // none.
    ASSERT_TRUE(cell.offset);
    EXPECT_EQ(cell.image.pixelColor(0, 0).alpha(), 0);
    // Frame 1 is filled with index 101, so green is 255 - 101 = 154.
    EXPECT_EQ(cell.image.pixelColor(5, 5), QColor(9, 255 - 101, 7));

    CDibImage frame;
    // Cutting out a frame is what fills Picture(), so the check that it is empty has to stay above
    // this call. The sheet then exists, and BuildUnitSheet below returns false because nothing is
    // left to make.
    ASSERT_TRUE(document.CutOut(0, 1, frame));
    EXPECT_FALSE(document.Picture().IsEmpty());
    EXPECT_EQ(frame.BitCount(), 8);
    // Measured against the grid's cell and not the 20 pixels of the flic's own width.
    EXPECT_EQ(frame.Width(), static_cast<std::int32_t>(document.Grid()->cellWidth));
    EXPECT_FALSE(document.BuildUnitSheet()) << "made once";
}

// A plain flic whose frames together pass the picture cap opens to play a frame at a time:
// no sheet of its frames is made, and a frame is drawn when it is shown. A unit file so long
// still shows its first frame alone, its directions needing the whole.
TEST(ViewerDocument, AFlicTooLongToHoldIsPlayedAFrameAtATime) {
    // 600 MB of frames in 13 KB, past the picture cap; 537 MB in 38 KB, just within it.
    const struct {
        const char* file;
        std::uint32_t frames;
        int width, height;
    } cases[] = {{"flc-600-black-frames-of-1000x1000.flc", 600, 1000, 1000},
                 {"flc-1747-black-frames-of-640x480.flc", 1747, 640, 480}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        ViewerDocument document;
        QString error;
        ASSERT_TRUE(document.Open(QString(KORVANE_FIXTURES_DIR) + "/hostile/" + c.file, error)) << error.toStdString();
        EXPECT_TRUE(document.IsPlayedFrameByFrame());
        EXPECT_FALSE(document.IsUnitFile());
        // False here means that no sheet can be made, not that one exists already: Picture() and
        // Sheet() stay empty.
        EXPECT_FALSE(document.BuildUnitSheet());
        EXPECT_TRUE(document.Picture().IsEmpty());
        EXPECT_TRUE(document.Sheet().isNull());
        ASSERT_TRUE(document.Playable());
        // All the frames lie in a single row, so a frame's number is its column and the row passed
        // to Cell and CutOut is 0.
        EXPECT_EQ(document.Grid()->columns, c.frames);
        EXPECT_EQ(document.Notes(), QString("%1: its %2 frames of %3 x %4 pixels are too many to hold together, so "
                                            "each is drawn as it is shown and no sheet is made.")
                                        .arg(c.file)
                                        .arg(c.frames)
                                        .arg(c.width)
                                        .arg(c.height));
        // Last, second, then middle, as 599, 1, 300 for the first file: drawing must work when
        // jumping back as well as forward, not just in playing order.
        for (const std::uint32_t frame : {c.frames - 1, 1u, c.frames / 2}) {
            EXPECT_EQ(document.Cell(0, frame).image.size(), QSize(c.width, c.height)) << frame;
        }
        // Frames count from 0, so c.frames is one past the last and gives a null image.
        EXPECT_TRUE(document.Cell(0, c.frames).image.isNull());
        CDibImage cut;
        // Saving a frame works without the sheet too, and the cut keeps 8 bits per pixel.
        ASSERT_TRUE(document.CutOut(0, c.frames / 2, cut));
        EXPECT_EQ(cut.BitCount(), 8);
        EXPECT_EQ(cut.Height(), c.height);
    }
}
