// What holds for every tool dialog alike: a screen reader's toggle action does what a click
// does, and every value a dialog shows reads back through accessibility.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <filesystem>
#include <functional>
#include <memory>

#include "tests/support/ScratchFolder.h"
#include "tests/support/TestSheets.h"
#include "tests/support/FrameFolder.h"
#include "tests/ui/support/ScriptedDialogServices.h"
#include "tests/ui/support/UiTestSupport.h"
#include "ui/converters/AmericanConquestConverterDlg.h"
#include "ui/converters/ConquestTemplate.h"
#include "ui/converters/CossacksConverterDlg.h"
#include "ui/converters/CossacksTemplate.h"
#include "ui/dialogkit/DialogBuilder.h"
#include "ui/services/RememberedSettings.h"
#include "ui/widgets/EditNumeric.h"
#include "ui/multifigure/KorvaneDlg.h"
#include "ui/multifigure/KorvaneTemplate.h"
#include "ui/singleunit/SingleUnitBuilderDlg.h"
#include "ui/singleunit/SingleUnitTemplate.h"
#include "tests/support/System.h"
#include "ui/viewer/UnitFolderDlg.h"
#include "ui/viewer/UnitFolderTemplate.h"
#include "unit/UnitActions.h"
#include "unit/UnitFolderWrite.h"

using namespace korvane;
namespace fs = std::filesystem;

namespace {

using test::Click;

// Everything a user sees of the dialog's controls, one line each.
QString StateOf(const QWidget& dialog) {
    // Two dialogs compare equal when their texts do. The lines follow the order of the child
    // widgets, so the comparison suits two dialogs of the same class that were built in the same
    // way.
    QString state;
    for (const QWidget* control : dialog.findChildren<QWidget*>()) {
        // Widgets without a control id, such as the inner parts Qt makes for its own controls, are
        // left out.
        if (!control->property(kControlIdProperty).isValid()) continue;
        QString line = control->objectName() + (control->isEnabled() ? " on" : " off");
        if (const auto* button = qobject_cast<const QAbstractButton*>(control)) {
            // Push buttons that cannot be checked add just their name and whether they are
            // enabled.
            if (button->isCheckable()) line += button->isChecked() ? " ticked" : " clear";
        } else if (const auto* label = qobject_cast<const QLabel*>(control)) {
            line += " \"" + label->text() + '"';
            // A label without a pixmap gives a null image and adds nothing. Otherwise a hash
            // stands for the pixels, which is enough to show a changed picture while keeping a
            // failure message short.
            const QImage picture = label->pixmap().toImage();
            if (!picture.isNull())
                line += QString(" picture %1").arg(qHash(QByteArrayView(picture.constBits(), picture.sizeInBytes())));
        } else if (const auto* edit = qobject_cast<const QLineEdit*>(control)) {
            line += " \"" + edit->text() + '"';
        } else if (const auto* list = qobject_cast<const QComboBox*>(control)) {
            line += QString(" #%1").arg(list->currentIndex());
        }
        state += line + '\n';
    }
    return state;
}

// One tool dialog under test. The function can be called repeatedly with the same services and
// folder, and gives the caller a new dialog to own each time.
struct DialogCase {
    const char* name;
    // A fresh dialog with its inputs chosen, so that each choice has something to change.
    std::function<std::unique_ptr<QDialog>(ScriptedDialogServices&, const fs::path& folder)> make;
};

std::string WriteSheets(const fs::path& folder) {
    CDibImage sheet;
    // The sprite is a 5 by 5 box, x from 4 to 8 and y from 3 to 7, inside a magenta cell. The
    // added 1 keeps it off index 0, which the separators use. Row code 3 and column 4 give 1 + (21
    // + 4) % 200 = 26.
    test::makeSheet(sheet, 12, 10, 15, [](int r, int c, int x, int y) {
        return static_cast<std::uint8_t>(x > 3 && x < 9 && y > 2 && y < 8 ? 1 + (r * 7 + c) % 200 : 255);
    });
    const std::string path = (folder / "figure.pcx").string();
    EXPECT_TRUE(sheet.Save(path.c_str(), FORMAT_PCX));
    return path;
}

void WriteFrames(const fs::path& unit, const std::string& prefix, int count) {
    for (const char* o : {"SW", "S", "SE", "E", "NE", "N", "NW", "W"})
        for (int i = 0; i < count; ++i) {
            char name[16];
            std::snprintf(name, sizeof name, "%04d.bmp", i);
            // A folder that already exists is no error here, which matters because a test makes
            // the same case many times in one scratch folder.
            fs::create_directories(unit / o);
            EXPECT_TRUE(
                test::SaveFrame(unit / o / (prefix + name), test::GradientFrame(9, 7, static_cast<std::uint8_t>(i))));
        }
}

// Shows a fresh `Dialog` and answers its `browse` button with `file`, as a user picking it.
template <class Dialog>
std::unique_ptr<QDialog> OpenedOn(ScriptedDialogServices& services, const fs::path& file, int browse) {
    // The dialog is shown first because a test later skips buttons that are not visible. The file
    // is queued before the click, since the click itself asks for it and has finished asking by
    // the time it returns.
    auto dialog = std::make_unique<Dialog>(services);
    dialog->show();
    services.QueueFile(QString::fromStdString(file.string()));
    Click(*Control<QAbstractButton>(*dialog, browse));
    return dialog;
}

// The order matters: the test of remembered settings picks its cases by position, 0 for the single
// unit dialog up to 4 for the unit folder. Add a new case at the end, or change those positions as
// well.
const DialogCase kDialogs[] = {
    {"single unit",
     [](ScriptedDialogServices& services, const fs::path& folder) -> std::unique_ptr<QDialog> {
         WriteFrames(folder / "Archer", "Archer", 2);
         return OpenedOn<CSingleUnitBuilderDlg>(services, folder / "Archer" / "SW" / "Archer0000.bmp",
                                                SingleUnitIds::kBackgroundBrowse);
     }},
    {"multi-figure",
     [](ScriptedDialogServices& services, const fs::path& folder) -> std::unique_ptr<QDialog> {
         const std::string sheet = WriteSheets(folder);
         auto dialog = std::make_unique<KorvaneDlg>(services);
         dialog->show();
         // Each figure row gets the same sheet. One answer is queued per click, so the number of
         // questions and answers stays in step.
         for (int k = 0; k < kMaxFigures; ++k) {
             services.QueueFile(QString::fromStdString(sheet));
             Click(*Control<QAbstractButton>(*dialog, KorvaneIds::kFigureRows[k].browse));
         }
         // Nothing is written to unit.bmp here; the path is just the answer to the output button.
         services.QueueFile(QString::fromStdString((folder / "unit.bmp").string()));
         Click(*Control<QAbstractButton>(*dialog, KorvaneIds::kOutputBrowse));
         return dialog;
     }},
    {"Cossacks",
     [](ScriptedDialogServices& services, const fs::path& folder) -> std::unique_ptr<QDialog> {
         WriteFrames(folder / "Knight", "Knight", 1);
         return OpenedOn<CCossacksConverterDlg>(services, folder / "Knight" / "SW" / "Knight0000.bmp",
                                                CossacksIds::kBrowseButton);
     }},
    {"American Conquest",
     [](ScriptedDialogServices& services, const fs::path& folder) -> std::unique_ptr<QDialog> {
         fs::create_directories(folder / "set");
         // Nine numbered pictures, 00000.bmp to 00008.bmp, lie directly in one folder without
         // direction subfolders.
         for (int g = 0; g < 9; ++g) {
             char name[16];
             std::snprintf(name, sizeof name, "%05d.bmp", g);
             EXPECT_TRUE(
                 test::SaveFrame(folder / "set" / name, test::GradientFrame(8, 8, static_cast<std::uint8_t>(g))));
         }
         return OpenedOn<CAmericanConquestDonverter_Dlg>(services, folder / "set" / "00000.bmp",
                                                         ConquestIds::kBrowseButton);
     }},
    {"unit folder",
     [](ScriptedDialogServices& services, const fs::path& folder) -> std::unique_ptr<QDialog> {
         FlcAnimation animation;
         animation.width = animation.height = 2;
         // Eight frames of 4 bytes each, one byte per pixel of the 2 by 2 picture set above.
         animation.frames.assign(8, std::vector<std::uint8_t>(4, 70));
         animation.unit = FlcUnitRecord{8, 1, 119, 119, 240, 240, 125, 0xFF};
         UnitFolderWrite write{folder.string(), "Scout", UnitWriteMode::Replace, {}, {}, {}, {}, {}};
         write.actions.push_back({*findUnitAction("DEFAULT"), animation, {}, {}, {}, {}});
         // The folder has to be written before the dialog is made, because the dialog is then
         // opened on the Scout.INI expected inside it.
         EXPECT_TRUE(writeUnitFolder(write));
         return OpenedOn<UnitFolderDlg>(services, folder / "Scout" / "Scout.INI", UnitFolderIds::kOpenButton);
     }},
};

// GoogleTest makes a new fixture for each test, so the scripted answers and the scratch folder are
// not shared between tests. Within one test they are shared by all the dialogs it makes.
class EveryDialogTest : public test::WidgetTest {
protected:
    ScriptedDialogServices services;
    korvane::test::ScratchFolder folder{"every-dialog"};
};

// The test first lists the choices of a dialog, then makes two more dialogs for each choice,
// clicks it in one, toggles it through accessibility in the other, and compares what both show.
TEST_F(EveryDialogTest, TheToggleActionDoesWhatAClickDoes) {
    for (const DialogCase& c : kDialogs) {
        SCOPED_TRACE(c.name);
        // This dialog just supplies the names. Names are kept instead of pointers because each
        // choice is then looked up in other dialogs.
        const std::unique_ptr<QDialog> probe = c.make(services, folder.path());
        QStringList choices;
        for (QAbstractButton* button : probe->findChildren<QAbstractButton*>())
            if (button->isCheckable() && button->property(kControlIdProperty).isValid())
                choices << button->objectName();
        for (const QString& choice : choices) {
            SCOPED_TRACE(choice.toStdString());
            // A new pair for each choice keeps the effect of one choice from reaching the next
            // comparison.
            const std::unique_ptr<QDialog> clicked = c.make(services, folder.path());
            const std::unique_ptr<QDialog> toggled = c.make(services, folder.path());
            auto* button = Control<QAbstractButton>(*clicked, choice);
            // A user could not click a disabled or hidden button, so there is no click to compare
            // the toggle with.
            if (!button->isEnabled() || !button->isVisible()) continue;
            // Taken from the dialog about to be clicked, yet compared further down with the
            // toggled one. That works because both were made by the same steps and start out
            // alike.
            const QString before = StateOf(*clicked);
            Click(*button);
            test::ToggleByAccessibility(*Control<QWidget>(*toggled, choice));
            EXPECT_EQ(StateOf(*toggled).toStdString(), StateOf(*clicked).toStdString());
            // Toggled twice, a check box is back where it was, and so is everything it drew.
            if (qobject_cast<QCheckBox*>(button)) {
                // Radio buttons are left out of this part: toggling a chosen one again does not
                // bring back the earlier choice.
                test::ToggleByAccessibility(*Control<QWidget>(*toggled, choice));
                EXPECT_EQ(StateOf(*toggled).toStdString(), before.toStdString());
            }
        }
    }
}

TEST_F(EveryDialogTest, EveryShownValueReadsBackThroughAccessibility) {
    for (const DialogCase& c : kDialogs) {
        SCOPED_TRACE(c.name);
        const std::unique_ptr<QDialog> dialog = c.make(services, folder.path());
        // Ticking the choices brings out values that show up only when an option is on. The
        // enabled state is read when the loop reaches a button, so one that an earlier click
        // enabled is clicked too. In an exclusive group the last one clicked stays chosen.
        for (QAbstractButton* button : dialog->findChildren<QAbstractButton*>())
            if (button->isCheckable() && button->isEnabled() && !button->isChecked()) button->click();
        // No unreadable values join to an empty string; otherwise the failure lists them one per
        // line.
        EXPECT_EQ(test::UnreadableValues(*dialog).join("\n").toStdString(), "");
    }
}

// The folder the next Open dialog of `dialog` starts in, asked by pressing `browse`.
QString FolderOfNextBrowse(ScriptedDialogServices& services, QDialog& dialog, int browse) {
    // Old records are cleared so that the first record afterwards belongs to this click. No file
    // is queued here, so the question ends as if the user had cancelled it.
    services.Clear();
    Click(*Control<QAbstractButton>(dialog, browse));
    const auto& records = services.Records();
    // The text in brackets sets a button that asked nothing apart from one that asked with an
    // empty path. The first record has to be a file question, or std::get throws.
    return records.empty() ? QString("(not asked)") : std::get<FileRecord>(records.front()).request.initialPath;
}

// Each block changes settings in a first dialog, rejects it, and then makes a second one directly,
// without choosing inputs. The first dialog is still alive when the second reads its settings, so
// they must be stored by the time reject returns and not in the destructor.
TEST_F(EveryDialogTest, WhatTheUserSetUpIsReadBackByTheNextDialogButNotTheUnit) {
    // This local name hides the fixture's folder, which is why the blocks below write
    // this->folder.
    const QString folder = QString::fromStdString(this->folder.path().string());
    // Only a scratch settings file: the user's own stays untouched by the tests.
    EXPECT_FALSE(RememberedSettings("x")->fileName().startsWith(QDir::homePath() + "/.config"))
        << RememberedSettings("x")->fileName().toStdString();
    {
        SCOPED_TRACE("single unit");
        std::unique_ptr<QDialog> first = kDialogs[0].make(services, this->folder.path());
        Control<CEditNumeric>(*first, SingleUnitIds::kFromRed)->SetValue(7);
        Control<CEditNumeric>(*first, SingleUnitIds::kToBlue)->SetValue(9);
        Click(*Control<QAbstractButton>(*first, SingleUnitIds::kFirstIsOne));
        first->reject();
        CSingleUnitBuilderDlg second(services);
        EXPECT_EQ(Control<CEditNumeric>(second, SingleUnitIds::kFromRed)->text(), "7");
        EXPECT_EQ(Control<CEditNumeric>(second, SingleUnitIds::kToBlue)->text(), "9");
        EXPECT_TRUE(Control<QAbstractButton>(second, SingleUnitIds::kFirstIsOne)->isChecked());
        // The prefix came from the chosen frame of the first dialog. It belongs to that unit, so
        // the new dialog starts without it, and likewise with a final width of 0.
        EXPECT_EQ(test::ShownValue(*FindControl(second, SingleUnitIds::kPrefix)), "");
        EXPECT_EQ(Control<QLineEdit>(second, SingleUnitIds::kFinalWidth)->text(), "0");
        // The next browse starts in the folder of the picked file, with a closing slash and no
        // file name. Both sides pass through NativeText so that the kind of separator does not
        // decide the result.
        EXPECT_EQ(korvane::test::NativeText(FolderOfNextBrowse(services, second, SingleUnitIds::kBackgroundBrowse)),
                  korvane::test::NativeText(folder + "/Archer/SW/"));
    }
    {
        SCOPED_TRACE("multi-figure");
        std::unique_ptr<QDialog> first = kDialogs[1].make(services, this->folder.path());
        using Id = KorvaneIds;
        Click(*Control<QAbstractButton>(*first, Id::kWidthRadio[3]));
        // The formation is chosen after the width, and both choices must come back in the second
        // dialog.
        Click(*Control<QAbstractButton>(*first, Id::kFormationRadio[static_cast<int>(Formation::Alone)]));
        Control<CEditNumeric>(*first, Id::kFrameCountEdit)->SetValue(8);
        Control<CEditNumeric>(*first, Id::kSizePercentEdit)->SetValue(150);
        Control<CEditNumeric>(*first, Id::kFigureRows[0].delay)->SetValue(3);
        // A negative position checks that the sign survives being stored and read back.
        Control<CEditNumeric>(*first, Id::kFigureRows[0].positionX)->SetValue(-4);
        Control<QComboBox>(*first, Id::kFigureRows[0].timing)->setCurrentIndex(1);
        Control<QComboBox>(*first, Id::kBackgroundList)->setCurrentIndex(2);
        Click(*Control<QAbstractButton>(*first, Id::kGridCheck));
        first->reject();
        KorvaneDlg second(services);
        EXPECT_TRUE(
            Control<QAbstractButton>(second, Id::kFormationRadio[static_cast<int>(Formation::Alone)])->isChecked());
        EXPECT_TRUE(Control<QAbstractButton>(second, Id::kWidthRadio[3])->isChecked());
        // With the Alone formation the second figure row is disabled, so the remembered choice
        // must also have its effect on the other controls and not merely look selected.
        EXPECT_FALSE(Control<QWidget>(second, Id::kFigureRows[1].browse)->isEnabled());
        EXPECT_EQ(Control<CEditNumeric>(second, Id::kFrameCountEdit)->text(), "8");
        EXPECT_EQ(Control<CEditNumeric>(second, Id::kSizePercentEdit)->text(), "150");
        EXPECT_EQ(Control<CEditNumeric>(second, Id::kFigureRows[0].delay)->text(), "3");
        EXPECT_EQ(Control<CEditNumeric>(second, Id::kFigureRows[0].positionX)->text(), "-4");
        EXPECT_EQ(Control<QComboBox>(second, Id::kFigureRows[0].timing)->currentIndex(), 1);
        EXPECT_EQ(Control<QComboBox>(second, Id::kBackgroundList)->currentIndex(), 2);
        EXPECT_TRUE(Control<QAbstractButton>(second, Id::kGridCheck)->isChecked());
        // The figures and the storyboard belong to the last unit.
        EXPECT_EQ(Control<QLabel>(second, Id::kFigureRows[0].fileText)->text(), "");
        EXPECT_EQ(Control<QLabel>(second, Id::kOutputText)->text(), "");
        // The sheets lie directly in the scratch folder, so that folder itself is the expected
        // start.
        EXPECT_EQ(korvane::test::NativeText(FolderOfNextBrowse(services, second, Id::kFigureRows[0].browse)),
                  korvane::test::NativeText(folder + '/'));
    }
    {
        SCOPED_TRACE("Cossacks");
        std::unique_ptr<QDialog> first = kDialogs[2].make(services, this->folder.path());
        Control<CEditNumeric>(*first, CossacksIds::kWidthEdit)->SetValue(96);
        first->reject();
        CCossacksConverterDlg second(services);
        EXPECT_EQ(Control<CEditNumeric>(second, CossacksIds::kWidthEdit)->text(), "96");
        // The height was not changed in this test, so 120 shows that storing the width left the
        // other value alone.
        EXPECT_EQ(Control<CEditNumeric>(second, CossacksIds::kHeightEdit)->text(), "120");
        EXPECT_EQ(korvane::test::NativeText(FolderOfNextBrowse(services, second, CossacksIds::kBrowseButton)),
                  korvane::test::NativeText(folder + "/Knight/SW/"));
    }
    {
        SCOPED_TRACE("American Conquest");
        std::unique_ptr<QDialog> first = kDialogs[3].make(services, this->folder.path());
        Click(*Control<QAbstractButton>(*first, ConquestIds::kCavalryRadio));
        Control<CEditNumeric>(*first, ConquestIds::kReductionEdit)->SetValue(10);
        Click(*Control<QAbstractButton>(*first, ConquestIds::kHalfCheck));
        first->reject();
        CAmericanConquestDonverter_Dlg second(services);
        EXPECT_TRUE(Control<QAbstractButton>(second, ConquestIds::kCavalryRadio)->isChecked());
        // Converting is possible from the remembered settings, although no picture has been chosen
        // in this dialog yet.
        EXPECT_TRUE(Control<QAbstractButton>(second, ConquestIds::kConvertButton)->isEnabled());
        EXPECT_EQ(Control<CEditNumeric>(second, ConquestIds::kReductionEdit)->text(), "10");
        EXPECT_TRUE(Control<QAbstractButton>(second, ConquestIds::kHalfCheck)->isChecked());
        EXPECT_FALSE(Control<QWidget>(second, ConquestIds::kStartEdit)->isEnabled());
        // The frame count describes the chosen set of pictures, so it is empty until a new set is
        // picked.
        EXPECT_EQ(test::ShownValue(*FindControl(second, ConquestIds::kFrameCountText)), "");
        EXPECT_EQ(korvane::test::NativeText(FolderOfNextBrowse(services, second, ConquestIds::kBrowseButton)),
                  korvane::test::NativeText(folder + "/set/"));
    }
    {
        SCOPED_TRACE("unit folder");
        std::unique_ptr<QDialog> first = kDialogs[4].make(services, this->folder.path());
        first->reject();
        UnitFolderDlg second(services);
        EXPECT_EQ(Control<QLabel>(second, UnitFolderIds::kFolderText)->text(), "None");
        // Here the next browse starts one level higher than the picked file: Scout/Scout.INI was
        // opened, and the expected folder is the one that holds Scout, ready for choosing a
        // neighbouring unit.
        EXPECT_EQ(FolderOfNextBrowse(services, second, UnitFolderIds::kOpenButton), folder + '/');
    }
}

}  // namespace
