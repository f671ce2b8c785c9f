// The unit window: a unit made by the command line, an action added and a speed changed from
// the window, and the folder it writes is what `korvane-cli unit --update` writes, byte for byte.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <filesystem>
#include <fstream>

#include "tests/support/RenderedUnit.h"
#include "tests/support/RunCommand.h"
#include "tests/support/UnitStoryboard.h"
#include "tests/ui/viewer/ViewerFixture.h"
#include "ui/dialogkit/DialogBuilder.h"
#include "ui/viewer/UnitFolderDlg.h"
#include "ui/viewer/UnitFolderTemplate.h"
#include "unit/RenderedChoices.h"
#include "ui/widgets/EditNumeric.h"

using namespace korvane;
using Id = UnitFolderIds;
using korvane::test::ReadText;
using korvane::test::ShellQuote;
namespace fs = std::filesystem;

namespace {

// The main tests make the same unit twice with the command line, change one copy through the
// window and the other with unit --update, then compare the two folders. The helpers write the
// storyboards, run the commands and reach the window's controls.
class UnitFolderDlgTest : public test::ViewerFixture {
protected:
    fs::path Dir() const { return fs::path(dir.path().toStdString()); }

    // Each storyboard has eight directions and the given number of frames. A failed save ends only
    // this helper, but it is still recorded as a failure of the test.
    void Storyboard(const std::string& name, std::uint32_t frames) {
        CDibImage picture;
        test::SpriteStoryboard(picture, {24, 30, frames, 8});
        ASSERT_TRUE(picture.Save((Dir() / name).string().c_str(), FORMAT_BMP)) << picture.LastError();
    }

    // Commands run in the test's own folder, and the caller quotes every path through Q, since the
    // temporary path may hold characters the shell would split on.
    test::CommandRun Cli(const std::string& arguments) { return test::RunCli(Dir(), "-q " + arguments); }
    std::string Q(const std::string& name) const { return ShellQuote((Dir() / name).string()); }

    template <class W>
    static W* In(const QDialog& dialog, int id) {
        // A missing control is recorded with its id, but null is still returned, because a fatal
        // assertion cannot leave a function that returns a value. Callers use the result at once,
        // so the id must exist in the dialog.
        W* control = Control<W>(dialog, id);
        EXPECT_NE(control, nullptr) << id;
        return control;
    }

    static QStringList Lines(const QListWidget& list) {
        QStringList lines;
        for (int i = 0; i < list.count(); ++i) lines << list.item(i)->text();
        return lines;
    }
};

}  // namespace

TEST_F(UnitFolderDlgTest, AnActionAddedAndASpeedChangedAreWrittenAsUnitUpdateWritesThem) {
    Storyboard("Idle.bmp", 2);
    Storyboard("Move.bmp", 4);
    Storyboard("Strike.bmp", 3);
    // Three actions at three speeds, and a sound added by hand, in two copies of one unit.
    for (const char* units : {"Window", "Command"}) {
        // DEFAULT and FIDGET are made from the same storyboard at different speeds, so the list
        // below must take its speeds from the unit and not from the pictures.
        const auto made = Cli(std::string("unit Archer ") + Q(units) + " --action DEFAULT=" + Q("Idle.bmp") +
                              ",speed=125 --action RUN=" + Q("Move.bmp") +
                              ",speed=66 --action FIDGET=" + Q("Idle.bmp") + ",speed=100");
        ASSERT_EQ(made.exitCode, 0) << made.errors;
        const fs::path ini = Dir() / units / "Archer" / "Archer.INI";
        std::string text = ReadText(ini);
        const std::string sounds = "[Sound Effects]\r\nBLANK=\r\nDEFAULT=\r\n";
        // The section must be found exactly as written, line ends included. Otherwise the
        // replacement would have no position to work at, so the test stops here.
        ASSERT_NE(text.find(sounds), std::string::npos);
        text.replace(text.find(sounds), sounds.size(), "[Sound Effects]\r\nBLANK=\r\nDEFAULT=ArcherIdle.wav\r\n");
        // Binary mode keeps the line ends as they are in the text. The stream is a temporary, so
        // the file is closed and complete by the end of this statement, before anything reads it.
        std::ofstream(ini, std::ios::binary) << text;
    }

    UnitFolderDlg window(services);
    window.show();
    EXPECT_EQ(window.windowTitle(), "Unit folder");
    // The user picks the unit's INI, and the window opens the folder that holds it.
    services.QueueFile(QString::fromStdString((Dir() / "Window" / "Archer" / "Archer.INI").string()));
    QTest::mouseClick(In<QPushButton>(window, Id::kOpenButton), Qt::LeftButton);
    EXPECT_EQ(window.Folder().toStdString(), (Dir() / "Window" / "Archer").string());
    EXPECT_EQ(Lines(*In<QListWidget>(window, Id::kActionList)),
              (QStringList{"DEFAULT: ArcherDefault.flc, 8 directions x 2 frames, 125 ms, sound ArcherIdle.wav",
                           "RUN: ArcherRun.flc, 8 directions x 4 frames, 66 ms",
                           "FIDGET: ArcherFidget.flc, 8 directions x 2 frames, 100 ms"}));
    EXPECT_EQ(In<CEditNumeric>(window, Id::kNormalSpeedEdit)->Value(), 225);
    EXPECT_TRUE(test::AmbiguousAccessibleNames(window).isEmpty())
        << test::AmbiguousAccessibleNames(window).join(", ").toStdString();

    // Playing an action hands its FLC to the viewer.
    QString played;
    // A player of the test's own only records the path, so the hand-over can be checked without a
    // viewer playing anything.
    window.SetPlayer([&played](const QString& flc) { played = flc; });
    // Row 1 is RUN, the second entry of the list checked above.
    In<QListWidget>(window, Id::kActionList)->setCurrentRow(1);
    QTest::mouseClick(In<QPushButton>(window, Id::kPlayButton), Qt::LeftButton);
    EXPECT_EQ(played.toStdString(), (Dir() / "Window" / "Archer" / "ArcherRun.flc").string());

    // ATTACK1 from a storyboard at its own speed, VICTORY playing FIDGET's FLC, a new normal speed.
    In<QComboBox>(window, Id::kActionKeyList)->setCurrentText("ATTACK1");
    // The key was chosen just before, so this storyboard goes to ATTACK1; the file is queued ahead
    // of the browse click that asks for it.
    services.QueueFile(QString::fromStdString((Dir() / "Strike.bmp").string()));
    QTest::mouseClick(In<QPushButton>(window, Id::kStoryboardBrowse), Qt::LeftButton);
    In<CEditNumeric>(window, Id::kSpeedEdit)->SetValue(83);
    QTest::mouseClick(In<QPushButton>(window, Id::kAddButton), Qt::LeftButton);
    // VICTORY gets no storyboard and no speed of its own: it shares the FLC of FIDGET, which the
    // command below spells @FIDGET.
    In<QComboBox>(window, Id::kActionKeyList)->setCurrentText("VICTORY");
    In<QComboBox>(window, Id::kSharedList)->setCurrentText("FIDGET");
    QTest::mouseClick(In<QPushButton>(window, Id::kAddButton), Qt::LeftButton);
    In<CEditNumeric>(window, Id::kNormalSpeedEdit)->SetValue(300);
    // Adding only collects the actions. One press of Write then puts both of them and the new
    // normal speed on disk, which is why the verdict speaks of 2 actions.
    QTest::mouseClick(In<QPushButton>(window, Id::kWriteButton), Qt::LeftButton);
    EXPECT_TRUE(services.Messages().empty());
    EXPECT_NE(In<QLabel>(window, Id::kVerdictText)->text().indexOf("2 actions written to"), -1)
        << In<QLabel>(window, Id::kVerdictText)->text().toStdString();

    const auto updated = Cli("unit Archer " + Q("Command") + " --update --action ATTACK1=" + Q("Strike.bmp") +
                             ",speed=83 --action VICTORY=@FIDGET --normal-speed 300");
    ASSERT_EQ(updated.exitCode, 0) << updated.errors;
    // The comparison takes in the whole folder, so an extra or missing file on either side fails
    // it as well as a differing one.
    EXPECT_EQ(test::FolderContents(Dir() / "Window" / "Archer"), test::FolderContents(Dir() / "Command" / "Archer"));
    // Comparing the folders would not notice if both ways of updating dropped the sound added by
    // hand, so its survival is checked by itself.
    EXPECT_NE(ReadText(Dir() / "Window" / "Archer" / "Archer.INI").find("DEFAULT=ArcherIdle.wav\r\n"),
              std::string::npos);
    const QStringList actions = Lines(*In<QListWidget>(window, Id::kActionList));
    EXPECT_TRUE(actions.contains("ATTACK1: ArcherAttack1.flc, 8 directions x 3 frames, 83 ms"))
        << actions.join("\n").toStdString();
    // The shared action shows 100 ms, the speed of FIDGET, and not the 83 that was last typed for
    // ATTACK1.
    EXPECT_TRUE(actions.contains("VICTORY: ArcherFidget.flc, 8 directions x 2 frames, 100 ms, the FLC of FIDGET"))
        << actions.join("\n").toStdString();
}

// An action from rendered frames takes the export dialog's choices, with the command's defaults
// and refusals: a civilization colour and the figure on its feet give what `unit --update
// --civ-colour ... --anchor feet` gives.
TEST_F(UnitFolderDlgTest, AnActionFromRenderedFramesTakesTheRenderedChoicesAsTheCommandDoes) {
    Storyboard("Idle.bmp", 2);
    const std::string frames = test::WriteRenderedUnit(Dir(), "Hoplite", 2);
    ASSERT_FALSE(frames.empty());
    for (const char* units : {"Window", "Command"}) {
        const auto made = Cli(std::string("unit Hoplite ") + Q(units) + " --action DEFAULT=" + Q("Idle.bmp"));
        ASSERT_EQ(made.exitCode, 0) << made.errors;
    }
    UnitFolderDlg window(services);
    ASSERT_TRUE(window.OpenFolder(QString::fromStdString((Dir() / "Window" / "Hoplite").string())));
    // The command's defaults.
    EXPECT_FALSE(In<QCheckBox>(window, Id::kCivilizationCheck)->isChecked());
    // The fields are held to the shared constants, so a changed default needs no new number here
    // but must reach the window.
    EXPECT_EQ(In<CEditNumeric>(window, Id::kToleranceEdit)->Value(), kDefaultCivilizationTolerance);
    EXPECT_EQ(In<CEditNumeric>(window, Id::kThresholdEdit)->Value(), kDefaultAlphaThreshold);
    EXPECT_EQ(In<QComboBox>(window, Id::kAnchorList)->currentText(), "Cell centre");
    EXPECT_TRUE(test::AmbiguousAccessibleNames(window).isEmpty())
        << test::AmbiguousAccessibleNames(window).join(", ").toStdString();

    In<QComboBox>(window, Id::kActionKeyList)->setCurrentText("ATTACK1");
    services.QueueFile(QString::fromStdString(frames));
    QTest::mouseClick(In<QPushButton>(window, Id::kStoryboardBrowse), Qt::LeftButton);
    In<CEditNumeric>(window, Id::kSpeedEdit)->SetValue(83);
    In<QCheckBox>(window, Id::kCivilizationCheck)->setChecked(true);
    // A grey has no hue to key on: refused with the command's reason, nothing to add.
    services.QueueColour(QColor(128, 128, 128));
    QTest::mouseClick(In<QPushButton>(window, Id::kCivilizationColour), Qt::LeftButton);
    // The expected reason comes from roleRulesFor, given the same grey, so the window must show
    // that very text and the test need not repeat its wording.
    RenderedChoices grey;
    grey.civilizationColour = MakeColour(128, 128, 128);
    EXPECT_FALSE(In<QPushButton>(window, Id::kAddButton)->isEnabled());
    EXPECT_NE(In<QLabel>(window, Id::kVerdictText)->text().toStdString().find(roleRulesFor(grey).error()),
              std::string::npos);
    // A usable colour after the refused one must clear the refusal. It is the same 200,24,24 that
    // the command gets below.
    services.QueueColour(QColor(200, 24, 24));
    QTest::mouseClick(In<QPushButton>(window, Id::kCivilizationColour), Qt::LeftButton);
    In<QComboBox>(window, Id::kAnchorList)->setCurrentText("On its feet");
    // When the figure stands on its feet the anchor is not typed in, so its field is switched off.
    EXPECT_FALSE(In<CEditNumeric>(window, Id::kAnchorX)->isEnabled());
    // A click on a disabled button does nothing, so the test stops here rather than fail later
    // with a less telling message.
    ASSERT_TRUE(In<QPushButton>(window, Id::kAddButton)->isEnabled());
    QTest::mouseClick(In<QPushButton>(window, Id::kAddButton), Qt::LeftButton);
    QTest::mouseClick(In<QPushButton>(window, Id::kWriteButton), Qt::LeftButton);
    // What became of the frames' colours is told, as the command prints it; nothing failed.
    for (const auto& message : services.Messages())
        EXPECT_EQ(message.request.icon, MessageIcon::Warning) << message.request.text.toStdString();
    EXPECT_NE(In<QLabel>(window, Id::kVerdictText)->text().indexOf("1 action written to"), -1);

    const auto updated = Cli("unit Hoplite " + Q("Command") + " --update --action ATTACK1=" + ShellQuote(frames) +
                             ",speed=83 --civ-colour 200,24,24 --anchor feet");
    ASSERT_EQ(updated.exitCode, 0) << updated.errors;
    const fs::path window1 = Dir() / "Window" / "Hoplite", command = Dir() / "Command" / "Hoplite";
    // Two empty texts would also be equal, so the file is first shown to have content.
    EXPECT_FALSE(ReadText(window1 / "HopliteAttack1.flc").empty());
    // The files are compared inside EXPECT_TRUE, which keeps their binary content out of the
    // failure message.
    EXPECT_TRUE(ReadText(window1 / "HopliteAttack1.flc") == ReadText(command / "HopliteAttack1.flc"));
    EXPECT_EQ(ReadText(window1 / "Hoplite.INI"), ReadText(command / "Hoplite.INI"));
    EXPECT_EQ(test::FolderContents(window1), test::FolderContents(command));
    // Made without the choices, the action is another file: the choices were taken.
    const auto plain = Cli("unit Plain " + Q("Plain") + " --action ATTACK1=" + ShellQuote(frames) + ",speed=83");
    ASSERT_EQ(plain.exitCode, 0) << plain.errors;
    // Had the window and the command both ignored the choices, their files would still match. The
    // same frames exported without them must therefore give a different FLC.
    EXPECT_FALSE(ReadText(Dir() / "Plain" / "Plain" / "PlainAttack1.flc") == ReadText(command / "HopliteAttack1.flc"));
}

TEST_F(UnitFolderDlgTest, AFolderWithoutAUnitIsNamedAndNothingIsOpened) {
    UnitFolderDlg window(services);
    // The folder does exist, so the refusal is about the missing unit and not about the path. The
    // name of the INI it looks for is taken from the folder's own name.
    fs::create_directories(Dir() / "Empty");
    EXPECT_FALSE(window.OpenFolder(QString::fromStdString((Dir() / "Empty").string())));
    ASSERT_EQ(services.Messages().size(), 1u);
    EXPECT_EQ(services.Messages()[0].request.text.toStdString(),
              (Dir() / "Empty").string() + " holds no unit: there is no Empty.INI in it");
    // With no unit open there is nothing to write, so the button stays disabled.
    EXPECT_FALSE(In<QPushButton>(window, Id::kWriteButton)->isEnabled());
}

TEST_F(UnitFolderDlgTest, TheViewerOpensTheFolderOfItsUnitFileAndPlaysItsActions) {
    Storyboard("Idle.bmp", 2);
    Storyboard("Move.bmp", 4);
    const auto made = Cli("unit Archer " + Q("Units") + " --action DEFAULT=" + Q("Idle.bmp") +
                          " --action RUN=" + Q("Move.bmp") + ",speed=66");
    ASSERT_EQ(made.exitCode, 0) << made.errors;
    // The viewer finds the unit through the file it has open, so without one it returns null and
    // makes no window.
    EXPECT_EQ(viewer->OpenUnitFolder(), nullptr);  // nothing open yet
    // An FLC inside the unit's folder is enough for the viewer to find the unit; the INI is not
    // chosen here.
    ASSERT_TRUE(viewer->OpenFile(QString::fromStdString((Dir() / "Units" / "Archer" / "ArcherDefault.flc").string())));
    UnitFolderDlg* window = viewer->OpenUnitFolder();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->Folder().toStdString(), (Dir() / "Units" / "Archer").string());
    // Row 1 is RUN again, a different action from the one on show, so that playing it must change
    // the title.
    In<QListWidget>(*window, Id::kActionList)->setCurrentRow(1);
    QTest::mouseClick(In<QPushButton>(*window, Id::kPlayButton), Qt::LeftButton);
    // This test sets no player, so the new title proves that the viewer has connected the window
    // to itself.
    EXPECT_TRUE(viewer->windowTitle().startsWith("ArcherRun.flc - ")) << viewer->windowTitle().toStdString();
    window->close();
}
