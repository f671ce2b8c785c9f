/*
 * Drives the converter dialog with simulated browsing, typing and clicks, then checks the values
 * it shows, the messages it raises and the storyboard it writes. The dialog gets its file choices
 * from scripted services, which also record its requests, so a path is queued before Browse is
 * clicked and the records are cleared before a step whose messages are counted. The picture sets
 * are generated in scratch folders, because a storyboard is written beside its frames. One test
 * converts two copies of a set, one through the dialog and one through the command line, and
 * requires the same file from both.
 */
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <fstream>

#include "ui/converters/AmericanConquestConverterDlg.h"
#include "ui/converters/ConquestTemplate.h"
#include "tests/support/ConverterTestSupport.h"
#include "ui/dialogkit/DialogBuilder.h"
#include "ui/widgets/EditNumeric.h"
#include "storyboard/FileNames.h"
#include "tests/support/RunCommand.h"
#include "tests/ui/support/ScriptedDialogServices.h"
#include "tests/ui/support/UiTestSupport.h"
#include "tests/support/System.h"

using namespace korvane;
using namespace korvane::test;
using Id = ConquestIds;

namespace {

// A frame set of `frames` frames (nine files each) with masks: colour pixels tell the file
// number and place; the mask keeps most of the picture, shades a band and drops a corner.
void WriteSet(const std::string& folder, int frames) {
    // Files are numbered from 0 without a gap, so 8 frames give 00000.bmp to 00071.bmp, each with
    // a mask of the same name behind an "a".
    for (int g = 0; g < 9 * frames; ++g) {
        const std::string name = paddedNumber(g, 5) + ".bmp";
        // ASSERT_TRUE leaves only this function when a write fails, and it compiles here because
        // the function returns void. The casts lose nothing for the sizes used: g reaches 71, x *
        // 8 reaches 184 and y * 8 reaches 232.
        ASSERT_TRUE(writeBmp(folder + "/" + name, 24, 30, [g](int x, int y) {
            return MakeColour(static_cast<std::uint8_t>(g), static_cast<std::uint8_t>(x * 8),
                              static_cast<std::uint8_t>(y * 8));
        }));
        ASSERT_TRUE(writeBmp(folder + "/a" + name, 24, 30, [](int x, int y) {
            if (y < 3) return MakeColour(64, 64, 64);
            // With a height of 30 this covers x 0 to 3 and y 26 to 29, a block of 4 x 4 pixels.
            if (x < 4 && y > 25) return MakeColour(0, 200, 200);
            return MakeColour(200, 200, 200);
        }));
    }
}

// Gives each test its own dialog, services and scratch folder. The helpers find controls by id and
// act on them through the widgets, as a user would.
class ConquestDialogTest : public test::WidgetTest {
protected:
    // The result is dereferenced unchecked, so the id must belong to a CEditNumeric of this
    // dialog.
    CEditNumeric& Field(int id) { return *Control<CEditNumeric>(dialog, id); }
    QString Value(int id) const { return test::ShownValue(*FindControl(dialog, id)); }
    QPushButton& Convert() { return *Control<QPushButton>(dialog, Id::kConvertButton); }
    // The path is queued first because the click opens the file request at once and needs its
    // answer waiting.
    void Browse(const std::string& path) {
        services.QueueFile(QFile::decodeName(path.c_str()));
        test::Click(*Control<QPushButton>(dialog, Id::kBrowseButton));
    }
    void Type(int id, const QString& text) { test::TypeOver(Field(id), text); }

    // Declared before the dialog, which is constructed with it: members are built in this order
    // and destroyed in reverse, so the services outlive the dialog.
    ScriptedDialogServices services;
    CAmericanConquestDonverter_Dlg dialog{services};
    ScratchFolder scratch{"conquest-dialog"};
};

}  // namespace

TEST_F(ConquestDialogTest, OpensWithItsCaptionDefaultsAndNamedControls) {
    EXPECT_EQ(dialog.windowTitle(), "American conquest converter");
    EXPECT_TRUE(dialog.windowFlags() & Qt::WindowCloseButtonHint);
    EXPECT_EQ(Field(Id::kReductionEdit).text(), "-8");
    // The frame range has no meaning before a set is chosen, so both fields stay disabled until
    // Browse has counted the frames.
    for (const int id : {Id::kStartEdit, Id::kEndEdit}) {
        EXPECT_EQ(Field(id).text(), "0");
        EXPECT_FALSE(Field(id).isEnabled());
    }
    // Read-only values, not fields to type in: empty until a kind decides the cell.
    for (const int id : {Id::kWidthText, Id::kHeightText}) EXPECT_EQ(Value(id), "");
    EXPECT_FALSE(Convert().isEnabled());
    EXPECT_TRUE(Convert().isDefault());
    EXPECT_EQ(Field(Id::kReductionEdit).accessibleName(), "Parameters Size reduction");
    EXPECT_EQ(FindControl(dialog, Id::kHeightText)->accessibleName(), "Final size Heigth");
    // The offending names are joined into one string, so a failure prints them instead of only a
    // count.
    EXPECT_EQ(test::AmbiguousAccessibleNames(dialog).join("; ").toStdString(), "");
    EXPECT_EQ(test::ClippedControls(dialog).join("; ").toStdString(), "");
}

// Covers the two things that prepare a conversion: Browse sets the range and its limits, and
// choosing a kind enables the button.
TEST_F(ConquestDialogTest, BrowseCountsTheFramesAndAnyKindEnablesConvert) {
    const std::string set = scratch / "set";
    WriteSet(set, 8);
    // A mask from the middle of a frame is chosen on purpose. The count must still be 8, from 72
    // pictures at nine to a frame, with the masks not counted as further frames.
    Browse(set + "/a00004.bmp");
    // The first record has to be the file request; std::get throws if it is of another kind.
    const auto& open = std::get<FileRecord>(services.Records().front());
    EXPECT_EQ(open.request.filter, "bmp (*.bmp)");
    EXPECT_EQ(Value(Id::kFrameCountText), "8");
    EXPECT_EQ(Control<QLabel>(dialog, Id::kPathText)->toolTip(), QFile::decodeName((set + "/a00004.bmp").c_str()));
    EXPECT_EQ(Field(Id::kStartEdit).text(), "0");
    // The end is the frame count, not the last frame's number, because the range stops before its
    // end: 0 to 8 is all eight frames.
    EXPECT_EQ(Field(Id::kEndEdit).text(), "8");
    for (const int id : {Id::kStartEdit, Id::kEndEdit}) {
        EXPECT_TRUE(Field(id).isEnabled());
        EXPECT_EQ(Field(id).Maximum(), 8);
    }
    Type(Id::kEndEdit, "12");  // cut back to the frame count as it is typed
    // The limit works key by key: "1" is accepted, then "2" would make 12, above the maximum of 8,
    // so the text stays at 1 and does not become 8.
    EXPECT_EQ(Field(Id::kEndEdit).text(), "1");

    // Each kind gets a new dialog, so the button starts disabled every time. No set is chosen in
    // these dialogs: the kind alone enables Convert.
    for (const int id : {Id::kInfantryRadio, Id::kCavalryRadio, Id::kCavalryDeathRadio, Id::kCavalryFlagRadio}) {
        CAmericanConquestDonverter_Dlg fresh(services);
        EXPECT_FALSE(Control<QPushButton>(fresh, Id::kConvertButton)->isEnabled());
        QTest::mouseClick(Control<QRadioButton>(fresh, id), Qt::LeftButton);
        EXPECT_TRUE(Control<QRadioButton>(fresh, id)->isChecked());
        EXPECT_TRUE(Control<QPushButton>(fresh, Id::kConvertButton)->isEnabled()) << id;
    }
}

namespace {

// One conversion described twice, as dialog settings and as command line arguments, followed by
// the result expected of both. A change to one description needs the same change in the other.
struct ConvertCase {
    const char* name;
    int kind;
    const char* reduction;
    const char* start;
    const char* end;
    bool half;
    bool reverse;
    // Settings left out here rely on the command's defaults, which must equal the dialog's: a
    // reduction of -8 and the full range of frames.
    const char* cliArguments;
    // One column for each frame used: all 8, 4 when halved, and 5 for the range 1 to 6, which
    // takes frames 1 to 5.
    int columns;
    // The picture area of one cell, without the extra pixel that the storyboard's size adds for
    // each column and row.
    int cellWidth;
    int cellHeight;
};

// The reductions cover negative, zero and positive values, and the reversed range holds an odd
// number of frames and does not begin at 0.
const ConvertCase kConvertCases[] = {
    {"infantry", Id::kInfantryRadio, "-8", "0", "8", false, false, "--kind infantry", 8, 110, 147},
    {"half", Id::kInfantryRadio, "-8", "0", "8", true, false, "--kind infantry --half", 4, 110, 147},
    {"half reversed", Id::kCavalryRadio, "0", "0", "8", true, true, "--kind cavalry --reduction 0 --half --reverse", 4,
     130, 140},
    {"reversed odd range", Id::kCavalryFlagRadio, "-50", "1", "6", false, true,
     "--kind cavalry-flag --reduction -50 --start 1 --end 6 --reverse", 5, 65, 95},
    {"cavalry death r 10", Id::kCavalryDeathRadio, "10", "0", "8", false, false, "--kind cavalry-death --reduction 10",
     8, 264, 176},
};

}  // namespace

TEST_F(ConquestDialogTest, StoryboardsMatchTheCommandLine) {
    // Written once and copied for every case, since generating the pictures does not depend on the
    // settings.
    const std::string original = scratch / "original";
    WriteSet(original, 8);
    for (const ConvertCase& c : kConvertCases) {
        SCOPED_TRACE(c.name);
        // A new folder for each case keeps an earlier storyboard from being compared by mistake.
        ScratchFolder folder("conquest-case");
        const std::string set = folder / "set";
        const std::string copy = folder / "copy";
        fs::copy(original, set);
        fs::copy(original, copy);

        // The services are shared by all cases, so without this the count of exactly one message
        // would include those of earlier rows.
        services.Clear();
        CAmericanConquestDonverter_Dlg fresh(services);
        auto field = [&fresh](int id) { return Control<CEditNumeric>(fresh, id); };
        // Browsing comes before typing because the start and end fields are disabled, with no
        // frame count to limit them, until a set is chosen.
        services.QueueFile(QFile::decodeName((set + "/00000.bmp").c_str()));
        QTest::mouseClick(Control<QPushButton>(fresh, Id::kBrowseButton), Qt::LeftButton);
        QTest::mouseClick(Control<QRadioButton>(fresh, c.kind), Qt::LeftButton);
        for (const auto& [id, text] : {std::pair{Id::kReductionEdit, c.reduction}, std::pair{Id::kStartEdit, c.start},
                                       std::pair{Id::kEndEdit, c.end}}) {
            // Selecting everything makes the keys replace the old value instead of adding to it.
            field(id)->selectAll();
            QTest::keyClicks(field(id), text);
            // Proves that no key was refused or cut back. A value such as "-8" passes through a
            // lone "-", which the field has to accept on the way.
            EXPECT_EQ(field(id)->text(), text);
        }
        Control<QCheckBox>(fresh, Id::kHalfCheck)->setChecked(c.half);
        Control<QCheckBox>(fresh, Id::kReverseCheck)->setChecked(c.reverse);
        QTest::mouseClick(Control<QPushButton>(fresh, Id::kConvertButton), Qt::LeftButton);

        // The final size is shown as soon as the kind and the reduction give it, even a cell
        // wider than 240.
        EXPECT_EQ(korvane::test::NativeText(test::ShownValue(*FindControl(fresh, Id::kWidthText))),
                  QString::number(c.cellWidth));
        EXPECT_EQ(korvane::test::NativeText(test::ShownValue(*FindControl(fresh, Id::kHeightText))),
                  QString::number(c.cellHeight));
        EXPECT_EQ(test::UnreadableValues(fresh).join("; ").toStdString(), "");
        const auto messages = services.Messages();
        // This stops the test when there is no message, because back() on an empty list is
        // undefined.
        ASSERT_EQ(messages.size(), 1u);
        const std::string written = set + "/_Storyboard.bmp";
        EXPECT_EQ(korvane::test::NativeText(messages.back().request.text),
                  korvane::test::NativeText(
                      QString("The storyboard was written to %1.\nIt has %2 column%3 of %4 x %5 pixels.")
                          .arg(QFile::decodeName(written.c_str()))
                          .arg(c.columns)
                          .arg(c.columns == 1 ? "" : "s")
                          .arg(c.cellWidth)
                          .arg(c.cellHeight)));
        EXPECT_EQ(messages.back().request.icon, MessageIcon::Information);

        // Only the folder is quoted; the arguments are left bare so that the shell splits them
        // into separate words.
        const CommandRun run = RunCli(folder.path(), "conquest " + ShellQuote(copy) + " " + c.cliArguments);
        ASSERT_EQ(run.exitCode, 0) << run.errors;
        EXPECT_EQ(ReadText(written), ReadText(copy + "/_Storyboard.bmp"));
        CDibImage storyboard(written.c_str(), FORMAT_BMP);
        // Each column takes its cell and one pixel more, with one last pixel at the edge: the
        // infantry case is 8 * (110 + 1) + 1 = 889 wide. The height follows the same rule with 8
        // rows, 8 * (147 + 1) + 1 = 1185.
        EXPECT_EQ(storyboard.Width(), c.columns * (c.cellWidth + 1) + 1);
        EXPECT_EQ(storyboard.Height(), 8 * (c.cellHeight + 1) + 1);
    }
}

// Three conversions run on the same dialog, so the infantry kind chosen at the start stays in
// force for the later two.
TEST_F(ConquestDialogTest, ConvertWithoutAFolderAsksForOneAndFailuresAreReported) {
    ScratchFolder current("conquest-current");
    const QString before = QDir::currentPath();
    // With no folder chosen, a storyboard written to a relative path would land in the current
    // folder. Making that an empty scratch folder lets the test see that nothing was written.
    QDir::setCurrent(QString::fromStdString(current.path().string()));
    QTest::mouseClick(Control<QRadioButton>(dialog, Id::kInfantryRadio), Qt::LeftButton);
    QTest::mouseClick(&Convert(), Qt::LeftButton);
    // Restored before the first assertion, since a failing ASSERT returns at once and would leave
    // later tests in the wrong folder.
    QDir::setCurrent(before);
    ASSERT_EQ(services.Messages().size(), 1u);
    EXPECT_EQ(services.Messages()[0].request.text, CAmericanConquestDonverter_Dlg::kChooseFirst);
    EXPECT_TRUE(fs::is_empty(current.path()));
    // The cell size depends only on the kind and the reduction, so it is shown even without a set.
    EXPECT_EQ(Value(Id::kWidthText), "110");

    // Files left out are listed with the storyboard.
    const std::string set = scratch / "set";
    WriteSet(set, 2);
    // One mask is missing and one picture is unreadable, both in the first of the two frames. The
    // storyboard must still have 2 columns, so damaged files do not drop their whole frame.
    fs::remove(set + "/a00002.bmp");
    std::ofstream(set + "/00004.bmp") << "not a picture";
    Browse(set + "/00000.bmp");
    // Drops the earlier message and the file request of Browse, leaving only what Convert reports.
    services.Clear();
    QTest::mouseClick(&Convert(), Qt::LeftButton);
    auto messages = services.Messages();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].request.icon, MessageIcon::Warning);
    const QString text = messages[0].request.text;
    EXPECT_TRUE(text.contains("It has 2 columns of 110 x 147 pixels.\n\n2 files were left out:")) << text.toStdString();
    // Both the message text and its details must name each file left out.
    for (const QString& listed : {text, messages[0].request.details}) {
        EXPECT_TRUE(listed.contains(korvane::test::NativeText(QString("/a00002.bmp: cannot read"))))
            << listed.toStdString();
        EXPECT_TRUE(listed.contains(korvane::test::NativeText(QString("/00004.bmp: cannot read"))))
            << listed.toStdString();
    }

    // A storyboard that cannot be written: a folder stands in its way.
    fs::remove(set + "/_Storyboard.bmp");
    // The conversion before this one left a file of this name, which has to be gone before a
    // folder can take its place.
    fs::create_directory(set + "/_Storyboard.bmp");
    services.Clear();
    QTest::mouseClick(&Convert(), Qt::LeftButton);
    messages = services.Messages();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].request.icon, MessageIcon::Warning);
    // Only the start is compared, because the reason after the last colon comes from the system
    // and can differ.
    EXPECT_TRUE(korvane::test::NativeText(messages[0].request.text)
                    .startsWith(korvane::test::NativeText(
                        QString("The storyboard was not written: cannot write %1/_Storyboard.bmp: ")
                            .arg(QString::fromStdString(set)))))
        << messages[0].request.text.toStdString();
}

// Nothing to convert is said with what was looked for and where, and no storyboard is written.
TEST_F(ConquestDialogTest, NothingToConvertIsSaidAndNothingIsWritten) {
    const std::string empty = scratch / "empty";
    fs::create_directories(empty);
    // Gives Browse a file to choose in a folder that holds no numbered frames.
    std::ofstream(empty + "/readme.txt") << "no frames here";
    const std::string set = scratch / "set";
    WriteSet(set, 1);
    // The first row has no frames at all. The second has one, numbered 0, and the range 1 to 1:
    // both numbers are within the count of 1, but the range stops before its end and so is empty.
    struct Case {
        std::string chosen;
        const char* start;
        const char* end;
        QString text;
    } cases[] = {
        {empty + "/readme.txt", "0", "0",
         QString("The storyboard was not written: no numbered frame files (?????.bmp, nine to a frame) in %1/.")
             .arg(QString::fromStdString(empty))},
        {set + "/00000.bmp", "1", "1",
         QString("The storyboard was not written: the frame range 1 to 1 holds no frame of %1/.")
             .arg(QString::fromStdString(set))},
    };
    for (const Case& c : cases) {
        CAmericanConquestDonverter_Dlg fresh(services);
        services.QueueFile(QFile::decodeName(c.chosen.c_str()));
        QTest::mouseClick(Control<QPushButton>(fresh, Id::kBrowseButton), Qt::LeftButton);
        QTest::mouseClick(Control<QRadioButton>(fresh, Id::kInfantryRadio), Qt::LeftButton);
        for (const auto& [id, text] : {std::pair{Id::kStartEdit, c.start}, std::pair{Id::kEndEdit, c.end}}) {
            Control<CEditNumeric>(fresh, id)->selectAll();
            QTest::keyClicks(Control<CEditNumeric>(fresh, id), text);
        }
        // Cleared after browsing, so that the single message expected below can only come from
        // Convert.
        services.Clear();
        QTest::mouseClick(Control<QPushButton>(fresh, Id::kConvertButton), Qt::LeftButton);
        const auto messages = services.Messages();
        ASSERT_EQ(messages.size(), 1u) << c.chosen;
        EXPECT_EQ(korvane::test::NativeText(messages[0].request.text), korvane::test::NativeText(c.text));
        EXPECT_EQ(messages[0].request.icon, MessageIcon::Warning);
    }
    // Checked after both rows, so neither refused conversion may leave even an empty storyboard
    // behind.
    EXPECT_FALSE(fs::exists(empty + "/_Storyboard.bmp"));
    EXPECT_FALSE(fs::exists(set + "/_Storyboard.bmp"));
}
