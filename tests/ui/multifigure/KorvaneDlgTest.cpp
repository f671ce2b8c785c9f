// The multi-figure dialog, driven as a user drives it: clicks, keys and typed numbers, with
// every file, colour and message answered by the scripted services. Waits for what the
// sliders report afterwards go through QTest::qWaitFor, the loop behind QTRY_VERIFY, whose
// failures GoogleTest would not see.
#include <gtest/gtest.h>

#include <QAbstractSlider>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>
#include <filesystem>
#include <fstream>

#include "ui/dialogkit/DialogBuilder.h"
#include "ui/widgets/EditNumeric.h"
#include "formation/FormationComposer.h"
#include "ui/multifigure/KorvaneDlg.h"
#include "ui/multifigure/KorvaneTemplate.h"
#include "ui/services/PathConversion.h"
#include "tests/support/FileContents.h"
#include "tests/support/RunCommand.h"
#include "tests/support/ScratchFolder.h"
#include "tests/ui/support/ScriptedDialogServices.h"
#include "tests/support/TestSheets.h"
#include "tests/ui/support/UiTestSupport.h"
#include "ui/widgets/UpDown.h"
#include "tests/support/System.h"

using namespace korvane;
using Id = KorvaneIds;
using korvane::test::ScratchFolder;
namespace fs = std::filesystem;

using korvane::test::ReadText;
using korvane::test::RunCli;
namespace {

// `k` counts from 0, while messages and accessible names count from 1, so Row(2) is "Figure 3".
const FigureRowIds& Row(int k) { return Id::kFigureRows[k]; }

// Pictures are compared through their saved files, so headers and palette count as well as pixels.
// The file at `path` is overwritten on each call, which lets a waiting loop call this again and
// again.
std::string BmpBytes(const CDibImage& picture, const fs::path& path) {
    CDibImage copy(picture, true, false, false);
    EXPECT_TRUE(copy.Save(path.string().c_str(), FORMAT_BMP));
    return ReadText(path);
}

// A figure of ordinary pixels on a one-pixel shadow, placed by view row and frame column so
// that every view and every frame shows a different picture.
std::uint8_t FigurePixel(int row, int column, int x, int y, int w, int h) {
    // For a 12 x 10 cell at row 0, column 0, the body covers x 0 to 3 and y 2 to 6, and the shadow
    // covers x 0 to 5 at y 1. Because `left` stays below half the width, neither part leaves the
    // cell, and the max keeps the remainder from dividing by zero in cells narrower than two
    // pixels.
    const int left = (row * 3 + column) % std::max(1, w / 2), bottom = h / 4;
    // The body's values run from 1 to 230 and so never meet the shadow's 241 or the background's
    // 255.
    if (x >= left && x < left + w / 3 && y >= bottom && y < bottom + h / 2)
        return static_cast<std::uint8_t>(1 + (x + 2 * y + row * 5 + column) % 230);
    if (x >= left && x < left + w / 2 && y == bottom - 1) return 241;
    return 255;
}

class KorvaneDlgTest : public test::WidgetTest {
protected:
    // The dialog is shown from the start because tests take isVisible as the sign that Generate
    // left it open.
    KorvaneDlgTest() : dialog(services) { dialog.show(); }

    // A figure sheet of `frames` columns of w x h cells, written as PCX.
    std::string Sheet(const std::string& name, int w, int h, int frames, std::uint8_t tint = 0) {
        // The sheet has lines between its cells, so it is larger than the cells alone: 15 frames
        // of 96 x 80 make 15 * 97 + 1 = 1456 by 8 * 81 + 1 = 649 pixels. Even cells of 0 x 0 leave
        // a small picture.
        CDibImage sheet;
        test::makeSheet(
            sheet, w, h, frames, [w, h](int r, int c, int x, int y) { return FigurePixel(r, c, x, y, w, h); }, tint);
        const std::string path = (folder / name).string();
        EXPECT_TRUE(sheet.Save(path.c_str(), FORMAT_PCX));
        return path;
    }

    template <class Widget = QWidget>
    Widget* C(int id) const {
        auto* widget = Control<Widget>(dialog, id);
        // A missing control is reported here with its number, before the caller uses the pointer.
        EXPECT_NE(widget, nullptr) << id;
        return widget;
    }
    CEditNumeric* Field(int id) const { return C<CEditNumeric>(id); }

    void Click(int id) { test::Click(*C<QAbstractButton>(id)); }
    // The radio buttons are looked up by the enumerator's value, so their table has to keep the
    // order of the enumeration.
    void ChooseFormation(Formation f) { Click(Id::kFormationRadio[static_cast<int>(f)]); }
    void ChooseInput(int k, const std::string& path) {
        // The answer must be queued before the click, because the dialog asks for the file while
        // it handles the click.
        services.QueueFile(QString::fromStdString(path));
        Click(Row(k).browse);
    }
    void ChooseOutput(const std::string& path) {
        services.QueueFile(QString::fromStdString(path));
        Click(Id::kOutputBrowse);
    }
    void Type(int id, const QString& text) { test::TypeOver(*Field(id), text); }
    // Moves a list's selection by keys (which the user's choice does), `steps` down.
    void Pick(int id, int index) {
        auto* list = C<QComboBox>(id);
        list->setFocus();
        // The sign gives the direction: from entry 0 to entry 2 is two presses of Down, from 2 to
        // 0 two of Up. Keys make the combo box send its activated signal, which setCurrentIndex
        // would not.
        const int steps = index - list->currentIndex();
        for (int i = 0; i < std::abs(steps); ++i) QTest::keyClick(list, steps > 0 ? Qt::Key_Down : Qt::Key_Up);
        // A failed assertion leaves just this helper; the test that called it goes on.
        ASSERT_EQ(list->currentIndex(), index);
    }
    void Keys(int sliderId, Qt::Key key, int times) {
        auto* slider = C<QAbstractSlider>(sliderId);
        slider->setFocus();
        for (int i = 0; i < times; ++i) QTest::keyClick(slider, key);
    }
    QImage Shown() const {
        // Converting to one fixed format makes the pixel comparisons independent of how the
        // platform stores a pixmap.
        return C<QLabel>(Id::kPreviewPicture)->pixmap().toImage().convertToFormat(QImage::Format_RGB32);
    }
    // A preview pixel, y counted from the bottom as the pictures count it.
    QRgb ShownAt(int x, int y) const { return Shown().pixel(x, kPreviewSize - 1 - y) & 0xFFFFFF; }
    // ShownAt turns rows over with this size: its y of 79 is image row 240 - 1 - 79 = 160. It also
    // drops the alpha byte, so expected colours are masked with 0xFFFFFF before they are compared.
    static constexpr int kPreviewSize = 240;

    ScriptedDialogServices services;
    ScratchFolder folder{"multi-dialog"};
    // Declared after the services it is constructed with, so that it is made after them and
    // destroyed before them.
    KorvaneDlg dialog;
};

}  // namespace

TEST_F(KorvaneDlgTest, AFreshDialogWaitsForAFormationWithEveryRowOpen) {
    EXPECT_EQ(dialog.windowTitle(), "Multi figures unit storyboard builder");
    // Without a formation the dialog cannot tell how many figures are in use, which is the state
    // in which all rows below are expected to be open.
    for (const int id : Id::kFormationRadio) EXPECT_FALSE(C<QRadioButton>(id)->isChecked()) << id;
    EXPECT_TRUE(C<QRadioButton>(Id::kWidthRadio[1])->isChecked());
    EXPECT_TRUE(C<QRadioButton>(Id::kDepthRadio[1])->isChecked());
    for (int k = 0; k < kMaxFigures; ++k) {
        EXPECT_TRUE(C(Row(k).browse)->isEnabled());
        EXPECT_TRUE(C(Row(k).positionX)->isEnabled());
        EXPECT_EQ(Field(Row(k).end)->text(), "15");
        EXPECT_EQ(Field(Row(k).end)->Maximum(), 15);
        EXPECT_EQ(C<QComboBox>(Row(k).timing)->currentText(), "Loop");
        EXPECT_EQ(C<QComboBox>(Row(k).orientation)->currentText(), "S");
        EXPECT_EQ(C<QComboBox>(Row(k).turn)->currentText(), "-");
    }
    // Having no formation is not the sole reason for this: the button waits until the output's
    // browse button has been used.
    EXPECT_FALSE(C(Id::kGenerateButton)->isEnabled());
    EXPECT_TRUE(C<QLabel>(Id::kPreviewPicture)->pixmap().isNull());
    EXPECT_EQ(C<QAbstractSlider>(Id::kOrientationSlider)->value(), 6);  // "S"
    EXPECT_EQ(C<QAbstractSlider>(Id::kFrameSlider)->value(), 1);
    EXPECT_EQ(C<QAbstractSlider>(Id::kFrameSlider)->maximum(), 15);
    EXPECT_EQ(Field(Id::kFrameCountEdit)->text(), "15");
    EXPECT_EQ(Field(Id::kSizePercentEdit)->text(), "100");
    EXPECT_EQ(C<QComboBox>(Id::kBackgroundList)->currentText(), "<Color>");
    EXPECT_EQ(C<QComboBox>(Id::kBackgroundList)->count(), 7);

    EXPECT_EQ(test::AmbiguousAccessibleNames(dialog), QStringList{});
    // Each name is made of the group's caption and the control's own label or text, which keeps
    // the like-named fields of the six rows apart.
    const std::pair<int, const char*> names[] = {
        {Row(2).positionX, "Figure 3 Position X"},
        {Row(2).turn, "Figure 3 Turn"},
        {Row(2).browse, "Figure 3 ..."},
        {Id::kBackgroundList, "Preview Background"},
        {Id::kWidthRadio[0], "Formation spreading Width Tight"},
        {Id::kFormationRadio[0], "2 lines of 3"},
    };
    for (const auto& [id, name] : names) EXPECT_EQ(C(id)->accessibleName(), name);
}

TEST_F(KorvaneDlgTest, AloneOpensOnlyTheFirstRowAndNeedsOnlyItsInput) {
    ChooseFormation(Formation::Alone);
    for (int k = 0; k < kMaxFigures; ++k) {
        SCOPED_TRACE(k + 1);
        const FigureRowIds& row = Row(k);
        // These controls follow the number of figures in the formation; with one figure, just row
        // 0 keeps them enabled.
        for (const int id :
             {row.browse, row.positionX, row.positionY, row.centeringX, row.centeringY, row.delay, row.end, row.move})
            EXPECT_EQ(C(id)->isEnabled(), k == 0);
        // The file name, the lists and the arrows stay as they are.
        for (const int id : {row.fileText, row.timing, row.orientation, row.turn, row.positionXArrows})
            EXPECT_TRUE(C(id)->isEnabled());
    }
    // One figure takes 16 steps; the progress test further down counts 48 for three.
    EXPECT_EQ(C<QProgressBar>(Id::kGenerateProgress)->maximum(), 16);

    ChooseInput(0, Sheet("one.pcx", 12, 10, 15));
    EXPECT_EQ(C<QLabel>(Row(0).fileText)->text(), "one.pcx");
    EXPECT_FALSE(C<QLabel>(Id::kPreviewPicture)->pixmap().isNull());
    ChooseOutput((folder / "unit.bmp").string());
    Click(Id::kGenerateButton);
    EXPECT_TRUE(services.Messages().empty());
    EXPECT_TRUE(fs::exists(folder / "unit.bmp"));
    // An accepted result is how the tests recognise that Generate succeeded and closed the dialog.
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
}

TEST_F(KorvaneDlgTest, AFormationPlacesItsFiguresAndSetsOnlyTheOrientationsBackToS) {
    Click(Id::kWidthRadio[3]);  // before a formation: only the unit is kept
    EXPECT_EQ(Field(Row(0).positionX)->text(), "0");
    // Three lists of the second row leave their defaults here, so that the checks after the
    // formation is chosen can tell the one that is reset from the two that are kept.
    Pick(Row(1).orientation, 2);
    Pick(Row(1).turn, 1);
    Pick(Row(1).timing, 1);
    ChooseFormation(Formation::TwoLinesOfThree);
    EXPECT_EQ(Field(Row(0).positionX)->text(), "-45");  // -9 x Far
    EXPECT_EQ(Field(Row(0).positionY)->text(), "-21");
    EXPECT_EQ(C<QComboBox>(Row(1).orientation)->currentText(), "S");
    EXPECT_EQ(C<QComboBox>(Row(1).turn)->currentText(), "R");
    EXPECT_EQ(C<QComboBox>(Row(1).timing)->currentText(), "Wait");

    Click(Id::kDepthRadio[0]);  // a spreading places the formation again, over typed positions
    Type(Row(5).positionY, "99");
    Click(Id::kDepthRadio[3]);
    // The typed 99 is gone, because choosing a spreading writes the positions anew. With Far at 5,
    // as in -9 x 5 = -45 above, 35 is 7 x 5.
    EXPECT_EQ(Field(Row(5).positionY)->text(), "35");
    ChooseFormation(Formation::Alone);
    EXPECT_EQ(Field(Row(0).positionX)->text(), "0");
    EXPECT_EQ(Field(Row(5).positionX)->text(), "45");  // kept, though no longer used
    EXPECT_EQ(Field(Row(5).positionY)->text(), "35");

    // One formation at a time.
    ChooseFormation(Formation::Cross);
    int checked = 0;
    for (const int id : Id::kFormationRadio) checked += C<QRadioButton>(id)->isChecked();
    EXPECT_EQ(checked, 1);
    EXPECT_TRUE(C<QRadioButton>(Id::kFormationRadio[static_cast<int>(Formation::Cross)])->isChecked());
}

TEST_F(KorvaneDlgTest, EightFramesLimitEveryEndAndTheFrameSlider) {
    // Moves the slider from 1 to 4 first; otherwise finding it at 1 after the new count would not
    // show that it was set back.
    Keys(Id::kFrameSlider, Qt::Key_Right, 3);
    Type(Id::kFrameCountEdit, "8");
    for (const FigureRowIds& row : Id::kFigureRows) {
        EXPECT_EQ(Field(row.end)->text(), "8");
        EXPECT_EQ(Field(row.end)->Maximum(), 8);
    }
    auto* slider = C<QAbstractSlider>(Id::kFrameSlider);
    EXPECT_EQ(slider->minimum(), 1);
    EXPECT_EQ(slider->maximum(), 8);
    EXPECT_EQ(slider->value(), 1);
    // A count still being typed changes nothing yet.
    Type(Id::kFrameCountEdit, "0");
    // Zero frames is no usable count, so the limits set by the 8 stay in force.
    EXPECT_EQ(Field(Row(0).end)->Maximum(), 8);
}

TEST_F(KorvaneDlgTest, TheOrientationDialChoosesTheViewAndItsDrawingOrder) {
    ChooseFormation(Formation::TwoLinesOfThree);
    const std::string sheet = Sheet("f.pcx", 20, 16, 15);
    for (int k = 0; k < kMaxFigures; ++k) ChooseInput(k, sheet);
    CDibImage picture(sheet.c_str(), FORMAT_PCX);
    // These settings repeat by hand what the dialog holds after the choices above, with the normal
    // spreading in both directions and one sheet for all six figures. They point at `picture`,
    // which has to live as long as they are used.
    CompositionSettings settings;
    settings.figureCount = 6;
    const FormationPlacement p = placeFormation(Formation::TwoLinesOfThree, Spreading::Normal, Spreading::Normal);
    for (int k = 0; k < 6; ++k) {
        settings.figures[k].picture = &picture;
        settings.figures[k].positionX = p.positionX[k];
        settings.figures[k].positionY = p.positionY[k];
    }
    // From "S" at the bottom: two steps back is "E" at the right, four is "N" at the top, six "W".
    const struct { int steps, view; } stops[] = {{2, 2}, {2, 4}, {2, 6}};
    CFormationComposer composer;
    for (const auto& stop : stops) {
        SCOPED_TRACE(stop.view);
        // The steps add up from stop to stop. The slider starts at 6 and comes to 4, 2 and 0,
        // where the view is 6 less the slider's value: 2, 4 and 6.
        Keys(Id::kOrientationSlider, Qt::Key_Left, stop.steps);
        settings.previewView = stop.view;
        const std::string expected = BmpBytes(*composer.composePreviewFrame(settings, {}), folder / "expected.bmp");
        // The slider's change reaches the preview later, so the comparison is repeated until it
        // holds or the wait runs out.
        EXPECT_TRUE(QTest::qWaitFor([&] {
            return dialog.LastPreviewFrame() != nullptr &&
                   BmpBytes(*dialog.LastPreviewFrame(), folder / "shown.bmp") == expected;
        }));
        QString order;
        // The order is compared as one string of digits. That is unambiguous because six figures
        // need no number of two digits.
        for (const std::int32_t k : CFormationComposer::drawingOrder(settings, stop.view)) order += QString::number(k);
        auto* list = C<QListWidget>(Id::kDisplayOrderList);
        // Reads the list afresh on each call, since the wait below polls it until the dialog has
        // caught up.
        const auto numbers = [list] {
            QString text;
            for (int i = 0; i < list->count(); ++i) text += list->item(i)->text();
            return text;
        };
        EXPECT_TRUE(QTest::qWaitFor([&] { return numbers() == order; })) << numbers().toStdString();
    }
}

TEST_F(KorvaneDlgTest, AFrameOf96By80IsOutlinedAroundItsPlaceAndSizeZeroLeavesTheBackground) {
    ChooseFormation(Formation::Alone);
    ChooseInput(0, Sheet("big.pcx", 96, 80, 15));  // 1456 x 649
    Click(Id::kFrameCheck);
    const QRgb grey = qRgb(180, 180, 180) & 0xFFFFFF, green = qRgb(0, 255, 0) & 0xFFFFFF;
    // A 96 x 80 frame centred in 240 x 240 starts at (240 - 96) / 2 = 72 and (240 - 80) / 2 = 80
    // and ends at 167 and 159. The outline runs one pixel outside that, through 71 and 168 across
    // and 79 and 160 up.
    for (const auto& [x, y] : {std::pair{71, 79}, {168, 79}, {71, 160}, {168, 160}, {100, 79}, {71, 120}})
        EXPECT_EQ(ShownAt(x, y), green) << x << ", " << y;
    // One pixel beyond the outline on each side the background must be untouched, which shows that
    // the line is one pixel thick.
    for (const auto& [x, y] : {std::pair{70, 120}, {169, 120}, {120, 78}, {120, 161}})
        EXPECT_EQ(ShownAt(x, y), grey) << x << ", " << y;
    // The figure itself lies inside: the frame's first column and row land on 72 and 80.
    const CDibImage& frame = *dialog.LastPreviewFrame();
    int checkedPixels = 0;
    for (int y = 0; y < 80; ++y) {
        for (int x = 0; x < 96; ++x) {
            const Colour c = frame.PixelColour(x, y) & 0xFFFFFF;
            // Magenta marks the parts of the frame where the background shows through, so there is
            // no figure colour to compare there.
            if (c == kMagenta) continue;
            ASSERT_EQ(ShownAt(72 + x, 80 + y), qRgb(RedOf(c), GreenOf(c), BlueOf(c)) & 0xFFFFFF) << x << ", " << y;
            ++checkedPixels;
        }
    }
    // Makes sure that the loop compared a real figure; a frame of nothing but magenta would
    // otherwise pass unnoticed.
    EXPECT_GT(checkedPixels, 100);

    Type(Id::kSizePercentEdit, "0");
    // The picture is fetched once here, because ShownAt would convert the whole of it again for
    // each of the 57600 pixels.
    const QImage shown = Shown();
    int greens = 0, others = 0;
    for (int y = 0; y < kPreviewSize; ++y) {
        for (int x = 0; x < kPreviewSize; ++x) {
            const QRgb c = shown.pixel(x, y) & 0xFFFFFF;
            greens += c == green;
            others += c != green && c != grey;
        }
    }
    // An empty frame sits at 120, 120, so its outline falls on columns and rows 119 and 120, which
    // makes 2 x 2 = 4 pixels.
    EXPECT_EQ(greens, 4);
    EXPECT_EQ(others, 0);
}

TEST_F(KorvaneDlgTest, ColourAndGridRedrawTheBackground) {
    ChooseFormation(Formation::Alone);
    ChooseInput(0, Sheet("one.pcx", 12, 10, 15));
    services.QueueColour(QColor(10, 20, 30));
    Click(Id::kColourButton);
    EXPECT_EQ(ShownAt(0, 0), qRgb(10, 20, 30) & 0xFFFFFF);
    // An empty answer stands for a cancelled colour choice, after which the colour chosen before
    // must remain.
    services.QueueColour(std::nullopt);
    Click(Id::kColourButton);
    EXPECT_EQ(ShownAt(0, 0), qRgb(10, 20, 30) & 0xFFFFFF);
    Click(Id::kGridCheck);
    // The two points lie 64 pixels on either side of the centre: 120 - 64 = 56 and 120 + 64 = 184.
    EXPECT_EQ(ShownAt(56, 120), qRgb(255, 0, 0) & 0xFFFFFF);
    EXPECT_EQ(ShownAt(184, 120), qRgb(255, 0, 0) & 0xFFFFFF);
}

TEST_F(KorvaneDlgTest, ArrowsStepTheFieldWithinItsRange) {
    // Each case types a value and then clicks one arrow once. Values typed at a limit must stay
    // there, such as 120 up or -120 down, while -7 down moves away from zero to -8.
    const struct {
        int field, arrows;
        const char* typed;
        bool up;
        const char* after;
    } cases[] = {
        {Row(0).positionX, Row(0).positionXArrows, "119", true, "120"},
        {Row(0).positionX, Row(0).positionXArrows, "120", true, "120"},
        {Row(4).centeringY, Row(4).centeringYArrows, "-120", false, "-120"},
        {Row(5).positionY, Row(5).positionYArrows, "-7", false, "-8"},
        {Id::kSizePercentEdit, Id::kSizePercentArrows, "200", true, "200"},
        {Id::kSizePercentEdit, Id::kSizePercentArrows, "0", false, "0"},
        {Id::kSizePercentEdit, Id::kSizePercentArrows, "0", true, "1"},
    };
    for (const auto& c : cases) {
        Type(c.field, c.typed);
        auto* arrows = C<CUpDown>(c.arrows);
        QTest::mouseClick(c.up ? arrows->UpArrow() : arrows->DownArrow(), Qt::LeftButton);
        EXPECT_EQ(Field(c.field)->text(), c.after) << c.typed;
    }
    // Reaching a limit is no error, so the clicks must not have raised a message.
    EXPECT_TRUE(services.Messages().empty());
}

TEST_F(KorvaneDlgTest, GenerateNamesWhatIsMissingAndWritesNothing) {
    ChooseFormation(Formation::Binome);
    // One input is chosen for a formation that needs more, so Generate has an output but not all
    // of its sources.
    ChooseInput(0, Sheet("one.pcx", 12, 10, 15));
    ChooseOutput((folder / "unit.bmp").string());
    Click(Id::kGenerateButton);
    ASSERT_EQ(services.Messages().size(), 1u);
    // The text is compared letter for letter, so a change of wording in the dialog has to be made
    // here as well.
    EXPECT_EQ(services.Messages()[0].request.text, "You still have some fource files not select");
    EXPECT_EQ(services.Messages()[0].request.caption, "Error");
    EXPECT_FALSE(fs::exists(folder / "unit.bmp"));
    EXPECT_TRUE(dialog.isVisible());
}

TEST_F(KorvaneDlgTest, InputsThatGiveNoCellAreNamedAndKeepThePreview) {
    ChooseFormation(Formation::Binome);
    const std::string good = Sheet("good.pcx", 12, 10, 15);
    ChooseInput(0, good);
    ChooseInput(1, good);
    const qint64 shown = C<QLabel>(Id::kPreviewPicture)->pixmap().cacheKey();
    std::ofstream(folder / "junk.pcx") << "no picture";
    const struct {
        int figure;
        // The first file is readable but has no usable cells: ten frames of 0 x 0 leave 10 * 1 + 1
        // = 11 by 8 * 1 + 1 = 9 pixels. The second is no picture at all, and the third is never
        // created, so its message ends in the system's own words.
        std::string file, says;
    } cases[] = {
        {0, Sheet("tiny.pcx", 0, 0, 10), "Figure 1 (" + (folder / "tiny.pcx").string() + "): a picture of 11 x 9"},
        {1, (folder / "junk.pcx").string(), "Figure 2: cannot read " + (folder / "junk.pcx").string() + ": "},
        {1, (folder / "gone.pcx").string(), "No such file or directory"},
    };
    ChooseOutput((folder / "unit.bmp").string());
    for (const auto& c : cases) {
        // Both figures get the good sheet again in each round, so that the failure comes from the
        // one file under test and not from the round before.
        ChooseInput(0, good);
        ChooseInput(1, good);
        ChooseInput(c.figure, c.file);
        // Clearing after the inputs are chosen leaves just what Generate itself reports to be
        // counted.
        services.Clear();
        Click(Id::kGenerateButton);
        ASSERT_EQ(services.Messages().size(), 1u) << c.file;
        EXPECT_NE(services.Messages()[0].request.text.indexOf(QString::fromStdString(c.says)), -1)
            << services.Messages()[0].request.text.toStdString();
        EXPECT_FALSE(fs::exists(folder / "unit.bmp"));
        EXPECT_TRUE(dialog.isVisible());
    }
    EXPECT_NE(shown, 0);
    EXPECT_FALSE(C<QLabel>(Id::kPreviewPicture)->pixmap().isNull());
}

TEST_F(KorvaneDlgTest, AStoryboardThatCannotBeWrittenIsReportedAndTheDialogStays) {
    ChooseFormation(Formation::Alone);
    ChooseInput(0, Sheet("one.pcx", 12, 10, 15));
    // A delay other than the default is typed so that the check at the end can tell whether a
    // failed write resets the fields.
    Type(Row(0).delay, "3");
    // A folder that bears the output's name cannot be opened as a file. Together with a missing
    // parent folder this gives two different ways for the write to fail.
    fs::create_directory(folder / "taken.bmp");
    for (const fs::path& target : {folder / "no-such-folder" / "unit.bmp", folder / "taken.bmp"}) {
        services.Clear();
        ChooseOutput(target.string());
        Click(Id::kGenerateButton);
        ASSERT_EQ(services.Messages().size(), 1u);
        const MessageRequest message = services.Messages()[0].request;
        EXPECT_TRUE(message.text.startsWith("Cannot write " + QString::fromStdString(target.string()) + ": "))
            << message.text.toStdString();
        // "Cannot write " has 13 characters and ": " has 2, so a longer text proves that a reason
        // follows the path.
        EXPECT_GT(message.text.size(), 15 + static_cast<int>(target.string().size()));
        EXPECT_EQ(message.icon, MessageIcon::Warning);
        EXPECT_TRUE(dialog.isVisible());
        EXPECT_NE(dialog.result(), QDialog::Accepted);
        EXPECT_EQ(Field(Row(0).delay)->text(), "3");
        EXPECT_EQ(test::ShownValue(*C<QLabel>(Id::kOutputText)), QString::fromStdString(target.string()));
    }
}

TEST_F(KorvaneDlgTest, TheOutputIsAskedForBeforeAnythingIsReplaced) {
    ChooseFormation(Formation::Alone);
    ChooseInput(0, Sheet("one.pcx", 12, 10, 15));
    // Generate is enabled once the output "..." has been used, even when it was cancelled.
    services.QueueFile(std::nullopt);
    Click(Id::kOutputBrowse);
    ASSERT_TRUE(C(Id::kGenerateButton)->isEnabled());
    const auto& save = std::get<FileRecord>(services.Records().back());
    EXPECT_EQ(save.mode, FileRecord::Save);
    // Replacing an existing file is confirmed in the file dialog itself, so the request has to ask
    // for that prompt.
    EXPECT_TRUE(save.request.overwritePrompt);
    EXPECT_EQ(save.request.initialPath, "New unit");
    EXPECT_EQ(save.request.defaultExtension, "bmp");

    // With no output yet, Generate asks where to write; a cancel writes nothing.
    services.Clear();
    services.QueueFile(std::nullopt);
    Click(Id::kGenerateButton);
    // The single record is the request for a file name: after the cancel no message follows.
    ASSERT_EQ(services.Records().size(), 1u);
    EXPECT_EQ(std::get<FileRecord>(services.Records()[0]).mode, FileRecord::Save);
    EXPECT_TRUE(dialog.isVisible());
    // The cancel stored no output, so the second Generate asks once more and this time gets a
    // name.
    services.QueueFile(QString::fromStdString((folder / "unit.bmp").string()));
    Click(Id::kGenerateButton);
    EXPECT_TRUE(fs::exists(folder / "unit.bmp"));
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
}

TEST_F(KorvaneDlgTest, TheOutputsExtensionNamesItsFormatAndAnyOtherIsRefused) {
    ChooseFormation(Formation::Alone);
    ChooseInput(0, Sheet("one.pcx", 12, 10, 15));
    // The name is accepted when it is chosen and refused when Generate is clicked; a name without
    // an extension is refused like an unsupported one.
    for (const char* name : {"unit.jpg", "unit.gif", "unit"}) {
        SCOPED_TRACE(name);
        services.Clear();
        ChooseOutput((folder / name).string());
        Click(Id::kGenerateButton);
        ASSERT_EQ(services.Messages().size(), 1u);
        const QString text = services.Messages()[0].request.text;
        EXPECT_TRUE(text.contains(".bmp, .png or .pcx")) << text.toStdString();
        EXPECT_FALSE(fs::exists(folder / name));
        EXPECT_TRUE(dialog.isVisible());
    }
    struct Case {
        const char* name;
        std::string magic;
    };
    // The first bytes of each file show that the format really followed the extension. The
    // capitals in the last name check that case does not matter.
    for (const Case& c : {Case{"unit.bmp", "BM"}, Case{"unit.png", "\x89PNG"}, Case{"unit.PCX", "\x0a"}}) {
        SCOPED_TRACE(c.name);
        services.Clear();
        // The round before has accepted and closed the dialog. Without this reset its result would
        // still read Accepted, and a failure in this round could go unseen.
        dialog.setResult(QDialog::Rejected);
        dialog.show();
        ChooseOutput((folder / c.name).string());
        Click(Id::kGenerateButton);
        EXPECT_TRUE(services.Messages().empty());
        EXPECT_EQ(ReadText(folder / c.name).substr(0, c.magic.size()), c.magic);
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
    }
}

TEST_F(KorvaneDlgTest, FileNamesThatAreNotUtf8AreReadAndWrittenUnderTheirOwnBytes) {
    KORVANE_SKIP_ON_WINDOWS("Windows names files in UTF-16, so a name cannot be bytes that are not UTF-8");
    ChooseFormation(Formation::Alone);
    // The byte E9 on its own is not valid UTF-8, so QString::fromStdString would lose it. FromPath
    // and ToPath have to carry it through unchanged, which is why this test does not use
    // ChooseInput.
    services.QueueFile(FromPath(Sheet("figure\xe9.pcx", 12, 10, 15)));
    Click(Row(0).browse);
    EXPECT_FALSE(C<QLabel>(Id::kPreviewPicture)->pixmap().isNull());  // the sheet was read
    const fs::path output = folder / "unit\xe9.bmp";
    services.QueueFile(FromPath(output.string()));
    Click(Id::kOutputBrowse);
    // Offered again, the name still means the same file.
    services.QueueFile(std::nullopt);
    Click(Id::kOutputBrowse);
    EXPECT_EQ(ToPath(std::get<FileRecord>(services.Records().back()).request.initialPath), output.string());

    Click(Id::kGenerateButton);
    EXPECT_TRUE(services.Messages().empty());
    EXPECT_TRUE(fs::exists(output));
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
}

TEST_F(KorvaneDlgTest, TheProgressBarAdvancesOncePerFigurePassAndView) {
    ChooseFormation(Formation::WedgeOfThree);
    for (int k = 0; k < 3; ++k) ChooseInput(k, Sheet("f" + std::to_string(k) + ".pcx", 12, 10, 15));
    ChooseOutput((folder / "unit.bmp").string());
    // The spy is attached after the formation and files are chosen, so it records just the changes
    // made by Generate.
    QSignalSpy spy(C<QProgressBar>(Id::kGenerateProgress), &QProgressBar::valueChanged);
    Click(Id::kGenerateButton);
    // Three figures at 16 steps each make 48. The bar signals only when its value changes, so the
    // values must rise by one from 1 to 48 with no repeat or gap.
    ASSERT_EQ(spy.size(), 48);
    for (int i = 0; i < 48; ++i) EXPECT_EQ(spy[i][0].toInt(), i + 1);
}

TEST_F(KorvaneDlgTest, AFirstFigureThatDoesNotSplitIntoTheFramesIsPointedOut) {
    auto* notice = C<QLabel>(Id::kCellWidthNotice);
    ChooseInput(0, Sheet("even.pcx", 12, 10, 15));
    // The sheet is 15 * 13 + 1 = 196 pixels wide, which splits evenly into 15 frames, so there is
    // nothing to point out.
    EXPECT_EQ(notice->text(), "");
    Type(Id::kFrameCountEdit, "14");
    // Without its first column the sheet has 195 pixels. Divided by 14 that gives 13 with 13 left
    // over, and 13 less the line between cells is a frame of 12.
    EXPECT_EQ(notice->text(), "Figure 1 is 196 pixels wide: 14 frames of 12 leave 13 columns over");
    Type(Id::kFrameCountEdit, "15");
    EXPECT_EQ(notice->text(), "");

    // The longest notice stays on its one line, whole, and reads back as it is shown.
    ChooseInput(0, Sheet("wide.pcx", 120, 10, 8));
    // Eight cells of 120 make 8 * 121 + 1 = 969 pixels. The count is still 15, and 968 / 15 gives
    // 64 with 8 left over, hence frames of 63.
    const QString expected = "Figure 1 is 969 pixels wide: 15 frames of 63 leave 8 columns over";
    EXPECT_EQ(notice->text(), expected);
    EXPECT_GE(notice->contentsRect().width(), notice->fontMetrics().horizontalAdvance(expected));
    EXPECT_EQ(test::ShownValue(*notice), expected);
    EXPECT_EQ(test::ClippedControls(dialog).join("; ").toStdString(), "");
}

// The dialog and korvane-cli multi, given the same choices, write the same bytes.
TEST_F(KorvaneDlgTest, StoryboardAndPreviewMatchTheCommandLine) {
    // The sheets have the same size but different tints, so that figures taken in the wrong order
    // would change the bytes.
    const std::string a = Sheet("a.pcx", 22, 18, 8, 0), b = Sheet("b.pcx", 22, 18, 8, 60),
                      c = Sheet("c.pcx", 22, 18, 8, 120);
    ChooseFormation(Formation::WedgeOfThree);
    Click(Id::kWidthRadio[3]);
    Click(Id::kDepthRadio[0]);
    // The count comes before the rows are filled in, because a new count sets every end; the 5
    // typed for figure 1 further down would be lost otherwise.
    Type(Id::kFrameCountEdit, "8");
    Type(Id::kSizePercentEdit, "150");
    ChooseInput(0, a);
    ChooseInput(1, b);
    ChooseInput(2, c);
    // Typed positions must follow the formation and the spreading, since both write the positions
    // again.
    Type(Row(1).positionX, "-7");
    Type(Row(0).centeringX, "3");
    Type(Row(0).centeringY, "-2");
    Type(Row(0).delay, "1");
    Type(Row(0).end, "5");
    Pick(Row(0).timing, 1);
    Pick(Row(0).orientation, 2);
    Pick(Row(0).turn, 1);
    Type(Row(0).move, "2");
    Pick(Row(2).orientation, 6);
    Pick(Row(2).turn, 2);
    Type(Row(2).move, "1");
    Type(Row(2).delay, "4");
    Click(Id::kShadowCheck);
    Keys(Id::kOrientationSlider, Qt::Key_Left, 2);  // "E"
    Keys(Id::kFrameSlider, Qt::Key_Right, 2);       // frame 3

    // Each option repeats one of the choices above, with figures counted from 1: entry 1 of the
    // timing list is "wait", orientations 2 and 6 are E and W, and turns 1 and 2 are right and
    // left. A change on one side needs the same change on the other.
    const std::string common =
        "multi -q --formation wedge-of-3 --spread-width far --spread-depth tight --frames 8 --size-percent 150"
        " --figure " +
        korvane::test::ShellQuote("1:" + a + ",cx=3,cy=-2,delay=1,end=5,timing=wait,orient=E,turn=right,move=2") +
        " --figure " + korvane::test::ShellQuote("2:" + b + ",x=-7") + " --figure " +
        korvane::test::ShellQuote("3:" + c + ",orient=W,turn=left,move=1,delay=4");
    // The shadow option is given for the preview and left out of the full run below, although the
    // dialog keeps its box ticked: the tick must not change the storyboard.
    const auto run = RunCli(folder.path(), common + " --preview E:3 --shadows -o " +
                                               korvane::test::ShellQuote((folder / "cli-preview.bmp").string()));
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    const std::string cliPreview = ReadText(folder / "cli-preview.bmp");
    EXPECT_TRUE(QTest::qWaitFor([&] {
        return dialog.LastPreviewFrame() != nullptr &&
               BmpBytes(*dialog.LastPreviewFrame(), folder / "dialog-preview.bmp") == cliPreview;
    }));

    const auto whole = RunCli(folder.path(),
                              common + " -o " + korvane::test::ShellQuote((folder / "cli.bmp").string()));
    ASSERT_EQ(whole.exitCode, 0) << whole.errors;
    ChooseOutput((folder / "dialog.bmp").string());
    Click(Id::kGenerateButton);
    ASSERT_TRUE(services.Messages().empty());
    const std::string written = ReadText(folder / "dialog.bmp");
    // Guards the comparison below, which two empty files would also pass.
    EXPECT_GT(written.size(), 1000u);
    // A plain comparison inside EXPECT_TRUE keeps a failure from printing both files into the log.
    EXPECT_TRUE(written == ReadText(folder / "cli.bmp"));
}

// Every field of every figure row, each set to a value of its own, is what the next dialog
// starts with: the table of row fields remembers and restores them all.
TEST_F(KorvaneDlgTest, EveryFigureRowFieldComesBackInTheNextDialog) {
    const auto valueFor = [](int k, const FigureField& field) {
        switch (field.kind) {
            case FigureField::Kind::List: return 1;  // every list has a second entry
            // Gives 5 to 10 for the six rows, all inside the default limit of 15 and different
            // from the 15 that an end starts with.
            case FigureField::Kind::FrameNumber: return 5 + k;
            case FigureField::Kind::Number: break;
        }
        // Adds 1, 2 or 3 to the lower limit, so the value is never the limit itself; for delays,
        // which start at 0, that is 1 to 3.
        return field.low + 1 + k % 3;  // the smallest range, delays, holds 0 to 4
    };
    for (int k = 0; k < kMaxFigures; ++k) {
        for (const FigureField& field : kFigureFields) {
            // `field.id` is a pointer to a member of the row's id table, so one entry of
            // kFigureFields reaches the same field in each of the rows.
            const int id = Id::kFigureRows[k].*field.id;
            if (field.kind == FigureField::Kind::List) {
                C<QComboBox>(id)->setCurrentIndex(valueFor(k, field));
            } else {
                Field(id)->SetValue(valueFor(k, field));
            }
        }
    }
    // Closing the dialog without generating must be enough to keep the values, and it has to
    // happen before the next dialog is made, which reads them as it starts.
    dialog.reject();

    KorvaneDlg next(services);
    for (int k = 0; k < kMaxFigures; ++k) {
        for (const FigureField& field : kFigureFields) {
            SCOPED_TRACE(QString("figure %1 %2").arg(k + 1).arg(field.key).toStdString());
            const int id = Id::kFigureRows[k].*field.id;
            if (field.kind == FigureField::Kind::List) {
                // Control is called on `next` directly, because the fixture's C and Field look in
                // the first dialog.
                EXPECT_EQ(Control<QComboBox>(next, id)->currentIndex(), valueFor(k, field));
            } else {
                EXPECT_EQ(Control<CEditNumeric>(next, id)->Value(), valueFor(k, field));
            }
        }
    }
}
