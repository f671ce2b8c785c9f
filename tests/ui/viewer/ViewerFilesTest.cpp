// What the viewer keeps between runs, the files it opened last, and the frames it saves.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QMenu>
#include <QPushButton>
#include <QSettings>
#include <QSpinBox>
#include <QTest>
#include <variant>

#include "image/PictureFile.h"
#include "tests/ui/viewer/ViewerFixture.h"
#include "ui/viewer/RecentFilesMenu.h"

using namespace korvane;

namespace {

constexpr int kCellW = 5, kCellH = 4, kFrames = 2;

// An 8-bit storyboard of kFrames x 8 cells, black lines (index 0); cell pixel (x, y) of
// column c holds index 1 + x + kCellW * y + 20 * c, entry i being (i, 2 i, 3 i mod 256).
void WriteStoryboard(const QString& path) {
    const int width = kFrames * (kCellW + 1) + 1, height = 8 * (kCellH + 1) + 1;
    CDibImage picture(width, height, 8, FORMAT_BMP);
    for (std::uint32_t i = 0; i < 256; ++i) {
        picture.SetPaletteColour(i, static_cast<std::uint8_t>(i), static_cast<std::uint8_t>(2 * i),
                                 static_cast<std::uint8_t>(3 * i));
    }
    for (int fromTop = 0; fromTop < height; ++fromTop) {
        for (int x = 0; x < width; ++x) {
            const int cx = x % (kCellW + 1) - 1, cy = fromTop % (kCellH + 1) - 1;
            const int index = cx < 0 || cy < 0 ? 0 : 1 + cx + kCellW * cy + 20 * (x / (kCellW + 1));
            picture.SetPixelIndex(x, height - 1 - fromTop, static_cast<std::uint32_t>(index));
        }
    }
    ASSERT_TRUE(picture.Save(path.toLocal8Bit().constData(), FORMAT_BMP)) << picture.LastError();
}

class ViewerFilesTest : public test::ViewerFixture {
protected:
    ViewerFilesTest() {
        storyboard = dir.filePath("Archer.bmp");
        WriteStoryboard(storyboard);
    }
    QString storyboard;
};

}  // namespace

TEST_F(ViewerFilesTest, ASecondViewerStartsWithWhatTheFirstWasLeftWith) {
    const QString ntp = dir.filePath("ntp03.pcx");
    {
        CDibImage palette(1, 1, 8, FORMAT_PCX);
        ASSERT_TRUE(palette.Save(ntp.toLocal8Bit().constData(), FORMAT_PCX));
    }
    ASSERT_TRUE(viewer->OpenFile(storyboard));
    services.QueueColour(QColor(10, 20, 30));
    QTest::mouseClick(Find<QPushButton>("colourButton"), Qt::LeftButton);
    Find<QComboBox>("backgroundCombo")->setCurrentText("Desert");
    Find<QSpinBox>("zoomSpin")->setValue(5);
    Find<QSpinBox>("fpsSpin")->setValue(7);
    Find<QCheckBox>("tileOutlineCheck")->setChecked(true);
    services.QueueFile(ntp);
    Find<QComboBox>("civilizationCombo")->setCurrentText("Load palette...");
    ASSERT_EQ(Find<QComboBox>("civilizationCombo")->currentText(), "ntp03.pcx");
    viewer.reset();

    viewer = MakeViewer();
    EXPECT_EQ(Find<QComboBox>("backgroundCombo")->currentText(), "Desert");
    EXPECT_EQ(Find<QSpinBox>("zoomSpin")->value(), 5);
    EXPECT_EQ(Find<QSpinBox>("fpsSpin")->value(), 7);
    EXPECT_TRUE(Find<QCheckBox>("tileOutlineCheck")->isChecked());
    EXPECT_EQ(Find<QComboBox>("civilizationCombo")->currentText(), "ntp03.pcx");
    EXPECT_EQ(viewer->RecentFiles(), QStringList{storyboard});
    // The colour comes back too: the colour dialog opens on it.
    Find<QComboBox>("backgroundCombo")->setCurrentText("Colour");
    services.Clear();
    services.QueueColour(std::nullopt);
    QTest::mouseClick(Find<QPushButton>("colourButton"), Qt::LeftButton);
    ASSERT_EQ(services.Records().size(), 1u);
    EXPECT_EQ(std::get<ColourRecord>(services.Records()[0]).initial, QColor(10, 20, 30));
    // Open... starts in the folder of the last file opened.
    services.Clear();
    services.QueueFile(std::nullopt);
    QTest::mouseClick(Find<QPushButton>("openButton"), Qt::LeftButton);
    ASSERT_EQ(services.Records().size(), 1u);
    EXPECT_EQ(std::get<FileRecord>(services.Records()[0]).request.initialPath, dir.path());

    // A palette whose file has gone leaves the file's own colours, without a word.
    viewer.reset();
    ASSERT_TRUE(QFile::remove(ntp));
    services.Clear();
    viewer = MakeViewer();
    EXPECT_EQ(Find<QComboBox>("civilizationCombo")->currentText(), "As in the file");
    EXPECT_TRUE(services.Records().empty());
}

TEST_F(ViewerFilesTest, OpenRecentListsTheLastEightFilesAndDropsThoseThatHaveGone) {
    QStringList opened;
    for (int i = 0; i < 10; ++i) {
        const QString path = dir.filePath(QString("Unit%1.bmp").arg(i));
        ASSERT_TRUE(QFile::copy(storyboard, path));
        ASSERT_TRUE(viewer->OpenFile(path));
        opened.prepend(path);
    }
    EXPECT_EQ(viewer->RecentFiles(), opened.mid(0, 8));
    // Opened again, a file moves to the front, listed once.
    ASSERT_TRUE(viewer->OpenFile(opened[5]));
    EXPECT_EQ(viewer->RecentFiles().first(), opened[5]);
    EXPECT_EQ(viewer->RecentFiles().count(opened[5]), 1);
    EXPECT_EQ(viewer->RecentFiles().size(), 8);

    auto* menu = Find<RecentFilesMenu>("recentFilesMenu");
    ASSERT_EQ(menu->actions().size(), 8);
    EXPECT_EQ(menu->actions()[0]->text(), "&1 " + opened[5]);
    menu->actions()[2]->trigger();
    EXPECT_TRUE(viewer->windowTitle().startsWith("Unit8.bmp")) << viewer->windowTitle().toStdString();

    // Files deleted since are gone from the list when it is shown, and in the next run.
    ASSERT_TRUE(QFile::remove(opened[0]));
    emit menu->aboutToShow();
    EXPECT_FALSE(viewer->RecentFiles().contains(opened[0]));
    EXPECT_EQ(menu->actions().size(), 7);
    ASSERT_TRUE(QFile::remove(opened[1]));
    viewer = MakeViewer();
    EXPECT_EQ(viewer->RecentFiles().size(), 6);
    EXPECT_FALSE(viewer->RecentFiles().contains(opened[1]));
}

TEST_F(ViewerFilesTest, SaveFrameAsWritesTheCurrentFrameAsItIsInTheFile) {
    ASSERT_TRUE(viewer->OpenFile(storyboard));
    QTest::keyClick(viewer.get(), Qt::Key_Right);  // the second frame of the first row
    for (const char* name : {"Frame.bmp", "Frame.gif"}) {
        const QString path = dir.filePath(name);
        ASSERT_TRUE(viewer->SaveFrame(path)) << name;
        auto frame = ReadPictureFile(path.toStdString());
        ASSERT_TRUE(frame.ok()) << frame.error();
        ASSERT_EQ(frame->Width(), kCellW) << name;
        ASSERT_EQ(frame->Height(), kCellH) << name;
        ASSERT_EQ(frame->BitCount(), 8) << name;
        // Indices and palette as they were, so the frame can be edited and put back.
        for (int y = 0; y < kCellH; ++y) {
            for (int x = 0; x < kCellW; ++x) {
                const int index = 1 + x + kCellW * y + 20;
                EXPECT_EQ(frame->PixelIndex(x, kCellH - 1 - y), index) << name << " " << x << "," << y;
                EXPECT_EQ(frame->PixelColour(x, kCellH - 1 - y), MakeColour(index, 2 * index, 3 * index)) << name;
            }
        }
    }
    EXPECT_TRUE(services.Messages().empty());

    // Chosen through the menu, with the formats it writes offered.
    services.QueueFile(dir.filePath("Menu.bmp"));
    Find<QAction>("saveFrameAction")->trigger();
    ASSERT_FALSE(services.Records().empty());
    const auto& request = std::get<FileRecord>(services.Records().back());
    EXPECT_EQ(request.mode, FileRecord::Save);
    EXPECT_TRUE(request.request.filter.contains("*.gif")) << request.request.filter.toStdString();
    EXPECT_TRUE(request.request.initialPath.endsWith("Archer-SW-2.bmp")) << request.request.initialPath.toStdString();
    EXPECT_TRUE(QFile::exists(dir.filePath("Menu.bmp")));

    struct Refusal {
        QString path;
        QString reason;
    };
    const Refusal refusals[] = {
        {dir.filePath("Frame.tga"), "a frame is saved as .bmp, .gif"},
        {dir.filePath("missing/Frame.bmp"), "No such file or directory"},
        {dir.filePath("Frame.bmp/in.bmp"), "Frame.bmp is a file, not a folder"},
    };
    for (const Refusal& r : refusals) {
        services.Clear();
        EXPECT_FALSE(viewer->SaveFrame(r.path));
        const auto messages = services.Messages();
        ASSERT_EQ(messages.size(), 1u) << r.path.toStdString();
        EXPECT_TRUE(messages[0].request.text.startsWith("Cannot save " + r.path + ":\n"));
        EXPECT_TRUE(messages[0].request.text.contains(r.reason)) << messages[0].request.text.toStdString();
        EXPECT_EQ(messages[0].request.icon, MessageIcon::Error);
    }
}

// Where the program kept the viewer's set-up before every window's went through one store:
// the group "viewer" of Korvane's own settings, which a user's earlier runs have filled.
TEST_F(ViewerFilesTest, WhatEarlierRunsRememberedIsReadBack) {
    viewer.reset();
    {
        QSettings earlier(QSettings::NativeFormat, QSettings::UserScope, "Korvane", "Korvane");
        earlier.setValue("viewer/zoom", 6);
        earlier.setValue("viewer/fps", 12);
        earlier.setValue("viewer/background", 2);
        earlier.setValue("viewer/tileOutline", true);
    }
    viewer = MakeViewer();
    EXPECT_EQ(Find<QSpinBox>("zoomSpin")->value(), 6);
    EXPECT_EQ(Find<QSpinBox>("fpsSpin")->value(), 12);
    EXPECT_EQ(Find<QComboBox>("backgroundCombo")->currentIndex(), 2);
    EXPECT_TRUE(Find<QCheckBox>("tileOutlineCheck")->isChecked());
}
