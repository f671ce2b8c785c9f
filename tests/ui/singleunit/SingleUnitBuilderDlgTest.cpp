// The single-unit dialog driven as a user drives it: clicks and keys on the real widgets,
// every file, colour and message request answered by the scripted services.
#include <gtest/gtest.h>
#ifndef _WIN32
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <fstream>
#include <memory>

#include "ui/dialogkit/DialogBuilder.h"
#include "image/DibImage.h"
#include "ui/widgets/EditNumeric.h"
#include "ui/widgets/IntegerField.h"
#include "ui/app/LauncherDlg.h"
#include "ui/app/LauncherTemplate.h"
#include "tests/support/FileContents.h"
#include "tests/support/RenderedUnit.h"
#include "tests/support/RunCommand.h"
#include "tests/ui/support/ScriptedDialogServices.h"
#include "ui/singleunit/SingleUnitBuilderDlg.h"
#include "ui/singleunit/SingleUnitTemplate.h"
#include "tests/ui/support/UiTestSupport.h"
#include "tests/support/FrameFolder.h"
#include "tests/support/System.h"

using namespace korvane;
using Id = SingleUnitIds;
using korvane::test::FrameFolder;
using korvane::test::GradientFrame;
using korvane::test::SaveFrame;
using korvane::test::SolidFrame;
using korvane::test::TestFrame;
namespace fs = std::filesystem;

using korvane::test::ReadText;
using korvane::test::RunCli;
namespace {

// The folders WriteUnit fills when it is given no list. SW stands first, as it does in a
// storyboard, where it is the top row and the source of the preview.
const char* const kAll[] = {"SW", "S", "SE", "E", "NE", "N", "NW", "W"};
// Only the fixed opening of the warning. The dialog adds a blank line and the count of each
// folder, so tests compare the start of the text unless they know the counts.
const QString kMismatch = "All the folders do not have the same number of bitmap";
const QString kRangeMessage = "Please enter an integer between 0 and 240.";
const QString kIntegerMessage = "Please enter an integer.";
// The SW colour differs from that of the other seven folders, so a preview pixel tells which
// folder the picture was read from.
const QColor kSwColour(10, 20, 30), kOtherColour(200, 100, 50);

// Holds a scripted service, a scratch folder for units and one dialog, with short helpers that
// look controls up by id. Tests write a unit, choose one of its frames and then read the controls,
// the recorded requests or the written file. Some replace the dialog between cases, while the
// service and its records carry on, so those cases call Clear before counting messages.
class SingleUnitDialogTest : public test::WidgetTest {
protected:
    // `count` frames named prefix + number in each orientation folder, numbered from `first`.
    void WriteUnit(const std::string& name, const std::string& prefix, int count,
                   const std::function<TestFrame(const std::string& orientation, int index)>& frame,
                   std::initializer_list<const char*> orientations = {}, int first = 0) {
        // An empty list stands for all eight folders, so leaving the argument out writes a
        // complete unit.
        const auto folders = orientations.size() ? std::vector<const char*>(orientations)
                                                 : std::vector<const char*>(std::begin(kAll), std::end(kAll));
        for (const char* o : folders)
            for (int i = 0; i < count; ++i) {
                char number[8];
                std::snprintf(number, sizeof number, "%04d", i + first);
                // The file number is the index plus the first number, but the callback gets the
                // bare index: with first 1, index 0 is written as Foot0001.bmp. A failed ASSERT
                // here leaves only this helper, and the calling test goes on.
                ASSERT_TRUE(SaveFrame(unit.root() / name / o / (prefix + number + ".bmp"), frame(o, i)));
            }
    }
    // The Archer of the examples: ten frames of 96 x 72 in all eight folders, SW in its own colour.
    void WriteArcher() {
        WriteUnit("Archer", "Archer", 10, [](const std::string& o, int) {
            const QColor c = o == "SW" ? kSwColour : kOtherColour;
            return SolidFrame(96, 72, MakeColour(c.red(), c.green(), c.blue()));
        });
    }
    std::string Frame(const std::string& unitName, const std::string& orientation, const std::string& file) const {
        return (unit.root() / unitName / orientation / file).string();
    }

    // What a screen reader reads of the field: a long path stays whole there.
    QString Text(int id) const { return test::ShownValue(*Control<QLabel>(*dialog, id)); }
    QLineEdit* Edit(int id) const { return Control<QLineEdit>(*dialog, id); }
    CEditNumeric* Numeric(int id) const { return Control<CEditNumeric>(*dialog, id); }
    QCheckBox* Box(int id) const { return Control<QCheckBox>(*dialog, id); }
    QPushButton* Button(int id) const { return Control<QPushButton>(*dialog, id); }
    QImage Picture() const { return Control<QLabel>(*dialog, Id::kProgressPicture)->pixmap().toImage(); }

    void Click(int id) { test::Click(*Button(id)); }
    void Toggle(int id) { test::Click(*Box(id)); }
    void Choose(int browseId, const std::string& path) {
        // The answer must be queued before the click, because the dialog asks for the file while
        // the click is being handled. With the queue empty the request counts as cancelled, which
        // is how tests cancel a Browse with Click alone.
        services.QueueFile(QString::fromStdString(path));
        Click(browseId);
    }
    void Type(int id, const QString& text) { test::TypeOver(*Edit(id), text); }
    // One edit of the whole text, as a paste over a selection makes it.
    void Paste(int id, const QString& text) {
        QLineEdit* edit = Edit(id);
        // The insertion replaces the selection, so the dialog never sees a half-typed value.
        edit->selectAll();
        edit->insert(text);
    }
    // How many mismatch warnings were shown, whatever counts they give.
    qsizetype MismatchWarnings() const {
        const QStringList texts = MessageTexts();
        return std::count_if(texts.begin(), texts.end(), [](const QString& t) { return t.startsWith(kMismatch); });
    }
    QStringList MessageTexts() const {
        QStringList texts;
        for (const MessageRecord& m : services.Messages()) texts.append(m.request.text);
        return texts;
    }

    // The order of these members matters: the dialog is built with a reference to the service, so
    // the service must be constructed first and destroyed last.
    ScriptedDialogServices services;
    FrameFolder unit{"single-dialog"};
    std::unique_ptr<CSingleUnitBuilderDlg> dialog = std::make_unique<CSingleUnitBuilderDlg>(services);
};

}  // namespace

TEST_F(SingleUnitDialogTest, OpensWithItsControlsAndDefaults) {
    EXPECT_EQ(dialog->windowTitle(), "Single unit Story Board Builder");
    EXPECT_TRUE(dialog->windowFlags() & Qt::WindowCloseButtonHint);
    EXPECT_FALSE(dialog->windowIcon().isNull());
    EXPECT_EQ(test::AmbiguousAccessibleNames(*dialog), QStringList{});

    const std::pair<const char*, const char*> groups[] = {
        {"backgroundGroup", "Main source folder (or background)"},
        {"foregroundGroup", "Second source  folder (foreground)"},
        {"outputGroup", "Generate story board file"},
        {"pictureGroup", "Picture information"},
        {"progressGroup", "Progress"},
        {"orientationsGroup", "Orientations"},
        {"finalSizeGroup", "Final size"},
        {"colorsGroup", "Colors"},
    };
    // The groups are found by object name, the other controls by their numeric id.
    for (const auto& [name, title] : groups) EXPECT_EQ(Control<QGroupBox>(*dialog, name)->title(), title);

    // Names a person or a screen reader finds the controls by.
    const std::pair<int, const char*> names[] = {
        {Id::kGenerate, "Generate story board"},
        {Id::kBackgroundBrowse, "Main source folder (or background) Browse..."},
        {Id::kForegroundBrowse, "Second source  folder (foreground) Browse..."},
        {Id::kOutputBrowse, "Generate story board file Browse..."},
        {Id::kBackgroundFolder, "Main source folder (or background) Folder name"},
        {Id::kOutputPath, "Generate story board file File name"},
        {Id::kPrefix, "Picture information Name"},
        {Id::kLargestHeight, "Picture information Heigth"},
        {Id::kFrameCount, "Picture information Frame"},
        {Id::kFinalWidth, "Final size Width"},
        {Id::kFinalHeight, "Final size Heigth"},
        {Id::kCheckN, "Orientations N"},
        {Id::kFromRed, "Colors from R"},
        {Id::kToBlue, "Colors to B"},
        {Id::kSetToColour, "Colors to Set"},
        {Id::kFirstIsOne, "First = 1"},
        {Id::kKeepTransparency, "Keep transparency"},
        {Id::kProgressPicture, "Progress"},
    };
    for (const auto& [id, name] : names) EXPECT_EQ(FindControl(*dialog, id)->accessibleName(), name) << id;

    // Generate is the default button from the start yet disabled until a unit is chosen, so Enter
    // has no effect in an empty dialog.
    EXPECT_FALSE(Button(Id::kGenerate)->isEnabled());
    EXPECT_TRUE(Button(Id::kGenerate)->isDefault());
    EXPECT_EQ(Edit(Id::kFinalWidth)->text(), "0");
    EXPECT_EQ(Edit(Id::kFinalHeight)->text(), "0");
    // Both colours begin as magenta, 255,0,255, so replacing one by the other changes nothing
    // until the user picks a colour.
    const std::pair<int, const char*> colours[] = {{Id::kFromRed, "255"}, {Id::kFromGreen, "0"}, {Id::kFromBlue, "255"},
                                                   {Id::kToRed, "255"},   {Id::kToGreen, "0"},   {Id::kToBlue, "255"}};
    for (const auto& [id, text] : colours) EXPECT_EQ(Numeric(id)->text(), text) << id;
    // The loop relies on the eight orientation ids being consecutive, from kCheckN to kCheckSW. An
    // id added between them or moved out of the range would break this and the same loop further
    // down.
    for (int id = Id::kCheckN; id <= Id::kCheckSW; ++id) {
        EXPECT_TRUE(Box(id)->isEnabled()) << id;
        EXPECT_FALSE(Box(id)->isChecked()) << id;
    }
    EXPECT_EQ(Text(Id::kPrefix), "");
    EXPECT_EQ(Text(Id::kOutputPath), "");
}

TEST_F(SingleUnitDialogTest, NothingIsClippedAtTheDefaultFont) {
    for (QPushButton* button : dialog->findChildren<QPushButton*>()) {
        const QString text = button->text();
        // The 6 pixels leave room for the button's frame around its text.
        EXPECT_LE(button->fontMetrics().horizontalAdvance(text) + 6, button->width()) << text.toStdString();
    }
    for (QCheckBox* box : dialog->findChildren<QCheckBox*>())
        EXPECT_LE(box->sizeHint().width(), box->width()) << box->text().toStdString();
    for (QLabel* label : dialog->findChildren<QLabel*>()) {
        // Labels that are filled only when a unit is chosen have nothing to measure yet.
        if (label->text().isEmpty()) continue;
        EXPECT_LE(label->fontMetrics().horizontalAdvance(label->text()), label->contentsRect().width())
            << label->text().toStdString();
        EXPECT_LE(label->fontMetrics().height(), label->contentsRect().height()) << label->text().toStdString();
    }
    for (QGroupBox* group : dialog->findChildren<QGroupBox*>())
        EXPECT_LE(group->fontMetrics().horizontalAdvance(group->title()), group->width());
    for (QWidget* child : dialog->findChildren<QWidget*>()) {
        // Widgets without a control id are the ones Qt or the layout made for itself, so only the
        // dialog's own controls must lie wholly inside their parents.
        if (child->property(kControlIdProperty).isValid()) {
            EXPECT_TRUE(child->parentWidget()->rect().contains(child->geometry())) << child->objectName().toStdString();
        }
    }
}

TEST_F(SingleUnitDialogTest, LongPathsStayOnOneLineShortenedInTheMiddle) {
    const std::string name = "A unit folder with a name far too long for its field, as modders name them";
    // One small frame is enough, since only the length of the folder's name matters here.
    WriteUnit(name, "Archer", 1, [](const std::string&, int) { return SolidFrame(8, 8, 0x102030); });
    Choose(Id::kBackgroundBrowse, Frame(name, "SW", "Archer0000.bmp"));
    const std::string base = (unit.root() / name).string() + "/";
    // The folder and the proposed storyboard are both derived from the one chosen frame, so both
    // labels are too narrow for their text.
    for (const auto& [id, full] :
         {std::pair{Id::kBackgroundFolder, base}, std::pair{Id::kOutputPath, base + "Archer.bmp"}}) {
        auto* label = Control<QLabel>(*dialog, id);
        EXPECT_FALSE(label->wordWrap());
        EXPECT_TRUE(label->text().contains(QChar(0x2026))) << label->text().toStdString();
        // Both ends of the path stay in sight: where it starts and the name of what it names.
        EXPECT_TRUE(label->text().startsWith(QString::fromStdString(full).left(4)));
        // The part after the ellipsis must be the true end of the path. Separators are made native
        // on both sides, because Qt and the file system may write them differently.
        EXPECT_TRUE(korvane::test::NativeText(QString::fromStdString(full))
                        .endsWith(korvane::test::NativeText(label->text().section(QChar(0x2026), 1))));
        EXPECT_LE(label->fontMetrics().horizontalAdvance(label->text()), label->contentsRect().width());
        // The shortened text is for the eye alone; the tooltip and the value read to assistive
        // technology keep the whole path.
        EXPECT_EQ(korvane::test::NativeText(label->toolTip().toStdString()), korvane::test::NativeText(full));
        EXPECT_EQ(korvane::test::NativeText(test::ShownValue(*label).toStdString()), korvane::test::NativeText(full));
    }
}

TEST_F(SingleUnitDialogTest, ChoosingAFrameFillsEverythingFromItsUnit) {
    WriteArcher();
    // Frame 3 of S is picked on purpose: it only points at the unit, and the checks below expect
    // the whole unit to be read, with frame 0 of SW as the preview.
    Choose(Id::kBackgroundBrowse, Frame("Archer", "S", "Archer0003.bmp"));

    const std::string base = (unit.root() / "Archer").string() + "/";
    EXPECT_EQ(Text(Id::kPrefix), "Archer");
    EXPECT_EQ(FindControl(*dialog, Id::kPrefix)->accessibleDescription(), "Archer");  // read out after the name
    EXPECT_EQ(korvane::test::NativeText(Text(Id::kBackgroundFolder).toStdString()), korvane::test::NativeText(base));
    EXPECT_EQ(korvane::test::NativeText(Text(Id::kOutputPath).toStdString()),
              korvane::test::NativeText(base + "Archer.bmp"));
    EXPECT_EQ(Text(Id::kLargestWidth), "96");
    EXPECT_EQ(Text(Id::kLargestHeight), "72");
    EXPECT_EQ(Text(Id::kFrameCount), "10");
    for (int id = Id::kCheckN; id <= Id::kCheckSW; ++id) EXPECT_TRUE(Box(id)->isChecked()) << id;
    EXPECT_EQ(Edit(Id::kFinalWidth)->text(), "96");
    EXPECT_EQ(Edit(Id::kFinalHeight)->text(), "72");
    EXPECT_TRUE(Button(Id::kGenerate)->isEnabled());
    // Frame 0 of SW, the first orientation of a storyboard, prepared at the final size.
    const QImage picture = Picture();
    EXPECT_EQ(picture.size(), QSize(96, 72));
    // The point lies well inside the 96 x 72 picture, and its colour occurs only in the SW frames.
    EXPECT_EQ(picture.pixelColor(40, 30), kSwColour);

    ASSERT_EQ(services.Records().size(), 1u);  // the file dialog, and no warning
    const auto& open = std::get<FileRecord>(services.Records()[0]);
    EXPECT_EQ(open.mode, FileRecord::Open);
    EXPECT_EQ(open.owner, dialog.get());
    EXPECT_TRUE(open.request.filter.startsWith("Frames (*.bmp *.png")) << open.request.filter.toStdString();
    // Nothing had been chosen before this dialog opened, so it gets no folder to start in; the
    // test of where file dialogs open covers the later ones.
    EXPECT_TRUE(open.request.defaultExtension.isEmpty());
    EXPECT_TRUE(open.request.initialPath.isEmpty());

    // A cancelled Browse changes nothing.
    Click(Id::kBackgroundBrowse);
    // The one queued file was used up above, so this second Browse is answered as cancelled.
    EXPECT_EQ(Text(Id::kPrefix), "Archer");
}

TEST_F(SingleUnitDialogTest, EveryRefreshTicksTheAvailableOrientationsAgain) {
    // Only three of the eight orientations exist, which leaves S as a box that must stay disabled
    // and empty.
    WriteUnit("Foot", "Foot", 2,
              [](const std::string&, int i) { return GradientFrame(6, 4, static_cast<std::uint8_t>(i)); },
              {"SW", "N", "E"});
    Choose(Id::kBackgroundBrowse, Frame("Foot", "N", "Foot0000.bmp"));
    EXPECT_FALSE(Box(Id::kCheckS)->isEnabled());
    EXPECT_FALSE(Box(Id::kCheckS)->isChecked());

    // Unticking a box holds only until the next refresh. Typing a width causes one, and it ticks
    // every orientation that has a folder, N included.
    Toggle(Id::kCheckN);
    ASSERT_FALSE(Box(Id::kCheckN)->isChecked());
    Type(Id::kFinalWidth, "5");
    EXPECT_TRUE(Box(Id::kCheckN)->isChecked());
    EXPECT_EQ(Edit(Id::kFinalHeight)->text(), "4");  // a refresh from typing keeps the size
    EXPECT_EQ(Picture().size(), QSize(5, 4));

    // "First = 1" reads the frames again at once, and says that frame 0000 is left out now.
    services.Clear();
    Toggle(Id::kFirstIsOne);
    EXPECT_EQ(Picture().size(), QSize(5, 4));
    EXPECT_EQ(Text(Id::kLargestWidth), "6");  // frame 1 of each folder is still there
    // All three folders hold a frame 0000, but a single message names one of them, the SW file.
    EXPECT_EQ(MessageTexts(), QStringList{QString::fromStdString(Frame("Foot", "SW", "Foot0000.bmp")) +
                                          " is left out: the frames are read from 0001, as \"First = 1\" is ticked."});
    services.Clear();
    Type(Id::kFinalHeight, "3");
    // The notice belongs to the tick of the box; a refresh caused by typing does not repeat it.
    EXPECT_TRUE(services.Messages().empty());
}

TEST_F(SingleUnitDialogTest, SizeFieldsReadALeadingIntegerWidthFirst) {
    WriteUnit("Foot", "Foot", 1, [](const std::string&, int) { return SolidFrame(8, 8, 0x123456); }, {"SW"});
    // Each row gives the text of both fields, the one message expected, the field it selects and
    // the preview's size. The frame is 8 x 8, so an 8 in the last column means that side was not
    // resized.
    struct Case {
        QString width, height;  // the width pasted over, the height already there
        QString message;
        int focused;    // the field that failed, 0 for none
        QSize preview;  // the size the preview is prepared at
    } cases[] = {
        {"  12px", "7", "", 0, {12, 7}},
        {"+3", "x", kIntegerMessage, Id::kFinalHeight, {3, 8}},  // the height keeps its 8
        {"300", "x", kRangeMessage, Id::kFinalWidth, {300, 8}},  // taken all the same; the height is never read
        {"-1", "5", kRangeMessage, Id::kFinalWidth, {8, 8}},     // zero or less: no resize
        {"99999999999", "2", kRangeMessage, Id::kFinalWidth, {8, 8}},
    };
    for (const Case& c : cases) {
        // A fresh dialog for each row, so that no size or warning of the row before has an effect.
        dialog = std::make_unique<CSingleUnitBuilderDlg>(services);
        Choose(Id::kBackgroundBrowse, Frame("Foot", "SW", "Foot0000.bmp"));
        // The height is put in first and any message it causes is cleared, so that the single
        // paste of the width is what triggers the checked message.
        Edit(Id::kFinalHeight)->setText(c.height);
        services.Clear();
        Paste(Id::kFinalWidth, c.width);
        EXPECT_EQ(MessageTexts(), c.message.isEmpty() ? QStringList{} : QStringList{c.message})
            << c.width.toStdString();
        // The fields are read width first and each good value is used. For "+3" and "x" the width
        // becomes 3 while the height cannot be read and stays 8; for "300" and "x" the width is
        // out of range but still used, giving 300 x 8.
        EXPECT_EQ(Picture().size(), c.preview) << c.width.toStdString();
        if (c.focused == 0) continue;
        const MessageRequest shown = services.Messages().back().request;
        EXPECT_EQ(shown.icon, MessageIcon::Warning);
        EXPECT_TRUE(shown.caption.isEmpty());  // the application's title stands in
        // The field at fault has its whole text selected, so the next keystroke replaces it.
        EXPECT_EQ(Edit(c.focused)->selectedText(), Edit(c.focused)->text()) << c.width.toStdString();
    }
}

TEST(LeadingInteger, ReadsAsDialogsAlwaysHave) {
    // Leading spaces and one sign are accepted and reading stops at the first other character, so
    // "- 1" has no number at all. Values too large stick at the limits of 32 bits: 4294967297
    // gives 2147483647 instead of wrapping to 1. The lowest value is written as a subtraction
    // because its digits alone do not fit an int.
    const std::pair<const char*, std::optional<std::int32_t>> cases[] = {
        {"42", 42},
        {"  7 px", 7},
        {"-12", -12},
        {"+5x", 5},
        {"", std::nullopt},
        {"x1", std::nullopt},
        {"- 1", std::nullopt},
        {"4294967297", 2147483647},
        {"-99999999999", -2147483647 - 1},
    };
    for (const auto& [text, value] : cases) EXPECT_EQ(ReadLeadingInteger(text), value) << text;
}

TEST_F(SingleUnitDialogTest, AForegroundChosenFirstStays) {
    // The sizes are chosen for the pixel checks at the end: a 2 x 2 flag centred on a 4 x 4 frame
    // leaves a border one pixel wide.
    WriteUnit("Foot", "Foot", 1, [](const std::string&, int) { return SolidFrame(4, 4, MakeColour(1, 2, 3)); }, {"SW"});
    WriteUnit("Flag", "Flag", 1, [](const std::string&, int) { return SolidFrame(2, 2, MakeColour(9, 9, 9)); }, {"SW"});
    Choose(Id::kForegroundBrowse, Frame("Flag", "SW", "Flag0000.bmp"));
    EXPECT_EQ(korvane::test::NativeText(Text(Id::kForegroundFolder).toStdString()),
              korvane::test::NativeText((unit.root() / "Flag").string() + "/"));
    EXPECT_FALSE(Button(Id::kGenerate)->isEnabled());  // no count, no refresh
    EXPECT_EQ(Text(Id::kFrameCount), "");

    Choose(Id::kBackgroundBrowse, Frame("Foot", "SW", "Foot0000.bmp"));
    EXPECT_EQ(korvane::test::NativeText(Text(Id::kForegroundFolder).toStdString()),
              korvane::test::NativeText((unit.root() / "Flag").string() + "/"));
    dialog->show();
    Click(Id::kGenerate);
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
    CDibImage storyboard((unit.root() / "Foot" / "Foot.bmp").c_str(), FORMAT_BMP);
    // One cell of 4 pixels with a grid line on each side makes 6.
    ASSERT_EQ(storyboard.Width(), 6);
    // The cell begins at pixel 1, after the grid line, and the flag one pixel further in, so (2,2)
    // is the flag's first pixel and (1,1) still the background's. The mask drops the top byte,
    // leaving the three colour channels to compare.
    EXPECT_EQ(storyboard.PixelColour(2, 2) & 0xFFFFFF, MakeColour(9, 9, 9));  // the flag, centred
    EXPECT_EQ(storyboard.PixelColour(1, 1) & 0xFFFFFF, MakeColour(1, 2, 3));
}

TEST_F(SingleUnitDialogTest, AFinalSizeOver240IsRefusedAtGenerate) {
    WriteArcher();
    Choose(Id::kBackgroundBrowse, Frame("Archer", "SW", "Archer0000.bmp"));
    Type(Id::kFinalWidth, "300");
    dialog->show();
    // Typing 300 already gave range warnings; they are cleared so that the one counted next comes
    // from Generate.
    services.Clear();
    Click(Id::kGenerate);
    EXPECT_EQ(MessageTexts(), QStringList{kRangeMessage});
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_FALSE(fs::exists(unit.root() / "Archer" / "Archer.bmp"));

    // 240 is the largest size accepted, so this also checks that the limit itself is allowed.
    Type(Id::kFinalWidth, "240");
    Click(Id::kGenerate);
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
    CDibImage storyboard((unit.root() / "Archer" / "Archer.bmp").c_str(), FORMAT_BMP);
    // Each cell adds one grid line and one more closes the row: 10 frames of 240 give 2411 pixels
    // across, 8 rows of 72 give 585 down.
    EXPECT_EQ(storyboard.Width(), 10 * 241 + 1);
    EXPECT_EQ(storyboard.Height(), 8 * 73 + 1);
}

TEST_F(SingleUnitDialogTest, SetPicksAColourAndRefreshesEvenWhenCancelled) {
    WriteUnit("Foot", "Foot", 1, [](const std::string&, int) { return SolidFrame(4, 4, MakeColour(1, 2, 3)); },
              {"SW", "N"});
    // The extra frame keeps the counts uneven, so every full refresh shows itself by a warning.
    // The rest of the test uses that warning as its sign that a refresh took place.
    ASSERT_TRUE(SaveFrame(unit.root() / "Foot" / "N" / "Foot0001.bmp", SolidFrame(4, 4, 0)));  // N has 2: uneven
    Choose(Id::kBackgroundBrowse, Frame("Foot", "SW", "Foot0000.bmp"));
    ASSERT_EQ(MessageTexts().size(), 1);
    EXPECT_TRUE(MessageTexts()[0].startsWith(kMismatch + "\n\n")) << MessageTexts()[0].toStdString();
    EXPECT_EQ(services.Messages()[0].request.caption, "Warning");
    EXPECT_EQ(services.Messages()[0].request.icon, MessageIcon::None);

    // N is unticked so that finding it ticked again proves the refresh ran although the colour
    // dialog was cancelled.
    Toggle(Id::kCheckN);
    services.Clear();
    services.QueueColour(std::nullopt);
    Click(Id::kSetFromColour);
    // The colour dialog comes first and the warning of the refresh second, so the order of the
    // records shows that the refresh waits for the choice.
    ASSERT_EQ(services.Records().size(), 2u);
    EXPECT_EQ(std::get<ColourRecord>(services.Records()[0]).initial, QColor(255, 0, 255));
    ASSERT_EQ(MessageTexts().size(), 1);  // a refresh, with its warning
    EXPECT_TRUE(MessageTexts()[0].startsWith(kMismatch));
    EXPECT_TRUE(Box(Id::kCheckN)->isChecked());

    // The frame's colour becomes the from colour; the to colour turns it white.
    services.QueueColour(QColor(1, 2, 3));
    Click(Id::kSetFromColour);
    services.QueueColour(QColor(255, 255, 255));
    Click(Id::kSetToColour);
    // Each Set leaves two records, the colour dialog and then the warning: the cancelled one holds
    // 0 and 1, the from colour 2 and 3, and so the to colour's dialog is at 4. It still opens on
    // magenta, since only the from colour was changed.
    EXPECT_EQ(std::get<ColourRecord>(services.Records()[4]).initial, QColor(255, 0, 255));
    EXPECT_EQ(Numeric(Id::kFromRed)->text(), "1");
    EXPECT_EQ(Numeric(Id::kFromBlue)->text(), "3");
    EXPECT_EQ(Numeric(Id::kToGreen)->text(), "255");
    // The frame is all 1,2,3, now the from colour, so the preview turns white throughout.
    EXPECT_EQ(Picture().pixelColor(1, 1), QColor(255, 255, 255));
}

TEST_F(SingleUnitDialogTest, TheMismatchWarningIsNotRepeatedForEveryKeystroke) {
    WriteUnit("Foot", "Foot", 2, [](const std::string&, int) { return SolidFrame(4, 4, 1); }, {"SW", "S"});
    // A third frame in S alone makes the counts 2 and 3.
    ASSERT_TRUE(SaveFrame(unit.root() / "Foot" / "S" / "Foot0002.bmp", SolidFrame(4, 4, 1)));
    Choose(Id::kBackgroundBrowse, Frame("Foot", "SW", "Foot0000.bmp"));
    // The fixed sentence, then each folder's count.
    EXPECT_EQ(MessageTexts(), QStringList{kMismatch + "\n\nFrames in each orientation folder: SW 2, S 3."});

    Type(Id::kFinalWidth, "32");
    Type(Id::kFinalHeight, "16");
    // Several edits, each with its own refresh, add no warning as long as the folders are as they
    // were when it was last shown.
    EXPECT_EQ(MismatchWarnings(), 1);

    // The folders changed meanwhile: the new counts are worth a word.
    unit.touch("Foot/SW/Foot.txt");
    unit.touch("Foot/S/Foot.txt");
    Type(Id::kFinalWidth, "8");
    // The first edit after the change warns once more, and the following one is silent again
    // because nothing has changed since.
    EXPECT_EQ(MismatchWarnings(), 2);
    Type(Id::kFinalWidth, "9");
    EXPECT_EQ(MismatchWarnings(), 2);
    // Browse warns again, as a fresh choice.
    Choose(Id::kBackgroundBrowse, Frame("Foot", "SW", "Foot0000.bmp"));
    EXPECT_EQ(MismatchWarnings(), 3);
}

TEST_F(SingleUnitDialogTest, EnterGeneratesOnceAFolderIsChosen) {
    WriteUnit("Foot", "Foot", 1, [](const std::string&, int) { return SolidFrame(4, 4, 1); }, {"SW"});
    dialog->show();
    dialog->activateWindow();
    // A field can take keyboard focus only in an active window, so the test waits for that before
    // it sends keys.
    ASSERT_TRUE(QTest::qWaitForWindowActive(dialog.get()));
    Edit(Id::kFinalWidth)->setFocus();
    QTRY_VERIFY(Edit(Id::kFinalWidth)->hasFocus());
    // Nothing is chosen yet, so the default button is disabled and Return must neither build nor
    // close the dialog.
    QTest::keyClick(Edit(Id::kFinalWidth), Qt::Key_Return);
    EXPECT_TRUE(dialog->isVisible());

    Choose(Id::kBackgroundBrowse, Frame("Foot", "SW", "Foot0000.bmp"));
    // Focus goes to a colour field, not to the button, to show that Return reaches the default
    // button from within an edit field.
    Numeric(Id::kToRed)->setFocus();
    QTRY_VERIFY(Numeric(Id::kToRed)->hasFocus());
    QTest::keyClick(Numeric(Id::kToRed), Qt::Key_Return);
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
    EXPECT_TRUE(fs::exists(unit.root() / "Foot" / "Foot.bmp"));
}

TEST_F(SingleUnitDialogTest, EscapeAndTheCloseBoxBuildNothing) {
    WriteUnit("Foot", "Foot", 1, [](const std::string&, int) { return SolidFrame(4, 4, 1); }, {"SW"});
    // The unit is ready to build in both rounds, so a missing file is due to the way the dialog
    // was closed and not to a disabled button.
    for (const bool escape : {true, false}) {
        dialog = std::make_unique<CSingleUnitBuilderDlg>(services);
        Choose(Id::kBackgroundBrowse, Frame("Foot", "SW", "Foot0000.bmp"));
        dialog->show();
        if (escape) QTest::keyClick(dialog.get(), Qt::Key_Escape);
        else dialog->close();
        EXPECT_FALSE(dialog->isVisible());
        EXPECT_EQ(dialog->result(), QDialog::Rejected);
        EXPECT_FALSE(fs::exists(unit.root() / "Foot" / "Foot.bmp"));
    }
}

TEST_F(SingleUnitDialogTest, FileDialogsOpenWhereTheUserLastWas) {
    WriteArcher();
    Choose(Id::kBackgroundBrowse, Frame("Archer", "SW", "Archer0000.bmp"));
    // The cancelled dialog still leaves a record, and its starting folder is what gets checked
    // below.
    Click(Id::kForegroundBrowse);  // cancelled
    fs::create_directories(unit.root() / "Out");
    const QString saved = QString::fromStdString((unit.root() / "Out" / "Archer-96.bmp").string());
    services.QueueFile(saved);
    Click(Id::kOutputBrowse);
    Click(Id::kBackgroundBrowse);  // cancelled

    const auto& records = services.Records();
    // In order: the background, the cancelled foreground, the save dialog, and the background once
    // more.
    ASSERT_EQ(records.size(), 4u);
    const QString unitFolder = QString::fromStdString((unit.root() / "Archer" / "SW").string()) + "/";
    EXPECT_EQ(korvane::test::NativeText(std::get<FileRecord>(records[1]).request.initialPath),
              korvane::test::NativeText(unitFolder));
    // The save dialog starts on the proposed storyboard, name included, while the open dialogs
    // start on a folder alone.
    const FileRecord& save = std::get<FileRecord>(records[2]);
    EXPECT_EQ(save.mode, FileRecord::Save);
    EXPECT_EQ(save.request.initialPath.toStdString(), (unit.root() / "Archer" / "Archer.bmp").string());
    EXPECT_EQ(save.request.defaultExtension, "bmp");
    EXPECT_TRUE(save.request.overwritePrompt);
    EXPECT_TRUE(save.request.filter.isEmpty());
    EXPECT_EQ(Text(Id::kOutputPath), saved);
    // The folder last saved to is now where the next open dialog starts, even though that one is
    // for source frames; all the dialogs share one last place.
    EXPECT_EQ(korvane::test::NativeText(std::get<FileRecord>(records[3]).request.initialPath),
              korvane::test::NativeText(QString::fromStdString((unit.root() / "Out").string()) + "/"));
}

TEST_F(SingleUnitDialogTest, TabGoesTopToBottomLeftToRight) {
    WriteArcher();
    // Tab skips disabled controls. A unit with all eight folders enables every orientation box and
    // Generate, so the full order can be walked.
    Choose(Id::kBackgroundBrowse, Frame("Archer", "SW", "Archer0000.bmp"));
    dialog->show();
    dialog->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(dialog.get()));
    FindControl(*dialog, Id::kBackgroundBrowse)->setFocus();
    // The orientations go row by row as on a compass, and the colours alternate between from and
    // to, channel by channel. The list ends at the control where the walk begins, which checks
    // that the order closes into a circle.
    const int order[] = {Id::kForegroundBrowse, Id::kKeepTransparency, Id::kOutputBrowse, Id::kFirstIsOne,
                         Id::kCheckNW,          Id::kCheckN,           Id::kCheckNE,      Id::kCheckW,
                         Id::kCheckE,           Id::kCheckSW,          Id::kCheckS,       Id::kCheckSE,
                         Id::kFinalWidth,       Id::kFinalHeight,      Id::kFromRed,      Id::kToRed,
                         Id::kFromGreen,        Id::kToGreen,          Id::kFromBlue,     Id::kToBlue,
                         Id::kSetFromColour,    Id::kSetToColour,      Id::kGenerate,     Id::kBackgroundBrowse};
    for (const int id : order) {
        // The key goes to whichever widget has the focus now, so each step depends on the one
        // before. QTRY_COMPARE leaves the test at the first wrong stop.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QTRY_COMPARE(QApplication::focusWidget(), FindControl(*dialog, id));
    }
}

TEST_F(SingleUnitDialogTest, AStoryboardThatCannotBeWrittenKeepsTheDialogOpen) {
    WriteUnit("Foot", "Foot", 2, [](const std::string&, int) { return SolidFrame(4, 4, 1); }, {"SW", "E"});
    // A folder that has the target's name, and is not empty, stands where the file should go; the
    // last check makes sure it was not removed to make room.
    fs::create_directories(unit.root() / "Taken.bmp" / "inside");
    struct Case {
        const char* why;
        fs::path target;
    } cases[] = {
        {"missing folder", unit.root() / "Missing" / "Foot.bmp"},
        {"folder in the way", unit.root() / "Taken.bmp"},
    };
    for (const Case& c : cases) {
        dialog = std::make_unique<CSingleUnitBuilderDlg>(services);
        Choose(Id::kBackgroundBrowse, Frame("Foot", "SW", "Foot0000.bmp"));
        // The size is typed before E is unticked. In the other order the refresh caused by typing
        // would tick E again.
        Type(Id::kFinalWidth, "3");
        Toggle(Id::kCheckE);
        services.QueueFile(QString::fromStdString(c.target.string()));
        Click(Id::kOutputBrowse);
        dialog->show();
        services.Clear();
        Click(Id::kGenerate);

        ASSERT_EQ(services.Messages().size(), 1u) << c.why;
        const MessageRequest warning = services.Messages()[0].request;
        EXPECT_EQ(warning.icon, MessageIcon::Warning) << c.why;
        EXPECT_TRUE(warning.text.contains(QString::fromStdString(c.target.string()))) << c.why;
        // The text after the first blank line must not be empty: the path comes before it and the
        // cause after it.
        EXPECT_FALSE(warning.text.section("\n\n", 1).trimmed().isEmpty()) << c.why;  // the reason
        EXPECT_TRUE(dialog->isVisible()) << c.why;
        // Neither choosing the output nor the failed attempt may refresh the dialog, or E would be
        // ticked again.
        EXPECT_FALSE(Box(Id::kCheckE)->isChecked()) << c.why;  // what the user set stays
        EXPECT_EQ(Edit(Id::kFinalWidth)->text(), "3") << c.why;
        EXPECT_EQ(Text(Id::kOutputPath).toStdString(), c.target.string()) << c.why;
    }
    EXPECT_TRUE(fs::is_directory(unit.root() / "Taken.bmp" / "inside"));
}

// A disk that fills up halfway: the size limit of a child process stands in for it, and the
// file that was there before must come through whole.
TEST_F(SingleUnitDialogTest, AWriteCutShortLeavesTheOldStoryboardIntact) {
#ifdef _WIN32
    GTEST_SKIP() << "Windows has neither fork nor a per-process file size limit (RLIMIT_FSIZE)";
#else
    WriteArcher();
    const fs::path target = unit.root() / "Archer" / "Archer.bmp";
    { std::ofstream(target, std::ios::binary) << "the storyboard of yesterday"; }
    Choose(Id::kBackgroundBrowse, Frame("Archer", "SW", "Archer0000.bmp"));

    // The child paints nothing (its dialog stays hidden): Qt paints with helper threads, and
    // a forked process has none.
    const pid_t child = ::fork();
    // From here two processes run this test. The child does the write and ends inside the block
    // below; the parent waits and judges the result.
    ASSERT_NE(child, -1);
    if (child == 0) {
        ::signal(SIGXFSZ, SIG_IGN);
        // SIGXFSZ is ignored first, because by default it would end the process when the limit is
        // passed; ignored, it lets the write fail with an error the dialog can report. The
        // storyboard is 971 x 585 pixels, far more than 4096 bytes, so the write is cut off
        // partway.
        const rlimit limit{4096, 4096};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        Button(Id::kGenerate)->click();
        const auto messages = services.Messages();
        // Expectations that fail in the child would be lost to the parent's test run, so the child
        // folds its findings into one exit code. It leaves through _exit, which runs no
        // destructors, so the fixture it shares with the parent is torn down only once.
        const bool reported = messages.size() == 1 &&
                              messages[0].request.text.contains(QString::fromStdString(target.string()));
        ::_exit(reported && dialog->result() != QDialog::Accepted ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    // The exit status means something only if the child ended by itself and not by a signal.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the child saw no warning, or its dialog was accepted";
    EXPECT_EQ(ReadText(target), "the storyboard of yesterday");
#endif
}

// The dialog and the command line are two faces of one builder: the same choices give the
// same file, byte for byte.
TEST_F(SingleUnitDialogTest, WritesTheSameFileAsTheCommandLine) {
    // Uneven sizes and counts, numbered from 1, a foreground, a subset of rows.
    WriteUnit(
        "Foot", "Foot", 3,
        [](const std::string& o, int i) {
            // E frames are narrower than the rest and N frames lower, and the shade depends on the
            // index and the length of the folder's name: frame 2 gives 82 in SW and 81 in E.
            // Frames put in the wrong cell would therefore change the file.
            return GradientFrame(o == "E" ? 5 : 7, o == "N" ? 3 : 6, static_cast<std::uint8_t>(i * 40 + o.size()));
        },
        {"SW", "E", "N", "W"}, 1);
    // A fourth frame for E alone makes the counts uneven.
    ASSERT_TRUE(SaveFrame(unit.root() / "Foot" / "E" / "Foot0004.bmp", SolidFrame(2, 2, MakeColour(4, 5, 6))));
    WriteUnit(
        "Flag", "Flag", 3,
        [](const std::string&, int i) {
            TestFrame frame = SolidFrame(3, 3, kMagenta);
            // Pixel 4 is the centre of the 3 x 3 flag. The magenta around it is the key colour,
            // and the green differs from frame to frame.
            frame.pixels[4] = MakeColour(0, static_cast<std::uint8_t>(100 + i), 0);
            return frame;
        },
        {"SW", "E", "N", "W"}, 1);

    Choose(Id::kForegroundBrowse, Frame("Flag", "W", "Flag0002.bmp"));
    // The box is ticked before the background is chosen, so the frames numbered from 1 are found
    // on the first reading.
    Toggle(Id::kFirstIsOne);
    Choose(Id::kBackgroundBrowse, Frame("Foot", "E", "Foot0001.bmp"));
    Toggle(Id::kCheckN);
    Type(Id::kFinalWidth, "11");
    Type(Id::kFinalHeight, "4");
    services.QueueColour(QColor(255, 0, 255));
    Click(Id::kSetFromColour);
    services.QueueColour(QColor(0, 0, 80));
    Click(Id::kSetToColour);
    const fs::path fromDialog = unit.root() / "dialog.bmp";
    services.QueueFile(QString::fromStdString(fromDialog.string()));
    Click(Id::kOutputBrowse);
    // This replaces the earlier width of 11, which is why the command below is given 12x4. N has
    // to be unticked after it, as the last step before Generate.
    Type(Id::kFinalWidth, "12");  // the last refresh re-ticked N
    Toggle(Id::kCheckN);
    dialog->show();
    Click(Id::kGenerate);
    ASSERT_EQ(dialog->result(), QDialog::Accepted) << MessageTexts().join(" | ").toStdString();

    const fs::path fromCommand = unit.root() / "command.bmp";
    using korvane::test::ShellQuote;
    // The options repeat the state in which the dialog was left: every orientation but N,
    // numbering from 1, magenta replaced by 0,0,80.
    const auto run = RunCli(unit.root(), "-q single " + ShellQuote(Frame("Foot", "E", "Foot0001.bmp")) +
                                             " --foreground " + ShellQuote(Frame("Flag", "W", "Flag0002.bmp")) +
                                             " --first-one --orientations SW,E,W --size 12x4" +
                                             " --replace 255,0,255:0,0,80 -o " + ShellQuote(fromCommand.string()));
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    const std::string expected = ReadText(fromCommand);
    // Guards the comparison, as two empty texts would also be equal.
    ASSERT_FALSE(expected.empty());
    // Compared inside EXPECT_TRUE so that a difference does not print two binary files.
    EXPECT_TRUE(ReadText(fromDialog) == expected);
}

TEST_F(SingleUnitDialogTest, TheLauncherOpensAFreshDialogEachTime) {
    WriteArcher();
    CLauncherDlg launcher(services, DefaultLauncherTools(services));
    auto* button = Control<QPushButton>(launcher, LauncherIds::kSingleUnitButton);
    ASSERT_TRUE(button->isEnabled());

    std::vector<QStringList> seen;  // prefix, final width, from red, of each run at its start
    for (int run = 0; run < 2; ++run) {
        // Scheduled before the click because the click does not return until the dialog closes.
        // The timer fires in the dialog's own event loop, while it is the active modal widget.
        QTimer::singleShot(0, &launcher, [&] {
            auto* opened = qobject_cast<CSingleUnitBuilderDlg*>(QApplication::activeModalWidget());
            if (!opened) return;
            // Read before anything is changed, so each entry shows what a newly opened dialog
            // starts with.
            seen.push_back({Control<QLabel>(*opened, Id::kPrefix)->text(),
                            Control<QLineEdit>(*opened, Id::kFinalWidth)->text(),
                            Control<CEditNumeric>(*opened, Id::kFromRed)->text()});
            EXPECT_EQ(opened->parentWidget(), &launcher);
            services.QueueFile(QString::fromStdString(Frame("Archer", "SW", "Archer0000.bmp")));
            // The Choose helper acts on the fixture's own dialog, so the one opened by the
            // launcher is driven directly.
            QTest::mouseClick(Control<QPushButton>(*opened, Id::kBackgroundBrowse), Qt::LeftButton);
            Control<CEditNumeric>(*opened, Id::kFromRed)->SetValue(7);
            // Ends the modal loop, so the click on the launcher's button returns and the next
            // round can begin.
            QTest::keyClick(opened, Qt::Key_Escape);
        });
        QTest::mouseClick(button, Qt::LeftButton);
    }
    // The unit of the first run is gone; the colour the user set up is remembered.
    EXPECT_EQ(seen, std::vector<QStringList>({{"", "0", "255"}, {"", "0", "7"}}));
    // Both runs ended with Escape, so a unit was chosen twice but nothing was built.
    EXPECT_FALSE(fs::exists(unit.root() / "Archer" / "Archer.bmp"));
}

TEST_F(SingleUnitDialogTest, RenderedPngFramesGiveMagentaAroundTheUnitAsTheCommandLineDoes) {
    // Frames as a renderer writes them: a figure on a fully transparent background.
    for (const char* o : {"SW", "E"}) {
        for (int i = 0; i < 2; ++i) {
            CDibImage frame(8, 6, 24, FORMAT_BMP);
            ASSERT_TRUE(frame.CreateAlpha());
            for (int y = 2; y < 5; ++y) {
                // The figure is a 3 x 3 block that moves one pixel to the right in frame 1: x from
                // 1 to 3, then from 2 to 4. Only these pixels get full alpha, and the blue value
                // tells the frames apart.
                for (int x = 1 + i; x < 4 + i; ++x) {
                    frame.SetPixelColour(x, y, MakeColour(20, 90, static_cast<std::uint8_t>(150 + i)));
                    frame.SetAlphaAt(x, y, 255);
                }
            }
            char name[32];
            std::snprintf(name, sizeof name, "Knight%04d.png", i);
            fs::create_directories(unit.root() / "Knight" / o);
            ASSERT_TRUE(frame.Save((unit.root() / "Knight" / o / name).string().c_str(), FORMAT_PNG));
        }
    }
    Choose(Id::kBackgroundBrowse, Frame("Knight", "SW", "Knight0000.png"));
    EXPECT_EQ(Edit(Id::kFinalWidth)->text(), "8");
    EXPECT_EQ(Edit(Id::kFinalHeight)->text(), "6");
    // The preview is frame 0 of SW: magenta where the renderer left nothing.
    const QImage picture = Picture();
    EXPECT_EQ(picture.pixelColor(0, 0), QColor(255, 0, 255));
    // Blue 150 belongs to frame 0, and (2,2) lies inside the figure.
    EXPECT_EQ(picture.pixelColor(2, 2), QColor(20, 90, 150));
    dialog->show();
    Click(Id::kGenerate);
    ASSERT_EQ(dialog->result(), QDialog::Accepted) << MessageTexts().join(" | ").toStdString();

    const fs::path fromDialog = unit.root() / "Knight" / "Knight.bmp";
    const CDibImage storyboard(fromDialog.string().c_str(), FORMAT_BMP);
    // Two cells of 8 pixels with their grid lines, plus the closing one, make 19.
    ASSERT_EQ(storyboard.Width(), 2 * 9 + 1);
    // The first pixel of the first cell, just past the grid lines, where the frame was
    // transparent.
    EXPECT_EQ(storyboard.PixelColour(1, 1), kMagenta);
    const fs::path fromCommand = unit.root() / "command.bmp";
    using korvane::test::ShellQuote;
    // No size is passed: the command must arrive at the same 8 x 6 that the dialog put in its size
    // fields.
    const auto run = RunCli(unit.root(), "-q single " + ShellQuote(Frame("Knight", "SW", "Knight0000.png")) + " -o " +
                                             ShellQuote(fromCommand.string()));
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    EXPECT_TRUE(ReadText(fromDialog) == ReadText(fromCommand));
}

// "Keep transparency" names a PNG storyboard that keeps the frames' alpha, the one `single -o
// Unit.png` writes; unticked, the BMP of always.
TEST_F(SingleUnitDialogTest, KeepTransparencyWritesThePngStoryboardTheCommandWrites) {
    const std::string first = test::WriteRenderedUnit(unit.root(), "Hoplite", 2);
    ASSERT_FALSE(first.empty());
    Choose(Id::kBackgroundBrowse, first);
    const fs::path bmp = unit.root() / "Hoplite" / "Hoplite.bmp", png = unit.root() / "Hoplite" / "Hoplite.png";
    EXPECT_EQ(Text(Id::kOutputPath).toStdString(), bmp.string());
    // Ticking changes only the extension of the proposed path and unticking puts .bmp back; the
    // folder and name stay the same.
    Box(Id::kKeepTransparency)->setChecked(true);
    EXPECT_EQ(Text(Id::kOutputPath).toStdString(), png.string());
    Box(Id::kKeepTransparency)->setChecked(false);
    EXPECT_EQ(Text(Id::kOutputPath).toStdString(), bmp.string());
    Box(Id::kKeepTransparency)->setChecked(true);
    dialog->show();
    Click(Id::kGenerate);
    ASSERT_EQ(dialog->result(), QDialog::Accepted) << MessageTexts().join(" | ").toStdString();

    const fs::path fromCommand = unit.root() / "command.png";
    using korvane::test::ShellQuote;
    const auto run = RunCli(unit.root(), "-q single " + ShellQuote(first) + " -o " + ShellQuote(fromCommand.string()));
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    EXPECT_FALSE(ReadText(png).empty());
    EXPECT_TRUE(ReadText(png) == ReadText(fromCommand));
    CDibImage written(FORMAT_PNG);
    // Set before Load, so that the alpha plane is still there when HasAlpha is asked.
    written.info.alphaThreshold = kKeepAlphaPlane;
    ASSERT_TRUE(written.Load(png.string().c_str(), FORMAT_PNG));
    EXPECT_TRUE(written.HasAlpha());
}

// Frames that are there but cannot be read are named with the reason; a unit without a frame
// that can be read says so and cannot be generated.
TEST_F(SingleUnitDialogTest, FramesThatCannotBeReadAreNamedAndWithoutAnyGenerateIsDisabled) {
    const fs::path fixtures = fs::path(KORVANE_FIXTURES_DIR) / "frames";
    const fs::path sw = unit.root() / "Unit" / "SW";
    fs::create_directories(sw);
    // The same JPEG under two names: each file is listed with its own reason, and neither counts
    // as a frame that can be read.
    fs::copy_file(fixtures / "blue-2x2.jpg", sw / "Unit0000.png");
    fs::copy_file(fixtures / "blue-2x2.jpg", sw / "Unit0001.jpg");
    Choose(Id::kBackgroundBrowse, (sw / "Unit0000.png").string());
    const QString folder = QString::fromStdString((unit.root() / "Unit").string());
    QStringList texts = MessageTexts();
    ASSERT_EQ(texts.size(), 1);
    // Every %1 in the pattern is replaced by the same folder, so the one argument fills all three
    // places.
    EXPECT_EQ(
        korvane::test::NativeText(texts[0]),
        korvane::test::NativeText(QString("No storyboard can be built: none of the frame files in the orientation "
                                          "folders (SW) of %1/ can be read.\n\n%1/SW/Unit0000.png: Not a PNG "
                                          "file\n%1/SW/Unit0001.jpg: not a BMP file")
                                      .arg(folder)));
    EXPECT_EQ(services.Messages()[0].request.icon, MessageIcon::Warning);
    EXPECT_FALSE(Button(Id::kGenerate)->isEnabled());
    EXPECT_EQ(Text(Id::kLargestWidth), "0");

    // One frame that can be read makes the unit buildable; the others are still named.
    ASSERT_TRUE(SaveFrame(sw / "Unit0002.png", SolidFrame(3, 3, MakeColour(5, 6, 7))));
    services.Clear();
    Choose(Id::kBackgroundBrowse, (sw / "Unit0002.png").string());
    texts = MessageTexts();
    ASSERT_EQ(texts.size(), 1);
    // Only the start is compared: the count of 2, what becomes of the cells, and the first of the
    // named files.
    EXPECT_TRUE(korvane::test::NativeText(texts[0]).startsWith(
        korvane::test::NativeText("2 frame files cannot be read; their cells will hold only the key colour.\n\n" +
                                  folder + "/SW/Unit0000.png: Not a PNG file")))
        << texts[0].toStdString();
    EXPECT_TRUE(Button(Id::kGenerate)->isEnabled());
    // Typing a size reads the frames again without saying it all once more.
    services.Clear();
    Type(Id::kFinalWidth, "2");
    EXPECT_TRUE(MessageTexts().isEmpty());

    // Every orientation unticked: nothing to build, said at Generate, nothing written.
    Toggle(Id::kCheckSW);
    // Unticking the only orientation leaves Generate enabled; the refusal comes when it is
    // clicked.
    Click(Id::kGenerate);
    texts = MessageTexts();
    ASSERT_EQ(texts.size(), 1);
    EXPECT_EQ(texts[0], "No storyboard can be built: no orientation is chosen.");
    EXPECT_NE(dialog->result(), QDialog::Accepted);
    EXPECT_FALSE(fs::exists(unit.root() / "Unit" / "Unit.bmp"));
}

// A frame picked from a unit whose frames carry no prefix: the proposed storyboard is named
// after the unit's folder, never the hidden file ".bmp".
TEST_F(SingleUnitDialogTest, FramesWithoutAPrefixGiveAStoryboardNamedAfterTheFolder) {
    // With an empty prefix the files are plain 0000.bmp and 0001.bmp, so the prefix cannot supply
    // a name for the storyboard.
    WriteUnit("Numbers", "", 2, [](const std::string&, int) { return SolidFrame(4, 4, 1); }, {"SW"});
    Choose(Id::kBackgroundBrowse, Frame("Numbers", "SW", "0000.bmp"));
    EXPECT_EQ(Text(Id::kOutputPath), QString::fromStdString((unit.root() / "Numbers" / "Numbers.bmp").string()));
}

// The foreground is never counted, but its frames that cannot be read are named when it is chosen.
TEST_F(SingleUnitDialogTest, ForegroundFramesThatCannotBeReadAreNamed) {
    WriteUnit("Foot", "Foot", 2, [](const std::string&, int) { return SolidFrame(4, 4, 1); }, {"SW"});
    const fs::path flag = unit.root() / "Flag" / "SW";
    fs::create_directories(flag);
    fs::copy_file(fs::path(KORVANE_FIXTURES_DIR) / "frames" / "blue-2x2.jpg", flag / "Flag0001.png");
    Choose(Id::kBackgroundBrowse, Frame("Foot", "SW", "Foot0000.bmp"));
    services.Clear();
    Choose(Id::kForegroundBrowse, (flag / "Flag0001.png").string());
    const QStringList texts = MessageTexts();
    ASSERT_EQ(texts.size(), 1);
    EXPECT_EQ(texts[0], "1 frame file of the foreground cannot be read; it will add nothing to its cell.\n\n" +
                            QString::fromStdString((flag / "Flag0001.png").string()) + ": Not a PNG file");
    // Bad foreground frames are reported but do not block the build, since the background alone is
    // enough for a storyboard.
    EXPECT_TRUE(Button(Id::kGenerate)->isEnabled());
}

// A frame whose header is sound but whose pixel data is damaged is found only as Generate draws
// it: it is named then, in the words used for the frames measured when the unit was chosen, and
// a unit of nothing else is refused with the dialog left open.
TEST_F(SingleUnitDialogTest, FramesDamagedPastTheirHeadersAreNamedAtGenerate) {
    const fs::path hostile = fs::path(KORVANE_FIXTURES_DIR) / "hostile";
    const fs::path mixed = unit.root() / "Mixed" / "SW", damaged = unit.root() / "Damaged" / "SW";
    fs::create_directories(damaged);
    // This must come before the copy into the same folder: SaveFrame creates the folders on the
    // way, as WriteUnit also relies on, while copy_file does not.
    ASSERT_TRUE(SaveFrame(mixed / "Mixed0000.png", SolidFrame(16, 16, MakeColour(5, 6, 7))));
    fs::copy_file(hostile / "png-bad-crc.png", mixed / "Mixed0001.png");
    fs::copy_file(hostile / "png-bad-crc.png", damaged / "Damaged0000.png");
    fs::copy_file(hostile / "png-truncated-idat.png", damaged / "Damaged0001.png");
    const auto path = [](const fs::path& file) { return QString::fromStdString(file.string()); };
    // One unit with a single damaged frame beside a good one, which is built with a warning, and
    // one with damaged frames only, which is refused.
    struct Case {
        fs::path chosen, storyboard;
        QString message;
        bool accepted;
    } cases[] = {
        {mixed / "Mixed0000.png", unit.root() / "Mixed" / "Mixed.bmp",
         "1 frame file cannot be read; its cell will hold only the key colour.\n\n" + path(mixed / "Mixed0001.png") +
             ": corrupted PNG: IDAT: CRC error",
         true},
        {damaged / "Damaged0000.png", unit.root() / "Damaged" / "Damaged.bmp",
         "No storyboard can be built: none of the frame files in the orientation folders (SW) of " +
             path(unit.root() / "Damaged") + "/ can be read.\n\n" + path(damaged / "Damaged0000.png") +
             ": corrupted PNG: IDAT: CRC error\n" + path(damaged / "Damaged0001.png") +
             ": corrupted PNG: the file ends too soon",
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.chosen.string());
        dialog = std::make_unique<CSingleUnitBuilderDlg>(services);
        services.Clear();
        Choose(Id::kBackgroundBrowse, c.chosen.string());
        EXPECT_TRUE(MessageTexts().isEmpty()) << MessageTexts().join(" | ").toStdString();  // the headers are sound
        // Even the unit with nothing usable can be generated at this point, because measuring
        // reads no further than the headers.
        ASSERT_TRUE(Button(Id::kGenerate)->isEnabled());
        dialog->show();
        Click(Id::kGenerate);
        const QStringList texts = MessageTexts();
        ASSERT_EQ(texts.size(), 1);
        EXPECT_EQ(korvane::test::NativeText(texts[0]), korvane::test::NativeText(c.message));
        EXPECT_EQ(services.Messages()[0].request.icon, MessageIcon::Warning);
        // The three outcomes go together: an accepted dialog is hidden and has written its file, a
        // refused one stays open and has written none.
        EXPECT_EQ(dialog->result() == QDialog::Accepted, c.accepted);
        EXPECT_EQ(dialog->isVisible(), !c.accepted);
        EXPECT_EQ(fs::exists(c.storyboard), c.accepted);
    }
}

// Frames numbered from 0001 only: the dialog says no frame 0000 was found and points at
// "First = 1"; ticking it makes Generate ready at once, and a frame that only the new
// numbering brings in (a text file saved as Late0003.bmp) is named then, not skipped.
TEST_F(SingleUnitDialogTest, FramesNumberedFromOnePointAtFirstIsOne) {
    const auto solid = [](const std::string&, int) { return SolidFrame(4, 4, MakeColour(1, 2, 3)); };
    // The folder is called Hoplite but the frames begin with Hop, so the message shows that the
    // missing file's name is made from the prefix and not from the folder.
    WriteUnit("Hoplite", "Hop", 1, solid, {"SW", "E"}, 1);
    Choose(Id::kBackgroundBrowse, Frame("Hoplite", "SW", "Hop0001.bmp"));
    const QString hoplite = QString::fromStdString((unit.root() / "Hoplite").string());
    EXPECT_EQ(MessageTexts(), QStringList{"No storyboard can be built: no frame numbered 0000 (Hop0000.bmp) in the "
                                          "orientation folders of " +
                                          hoplite +
                                          "/, but frames numbered from 0001. Tick \"First = 1\" to read "
                                          "them from there."});
    EXPECT_FALSE(Button(Id::kGenerate)->isEnabled());
    services.Clear();
    Toggle(Id::kFirstIsOne);
    EXPECT_TRUE(MessageTexts().isEmpty()) << MessageTexts().join(" | ").toStdString();
    EXPECT_TRUE(Button(Id::kGenerate)->isEnabled());
    EXPECT_EQ(Text(Id::kLargestWidth), "4");

    WriteUnit("Late", "Late", 2, solid, {"SW"}, 1);
    // With three files in the folder, numbering from 0 reads 0000 to 0002 and never reaches this
    // one; numbering from 1 reads 0001 to 0003 and does.
    std::ofstream(unit.root() / "Late" / "SW" / "Late0003.bmp") << "no picture";
    dialog->reject();
    dialog = std::make_unique<CSingleUnitBuilderDlg>(services);
    ASSERT_TRUE(Box(Id::kFirstIsOne)->isChecked());  // remembered from the unit before
    // Unticked again so that the unit is first read from 0000. That gives a milder message than
    // Hoplite's, as frames 0001 and 0002 are still found and a storyboard is possible.
    Toggle(Id::kFirstIsOne);
    services.Clear();
    Choose(Id::kBackgroundBrowse, Frame("Late", "SW", "Late0001.bmp"));
    const QString late = QString::fromStdString((unit.root() / "Late").string());
    EXPECT_EQ(MessageTexts(),
              QStringList{"No frame numbered 0000 (Late0000.bmp) in the orientation folders of " + late +
                          "/, but frames numbered from 0001. Tick \"First = 1\" to read them from "
                          "there."});
    services.Clear();
    Toggle(Id::kFirstIsOne);
    // Ticking the box names only the frame that came into range; the two good ones need no
    // mention.
    EXPECT_EQ(MessageTexts().join(" | ").toStdString(),
              ("1 frame file cannot be read; its cell will hold only the key colour.\n\n" + late +
               "/SW/Late0003.bmp: Not a BMP")
                  .toStdString());
    services.Clear();
    Type(Id::kFinalWidth, "4");
    dialog->show();
    Click(Id::kGenerate);
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
    EXPECT_TRUE(fs::exists(unit.root() / "Late" / "Late.bmp"));
}

// Cells left empty by a missing frame are named once the storyboard is written.
TEST_F(SingleUnitDialogTest, CellsThatShowNothingAreNamedAfterGenerate) {
    WriteUnit("Foot", "Foot", 2, [](const std::string&, int) { return SolidFrame(4, 4, MakeColour(1, 2, 3)); },
              {"SW", "E"});
    // Leaves E with one frame against two in SW, so choosing the unit gives the mismatch warning,
    // which is cleared before Generate.
    fs::remove(unit.root() / "Foot" / "E" / "Foot0001.bmp");
    Choose(Id::kBackgroundBrowse, Frame("Foot", "SW", "Foot0000.bmp"));
    services.Clear();
    dialog->show();
    Click(Id::kGenerate);
    EXPECT_EQ(MessageTexts(), QStringList{"1 cell of the storyboard shows nothing.\n\nThe E cell of frame 1 shows "
                                          "nothing: there is no frame file " +
                                          QString::fromStdString(Frame("Foot", "E", "Foot0001.bmp")) + "."});
    // The message is a notice and not a refusal: the storyboard is written and the dialog
    // accepted.
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
}

// The output's extension names the format written, as on the command line: a storyboard saved
// as .png is a PNG, one saved as .jpg is refused with the formats it can have.
TEST_F(SingleUnitDialogTest, TheOutputsExtensionNamesItsFormat) {
    WriteUnit("Foot", "Foot", 2, [](const std::string&, int) { return SolidFrame(4, 4, MakeColour(1, 2, 3)); }, {"SW"});
    const fs::path jpg = unit.root() / "Foot.jpg", png = unit.root() / "Foot.png";
    Choose(Id::kBackgroundBrowse, Frame("Foot", "SW", "Foot0000.bmp"));
    // The save dialog takes its answer from the same file queue, so Choose works for the output
    // button as well.
    Choose(Id::kOutputBrowse, jpg.string());
    services.Clear();
    dialog->show();
    Click(Id::kGenerate);
    EXPECT_EQ(MessageTexts(),
              QStringList{"The storyboard cannot be written to\n" + QString::fromStdString(jpg.string()) +
                          "\n\nA storyboard is written as .bmp, .png or .pcx, not .jpg."});
    EXPECT_NE(dialog->result(), QDialog::Accepted);
    EXPECT_FALSE(fs::exists(jpg));
    // The refusal left the dialog open with its unit, so a new output name is all it takes to try
    // again.
    Choose(Id::kOutputBrowse, png.string());
    Click(Id::kGenerate);
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
    // Opened as a PNG to prove the format really followed the name. Two cells of 4 pixels and
    // three grid lines make 11.
    EXPECT_EQ(CDibImage(png.string().c_str(), FORMAT_PNG).Width(), 4 * 2 + 3);
}

// Frames larger than any cell are named with their size and the range, when they are chosen.
TEST_F(SingleUnitDialogTest, AFrameTooLargeForACellIsNamedWithTheRange) {
    // Both sides exceed the limit of 240, and the message must give the frame's true size, 300 x
    // 250, as soon as it is chosen and without a click on Generate.
    WriteUnit("Big", "Big", 1, [](const std::string&, int) { return SolidFrame(300, 250, MakeColour(1, 2, 3)); },
              {"SW"});
    Choose(Id::kBackgroundBrowse, Frame("Big", "SW", "Big0000.bmp"));
    EXPECT_EQ(MessageTexts(), QStringList{"The largest frame is too large for a cell: " +
                                          QString::fromStdString(Frame("Big", "SW", "Big0000.bmp")) +
                                          " is 300 x 250. The final size takes 0 to 240 pixels each way; enter one "
                                          "within them."});
}
