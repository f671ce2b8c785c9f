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

namespace {

// A plain flic of `frames` frames of 1000 x 1000, too many to hold together, in a few bytes a
// frame: frame 0 is black; each later frame k paints the first two pixels of line k with
// entry 1 + k % 200 (a DELTA_FLC of one line), over the frames before it.
void WriteLongFlic(const QString& path, std::uint16_t frames) {
    std::vector<std::uint8_t> bytes(128, 0);
    const auto put16 = [&](std::size_t at, std::uint16_t v) {
        bytes[at] = static_cast<std::uint8_t>(v);
        bytes[at + 1] = static_cast<std::uint8_t>(v >> 8);
    };
    const auto add16 = [&](std::uint16_t v) {
        bytes.push_back(static_cast<std::uint8_t>(v));
        bytes.push_back(static_cast<std::uint8_t>(v >> 8));
    };
    const auto add32 = [&](std::uint32_t v) {
        add16(static_cast<std::uint16_t>(v));
        add16(static_cast<std::uint16_t>(v >> 16));
    };
    put16(4, 0xAF12);
    put16(6, frames);
    put16(8, 1000);
    put16(10, 1000);
    put16(12, 8);
    put16(14, 3);
    put16(16, 40);  // ms a frame
    for (std::uint16_t k = 0; k < frames; ++k) {
        std::vector<std::uint8_t> chunks;
        std::swap(chunks, bytes);
        std::uint16_t count = 0;
        if (k == 0) {
            add32(6 + 4 + 768);
            add16(4);  // COLOR_256: one packet of every entry
            add16(1);
            bytes.push_back(0);
            bytes.push_back(0);
            for (int i = 0; i < 256; ++i) {
                const QColor c = EntryColour(i);
                bytes.insert(bytes.end(), {static_cast<std::uint8_t>(c.red()), static_cast<std::uint8_t>(c.green()),
                                           static_cast<std::uint8_t>(c.blue())});
            }
            add32(6);
            add16(13);  // BLACK
            count = 2;
        } else {
            add32(6 + 2 + 2 + 2 + 2 + 2);
            add16(7);  // DELTA_FLC: one line, after skipping k lines
            add16(1);
            add16(static_cast<std::uint16_t>(0x10000 - k));
            add16(1);
            bytes.push_back(0);
            bytes.push_back(1);
            const auto entry = static_cast<std::uint8_t>(1 + k % 200);
            bytes.insert(bytes.end(), {entry, entry});
            count = 1;
        }
        std::vector<std::uint8_t> sub;
        std::swap(sub, bytes);
        std::swap(bytes, chunks);
        add32(static_cast<std::uint32_t>(16 + sub.size()));
        add16(0xF1FA);
        add16(count);
        bytes.insert(bytes.end(), 8, 0);
        bytes.insert(bytes.end(), sub.begin(), sub.end());
    }
    const auto size = static_cast<std::uint32_t>(bytes.size());
    put16(0, static_cast<std::uint16_t>(size));
    put16(2, static_cast<std::uint16_t>(size >> 16));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<qint64>(bytes.size()));
}

}  // namespace

// A plain flic whose frames together pass the picture cap plays a frame at a time: only the
// frame shown is drawn and held, no sheet is made, and stepping back draws from the start.
TEST_F(ViewerUnitFileTest, AFlicTooLongToHoldPlaysAFrameAtATime) {
    const QString path = dir.filePath("Long.flc");
    WriteLongFlic(path, 600);
    ASSERT_TRUE(viewer->OpenFile(path));
    EXPECT_TRUE(services.Messages().empty());
    ASSERT_TRUE(viewer->HasGrid());
    EXPECT_EQ(viewer->Grid().columns, 600u);
    EXPECT_EQ(viewer->Grid().rows, 1u);
    EXPECT_EQ(Text("unitLabel"), "No unit record: 600 frames of 1000 x 1000, 40 ms a frame, drawn one at a time");
    EXPECT_EQ(Text("statusLabel"),
              "Long.flc: its 600 frames of 1000 x 1000 pixels are too many to hold together, so each is drawn as "
              "it is shown and no sheet is made.");
    EXPECT_EQ(viewer->CurrentCellImage().size(), QSize(1000, 1000));
    EXPECT_EQ(FramePixel(0, 1), EntryColour(0));

    QTest::mouseClick(Find<QPushButton>("playButton"), Qt::LeftButton);
    EXPECT_EQ(clock->interval, 40);
    clock->Tick(3);
    EXPECT_EQ(Text("frameLabel"), "Frame 4 of 600");
    EXPECT_EQ(FramePixel(1, 3), EntryColour(4));
    EXPECT_EQ(FramePixel(0, 1), EntryColour(2));  // earlier frames' lines stay
    EXPECT_EQ(FramePixel(0, 4), EntryColour(0));
    QTest::mouseClick(Find<QPushButton>("playButton"), Qt::LeftButton);

    // Backwards past the first frame to the last, then back one: each drawn as the file has it.
    QTest::mouseClick(Find<QPushButton>("previousButton"), Qt::LeftButton);
    QTest::mouseClick(Find<QPushButton>("previousButton"), Qt::LeftButton);
    QTest::mouseClick(Find<QPushButton>("previousButton"), Qt::LeftButton);
    QTest::mouseClick(Find<QPushButton>("previousButton"), Qt::LeftButton);
    EXPECT_EQ(viewer->CurrentFrame(), 599);
    EXPECT_EQ(FramePixel(0, 599), EntryColour(1 + 599 % 200));
    QTest::mouseClick(Find<QPushButton>("previousButton"), Qt::LeftButton);
    EXPECT_EQ(Text("frameLabel"), "Frame 599 of 600");
    EXPECT_EQ(FramePixel(0, 598), EntryColour(1 + 598 % 200));
    EXPECT_EQ(FramePixel(0, 599), EntryColour(0));

    // The frame saved is the one shown, its indices kept.
    const QString saved = dir.filePath("frame.bmp");
    ASSERT_TRUE(viewer->SaveFrame(saved));
    const CDibImage frame(saved.toStdString().c_str(), FORMAT_BMP);
    EXPECT_EQ(frame.BitCount(), 8);
    EXPECT_EQ(frame.Width(), 1000);
    EXPECT_EQ(frame.PixelIndex(0, 999 - 598), 1 + 598 % 200);
}
