#include <gtest/gtest.h>

#include <algorithm>

#include <QEvent>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <fstream>

#include "tests/support/FileContents.h"
#include "tests/support/ConverterTestSupport.h"
#include "converters/CossacksConverter.h"
#include "ui/converters/CossacksConverterDlg.h"
#include "ui/converters/CossacksTemplate.h"
#include "ui/dialogkit/DialogBuilder.h"
#include "ui/widgets/EditNumeric.h"
#include "storyboard/FileNames.h"
#include "tests/support/RunCommand.h"
#include "tests/ui/support/ScriptedDialogServices.h"
#include "tests/ui/support/UiTestSupport.h"
#include "ui/widgets/UpDown.h"
#include "tests/support/System.h"

using namespace korvane;
using namespace korvane::test;
using Id = CossacksIds;

namespace {

constexpr std::uint32_t kRed = 0xFFFF0000u;

// A Cossacks unit: `frames` pictures of 160 x 150 per source orientation, the marker at
// column 10 and row 5 from the top, every pixel telling its orientation, frame and place.
void WriteUnit(const std::string& unit, const std::string& prefix, int frames) {
    for (int o = 0; o < 5; ++o) {
        const Orientation orientation = kCossacksOrientations[o];
        for (int f = 0; f < frames; ++f) {
            const std::string path = unit + "/" + orientationName(orientation) + "/" + prefix + paddedNumber(f, 4) +
                                     ".bmp";
            ASSERT_TRUE(writeBmp(path, 160, 150, [o, f](int x, int y) {
                if (x == 10 && y == 144) return kCossacksMarker;
                return MakeColour(static_cast<std::uint8_t>(x), static_cast<std::uint8_t>(y),
                                  static_cast<std::uint8_t>(o * 40 + f));
            }));
        }
    }
}

// Counts the paint events a widget receives.
struct PaintCounter : QObject {
    explicit PaintCounter(QWidget& widget) { widget.installEventFilter(this); }
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint) ++count;
        return false;
    }
    int count = 0;
};

class CossacksDialogTest : public test::WidgetTest {
protected:
    CEditNumeric& Width() { return *Control<CEditNumeric>(dialog, Id::kWidthEdit); }
    CEditNumeric& Height() { return *Control<CEditNumeric>(dialog, Id::kHeightEdit); }
    QImage Preview() { return Control<QLabel>(dialog, Id::kPreview)->pixmap().toImage(); }
    void Click(int id) { test::Click(*Control<QPushButton>(dialog, id)); }
    void Browse(const std::string& path) {
        services.QueueFile(QFile::decodeName(path.c_str()));
        Click(Id::kBrowseButton);
    }
    void TypeInto(CEditNumeric& field, const QString& text) { test::TypeOver(field, text); }

    ScriptedDialogServices services;
    CCossacksConverterDlg dialog{services};
    ScratchFolder scratch{"cossacks-dialog"};
};

}  // namespace

TEST_F(CossacksDialogTest, OpensWithItsCaptionDefaultsAndNamedControls) {
    EXPECT_EQ(dialog.windowTitle(), "Cossacks converter");
    EXPECT_TRUE(dialog.windowFlags() & Qt::WindowCloseButtonHint);
    EXPECT_EQ(Width().text(), "120");
    EXPECT_EQ(Height().text(), "120");
    EXPECT_EQ(Width().Maximum(), 240);
    EXPECT_TRUE(Control<QPushButton>(dialog, Id::kConvertButton)->isDefault());
    for (QPushButton* button : dialog.findChildren<QPushButton*>()) EXPECT_NE(button->text(), "Cancel");
    EXPECT_EQ(test::AmbiguousAccessibleNames(dialog).join("; ").toStdString(), "");
    EXPECT_EQ(test::ClippedControls(dialog).join("; ").toStdString(), "");
    // A frame of the largest size shows whole.
    const QRect room = Control<QLabel>(dialog, Id::kPreview)->contentsRect();
    EXPECT_GE(room.width(), 240);
    EXPECT_GE(room.height(), 240);
    EXPECT_EQ(Width().accessibleName(), "Final size Width");
    EXPECT_EQ(Control<QLabel>(dialog, Id::kPathText)->accessibleName(),
              "Main source folder (or background) Folder name");

    // Escape closes it like the close box; nothing was asked.
    dialog.show();
    QTest::keyClick(&dialog, Qt::Key_Escape);
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    EXPECT_TRUE(services.Records().empty());
}

TEST_F(CossacksDialogTest, PreviewFollowsEverySizeChangeAndACancelledBrowse) {
    const std::string unit = scratch / "Knight";
    WriteUnit(unit, "Knight", 1);
    Browse(unit + "/SW/Knight0000.bmp");
    const auto& open = std::get<FileRecord>(services.Records().front());
    EXPECT_TRUE(open.request.filter.startsWith("Frames (*.bmp *.png")) << open.request.filter.toStdString();
    EXPECT_EQ(open.request.defaultExtension, "bmp");
    // The path stays on its one line, whole in the tooltip.
    const QLabel& path = *Control<QLabel>(dialog, Id::kPathText);
    EXPECT_EQ(path.toolTip(), QFile::decodeName((unit + "/SW/Knight0000.bmp").c_str()));
    EXPECT_LE(path.fontMetrics().horizontalAdvance(path.text()), path.contentsRect().width());

    // 120 x 120 under the marker, with the tile diamond centred on (60, 60): its top corner
    // at row 28 from the bottom, its side corners at x = -4 and 124 left out.
    QImage preview = Preview();
    ASSERT_EQ(preview.size(), QSize(120, 120));
    const int top = 119 - 28;
    EXPECT_EQ(preview.pixel(60, top), kRed);
    EXPECT_NE(preview.pixel(60, top - 1), kRed);
    EXPECT_EQ(preview.pixel(0, 119 - 62), kRed);  // row cy + 2 enters at x = 0
    // The top row is the source row under the marker, from the marker's column on: SW frame 0.
    EXPECT_EQ(preview.pixel(30, 0), QColor(10 + 30, 143, 40).rgb());

    TypeInto(Width(), "200");
    EXPECT_EQ(Preview().size(), QSize(200, 120));

    // The up arrow stops at the top of the range.
    Width().SetValue(239);
    auto* up = Control<CUpDown>(dialog, Id::kWidthUpDown)->UpArrow();
    QTest::mouseClick(up, Qt::LeftButton);
    EXPECT_EQ(Width().text(), "240");
    QTest::mouseClick(up, Qt::LeftButton);
    EXPECT_EQ(Width().text(), "240");
    EXPECT_EQ(Preview().size(), QSize(240, 120));
    QTest::mouseClick(Control<CUpDown>(dialog, Id::kHeightUpDown)->DownArrow(), Qt::LeftButton);
    EXPECT_EQ(Preview().size(), QSize(240, 119));

    // Cancelled, Browse still draws the preview of the file chosen before.
    Control<QLabel>(dialog, Id::kPreview)->clear();
    services.QueueFile(std::nullopt);
    Click(Id::kBrowseButton);
    EXPECT_EQ(Preview().size(), QSize(240, 119));
    EXPECT_EQ(services.Messages().size(), 0u);
}

TEST_F(CossacksDialogTest, KnightWritesFortyFramesAsTheCommandLineDoes) {
    const std::string unit = scratch / "dialog/Knight";
    const std::string copy = scratch / "cli/Knight";
    WriteUnit(unit, "Knight", 5);
    WriteUnit(copy, "Knight", 5);

    Browse(unit + "/SW/Knight0003.bmp");
    TypeInto(Width(), "96");
    QTest::mouseClick(Control<CUpDown>(dialog, Id::kHeightUpDown)->UpArrow(), Qt::LeftButton);
    // Every frame is painted in the preview as it is converted.
    dialog.show();
    PaintCounter paints(*Control<QLabel>(dialog, Id::kPreview));
    Click(Id::kConvertButton);
    EXPECT_GE(paints.count, 25);

    const auto messages = services.Messages();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(korvane::test::NativeText(messages[0].request.text),
              korvane::test::NativeText(QString("40 frames were written into %1/CivIII.").arg(QString::fromStdString(unit))));
    EXPECT_EQ(messages[0].request.icon, MessageIcon::Information);
    EXPECT_EQ(messages[0].request.caption, "Cossacks converter");

    const CommandRun run = RunCli(scratch.path(),
                                  "cossacks " + ShellQuote(copy + "/SW/Knight0003.bmp") + " --size 96x121");
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    int files = 0;
    for (const auto& entry : fs::recursive_directory_iterator(unit + "/CivIII")) {
        if (!entry.is_regular_file()) continue;
        ++files;
        const std::string relative = fs::relative(entry.path(), NativePath(unit)).generic_string();
        EXPECT_EQ(ReadText(entry.path()), ReadText(NativePath(copy + "/" + relative))) << relative;
    }
    EXPECT_EQ(files, 40);

    // Back to previewing: the outline is drawn again and a size change writes nothing.
    EXPECT_EQ(Preview().pixel(48, 120 - (60 - 32)), kRed);  // the top corner of the diamond
    fs::remove_all(unit + "/CivIII");
    TypeInto(Width(), "50");
    EXPECT_FALSE(fs::exists(unit + "/CivIII"));
}

TEST_F(CossacksDialogTest, ConvertSaysWhatItWroteAndListsWhatItSkipped) {
    Click(Id::kConvertButton);  // nothing chosen yet
    ASSERT_EQ(services.Messages().size(), 1u);
    EXPECT_EQ(services.Messages()[0].request.text, CCossacksConverterDlg::kChooseFirst);

    const std::string unit = scratch / "Knight";
    WriteUnit(unit, "Knight", 5);
    for (int f = 0; f < 5; ++f)  // N without its marker
        ASSERT_TRUE(writeBmp(unit + "/N/Knight" + paddedNumber(f, 4) + ".bmp", 8, 8, [](int, int) { return 0u; }));
    std::ofstream(unit + "/S/Knight0001.bmp") << "not a picture";
    fs::create_directories(unit + "/CivIII");
    std::ofstream(unit + "/CivIII/E") << "a file in the way of a folder";

    services.Clear();
    Browse(unit + "/S/Knight0000.bmp");
    Click(Id::kConvertButton);
    auto messages = services.Messages();
    ASSERT_EQ(messages.size(), 1u);
    const QString text = korvane::test::NativeText(messages[0].request.text);
    EXPECT_EQ(messages[0].request.icon, MessageIcon::Warning);
    // The folder ends the sentence without its separator; frames that share a reason share a line,
    // which names the folder in the way and the file that blocks it.
    const QString civ = korvane::test::NativeText(QString::fromStdString(unit) + "/CivIII");
    EXPECT_TRUE(text.startsWith(QString("29 frames were written into %1.\n\n11 frames were skipped:\n").arg(civ)))
        << text.toStdString();
    const QStringList lines = text.split('\n');
    for (const QString& line :
         {QString("5 frames: no marker pixel"),
          korvane::test::NativeText(QString::fromStdString(unit) + "/S/Knight0001.bmp: cannot read"),
          korvane::test::NativeText(
              QString("5 frames: cannot create its folder: %1/E is a file, not a folder").arg(civ))})
        EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [&](const QString& l) { return l.startsWith(line); }))
            << line.toStdString() << "\n"
            << text.toStdString();
    EXPECT_EQ(text.count('\n'), 6) << text.toStdString();
    // Every frame is in the details, with its reason.
    const QStringList details = korvane::test::NativeText(messages[0].request.details).split('\n');
    EXPECT_EQ(details.size(), 11);
    EXPECT_TRUE(details.contains(korvane::test::NativeText(civ + "/E/Knight0002.bmp: cannot create its folder: " + civ +
                                                           "/E is a file, not a folder")))
        << messages[0].request.details.toStdString();
}

// A unit whose S folder, the one counted, holds no frame: nothing is converted, and the
// message says what was looked for and where.
TEST_F(CossacksDialogTest, NothingToConvertIsSaidAndNothingIsWritten) {
    const std::string unit = scratch / "Lone";
    ASSERT_TRUE(writeBmp(unit + "/SW/Lone0000.bmp", 8, 8, [](int, int) { return 0u; }));
    fs::create_directories(unit + "/S");
    Browse(unit + "/SW/Lone0000.bmp");
    services.Clear();
    Click(Id::kConvertButton);
    const auto messages = services.Messages();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(
        korvane::test::NativeText(messages[0].request.text),
        korvane::test::NativeText(
            QString("Nothing was converted: no frame files named Lone* in %1/S.").arg(QString::fromStdString(unit))));
    EXPECT_EQ(messages[0].request.icon, MessageIcon::Warning);
    EXPECT_FALSE(fs::exists(unit + "/CivIII"));
}
