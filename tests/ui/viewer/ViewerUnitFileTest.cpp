// Unit animations (FLC) in the viewer: directions as rows, the file's speed, ring frames never
// shown, the unit record, the sheet as `unflc` writes it.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QMimeData>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <QUrl>
#include <variant>

#include "image/FlcAnimation.h"
#include "tests/ui/viewer/ViewerFixture.h"
#include "unit/UnitDrawing.h"
#include "unit/UnitToStoryboard.h"

using namespace korvane;

namespace {

constexpr int kWidth = 20, kHeight = 10, kFrames = 3, kLeft = 100, kTop = 110;

QColor EntryColour(int i) { return QColor(i, 255 - i, 7); }
// Every pixel of frame f of direction d but the first two of its top line.
int FrameIndex(int direction, int frame) { return 100 + direction * kFrames + frame; }

// Eight directions of three 20 x 10 frames at (100, 110) on the 240 x 240 canvas, 150 ms a
// frame; each frame's top-left pixel is see-through and the next one shadow.
FlcAnimation WalkingUnit(int directions = 8) {
    FlcAnimation animation;
    animation.width = kWidth;
    animation.height = kHeight;
    animation.speedMs = 150;
    for (int i = 0; i < 256; ++i) {
        animation.palette[i] = {7, static_cast<std::uint8_t>(255 - i), static_cast<std::uint8_t>(i), 0};
    }
    for (int d = 0; d < directions; ++d) {
        for (int f = 0; f < kFrames; ++f) {
            std::vector<std::uint8_t> pixels(kWidth * kHeight, static_cast<std::uint8_t>(FrameIndex(d, f)));
            pixels[0] = 255;
            pixels[1] = 240;
            animation.frames.push_back(std::move(pixels));
        }
    }
    FlcUnitRecord unit;
    unit.directions = static_cast<std::uint16_t>(directions);
    unit.framesPerDirection = kFrames;
    unit.left = kLeft;
    unit.top = kTop;
    unit.animationTime = 150 * kFrames;
    unit.directionMask = directions == 8 ? 0x00FF : 0x0001;
    animation.unit = unit;
    return animation;
}

class ViewerUnitFileTest : public test::ViewerFixture {
protected:
    ViewerUnitFileTest() {
        unit = dir.filePath("Walk.flc");
        Write(unit, WalkingUnit());
    }
    static void Write(const QString& path, const FlcAnimation& animation) {
        const Status written = WriteFlcFile(path.toStdString(), animation);
        ASSERT_TRUE(written.ok()) << written.error();
    }
    // A pixel of the frame as stored in the file.
    QColor FramePixel(int x, int y) { return viewer->CurrentCellImage().pixelColor(x, y); }

    QString unit;
};

}  // namespace

TEST_F(ViewerUnitFileTest, DirectionsBecomeRowsAndPlayAtTheFilesSpeedWithoutRingFrames) {
    ASSERT_TRUE(viewer->OpenFile(unit));
    EXPECT_TRUE(services.Messages().empty());
    ASSERT_TRUE(viewer->HasGrid());
    EXPECT_EQ(viewer->Grid().rows, 8u);
    EXPECT_EQ(viewer->Grid().columns, unsigned(kFrames));
    EXPECT_EQ(Text("cellLabel"), "Cell 240 x 240, 3 frames, 8 rows");
    EXPECT_EQ(Text("unitLabel"), "Unit: 8 directions of 3 frames at 150 ms, 20 x 10 at 100, 110 on 240 x 240");
    EXPECT_TRUE(viewer->windowTitle().startsWith("Walk.flc"));
    EXPECT_EQ(Find<QSpinBox>("fpsSpin")->value(), 7);  // 1000 / 150, rounded

    QTest::mouseClick(Find<QPushButton>("playButton"), Qt::LeftButton);
    EXPECT_EQ(clock->interval, 150);  // the file's own speed, not the box's rounded one
    // Each direction's three frames, then straight back to its first: its ring frame never shows.
    const int shown[] = {0, 1, 2, 0, 1};
    for (int step = 0; step < 5; ++step) {
        EXPECT_EQ(viewer->CurrentFrame(), shown[step]) << step;
        EXPECT_EQ(Text("frameLabel"), QString("Frame %1 of 3").arg(shown[step] + 1));
        EXPECT_EQ(FramePixel(5, 5), EntryColour(FrameIndex(0, shown[step]))) << step;
        clock->Tick();
    }
    // Drawn as the game draws it, where it stands on the canvas whose centre is the tile's.
    EXPECT_EQ(viewer->CurrentCellImage().size(), QSize(kWidth, kHeight));
    EXPECT_EQ(FramePixel(0, 0).alpha(), 0);
    EXPECT_EQ(FramePixel(1, 0).alpha(), shadowAlpha(240));
    viewer->show();
    Find<QSpinBox>("zoomSpin")->setValue(1);
    auto* view = Find<QWidget>("frameView");
    const QImage drawn = view->grab().toImage();
    const QPoint tile(view->width() / 2, view->height() / 2), corner = tile + QPoint(kLeft - 120, kTop - 120);
    EXPECT_EQ(drawn.pixelColor(corner + QPoint(5, 5)), EntryColour(FrameIndex(0, viewer->CurrentFrame())));
    EXPECT_EQ(drawn.pixelColor(corner + QPoint(-1, 5)), QColor(0, 128, 128));  // the ground beside it

    // The compass keys turn the unit to each direction of the file.
    QTest::keyClick(viewer.get(), Qt::Key_6, Qt::KeypadModifier);
    EXPECT_EQ(Find<QComboBox>("orientationCombo")->currentText(), "E");
    EXPECT_EQ(FramePixel(5, 5), EntryColour(FrameIndex(3, viewer->CurrentFrame())));

    // The file's speed is not remembered as the user's.
    test::FakeViewerClock* played = clock;
    Find<QCheckBox>("tileOutlineCheck")->toggle();
    EXPECT_EQ(MakeViewer()->findChild<QSpinBox*>("fpsSpin")->value(), 10);

    // Set by the user, the speed box rules again.
    Find<QSpinBox>("fpsSpin")->setValue(20);
    EXPECT_EQ(played->interval, 50);
}

TEST_F(ViewerUnitFileTest, TheSheetIsTheStoryboardUnflcWrites) {
    const auto animation = ReadFlcFile(unit.toStdString());
    ASSERT_TRUE(animation.ok());
    const auto storyboard = unitToStoryboard(animation.value(), {});
    ASSERT_TRUE(storyboard.ok()) << storyboard.error();
    ASSERT_TRUE(viewer->OpenFile(unit));
    // The sheet follows the first frame, at 1:1 the storyboard's size.
    Find<QCheckBox>("fitCheck")->setChecked(false);
    QTRY_COMPARE(Find<QWidget>("sheetView")->sizeHint(),
                 QSize(storyboard->picture.Width(), storyboard->picture.Height()));
    EXPECT_EQ(viewer->Grid().cellWidth, storyboard->grid.cellWidth);
    EXPECT_EQ(viewer->Grid().rows, storyboard->grid.rows);
    // Saved, the current frame is that storyboard's cell, index for index, even before the
    // sheet is drawn.
    ASSERT_TRUE(viewer->OpenFile(unit));
    const QString frame = dir.filePath("frame.bmp");
    ASSERT_TRUE(viewer->SaveFrame(frame));
    CDibImage saved(frame.toLocal8Bit().constData(), FORMAT_BMP);
    ASSERT_EQ(saved.Width(), 240);
    ASSERT_EQ(saved.BitCount(), 8);
    const CDibImage& sheet = storyboard->picture;
    for (int y = 0; y < 240; y += 7) {
        for (int x = 0; x < 240; x += 3) {
            ASSERT_EQ(saved.PixelIndex(x, 239 - y), sheet.PixelIndex(1 + x, sheet.Height() - 2 - y)) << x << "," << y;
        }
    }
}

TEST_F(ViewerUnitFileTest, OneDirectionAndPlainFlicsAndBrokenFiles) {
    const QString single = dir.filePath("Fidget.flc");
    Write(single, WalkingUnit(1));
    ASSERT_TRUE(viewer->OpenFile(single));
    EXPECT_EQ(viewer->Grid().rows, 1u);
    // One direction is shown for every facing: the mask names none.
    EXPECT_EQ(Find<QComboBox>("orientationCombo")->currentText(), "Row 1");
    EXPECT_EQ(Text("unitLabel"), "Unit: 1 direction of 3 frames at 150 ms, 20 x 10 at 100, 110 on 240 x 240");

    FlcAnimation plain = WalkingUnit(1);
    plain.unit.reset();
    const QString plainPath = dir.filePath("Plain.flc");
    Write(plainPath, plain);
    ASSERT_TRUE(viewer->OpenFile(plainPath));
    EXPECT_EQ(Text("unitLabel"), "No unit record: 3 frames of 20 x 10, 150 ms a frame");
    EXPECT_EQ(viewer->Grid().cellWidth, unsigned(kWidth));

    // Back to a storyboard, the line goes.
    CDibImage board(3 * 5 + 1, 5, 24, FORMAT_BMP);
    const QString boardPath = dir.filePath("Board.bmp");
    ASSERT_TRUE(board.Save(boardPath.toLocal8Bit().constData(), FORMAT_BMP));
    ASSERT_TRUE(viewer->OpenFile(boardPath));
    EXPECT_EQ(Text("unitLabel"), "");

    ASSERT_TRUE(viewer->OpenFile(unit));
    QFile broken(dir.filePath("broken.flc"));
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    broken.write(QByteArray(200, '\x12'));
    broken.close();
    EXPECT_FALSE(viewer->OpenFile(broken.fileName()));
    const auto messages = services.Messages();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_TRUE(messages[0].request.text.startsWith("Cannot open " + broken.fileName() + ":\n"));
    EXPECT_FALSE(messages[0].request.text.contains("cannot read")) << messages[0].request.text.toStdString();
    EXPECT_EQ(messages[0].request.icon, MessageIcon::Error);
    EXPECT_TRUE(viewer->windowTitle().startsWith("Walk.flc"));
    EXPECT_EQ(viewer->Grid().rows, 8u);
}

TEST_F(ViewerUnitFileTest, OpenedThroughOpenDropAndTheCommandLine) {
    services.QueueFile(unit);
    QTest::mouseClick(Find<QPushButton>("openButton"), Qt::LeftButton);
    const auto& request = std::get<FileRecord>(services.Records().at(0)).request;
    EXPECT_TRUE(request.filter.contains("*.flc")) << request.filter.toStdString();
    EXPECT_EQ(viewer->Grid().rows, 8u);

    auto other = MakeViewer();
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(unit)});
    QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(other.get(), &enter);
    EXPECT_TRUE(enter.isAccepted());
    QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(other.get(), &drop);
    ASSERT_TRUE(other->HasGrid());
    EXPECT_EQ(other->Grid().columns, unsigned(kFrames));

    StoryboardViewer* alone = OpenStoryboardViewer(services, nullptr, unit);
    ASSERT_TRUE(alone->HasGrid());
    EXPECT_EQ(alone->Grid().rows, 8u);
    alone->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}
