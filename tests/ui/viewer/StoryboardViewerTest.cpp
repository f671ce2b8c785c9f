// The storyboard viewer, driven as a user drives it, its animation turned by a fake clock.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QLabel>
#include <QMimeData>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <QAccessible>
#include <QPointer>
#include <QSignalSpy>
#include <QTimer>
#include <QUrl>
#include <variant>

#include "ui/dialogkit/DialogBuilder.h"
#include "image/DibImage.h"
#include "ui/app/LauncherDlg.h"
#include "ui/app/LauncherTemplate.h"
#include "tests/ui/support/ScriptedDialogServices.h"
#include "ui/viewer/StoryboardViewer.h"
#include "ui/viewer/StoryboardViews.h"
#include "tests/ui/support/UiTestSupport.h"
#include "tests/ui/viewer/ViewerFixture.h"
#include "tests/support/System.h"

using namespace korvane;

namespace {

using FakeClock = test::FakeViewerClock;

// With one separator pixel before each cell and one closing line, eight rows of these cells make a
// sheet of 3 * 5 + 1 = 16 by 8 * 4 + 1 = 33 pixels.
constexpr int kCellW = 4, kCellH = 3, kFrames = 3;

// The colour of every cell but its top-left pixel, which is magenta.
QColor CellColour(int rowFromTop, int frame) { return QColor(20 + rowFromTop * 20, 40 + frame * 50, 7); }

// Each test gets its own fixture and so its own storyboard on disk. The viewer, the scripted
// services, the fake clock and the folder come from ViewerFixture; tests queue an answer in the
// services before the action that asks for it, then read the result from the viewer or its
// widgets.
class StoryboardViewerTest : public test::ViewerFixture {
protected:
    // The storyboard is written but not opened, so that each test can open it in its own way. The
    // assertion sits in a void helper because ASSERT_TRUE returns from its function, which a
    // constructor does not allow; googletest skips the test body after such a failure.
    StoryboardViewerTest() {
        storyboard = dir.filePath("Walk.bmp");
        WriteStoryboard(storyboard, 8);
    }

    // Eight (or `rows`) rows of kFrames cells of kCellW x kCellH (or as given), black separators.
    static void WriteStoryboard(const QString& path, int rows, int kCellW = ::kCellW, int kCellH = ::kCellH) {
        CDibImage picture;
        // The parameters hide the constants of the same names, so a larger cell changes the sheet
        // too: 60 x 45 cells in eight rows give 3 * 61 + 1 = 184 by 8 * 46 + 1 = 369.
        const int width = kFrames * (kCellW + 1) + 1, height = rows * (kCellH + 1) + 1;
        picture.Allocate(width, height, 24, FORMAT_BMP);
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                // Rows are counted from the top while the picture's y runs from the bottom: in a
                // sheet 33 high, y = 32 is the top line and gives fromTop 0.
                const int fromTop = height - 1 - y;
                // A separator is counted with the cell after it, so the closing line at x = 15
                // gives frame 3, one past the last. That does no harm, because the line test below
                // comes first and paints it black.
                const int row = fromTop / (kCellH + 1), frame = x / (kCellW + 1);
                const bool line = x % (kCellW + 1) == 0 || fromTop % (kCellH + 1) == 0;
                // The corner is the first pixel after both separators, x = 1 and fromTop = 1 for
                // the first cell. It gives each cell one see-through pixel at its top left.
                const bool corner = x % (kCellW + 1) == 1 && fromTop % (kCellH + 1) == 1;
                // Red carries the row and green the frame, so a single pixel tells which cell is
                // on show: row 2, frame 1 is (60, 90, 7).
                const QColor c = line ? QColor(0, 0, 0) : corner ? QColor(255, 0, 255) : CellColour(row, frame);
                picture.SetPixelColour(x, y, MakeColour(c.red(), c.green(), c.blue()));
            }
        }
        ASSERT_TRUE(picture.Save(path.toLocal8Bit().constData(), FORMAT_BMP));
    }

    // The key goes to the viewer window itself, not to a child. Pass Qt::KeypadModifier to have it
    // taken as a key of the number pad.
    void Key(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QTest::keyClick(viewer.get(), Qt::Key(key), modifiers);
    }

    QString storyboard;
};

}  // namespace

TEST_F(StoryboardViewerTest, OpensThroughItsFileDialogAndReadsTheGrid) {
    // Without a grid there are no frames to play, so the button must start disabled.
    EXPECT_FALSE(Find<QPushButton>("playButton")->isEnabled());
    // The answer has to be queued before the click, since the file dialog is asked for while the
    // click is being handled.
    services.QueueFile(storyboard);
    QTest::mouseClick(Find<QPushButton>("openButton"), Qt::LeftButton);
    ASSERT_TRUE(viewer->HasGrid());
    EXPECT_EQ(viewer->Grid().cellWidth, 4u);
    EXPECT_EQ(viewer->Grid().cellHeight, 3u);
    EXPECT_EQ(viewer->Grid().columns, 3u);
    EXPECT_EQ(viewer->Grid().rows, 8u);
    EXPECT_EQ(Text("cellLabel"), "Cell 4 x 3, 3 frames, 8 rows");
    EXPECT_EQ(Text("frameLabel"), "Frame 1 of 3");
    EXPECT_EQ(Find<QComboBox>("orientationCombo")->currentText(), "SW");
    EXPECT_TRUE(viewer->windowTitle().startsWith("Walk.bmp"));
    // The current cell, magenta see-through.
    const QImage& cell = viewer->CurrentCellImage();
    ASSERT_EQ(cell.size(), QSize(kCellW, kCellH));
    // Pixel (2, 1) lies inside the plain colour and proves the cell is row 0, frame 0; pixel (0,
    // 0) is the magenta corner and must have become fully transparent.
    EXPECT_EQ(cell.pixelColor(2, 1), CellColour(0, 0));
    EXPECT_EQ(cell.pixelColor(0, 0).alpha(), 0);
}

TEST_F(StoryboardViewerTest, OpensStoryboardsInTheOtherFormatsByTheirExtension) {
    // The bitmap is read back and saved again in each format, so all three files hold the same
    // picture and can be held to the same expectations.
    CDibImage picture(storyboard.toLocal8Bit().constData(), FORMAT_BMP);
    ASSERT_FALSE(picture.IsEmpty());
    struct Case {
        const char* name;
        ImageFormat format;
    };
    for (const Case& c : {Case{"Walk.tga", FORMAT_TGA}, Case{"Walk.gif", FORMAT_GIF}, Case{"Walk.png", FORMAT_PNG}}) {
        const QString path = dir.filePath(c.name);
        ASSERT_TRUE(picture.Save(path.toLocal8Bit().constData(), c.format)) << picture.LastError();
        // Chosen through Open..., whose list offers the format.
        services.Clear();
        // The earlier records have just been cleared, so the single record expected below is the
        // request of this format's own click.
        services.QueueFile(path);
        QTest::mouseClick(viewer->findChild<QPushButton*>("openButton"), Qt::LeftButton);
        ASSERT_EQ(services.Records().size(), 1u);
        const auto* request = std::get_if<FileRecord>(&services.Records()[0]);
        ASSERT_NE(request, nullptr);
        // The filter must offer the extension of the file, for instance *.tga, or a user could not
        // pick it from the list.
        EXPECT_TRUE(request->request.filter.contains("*." + QFileInfo(path).suffix()))
            << request->request.filter.toStdString();
        EXPECT_TRUE(services.Messages().empty()) << c.name;
        ASSERT_TRUE(viewer->HasGrid()) << c.name;
        EXPECT_EQ(viewer->Grid().columns, 3u) << c.name;
        EXPECT_EQ(viewer->Grid().rows, 8u) << c.name;
        EXPECT_TRUE(viewer->windowTitle().startsWith(c.name));
        // The colour is compared exactly even for GIF. The sheet has 8 * 3 = 24 cell colours plus
        // black and magenta, 26 in all, which fits a palette of 256 without any being merged.
        EXPECT_EQ(viewer->CurrentCellImage().pixelColor(2, 1), CellColour(0, 0)) << c.name;
    }
}

TEST_F(StoryboardViewerTest, AFileItCannotReadIsReportedAndTheOpenOneStays) {
    // A good file is opened first, so that the check at the end can tell a kept grid from one that
    // was never there.
    ASSERT_TRUE(viewer->OpenFile(storyboard));
    QFile broken(dir.filePath("broken.bmp"));
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    // The text begins with the BM signature of a bitmap but is only 16 bytes long, too short for
    // the headers that must follow, so a check of the signature alone would not catch it.
    broken.write("BM not a picture");
    broken.close();
    EXPECT_FALSE(viewer->OpenFile(broken.fileName()));
    const auto messages = services.Messages();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_TRUE(messages[0].request.text.contains("broken.bmp")) << messages[0].request.text.toStdString();
    EXPECT_EQ(messages[0].request.icon, MessageIcon::Error);
    EXPECT_EQ(messages[0].request.caption, "Storyboard viewer");
    EXPECT_TRUE(viewer->HasGrid());
}

TEST_F(StoryboardViewerTest, AGridThatCannotBeReadIsGivenByHand) {
    CDibImage plain;
    // The picture has the size of a sheet with two rows, 16 x 9, but is painted one grey all over,
    // so its size allows a grid while no separator line shows one.
    plain.Allocate(kFrames * (kCellW + 1) + 1, 2 * (kCellH + 1) + 1, 24, FORMAT_BMP);
    for (int y = 0; y < plain.Height(); ++y) {
        for (int x = 0; x < plain.Width(); ++x) plain.SetPixelColour(x, y, MakeColour(90, 90, 90));
    }
    const QString path = dir.filePath("plain.bmp");
    ASSERT_TRUE(plain.Save(path.toLocal8Bit().constData(), FORMAT_BMP));
    // A missing grid is not a failure to open: OpenFile returns true, and the viewer asks for the
    // cell size in its status text.
    ASSERT_TRUE(viewer->OpenFile(path));
    EXPECT_FALSE(viewer->HasGrid());
    EXPECT_EQ(Text("statusLabel"),
              "plain.bmp: a picture of 16 x 9 pixels shows no grid of black or magenta separator "
              "lines. Set the cell size under Grid and press \"Use this grid\".");
    EXPECT_FALSE(Find<QPushButton>("playButton")->isEnabled());

    // Cells 5 wide need 6 pixels each with their separator, and 16 - 1 = 15 is no multiple of 6,
    // so this grid is refused whatever the height.
    Find<QSpinBox>("cellWidthSpin")->setValue(5);
    QTest::mouseClick(Find<QPushButton>("applyGridButton"), Qt::LeftButton);
    EXPECT_FALSE(viewer->HasGrid());
    EXPECT_TRUE(Text("statusLabel").contains("does not fit")) << Text("statusLabel").toStdString();

    // These sizes fit: 15 / 5 = 3 frames across and (9 - 1) / 4 = 2 rows down.
    Find<QSpinBox>("cellWidthSpin")->setValue(kCellW);
    Find<QSpinBox>("cellHeightSpin")->setValue(kCellH);
    QTest::mouseClick(Find<QPushButton>("applyGridButton"), Qt::LeftButton);
    ASSERT_TRUE(viewer->HasGrid());
    EXPECT_EQ(viewer->Grid().rows, 2u);
    // The compass names belong to sheets of eight rows; with two, the list numbers them instead.
    EXPECT_EQ(Find<QComboBox>("orientationCombo")->itemText(1), "Row 2");
    EXPECT_TRUE(Find<QPushButton>("playButton")->isEnabled());
}

TEST_F(StoryboardViewerTest, PlaysStepsAndTurnsWithTheKeyboard) {
    ASSERT_TRUE(viewer->OpenFile(storyboard));
    QTest::mouseClick(Find<QPushButton>("playButton"), Qt::LeftButton);
    EXPECT_TRUE(viewer->IsPlaying());
    // The interval is in milliseconds, 1000 divided by the frames per second: 100 for the starting
    // rate of 10, and 50 once the rate is set to 20.
    EXPECT_EQ(clock->interval, 100);
    EXPECT_EQ(Find<QPushButton>("playButton")->text(), "Pause");
    // From frame 0 four ticks go 1, 2, 0, 1, so the test covers the wrap past the last frame.
    clock->Tick(4);
    EXPECT_EQ(viewer->CurrentFrame(), 1);  // round the three frames and one on
    EXPECT_EQ(Text("frameLabel"), "Frame 2 of 3");
    Find<QSpinBox>("fpsSpin")->setValue(20);
    EXPECT_EQ(clock->interval, 50);
    EXPECT_EQ(Find<QSpinBox>("fpsSpin")->maximum(), 50);  // the fastest an animated GIF plays everywhere

    Key(Qt::Key_Space);
    EXPECT_FALSE(viewer->IsPlaying());
    // A tick that arrives after the pause must leave the frame alone.
    clock->Tick();
    EXPECT_EQ(viewer->CurrentFrame(), 1);
    struct Step {
        int key;
        int frame;
    };
    // Starting at frame 1, the steps wrap at both ends: right to 2, right again to 0, left back to
    // 2, left to 1.
    for (const Step step :
         {Step{Qt::Key_Right, 2}, Step{Qt::Key_Right, 0}, Step{Qt::Key_Left, 2}, Step{Qt::Key_Left, 1}}) {
        Key(step.key);
        EXPECT_EQ(viewer->CurrentFrame(), step.frame);
    }
    // The step back to frame 0 also prepares the turns below, which expect the colour of frame 0
    // in every row.
    QTest::mouseClick(Find<QPushButton>("previousButton"), Qt::LeftButton);
    EXPECT_EQ(viewer->CurrentFrame(), 0);

    // The number pad is a compass.
    struct Turn {
        int key;
        const char* orientation;
        int row;
    };
    // The digits are listed in the order of the sheet's rows, which runs from SW through S and E
    // round to W, so the expected row is simply the position in this table.
    const Turn turns[] = {{Qt::Key_1, "SW", 0}, {Qt::Key_2, "S", 1}, {Qt::Key_3, "SE", 2}, {Qt::Key_6, "E", 3},
                          {Qt::Key_9, "NE", 4}, {Qt::Key_8, "N", 5}, {Qt::Key_7, "NW", 6}, {Qt::Key_4, "W", 7}};
    for (const Turn& turn : turns) {
        Key(turn.key, Qt::KeypadModifier);
        EXPECT_EQ(viewer->CurrentRow(), turn.row) << turn.orientation;
        EXPECT_EQ(Find<QComboBox>("orientationCombo")->currentText(), turn.orientation);
        // The colour is checked as well as the row number, because the picture must follow the
        // turn. Pixel (1, 1) avoids the transparent corner.
        EXPECT_EQ(viewer->CurrentCellImage().pixelColor(1, 1), CellColour(turn.row, 0)) << turn.orientation;
    }
}

TEST_F(StoryboardViewerTest, ZoomsWithoutSmoothingOverAColourOrATerrain) {
    viewer->show();
    ASSERT_TRUE(viewer->OpenFile(storyboard));
    auto* view = Find<FrameView>("frameView");
    Find<QSpinBox>("zoomSpin")->setValue(8);
    EXPECT_EQ(Find<QSpinBox>("zoomSpin")->maximum(), 8);
    // At zoom 8 the cell takes 32 x 24 pixels, and the extra 40 leave 20 on each side. The origin
    // is worked out from the view's actual size, so it holds if the layout gives the view another
    // one.
    view->resize(kCellW * 8 + 40, kCellH * 8 + 40);
    const QImage shown = view->grab().toImage();
    const QPoint origin((view->width() - kCellW * 8) / 2, (view->height() - kCellH * 8) / 2);
    // Each cell pixel is an 8 x 8 block of one colour; the magenta corner shows the background.
    for (int dy = 0; dy < 8; ++dy) {
        // The block at 8 to 15 is cell pixel (1, 1) and the block at 0 to 7 is the transparent
        // corner. Testing all 64 pixels of each catches smoothing, which would blend the colours
        // where the blocks meet.
        for (int dx = 0; dx < 8; ++dx) {
            ASSERT_EQ(shown.pixelColor(origin + QPoint(8 + dx, 8 + dy)), CellColour(0, 0)) << dx << "," << dy;
            ASSERT_EQ(shown.pixelColor(origin + QPoint(dx, dy)), QColor(0, 128, 128)) << dx << "," << dy;
        }
    }
    services.QueueColour(QColor(200, 10, 10));
    QTest::mouseClick(Find<QPushButton>("colourButton"), Qt::LeftButton);
    EXPECT_EQ(view->grab().toImage().pixelColor(origin), QColor(200, 10, 10));
    Find<QComboBox>("backgroundCombo")->setCurrentText("Desert");
    // The button chooses a plain colour, which has no use while a terrain is the background.
    EXPECT_FALSE(Find<QPushButton>("colourButton")->isEnabled());
    // The terrain's own colour at this point is not fixed here. It is enough that the corner no
    // longer shows the chosen colour and has not turned magenta.
    const QColor terrain = view->grab().toImage().pixelColor(origin);
    EXPECT_NE(terrain, QColor(200, 10, 10));
    EXPECT_NE(terrain, QColor(255, 0, 255));
}

TEST_F(StoryboardViewerTest, AZoomedFrameLargerThanItsPlaceScrolls) {
    const QString big = dir.filePath("Big.bmp");
    // At zoom 8 a cell of 60 x 45 becomes 480 x 360, wider than the room the frame has in a window
    // of 700 x 500.
    WriteStoryboard(big, 8, 60, 45);
    viewer->resize(700, 500);
    viewer->show();
    ASSERT_TRUE(viewer->OpenFile(big));
    auto* area = Find<QScrollArea>("frameArea");
    auto* view = Find<FrameView>("frameView");
    Find<QSpinBox>("zoomSpin")->setValue(1);
    // The layout settles in the event loop, so the size is polled for instead of read once.
    QTRY_COMPARE(view->size(), area->viewport()->size());  // fills its place, nothing to scroll
    Find<QSpinBox>("zoomSpin")->setValue(8);
    // On each axis the view takes the larger of the zoomed frame and the viewport, so a frame that
    // overflows in width alone still fills the height.
    QTRY_COMPARE(view->size(), QSize(480, 360).expandedTo(area->viewport()->size()));
    EXPECT_LT(area->viewport()->width(), 480);
    EXPECT_TRUE(area->horizontalScrollBar()->isVisible());
    // The scroll range is the part that does not fit: a viewport 400 wide would give 480 - 400 =
    // 80, and the bar would start at 40.
    EXPECT_EQ(korvane::test::NativeText(area->horizontalScrollBar()->maximum()),
              korvane::test::NativeText(480 - area->viewport()->width()));
    EXPECT_EQ(area->horizontalScrollBar()->value(), area->horizontalScrollBar()->maximum() / 2);  // the middle first
}

TEST_F(StoryboardViewerTest, TheKeysWorkWhereverTheFocusIs) {
    viewer->show();
    ASSERT_TRUE(viewer->OpenFile(storyboard));
    // Scroll areas take arrow keys for themselves; here they step the animation.
    int expected = 0;
    // The frame carries over from one widget to the next, so the expected values run 1, 2, 0, 1,
    // and a widget that swallowed its key would show as a missed step.
    for (const char* name : {"sheetArea", "frameArea", "frameView", "sheetView"}) {
        QTest::keyClick(Find<QWidget>(name), Qt::Key_Right);
        EXPECT_EQ(viewer->CurrentFrame(), ++expected % kFrames) << name;
    }
    QTest::keyClick(Find<QWidget>("sheetArea"), Qt::Key_Space);
    EXPECT_TRUE(viewer->IsPlaying());
}

TEST_F(StoryboardViewerTest, StartedOnAFileItOpensAloneWithIt) {
    StoryboardViewer* alone = OpenStoryboardViewer(services, nullptr, storyboard);
    EXPECT_TRUE(alone->isVisible());
    EXPECT_TRUE(alone->isWindow());
    ASSERT_TRUE(alone->HasGrid());
    EXPECT_EQ(alone->Grid().columns, 3u);
    EXPECT_TRUE(alone->windowTitle().startsWith("Walk.bmp"));
    // The path is given directly, so neither a file dialog nor a message may have been asked for.
    EXPECT_TRUE(services.Records().empty());
    alone->close();

    struct Case {
        QString path;
        QString reason;
    };
    // Both paths fail in the system call, one for a missing file and one for a folder, and the
    // message must pass on the system's own reason.
    const Case cases[] = {{dir.filePath("gone.bmp"), "No such file or directory"}, {dir.path(), "Is a directory"}};
    for (const Case& c : cases) {
        StoryboardViewer* empty = OpenStoryboardViewer(services, nullptr, c.path);
        // The window opens even when the file does not, so the user is left with an empty viewer
        // and not with nothing.
        EXPECT_TRUE(empty->isVisible());
        EXPECT_FALSE(empty->HasGrid());
        const auto messages = services.Messages();
        ASSERT_FALSE(messages.empty());
        // Messages pile up over the two cases, so the last one is the one that belongs to this
        // path.
        EXPECT_EQ(messages.back().request.text, "Cannot open " + c.path + ":\n" + c.reason);
        EXPECT_EQ(messages.back().request.icon, MessageIcon::Error);
        empty->close();
    }
    // A closed viewer is deleted through a deferred event. No event loop runs in this test, so the
    // deletions are carried out here by hand.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

TEST_F(StoryboardViewerTest, TheSheetFitsTheWindowOrShowsAtOneToOne) {
    viewer->show();
    ASSERT_TRUE(viewer->OpenFile(storyboard));
    auto* sheet = Find<SheetView>("sheetView");
    EXPECT_TRUE(sheet->IsFitted());
    // Unticking the box shows the sheet at one screen pixel per picture pixel, which makes the
    // view exactly 16 x 33.
    Find<QCheckBox>("fitCheck")->setChecked(false);
    EXPECT_FALSE(sheet->IsFitted());
    EXPECT_EQ(sheet->size(), QSize(kFrames * (kCellW + 1) + 1, 8 * (kCellH + 1) + 1));
}

TEST_F(StoryboardViewerTest, AFileDroppedOnTheWindowIsOpened) {
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(storyboard)});
    // The events only borrow the mime data, so it must live until both have been sent. In real use
    // a drop follows only an accepted enter, hence the check of the acceptance by itself.
    QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(viewer.get(), &enter);
    EXPECT_TRUE(enter.isAccepted());
    QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(viewer.get(), &drop);
    ASSERT_TRUE(viewer->HasGrid());
    EXPECT_EQ(viewer->Grid().columns, 3u);
}

// Closing the launcher, by Escape say, leaves a viewer it opened open: the program ends with
// its last window, not with the launcher.
TEST_F(StoryboardViewerTest, TheLauncherOpensAViewerThatOutlivesIt) {
    // The launcher is held by pointer so that it can be destroyed in the middle of the event loop,
    // while the viewer is still open.
    auto launcher = std::make_unique<CLauncherDlg>(services, DefaultLauncherTools(services));
    launcher->show();
    QTest::mouseClick(Control<QPushButton>(*launcher, LauncherIds::kStoryboardViewerButton), Qt::LeftButton);
    QList<StoryboardViewer*> viewers;
    for (QWidget* window : QApplication::topLevelWidgets()) {
        // The fixture's own viewer is a top-level window too, but this test never shows it, so
        // asking for visible ones finds just the viewer the launcher opened.
        if (auto* opened = qobject_cast<StoryboardViewer*>(window); opened != nullptr && opened->isVisible())
            viewers.append(opened);
    }
    ASSERT_EQ(viewers.size(), 1);
    // The QPointer turns null when the viewer is deleted, which makes it possible to ask later
    // whether it still exists.
    QPointer<StoryboardViewer> opened = viewers[0];
    EXPECT_TRUE(opened->isWindow());
    EXPECT_EQ(opened->windowModality(), Qt::NonModal);
    EXPECT_TRUE(services.Records().empty());

    // Driven inside the program's own event loop, which alone ends the program with its last window.
    bool viewerOutlivedTheLauncher = false;
    // The timers are set before exec starts and fire once it runs: Escape first, then the checks
    // 50 ms later, when the launcher has had time to close.
    QTimer::singleShot(0, [&] { QTest::keyClick(launcher.get(), Qt::Key_Escape); });
    QTimer::singleShot(50, [&] {
        EXPECT_FALSE(launcher->isVisible());
        // Destroying the launcher, not just hiding it, proves that the viewer is not its child: a
        // child widget would be deleted with it.
        launcher.reset();
        viewerOutlivedTheLauncher = !opened.isNull() && opened->isVisible();
        // Closing the viewer removes the last visible window, and that is what ends exec with 0.
        if (!opened.isNull()) opened->close();
    });
    // If the last window fails to end the loop, this timer does, and its exit code of 99 fails the
    // check below instead of leaving the test hanging.
    QTimer::singleShot(5000, [] { QCoreApplication::exit(99); });
    EXPECT_EQ(QApplication::exec(), 0);  // ended by the last window, not by the time limit
    EXPECT_TRUE(viewerOutlivedTheLauncher);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(opened.isNull());
}

// With NumLock off the number pad sends Home, Down, Page Down ... marked as keypad keys: the
// compass works either way, and only the keypad's arrows turn instead of stepping.
TEST_F(StoryboardViewerTest, TheNumberPadIsACompassWithAndWithoutNumLock) {
    ASSERT_TRUE(viewer->OpenFile(storyboard));
    struct Turn {
        int key;
        const char* orientation;
    };
    // These are the keys that the pad sends for 1, 2, 3, 6, 9, 8, 7 and 4 without NumLock, in the
    // same order of rows as the digits.
    const Turn turns[] = {{Qt::Key_End, "SW"},    {Qt::Key_Down, "S"}, {Qt::Key_PageDown, "SE"}, {Qt::Key_Right, "E"},
                          {Qt::Key_PageUp, "NE"}, {Qt::Key_Up, "N"},   {Qt::Key_Home, "NW"},     {Qt::Key_Left, "W"}};
    for (const Turn& turn : turns) {
        Key(turn.key, Qt::KeypadModifier);
        EXPECT_EQ(Find<QComboBox>("orientationCombo")->currentText(), turn.orientation);
        EXPECT_EQ(viewer->CurrentFrame(), 0) << turn.orientation;  // turned, not stepped
    }
    // The same key without the keypad mark is the ordinary arrow: it steps the frame and leaves
    // the direction at W, where the last turn put it.
    Key(Qt::Key_Right);
    EXPECT_EQ(viewer->CurrentFrame(), 1);
    EXPECT_EQ(Find<QComboBox>("orientationCombo")->currentText(), "W");
}

TEST_F(StoryboardViewerTest, CtrlOOpensAndCtrlWOrEscapeClose) {
    viewer->show();
    QApplication::setActiveWindow(viewer.get());
    // Qt delivers shortcuts only in the active window, so the test waits for the activation before
    // it sends any.
    ASSERT_TRUE(QTest::qWaitForWindowActive(viewer.get()));
    services.QueueFile(storyboard);
    QTest::keyClick(viewer.get(), Qt::Key_O, Qt::ControlModifier);
    ASSERT_EQ(services.Records().size(), 1u);
    EXPECT_TRUE(viewer->HasGrid());
    for (const QKeyCombination close :
         {QKeyCombination(Qt::ControlModifier, Qt::Key_W), QKeyCombination(Qt::Key_Escape)}) {
        // Each way of closing hides the window, so it is shown and activated again for the next
        // one.
        viewer->show();
        QApplication::setActiveWindow(viewer.get());
        ASSERT_TRUE(QTest::qWaitForWindowActive(viewer.get()));
        // The key is sent to the frame view inside the window, so closing has to work while a
        // child has the focus.
        QTest::keyClick(Find<QWidget>("frameView"), close.key(), close.keyboardModifiers());
        EXPECT_FALSE(viewer->isVisible()) << close.toCombined();
    }
}

// Assistive technology reads the viewer as a window named by its title, and each list by its
// name with the current entry as its value.
TEST_F(StoryboardViewerTest, AssistiveTechnologyReadsTheWindowAndItsLists) {
    ASSERT_TRUE(viewer->OpenFile(storyboard));
    // Qt keeps and owns these interfaces in a cache, so the test must not delete them.
    QAccessibleInterface* window = QAccessible::queryAccessibleInterface(viewer.get());
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->role(), QAccessible::Window);
    EXPECT_EQ(window->text(QAccessible::Name), "Walk.bmp - Storyboard viewer");

    // The digit is sent without the keypad mark here, and it turns the viewer to NE all the same.
    Key(Qt::Key_9);
    Find<QComboBox>("backgroundCombo")->setCurrentText("Desert");
    struct List {
        const char* objectName;
        const char* name;
        const char* value;
    };
    for (const List& list :
         {List{"orientationCombo", "Orientation", "NE"}, List{"backgroundCombo", "Background", "Desert"}}) {
        QAccessibleInterface* combo = QAccessible::queryAccessibleInterface(Find<QComboBox>(list.objectName));
        ASSERT_NE(combo, nullptr);
        EXPECT_EQ(combo->role(), QAccessible::ComboBox) << list.name;
        EXPECT_EQ(combo->text(QAccessible::Name), list.name);
        EXPECT_EQ(combo->text(QAccessible::Value), list.value) << list.name;
        // A reader may fetch the entry through the text interface instead of the value, so its
        // full text, from 0 to the character count, must agree with the value.
        ASSERT_NE(combo->textInterface(), nullptr) << list.name;
        EXPECT_EQ(combo->textInterface()->text(0, combo->textInterface()->characterCount()), list.value) << list.name;
    }
}

TEST_F(StoryboardViewerTest, OneFrameAndOneRowAreCountedInTheSingular) {
    const QString single = dir.filePath("Single.bmp");
    CDibImage picture;
    picture.Allocate(kCellW + 2, kCellH + 2, 24, FORMAT_BMP);
    // Only the inside is painted, from 1 to 4 across and 1 to 3 up. The border keeps what Allocate
    // left there and has to read as separator lines for the one cell to be found.
    for (int y = 1; y <= kCellH; ++y)
        for (int x = 1; x <= kCellW; ++x) picture.SetPixelColour(x, y, MakeColour(9, 9, 9));
    ASSERT_TRUE(picture.Save(single.toLocal8Bit().constData(), FORMAT_BMP));
    ASSERT_TRUE(viewer->OpenFile(single));
    EXPECT_EQ(Text("cellLabel"), "Cell 4 x 3, 1 frame, 1 row");
}
