// The viewer draws 8-bit storyboards as the game draws them: see-through, shadows and smoke
// over the ground, civilization colours from a list, the unit on its tile.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QSpinBox>
#include <QTest>

#include "unit/StoryboardToUnit.h"
#include "unit/UnitDirections.h"
#include "unit/UnitDrawing.h"
#include "tests/ui/viewer/ViewerFixture.h"
#include "ui/viewer/StoryboardViews.h"

using namespace korvane;

namespace {

constexpr int kCellW = 6, kCellH = 4, kFrames = 3;
constexpr std::uint8_t kLine = 70;  // black, for the separators
const QColor kTeal(0, 128, 128);    // the viewer's first background

// Entry i is (i, 255 - i, 7); the separators' entry is black and 255 magenta.
RgbQuad PaletteEntry(int i) {
    if (i == kLine) return {0, 0, 0, 0};
    if (i == 255) return {255, 0, 255, 0};
    return {7, static_cast<std::uint8_t>(255 - i), static_cast<std::uint8_t>(i), 0};
}
QColor EntryColour(int i) {
    const RgbQuad e = PaletteEntry(i);
    return QColor(e.red, e.green, e.blue);
}

// The first pixels of each cell's top line hold one index of each range; the rest is 100 + frame.
constexpr std::uint8_t kTopLine[] = {255, 240, 230, 10, 100};

void WriteEightBitStoryboard(const QString& path) {
    const int width = kFrames * (kCellW + 1) + 1, height = 8 * (kCellH + 1) + 1;
    CDibImage picture(width, height, 8, FORMAT_BMP);
    for (int i = 0; i < 256; ++i) {
        const RgbQuad e = PaletteEntry(i);
        picture.SetPaletteColour(static_cast<std::uint32_t>(i), e.red, e.green, e.blue);
    }
    for (int fromTop = 0; fromTop < height; ++fromTop) {
        for (int x = 0; x < width; ++x) {
            const int cx = x % (kCellW + 1) - 1, cy = fromTop % (kCellH + 1) - 1;
            std::uint8_t index = kLine;
            if (cx >= 0 && cy >= 0) {
                index = static_cast<std::uint8_t>(100 + x / (kCellW + 1));
                if (cy == 0 && cx < 5) index = kTopLine[cx];
            }
            picture.SetPixelIndex(x, height - 1 - fromTop, index);
        }
    }
    ASSERT_TRUE(picture.Save(path.toLocal8Bit().constData(), FORMAT_BMP)) << picture.LastError();
}

// A civilization palette as the game keeps them: a 1 x 1 8-bit PCX whose entry i is (200, i, 50).
void WritePalettePicture(const QString& path, int bits = 8) {
    CDibImage picture(1, 1, bits, FORMAT_PCX);
    if (bits == 8) {
        for (std::uint32_t i = 0; i < 256; ++i) picture.SetPaletteColour(i, 200, static_cast<std::uint8_t>(i), 50);
    }
    ASSERT_TRUE(picture.Save(path.toLocal8Bit().constData(), bits == 8 ? FORMAT_PCX : FORMAT_BMP))
        << picture.LastError();
}

QColor Shown(Colour c) { return QColor(RedOf(c), GreenOf(c), BlueOf(c)); }
Colour Ground(const QColor& c) { return MakeColour(c.red(), c.green(), c.blue()); }

// Painting rounds through premultiplied alpha: allow one step per channel.
bool Near(const QColor& a, const QColor& b) {
    return std::abs(a.red() - b.red()) <= 1 && std::abs(a.green() - b.green()) <= 1 &&
           std::abs(a.blue() - b.blue()) <= 1;
}

class ViewerGameDrawingTest : public test::ViewerFixture {
protected:
    ViewerGameDrawingTest() {
        storyboard = dir.filePath("Spearman.bmp");
        WriteEightBitStoryboard(storyboard);
    }
    // The frame view at 1:1 and where the current cell's top-left pixel shows in it.
    QImage ShownFrame(QPoint* corner) {
        auto* view = Find<FrameView>("frameView");
        Find<QSpinBox>("zoomSpin")->setValue(1);
        view->resize(200, 120);
        *corner = QPoint((view->width() - kCellW) / 2, (view->height() - kCellH) / 2);
        return view->grab().toImage();
    }
    QColor CellPixel(int x, int y = 0) { return viewer->CurrentCellImage().pixelColor(x, y); }

    QString storyboard;
};

}  // namespace

TEST_F(ViewerGameDrawingTest, EightBitStoryboardsAreDrawnOverTheGroundAsTheGameDrawsThem) {
    viewer->show();
    ASSERT_TRUE(viewer->OpenFile(storyboard));
    ASSERT_TRUE(viewer->HasGrid());
    EXPECT_EQ(viewer->Grid().cellWidth, unsigned(kCellW));
    EXPECT_EQ(Find<QComboBox>("civilizationCombo")->currentText(), "As in the file");
    QPoint corner;
    const QImage shown = ShownFrame(&corner);
    struct Case {
        int x;
        DrawnColour drawn;
    };
    const Case cases[] = {
        {0, {0, 0}},                                   // 255: the ground shows
        {1, {MakeColour(0, 0, 0), shadowAlpha(240)}},  // shadow
        {2, {MakeColour(230, 25, 7), kSmokeAlpha}},    // smoke, its own colour
        {3, {MakeColour(10, 245, 7), 255}},            // civilization, the file's own colour
        {4, {MakeColour(100, 155, 7), 255}},           // the unit's own
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CellPixel(c.x).alpha(), c.drawn.alpha) << c.x;
        const QColor expected = Shown(drawOver(c.drawn, Ground(kTeal)));
        const QColor got = shown.pixelColor(corner + QPoint(c.x, 0));
        EXPECT_TRUE(Near(got, expected)) << c.x << ": " << got.name().toStdString() << " for "
                                         << expected.name().toStdString();
    }
    // Another frame of the row keeps the same rules.
    QTest::keyClick(viewer.get(), Qt::Key_Right);
    EXPECT_EQ(CellPixel(2, 1), EntryColour(101));
    EXPECT_EQ(CellPixel(0).alpha(), 0);
}

TEST_F(ViewerGameDrawingTest, CivilizationColoursComeFromTheListOrALoadedPalette) {
    ASSERT_TRUE(viewer->OpenFile(storyboard));
    auto* list = Find<QComboBox>("civilizationCombo");
    EXPECT_EQ(list->accessibleName(), "Civilization colours");
    EXPECT_EQ(CellPixel(3), EntryColour(10));

    list->setCurrentText("Blue");
    const CivilizationColours blue = civilizationRamp(kCivilizationRamps[5].colour);
    ASSERT_STREQ(kCivilizationRamps[5].name, "Blue");
    EXPECT_EQ(CellPixel(3), Shown(blue[10]));
    EXPECT_EQ(CellPixel(4), EntryColour(100));  // outside 0 to 63 nothing changes
    EXPECT_EQ(CellPixel(1).alpha(), shadowAlpha(240));

    // "Load palette..." takes the first 64 entries of any 8-bit picture.
    const QString ntp = dir.filePath("ntp07.pcx");
    WritePalettePicture(ntp);
    services.QueueFile(ntp);
    list->setCurrentText("Load palette...");
    EXPECT_EQ(list->currentText(), "ntp07.pcx");
    EXPECT_EQ(CellPixel(3), QColor(200, 10, 50));
    EXPECT_TRUE(services.Messages().empty());

    // A picture without a palette is refused with its reason, and the choice stays.
    const QString deep = dir.filePath("deep.bmp");
    WritePalettePicture(deep, 24);
    services.QueueFile(deep);
    list->setCurrentText("Load palette...");
    const auto messages = services.Messages();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].request.text,
              "Cannot take civilization colours from " + deep +
                  ":\nit has 24 bits per pixel; civilization colours come from the palette of an 8-bit picture");
    EXPECT_EQ(messages[0].request.icon, MessageIcon::Error);
    EXPECT_EQ(list->currentText(), "ntp07.pcx");
    EXPECT_EQ(CellPixel(3), QColor(200, 10, 50));

    // Cancelled, nothing changes either; loaded again, the palette is listed once.
    services.QueueFile(std::nullopt);
    list->setCurrentText("Load palette...");
    EXPECT_EQ(list->currentText(), "ntp07.pcx");
    services.QueueFile(ntp);
    list->setCurrentText("Load palette...");
    int listed = 0;
    for (int i = 0; i < list->count(); ++i) listed += list->itemText(i) == "ntp07.pcx";
    EXPECT_EQ(listed, 1);
    EXPECT_EQ(services.Unanswered(), 0u);
}

TEST_F(ViewerGameDrawingTest, TheTileOutlineIsDrawnOnTheGroundUnderTheUnitOnRequest) {
    viewer->show();
    ASSERT_TRUE(viewer->OpenFile(storyboard));
    const auto redPixels = [](const QImage& image) {
        int red = 0;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) red += image.pixelColor(x, y) == QColor(255, 0, 0);
        }
        return red;
    };
    QPoint corner;
    EXPECT_EQ(redPixels(ShownFrame(&corner)), 0);
    auto* outline = Find<QCheckBox>("tileOutlineCheck");
    EXPECT_EQ(outline->text(), "Tile outline");
    outline->setChecked(true);
    const QImage shown = ShownFrame(&corner);
    EXPECT_GT(redPixels(shown), 300);
    // The tile's centre is the cell's centre pixel; its left and right corners lie 64 pixels out.
    const QPoint centre = corner + QPoint(kCellW / 2, kCellH / 2);
    EXPECT_EQ(shown.pixelColor(centre + QPoint(-64, 0)), QColor(255, 0, 0));
    EXPECT_EQ(shown.pixelColor(centre + QPoint(64, 0)), QColor(255, 0, 0));
    // The unit stands over the outline: the line through the centre is hidden by its pixels.
    EXPECT_EQ(shown.pixelColor(centre), EntryColour(100));
    // Zoomed, the outline grows with the unit and the view keeps room for it.
    Find<QSpinBox>("zoomSpin")->setValue(3);
    EXPECT_GE(Find<FrameView>("frameView")->minimumSizeHint().width(), 3 * 130);
}

// The viewer and the unit export draw by one rule: in an 8-bit storyboard only index 255 is
// see-through, whatever its colour, and magenta at another index is a colour like any other.
TEST_F(ViewerGameDrawingTest, OnlyIndex255IsSeeThroughAsInTheUnitMadeFromIt) {
    CDibImage picture(storyboard.toLocal8Bit().constData(), FORMAT_BMP);
    ASSERT_EQ(picture.BitCount(), 8);
    picture.SetPaletteColour(255, 0, 0, 0);
    picture.SetPaletteColour(120, 255, 0, 255);
    // The first cell's top line: 255 (black here), then magenta at 120 where the shadow was.
    picture.SetPixelIndex(1 + 1, picture.Height() - 2, 120);
    const QString changed = dir.filePath("Magenta.bmp");
    ASSERT_TRUE(picture.Save(changed.toLocal8Bit().constData(), FORMAT_BMP)) << picture.LastError();
    ASSERT_TRUE(viewer->OpenFile(changed));
    EXPECT_EQ(CellPixel(0).alpha(), 0) << "index 255 holding black";
    EXPECT_EQ(CellPixel(1), QColor(255, 0, 255)) << "magenta at 120 is drawn";

    const auto directions = unitDirections(8, {});
    ASSERT_TRUE(directions.ok());
    const auto unit = storyboardToUnit(picture, viewer->Grid(), directions.value(), {});
    ASSERT_TRUE(unit.ok()) << unit.error();
    // Every cell is drawn from its first pixel on, so the unit's box starts at the cell's corner.
    EXPECT_EQ(unit->animation.frames[0][0], 255);
    EXPECT_EQ(unit->animation.frames[0][1], 120);
}
