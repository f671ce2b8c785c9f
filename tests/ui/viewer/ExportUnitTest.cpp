// "Export unit animation...": the dialog's defaults and refusals are those of `korvane-cli flc`,
// and the unit file it writes is the command's, byte for byte.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <filesystem>
#include <functional>
#include <variant>

#include "tests/support/FileContents.h"
#include "tests/support/FileSizeLimit.h"
#include "tests/support/RenderedUnit.h"
#include "tests/support/RunCommand.h"
#include "tests/support/UnitStoryboard.h"
#include "tests/ui/viewer/ViewerFixture.h"
#include "ui/dialogkit/DialogBuilder.h"
#include "ui/viewer/ExportUnitDlg.h"
#include "ui/viewer/ExportUnitTemplate.h"
#include "ui/widgets/EditNumeric.h"
#include "unit/ReferencePalette.h"
#include "tests/support/System.h"

using namespace korvane;
using Id = ExportUnitIds;

using korvane::test::RunCli;
namespace {

// Writes input pictures into the fixture's folder and finds dialog controls by id. The tests
// either build an ExportUnitDlg directly and click in it without showing it, or trigger the
// viewer's action and answer the modal dialog from a timer. The helpers return values, so they
// check with EXPECT: ASSERT needs a void function.
class ExportUnitTest : public test::ViewerFixture {
protected:
    // A sprite storyboard of `rows` rows of four 30 x 40 cells (or as given).
    QString WriteStoryboard(const char* name, std::uint32_t rows, std::uint32_t cellWidth = 30) {
        CDibImage picture;
        test::SpriteStoryboard(picture, StoryboardGeometry{cellWidth, 40, 4, rows});
        const QString path = dir.filePath(name);
        EXPECT_TRUE(picture.Save(path.toLocal8Bit().constData(), FORMAT_BMP)) << picture.LastError();
        return path;
    }
    // An 8-bit picture whose palette a unit's colours can keep.
    QString WritePalette(const char* name, int bits = 8) {
        // The bit depth also picks the format: 8 gives a PCX with a palette, anything else a BMP
        // whose palette is left alone. The file name has no say in it, so callers choose a
        // matching extension.
        CDibImage picture(1, 1, bits, FORMAT_PCX);
        // The depth is part of the loop condition, so a 24-bit picture skips the loop. Entry 0
        // becomes (0, 20, 255) and entry 255 becomes (255, 20, 0), and no two entries are equal.
        for (std::uint32_t i = 0; bits == 8 && i < 256; ++i) {
            picture.SetPaletteColour(i, static_cast<std::uint8_t>(i), 20, static_cast<std::uint8_t>(255 - i));
        }
        const QString path = dir.filePath(name);
        EXPECT_TRUE(picture.Save(path.toLocal8Bit().constData(), bits == 8 ? FORMAT_PCX : FORMAT_BMP));
        return path;
    }
    // A missing control fails with its id in the message, but the null pointer is still returned
    // to the caller.
    template <class W>
    static W* In(const QDialog& dialog, int id) {
        W* control = Control<W>(dialog, id);
        EXPECT_NE(control, nullptr) << id;
        return control;
    }
};

}  // namespace

TEST_F(ExportUnitTest, TheDialogStartsWithTheCommandsDefaults) {
    ExportUnitDlg eight(services, 8, dir.path());
    EXPECT_EQ(eight.windowTitle(), "Export unit animation");
    auto* speed = In<CEditNumeric>(eight, Id::kSpeedEdit);
    EXPECT_EQ(speed->Value(), kDefaultUnitSpeedMs);
    EXPECT_EQ(speed->Minimum(), 1);
    // The field holds a digit more than a speed, so that one too large is refused, not cut back.
    EXPECT_GT(speed->Maximum(), 10.0 * kSlowestUnitSpeedMs);
    // With eight rows the directions are settled by the rows, so there is nothing to choose here.
    EXPECT_FALSE(In<QComboBox>(eight, Id::kOrientationList)->isEnabled());
    EXPECT_TRUE(In<QPushButton>(eight, Id::kExportButton)->isEnabled());
    EXPECT_TRUE(test::AmbiguousAccessibleNames(eight).isEmpty())
        << test::AmbiguousAccessibleNames(eight).join(", ").toStdString();
    // The dialog was not executed, so the click runs its accept path at once and the result and
    // options can be read straight after.
    QTest::mouseClick(In<QPushButton>(eight, Id::kExportButton), Qt::LeftButton);
    EXPECT_EQ(eight.result(), QDialog::Accepted);
    EXPECT_TRUE(eight.Options().reference.empty());
    EXPECT_EQ(eight.Options().speedMs, kDefaultUnitSpeedMs);
    EXPECT_EQ(eight.Directions().rows.size(), 8u);
    // One bit for each of the eight directions: 0xFF has its eight low bits set.
    EXPECT_EQ(eight.Directions().mask, 0xFF);

    // One row is one direction, SW unless another is chosen.
    ExportUnitDlg one(services, 1, dir.path());
    auto* orientation = In<QComboBox>(one, Id::kOrientationList);
    EXPECT_EQ(orientation->currentText(), "SW");
    orientation->setCurrentText("E");
    In<CEditNumeric>(one, Id::kSpeedEdit)->SetValue(200);
    QTest::mouseClick(In<QPushButton>(one, Id::kExportButton), Qt::LeftButton);
    EXPECT_EQ(one.Options().speedMs, 200u);
    // "E" is bit 0. Had the choice been ignored, the mask would still be that of SW and this would
    // fail.
    EXPECT_EQ(one.Directions().mask, 0x0001);
}

TEST_F(ExportUnitTest, ASpeedOutOfRangeIsRefusedWithTheRangeAndNothingIsWritten) {
    const QString storyboard = WriteStoryboard("Walk.bmp", 8);
    ASSERT_TRUE(viewer->OpenFile(storyboard));
    const QString out = dir.filePath("Walk.flc");
    bool refused = false;
    // Triggering the action does not return until the modal dialog closes, so the steps are queued
    // beforehand and run from the dialog's own event loop. The captured locals are still alive
    // then.
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<ExportUnitDlg*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        auto* speed = Control<CEditNumeric>(*dialog, Id::kSpeedEdit);
        speed->selectAll();
        // Keystrokes, not SetValue, so the field's own handling of typed digits is put to the
        // test.
        QTest::keyClicks(speed, "70000");
        EXPECT_EQ(speed->text(), "70000") << "typed digits are kept, not cut back to a speed that fits";
        QTest::mouseClick(Control<QPushButton>(*dialog, Id::kExportButton), Qt::LeftButton);
        // Read before the reject below, which hides the dialog in any case. Without that reject
        // the dialog would stay open and the trigger would not return.
        refused = dialog->isVisible();
        dialog->reject();
    });
    // A save path is at hand so that a speed wrongly accepted would lead to a written file, which
    // the existence check then catches.
    services.QueueFile(out);
    Find<QAction>("exportUnitAction")->trigger();
    EXPECT_TRUE(refused) << "the dialog stays open with the speed";
    const auto messages = services.Messages();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_TRUE(messages[0].request.text.contains(QString::fromStdString(*unitSpeedRefusal(70000))))
        << messages[0].request.text.toStdString();
    // The check before this follows whatever unitSpeedRefusal says; this one pins the words and
    // the range themselves.
    EXPECT_TRUE(messages[0].request.text.contains("from 1 to 65535 ms, not 70000"));
    EXPECT_FALSE(QFile::exists(out));

    // The command refuses the same speed with the same words.
    const auto run = RunCli(dir.path().toStdString(), "flc " + test::ShellQuote(storyboard.toStdString()) +
                                                          " --speed 70000 -o " + test::ShellQuote(out.toStdString()));
    // The same input goes through the command: exit code 2, the same sentence among its errors,
    // and again no file.
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_NE(run.errors.find(*unitSpeedRefusal(70000)), std::string::npos) << run.errors;
    EXPECT_FALSE(QFile::exists(out));
}

TEST_F(ExportUnitTest, TheDialogRefusesWhatTheCommandRefuses) {
    // Neither eight rows nor one: no unit, and the reason shown.
    ExportUnitDlg three(services, 3, dir.path());
    EXPECT_FALSE(In<QPushButton>(three, Id::kExportButton)->isEnabled());
    // Asks the core for its own refusal of three rows, so the dialog is compared with that
    // sentence and not with a copy of it.
    const auto refusal = unitDirections(3, {});
    ASSERT_FALSE(refusal.ok());
    EXPECT_TRUE(In<QLabel>(three, Id::kVerdictText)->text().contains(QString::fromStdString(refusal.error())));
    // Assistive technology reads the sentence itself.
    EXPECT_EQ(In<QLabel>(three, Id::kVerdictText)->accessibleName(), In<QLabel>(three, Id::kVerdictText)->text());

    // A palette that cannot be read, or that has no palette, is named with its reason and the
    // dialog stays open with the choice.
    const QString deep = WritePalette("deep.bmp", 24);
    const QString missing = dir.filePath("gone.pcx");
    // The first file exists but has 24 bits and so no palette; the second does not exist. Both
    // must end in one error message.
    for (const QString& path : {deep, missing}) {
        ExportUnitDlg dialog(services, 8, dir.path());
        // Clear drops the records but not the queued answers. It is needed for the count of one
        // message to hold on the second turn.
        services.Clear();
        services.QueueFile(path);
        // The browse button takes the queued path; the export click after it must then leave the
        // dialog unaccepted.
        QTest::mouseClick(Control<QPushButton>(dialog, Id::kPaletteBrowse), Qt::LeftButton);
        QTest::mouseClick(In<QPushButton>(dialog, Id::kExportButton), Qt::LeftButton);
        EXPECT_NE(dialog.result(), QDialog::Accepted) << path.toStdString();
        const auto messages = services.Messages();
        ASSERT_EQ(messages.size(), 1u);
        // Reads the same path again to get the expected reason, so the message is held to the
        // core's wording.
        const auto reason = readReferencePalette(path.toStdString());
        ASSERT_FALSE(reason.ok());
        EXPECT_EQ(korvane::test::NativeText(messages[0].request.text.toStdString()),
                  korvane::test::NativeText(reason.error()));
        EXPECT_EQ(messages[0].request.icon, MessageIcon::Error);
        // After the refusal the chosen path is still there, whole, in the tooltip.
        EXPECT_EQ(In<QLabel>(dialog, Id::kPaletteText)->toolTip(), path);
    }
}

TEST_F(ExportUnitTest, TheViewerWritesTheCommandsUnitFileAndOpensIt) {
    const QString storyboard = WriteStoryboard("Walk.bmp", 8);
    const QString palette = WritePalette("ntp05.pcx");
    ASSERT_TRUE(viewer->OpenFile(storyboard));
    const QString out = dir.filePath("Walk.flc");
    // The dialog is modal: it is answered once it shows, as a user would.
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<ExportUnitDlg*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        // Hands over the palette without a browse click, so the one queued path is left for the
        // save request. File answers for opening and saving come from the same queue.
        dialog->SetPalette(palette);
        Control<CEditNumeric>(*dialog, Id::kSpeedEdit)->SetValue(150);
        QTest::mouseClick(Control<QPushButton>(*dialog, Id::kExportButton), Qt::LeftButton);
    });
    services.QueueFile(out);
    Find<QAction>("exportUnitAction")->trigger();
    EXPECT_TRUE(services.Messages().empty());
    ASSERT_TRUE(QFile::exists(out));
    // The save request is the last record because no message followed it; std::get would throw if
    // the last record were of another kind.
    const auto& request = std::get<FileRecord>(services.Records().back()).request;
    // The proposed path is made before the queued answer is given: Walk.bmp leads to Walk.flc in
    // the same folder, which here equals the answer.
    EXPECT_EQ(korvane::test::NativeText(request.initialPath), korvane::test::NativeText(out));
    EXPECT_EQ(request.defaultExtension, "flc");
    // The result is open.
    EXPECT_TRUE(viewer->windowTitle().startsWith("Walk.flc"));
    // The unit file read back has the storyboard's layout, eight rows of four cells.
    EXPECT_EQ(viewer->Grid().rows, 8u);
    EXPECT_EQ(viewer->Grid().columns, 4u);

    const std::filesystem::path scratch = dir.path().toStdString();
    // A name of its own, so the command does not write over the file it is compared with. Palette
    // and speed are the ones given to the dialog.
    const QString byCommand = dir.filePath("command.flc");
    const auto run = RunCli(scratch, "flc " + korvane::test::ShellQuote(storyboard.toStdString()) + " -o " +
                                         korvane::test::ShellQuote(byCommand.toStdString()) + " --palette " +
                                         korvane::test::ShellQuote(palette.toStdString()) + " --speed 150");
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    // Compared inside EXPECT_TRUE so that a mismatch does not print two binary files.
    EXPECT_TRUE(test::ReadText(out.toStdString()) == test::ReadText(byCommand.toStdString()));
}

TEST_F(ExportUnitTest, AStoryboardTheCoreRefusesIsReportedAndNothingIsWritten) {
    // Cells wider than the game's canvas.
    const QString wide = WriteStoryboard("Wide.bmp", 8, 250);
    ASSERT_TRUE(viewer->OpenFile(wide));
    // Eight rows are valid directions, so the refusals that follow come from the storyboard or the
    // target.
    const auto directions = unitDirections(8, {});
    ASSERT_TRUE(directions.ok());
    struct Case {
        QString path;
        QString reason;
    };
    // The second target is the open storyboard, which is too wide as well. Its expected reason
    // shows that the open-file refusal is the one reported when both apply.
    const Case cases[] = {
        {dir.filePath("Wide.flc"), "240"},
        {wide, "it is the open file"},
    };
    for (const Case& c : cases) {
        services.Clear();
        // Calls the export without the dialog, so no file request is recorded and the one message
        // is the refusal.
        EXPECT_FALSE(viewer->ExportUnitAnimation(c.path, UnitExportOptions{}, directions.value()));
        const auto messages = services.Messages();
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_TRUE(messages[0].request.text.startsWith("Cannot export " + c.path + ":\n"));
        EXPECT_TRUE(messages[0].request.text.contains(c.reason)) << messages[0].request.text.toStdString();
    }
    // The refused export left no file behind, and the viewer still shows the storyboard and not a
    // unit file.
    EXPECT_FALSE(QFile::exists(dir.filePath("Wide.flc")));
    EXPECT_TRUE(viewer->windowTitle().startsWith("Wide.bmp"));
    // A folder that is not there: the system's reason.
    const QString fine = WriteStoryboard("Fine.bmp", 8);
    // This storyboard has cells 30 wide and exports well elsewhere, so the missing folder is what
    // makes the next export fail.
    ASSERT_TRUE(viewer->OpenFile(fine));
    services.Clear();
    EXPECT_FALSE(
        viewer->ExportUnitAnimation(dir.filePath("missing/Fine.flc"), UnitExportOptions{}, directions.value()));
    ASSERT_EQ(services.Messages().size(), 1u);
    EXPECT_TRUE(services.Messages()[0].request.text.contains("No such file or directory"))
        << services.Messages()[0].request.text.toStdString();
}

TEST_F(ExportUnitTest, AStoryboardOpenedThroughALinkIsTheOpenFile) {
    KORVANE_SKIP_ON_WINDOWS("Windows lets only administrators and developer mode make symbolic links");
    // The command compares files, not the spelling of their paths; so does the viewer, or a
    // storyboard opened through a link is overwritten with unit file bytes.
    const QString spear = WriteStoryboard("Spear.bmp", 8);
    const QString link = dir.filePath("Link.bmp");
    // Link.bmp points to Spear.bmp, so the two names lead to the same bytes.
    ASSERT_TRUE(QFile::link(spear, link));
    // Taken before the exports, to show afterwards that a refused one left the storyboard as it
    // was.
    const std::string original = test::ReadText(spear.toStdString());
    const auto directions = unitDirections(8, {});
    ASSERT_TRUE(directions.ok());
    struct Case {
        QString opened, target;
    };
    // Both ways round: opened by the link and saved to the real file, then opened by the real file
    // and saved to the link. A comparison of path strings would let both through.
    for (const Case& c : {Case{link, spear}, Case{spear, link}}) {
        ASSERT_TRUE(viewer->OpenFile(c.opened));
        services.Clear();
        EXPECT_FALSE(viewer->ExportUnitAnimation(c.target, UnitExportOptions{}, directions.value()));
        const auto messages = services.Messages();
        ASSERT_EQ(messages.size(), 1u) << c.opened.toStdString();
        EXPECT_EQ(messages[0].request.text,
                  "Cannot export " + c.target + ":\nit is the open file, which the unit file would replace");
        EXPECT_TRUE(test::ReadText(spear.toStdString()) == original) << c.opened.toStdString();
    }
}

TEST_F(ExportUnitTest, AnEightBitStoryboardKeepsItsPaletteAndSaysSoAsTheCommandDoes) {
    // An 8-bit storyboard: the unit file just written, open in the viewer.
    const QString walk = WriteStoryboard("Walk.bmp", 8);
    ASSERT_TRUE(viewer->OpenFile(walk));
    const auto directions = unitDirections(8, {});
    ASSERT_TRUE(directions.ok());
    // A successful export opens its result, so from here the viewer's storyboard is the 8-bit
    // Walk.flc and no longer Walk.bmp. The next export depends on that.
    ASSERT_TRUE(viewer->ExportUnitAnimation(dir.filePath("Walk.flc"), UnitExportOptions{}, directions.value()));
    // No reference palette was chosen, so there is nothing to tell the user.
    EXPECT_TRUE(Text("statusLabel").isEmpty()) << Text("statusLabel").toStdString();

    UnitExportOptions withReference;
    const auto reference = readReferencePalette(WritePalette("ntp05.pcx").toStdString());
    ASSERT_TRUE(reference.ok()) << reference.error();
    withReference.reference = reference.value();
    // The source is now Walk.flc, which is why the status names that file and not Again.flc. The
    // export still succeeds: an unused palette is a note in the status line, not a message box.
    ASSERT_TRUE(viewer->ExportUnitAnimation(dir.filePath("Again.flc"), withReference, directions.value()));
    EXPECT_TRUE(services.Messages().empty());
    EXPECT_EQ(Text("statusLabel"),
              "Walk.flc is 8-bit: its own indices and palette are kept, the chosen reference palette is not used.");
}

TEST_F(ExportUnitTest, AFailedWriteNamesTheFileOnceWithTheReason) {
    KORVANE_SKIP_WITHOUT_FILE_SIZE_LIMIT();
    const QString walk = WriteStoryboard("Walk.bmp", 8);
    { QFile(dir.filePath("blocker")).open(QIODevice::WriteOnly); }
    ASSERT_TRUE(viewer->OpenFile(walk));
    const auto directions = unitDirections(8, {});
    ASSERT_TRUE(directions.ok());
    // The message of an export to `target`, in a child that cannot write beyond `limit` bytes
    // when one is given.
    const auto messageOf = [&](const QString& target, rlim_t limit) {
        // Returns the text instead of checking it here, because with a limit it runs in a child
        // process whose recorded messages do not reach this one. Anything but exactly one message
        // gives a text that fails the prefix check below.
        const auto work = [&] {
            services.Clear();
            viewer->ExportUnitAnimation(target, UnitExportOptions{}, directions.value());
            const auto messages = services.Messages();
            return messages.size() == 1 ? messages[0].request.text.toStdString() : std::string("(no one message)");
        };
        // A limit of 0 stands for none and runs the export in this process.
        return QString::fromStdString(limit == 0 ? work() : korvane::test::WithFileSizeLimit(limit, work));
    };
    struct Case {
        const char* name;
        rlim_t limit;
        const char* reason;
    };
    const QString blocker = dir.filePath("blocker");
    // A missing folder, a file where a folder is needed, and a write cut off at 4096 bytes, which
    // is less than the unit file takes.
    const Case cases[] = {
        {"missing/Walk.flc", 0, "No such file or directory"},
        {"blocker/sub/Walk.flc", 0, "is a file, not a folder"},
        {"Full.flc", 4096, "File too large"},
    };
    for (const Case& c : cases) {
        const QString target = dir.filePath(c.name);
        const QString text = messageOf(target, c.limit);
        EXPECT_TRUE(text.startsWith("Cannot export " + target + ":\n")) << text.toStdString();
        // The prefix already names the target, so the reason after it must not name it again.
        EXPECT_EQ(text.count(target), 1) << text.toStdString();
        EXPECT_TRUE(text.contains(c.reason)) << text.toStdString();
        // For the cut-off write this also means that no partial file is left.
        EXPECT_FALSE(QFile::exists(target)) << c.name;
    }
    // The reason names the part of the path that is in the way, "blocker", and not "blocker/sub",
    // which does not exist.
    EXPECT_TRUE(messageOf(dir.filePath("blocker/sub/Walk.flc"), 0).endsWith(blocker + " is a file, not a folder"));
}

// Rendered frames: a PNG storyboard with alpha, a shadow, a shield of the key colour. Every
// rendered-frame choice of the dialog gives the file the command gives with the same options.
TEST_F(ExportUnitTest, RenderedFramesExportAsTheCommandMakesThemWithTheSameChoices) {
    const std::filesystem::path scratch = dir.path().toStdString();
    const std::string frames = test::WriteRenderedUnit(scratch, "Hoplite", 2);
    ASSERT_FALSE(frames.empty());
    const std::string png = (scratch / "Hoplite.png").string();
    // The command packs the rendered frames into one PNG storyboard, the input for both the viewer
    // and the command below.
    ASSERT_EQ(RunCli(scratch, "-q single " + test::ShellQuote(frames) + " -o " + test::ShellQuote(png)).exitCode, 0);
    ASSERT_TRUE(viewer->OpenFile(QString::fromStdString(png)));
    struct Case {
        const char* what;
        std::function<void(ExportUnitDlg&)> choose;
        std::string options;
    };
    // Each case pairs steps in the dialog with the options that mean the same to the command, so a
    // change to one half needs the same change in the other.
    const Case cases[] = {
        {"the defaults", [](ExportUnitDlg&) {}, ""},
        {"civilization colour on its feet",
         [&](ExportUnitDlg& dialog) {
             Control<QCheckBox>(dialog, Id::kCivilizationCheck)->setChecked(true);
             // Queued before the click, since the click asks for the colour at once; with an empty
             // queue the choice would count as cancelled.
             services.QueueColour(QColor(200, 24, 24));
             QTest::mouseClick(Control<QPushButton>(dialog, Id::kCivilizationColour), Qt::LeftButton);
             Control<CEditNumeric>(dialog, Id::kToleranceEdit)->SetValue(25);
             // Index 1 is the feet and, in the next case, index 2 is a point, so the tests depend
             // on the order of the list.
             Control<QComboBox>(dialog, Id::kAnchorList)->setCurrentIndex(1);
         },
         " --civ-colour 200,24,24 --civ-tolerance 25 --anchor feet"},
        {"edges on a matte at a point",
         [&](ExportUnitDlg& dialog) {
             Control<QRadioButton>(dialog, Id::kEdgeMatte)->setChecked(true);
             services.QueueColour(QColor(60, 110, 40));
             QTest::mouseClick(Control<QPushButton>(dialog, Id::kMatteColour), Qt::LeftButton);
             Control<QComboBox>(dialog, Id::kAnchorList)->setCurrentIndex(2);
             Control<CEditNumeric>(dialog, Id::kAnchorX)->SetValue(60);
             Control<CEditNumeric>(dialog, Id::kAnchorY)->SetValue(80);
         },
         " --matte 60,110,40 --anchor 60,80"},
        {"a threshold and a shadow pass",
         [&](ExportUnitDlg& dialog) {
             Control<CEditNumeric>(dialog, Id::kThresholdEdit)->SetValue(200);
             // The shadow pass is the storyboard itself, so its size is sure to match.
             dialog.SetShadowPass(QString::fromStdString(png));
         },
         " --alpha-threshold 200 --shadow " + test::ShellQuote(png)},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Opened again on each turn, because the export before it left its unit file open.
        ASSERT_TRUE(viewer->OpenFile(QString::fromStdString(png)));
        const std::string out = (scratch / ("viewer" + std::to_string(n) + ".flc")).string();
        // The counter moves on only here, after both names have used it: viewer0.flc goes with
        // command0.flc.
        const std::string byCommand = (scratch / ("command" + std::to_string(n++) + ".flc")).string();
        // The lambda holds references to the current case, which is fine because the trigger below
        // runs it before the loop moves on.
        QTimer::singleShot(0, [&] {
            auto* dialog = qobject_cast<ExportUnitDlg*>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr);
            c.choose(*dialog);
            QTest::mouseClick(Control<QPushButton>(*dialog, Id::kExportButton), Qt::LeftButton);
        });
        services.QueueFile(QString::fromStdString(out));
        Find<QAction>("exportUnitAction")->trigger();
        // The streamed text is evaluated only on failure, so front() is not called on an empty
        // list.
        EXPECT_TRUE(services.Messages().empty()) << services.Messages().front().request.text.toStdString();
        const auto run = RunCli(scratch,
                                "-q flc " + test::ShellQuote(png) + " -o " + test::ShellQuote(byCommand) + c.options);
        ASSERT_EQ(run.exitCode, 0) << run.errors;
        // Two empty texts would compare equal, so that is ruled out before the comparison.
        EXPECT_FALSE(test::ReadText(out).empty());
        EXPECT_TRUE(test::ReadText(out) == test::ReadText(byCommand));
        services.Clear();
    }
}

TEST_F(ExportUnitTest, RenderedChoicesThatCannotBeTakenDisableTheExportWithTheCommandsReason) {
    ExportUnitDlg dialog(services, 8, dir.path());
    Control<QCheckBox>(dialog, Id::kCivilizationCheck)->setChecked(true);
    services.QueueColour(QColor(128, 128, 128));
    QTest::mouseClick(Control<QPushButton>(dialog, Id::kCivilizationColour), Qt::LeftButton);
    EXPECT_FALSE(Control<QPushButton>(dialog, Id::kExportButton)->isEnabled());
    // The same grey put straight to roleRulesFor gives the expected reason, which the verdict must
    // contain.
    RenderedChoices grey;
    grey.civilizationColour = MakeColour(128, 128, 128);
    EXPECT_NE(Control<QLabel>(dialog, Id::kVerdictText)->text().toStdString().find(roleRulesFor(grey).error()),
              std::string::npos);
    // A colour that can be taken enables the export again, so the refusal is not final and the
    // dialog need not be reopened.
    services.QueueColour(QColor(200, 24, 24));
    QTest::mouseClick(Control<QPushButton>(dialog, Id::kCivilizationColour), Qt::LeftButton);
    EXPECT_TRUE(Control<QPushButton>(dialog, Id::kExportButton)->isEnabled());
    // The choices that do not apply are not offered.
    EXPECT_FALSE(Control<QPushButton>(dialog, Id::kMatteColour)->isEnabled());
    // Neither the matte nor the point was chosen, so their colour button and coordinate stay
    // disabled.
    EXPECT_FALSE(Control<CEditNumeric>(dialog, Id::kAnchorX)->isEnabled());
}

// "Palette roles" marks over the frame what the export will make of its pixels, by the export
// dialog's choices; unticked, the frame shows as it is, with its alpha.
TEST_F(ExportUnitTest, ThePaletteRolesToggleMarksTheFrameByTheExportsChoices) {
    const std::filesystem::path scratch = dir.path().toStdString();
    const std::string frames = test::WriteRenderedUnit(scratch, "Hoplite", 1);
    const std::string png = (scratch / "Hoplite.png").string();
    ASSERT_EQ(RunCli(scratch, "-q single " + test::ShellQuote(frames) + " -o " + test::ShellQuote(png)).exitCode, 0);
    ASSERT_TRUE(viewer->OpenFile(QString::fromStdString(png)));
    // The baseline for the counts below and for the last check, taken before any marks are drawn.
    const QImage plain = viewer->CurrentCellImage();
    // The frame keeps its alpha: the shadow's density shows as translucent pixels.
    int translucent = 0;
    for (int y = 0; y < plain.height(); ++y) {
        // The remainder is 0 for alpha 0 and for 255, so only values from 1 to 254 count: 128 adds
        // one, 255 adds none.
        for (int x = 0; x < plain.width(); ++x) translucent += qAlpha(plain.pixel(x, y)) % 255 != 0 ? 1 : 0;
    }
    EXPECT_GT(translucent, 100);
    auto* roles = Find<QCheckBox>("paletteRolesCheck");
    ASSERT_NE(roles, nullptr);
    EXPECT_EQ(roles->text(), "Palette roles");
    roles->setChecked(true);
    const QImage marked = viewer->CurrentCellImage();
    // Composed over the frame, the marks change every shadow pixel; no civilization colour is
    // marked until the export dialog names one.
    int changed = 0;
    for (int y = 0; y < marked.height(); ++y) {
        for (int x = 0; x < marked.width(); ++x) changed += marked.pixel(x, y) != plain.pixel(x, y) ? 1 : 0;
    }
    EXPECT_GT(changed, 100);
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<ExportUnitDlg*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        // Ticked without choosing a colour, so the marks use the colour the dialog starts with.
        Control<QCheckBox>(*dialog, Id::kCivilizationCheck)->setChecked(true);
        QTest::mouseClick(Control<QPushButton>(*dialog, Id::kExportButton), Qt::LeftButton);
    });
    services.QueueFile(std::nullopt);  // the save is cancelled; the choices stay for the marks
    Find<QAction>("exportUnitAction")->trigger();
    const QImage keyed = viewer->CurrentCellImage();
    int more = 0;
    for (int y = 0; y < keyed.height(); ++y) {
        // Compared with the marked frame and not the plain one, so the shadow's earlier marks do
        // not count again.
        for (int x = 0; x < keyed.width(); ++x) more += keyed.pixel(x, y) != marked.pixel(x, y) ? 1 : 0;
    }
    EXPECT_GT(more, 100);  // the shield, now marked
    roles->setChecked(false);
    // The whole picture is compared, so a mark left behind in a single pixel would fail.
    EXPECT_EQ(viewer->CurrentCellImage(), plain);
}
