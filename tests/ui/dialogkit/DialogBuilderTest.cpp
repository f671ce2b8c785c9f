/*
 * Builds real Qt dialogs from one sample table and checks what the builder makes of it: sizes in
 * pixels, widget classes, radio groups, names, and the binding of controls to a dialog's members.
 * The fixture builds the table once for each test, and tests that need a different table or font
 * build a second dialog beside it. Changed tables are copies, so the shared sample stays as it is.
 * The last test needs no dialog and checks how a page too large for the screen is fitted.
 */
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <cmath>
#include <stdexcept>

#include "ui/dialogkit/DialogBuilder.h"
#include "ui/dialogkit/ScreenFit.h"
#include "ui/widgets/EditNumeric.h"
#include "tests/ui/support/ScriptedDialogServices.h"
#include "tests/ui/support/UiTestSupport.h"
#include "ui/widgets/UpDown.h"

using namespace korvane;

namespace {

// The order of the rows carries meaning. A label names the field after it, a group start opens a
// new set of radio buttons (20 and 21 belong together, 22 stands apart), and the second button
// begins at 10 + 50 = 60, where the first one ends.
const DialogTemplate& SampleTemplate() {
    using K = ControlKind;
    static const DialogTemplate sample{
        500,
        "Sample",
        200,
        120,
        kCloseBox,
        {
            {1, K::PushButton, "Go", 10, 100, 50, 14, kDefault},
            {2, K::PushButton, "Close", 60, 100, 50, 14},  // touches "Go"
            {kNoId, K::GroupBox, "Final size", 5, 5, 90, 60},
            {kNoId, K::StaticText, "Width", 10, 20, 30, 8},
            {10, K::NumericEdit, "", 40, 18, 30, 14},
            {11, K::UpDown, "", 70, 18, 10, 14},
            {12, K::Edit, "", 40, 36, 30, 14, kReadOnly | kDisabled},
            {20, K::RadioButton, "A", 100, 10, 30, 10, kGroupStart},
            {21, K::RadioButton, "B", 100, 20, 30, 10},
            {22, K::RadioButton, "C", 100, 30, 30, 10, kGroupStart},
            {23, K::CheckBox, "First = 1", 100, 40, 50, 10},
            {24, K::DropDownList, "", 100, 52, 60, 60},
            {25, K::ListBox, "", 160, 10, 30, 40, kHidden},
            {26, K::Trackbar, "", 100, 70, 60, 12},
            {27, K::ProgressBar, "", 10, 70, 80, 10},
            {28, K::Picture, "", 10, 84, 20, 12, kSunken, "", "Preview"},
            {29, K::StaticText, "Size %", 160, 60, 30, 8, kCentred, "sizeLabel"},
        },
    };
    return sample;
}

class DialogBuilderTest : public test::WidgetTest {
protected:
    void SetUp() override {
        QFont font("DejaVu Sans");
        font.setPixelSize(13);
        // The font must be set before the dialog is built, because the pixel size of a dialog unit
        // is worked out from it.
        dialog.setFont(font);
        BuildDialog(SampleTemplate(), dialog, services);
    }

    ScriptedDialogServices services;
    QDialog dialog;
};

}  // namespace

TEST_F(DialogBuilderTest, DialogUnitsFollowTheFontMetrics) {
    const QFontMetricsF metrics(dialog.font());
    // The average width is taken over the 52 letters. A quarter of it is one horizontal unit, and
    // an eighth of the font height, rounded up to a whole pixel, is one vertical unit.
    const double average = metrics.horizontalAdvance("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz") / 52;
    const double unitX = average / 4, unitY = std::ceil(metrics.height()) / 8;

    EXPECT_EQ(dialog.size(), QSize(std::lround(200 * unitX), std::lround(120 * unitY)));
    const QRect go = Control<QPushButton>(dialog, 1)->geometry();
    // Both edges are rounded on their own, not the width. With a unit of 1.75 pixels the button
    // runs from 17.5, rounded to 18, up to 105, where its neighbour starts; a rounded width of 88
    // would end at 106 and overlap it. The -1 is there because a QRect made from two points
    // includes the second one.
    EXPECT_EQ(go, QRect(QPoint(std::lround(10 * unitX), std::lround(100 * unitY)),
                        QPoint(std::lround(60 * unitX) - 1, std::lround(114 * unitY) - 1)));
    // Controls that touch in dialog units touch in pixels.
    EXPECT_EQ(Control<QPushButton>(dialog, 2)->geometry().left(), go.right() + 1);
    // A closed drop-down list is one line high whatever its template height.
    EXPECT_LT(Control<QComboBox>(dialog, 24)->height(), std::lround(60 * unitY));
}

TEST_F(DialogBuilderTest, LargerFontGivesProportionallyLargerDialog) {
    QDialog large;
    QFont font("DejaVu Sans");
    font.setPixelSize(26);
    large.setFont(font);
    BuildDialog(SampleTemplate(), large, services);
    // Doubling the font's pixel size from 13 to 26 does not double its metrics exactly, so the
    // sizes are compared with some slack, more of it in height, where the font height is rounded
    // up.
    EXPECT_NEAR(large.width(), 2.0 * dialog.width(), 0.05 * large.width());
    EXPECT_NEAR(large.height(), 2.0 * dialog.height(), 0.1 * large.height());
}

TEST_F(DialogBuilderTest, EachKindBecomesItsWidget) {
    EXPECT_EQ(dialog.windowTitle(), "Sample");
    EXPECT_TRUE(dialog.windowFlags() & Qt::WindowCloseButtonHint);
    EXPECT_TRUE(Control<QPushButton>(dialog, 1)->isDefault());
    EXPECT_FALSE(Control<QPushButton>(dialog, 2)->isDefault());
    EXPECT_NE(Control<CEditNumeric>(dialog, 10), nullptr);
    EXPECT_NE(Control<CUpDown>(dialog, 11), nullptr);
    auto* edit = Control<QLineEdit>(dialog, 12);
    ASSERT_NE(edit, nullptr);
    EXPECT_TRUE(edit->isReadOnly());
    EXPECT_FALSE(edit->isEnabled());
    EXPECT_EQ(Control<QCheckBox>(dialog, 23)->text(), "First = 1");
    EXPECT_NE(Control<QComboBox>(dialog, 24), nullptr);
    // isHidden tells a control hidden on purpose from the others; isVisible would be false for
    // every child of a dialog that is not on screen.
    EXPECT_TRUE(Control<QListWidget>(dialog, 25)->isHidden());
    EXPECT_NE(Control<QSlider>(dialog, 26), nullptr);
    EXPECT_NE(Control<QProgressBar>(dialog, 27), nullptr);
    auto* picture = Control<QLabel>(dialog, 28);
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->frameShadow(), QFrame::Sunken);
    // The mask drops the vertical alignment bits, which share the same flags value.
    EXPECT_EQ(Control<QLabel>(dialog, 29)->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
}

TEST_F(DialogBuilderTest, RadioButtonsAreExclusiveWithinTheirGroup) {
    auto* a = Control<QRadioButton>(dialog, 20);
    auto* b = Control<QRadioButton>(dialog, 21);
    auto* c = Control<QRadioButton>(dialog, 22);
    a->setChecked(true);
    b->setChecked(true);
    // Checking the third button must leave the second one checked. As plain siblings under one
    // parent, Qt's radio buttons would all exclude each other, so the builder has to keep the
    // groups apart.
    c->setChecked(true);
    EXPECT_FALSE(a->isChecked());
    EXPECT_TRUE(b->isChecked());
    EXPECT_TRUE(c->isChecked());
}

TEST_F(DialogBuilderTest, ControlsCarryIdNameAndAccessibleName) {
    struct Case {
        int id;
        const char* objectName;
        const char* accessibleName;
    } cases[] = {
        {1, "goButton", "Go"},
        {10, "edit10", "Final size Width"},  // named by the label before it, inside its group
        {11, "upDown11", "Final size"},      // no label before it: only the group
        {23, "first1Check", "First = 1"},
        {28, "picture28", "Preview"},  // given by the table
        {29, "sizeLabel", "Size %"},
    };
    for (const Case& c : cases) {
        QWidget* byId = FindControl(dialog, c.id);
        ASSERT_NE(byId, nullptr) << c.id;
        EXPECT_EQ(byId->property(kControlIdProperty).toInt(), c.id);
        EXPECT_EQ(byId->objectName(), c.objectName) << c.id;
        EXPECT_EQ(byId->accessibleName(), c.accessibleName) << c.id;
        EXPECT_EQ(FindControl(dialog, QString(c.objectName)), byId);
    }
    EXPECT_EQ(FindControl(dialog, 999), nullptr);
    EXPECT_EQ(FindControl(dialog, "noSuchControl"), nullptr);
    EXPECT_EQ(Control<QPushButton>(dialog, 10), nullptr);  // the wrong class gives nothing
    EXPECT_EQ(Control<QGroupBox>(dialog, "finalSizeGroup")->title(), "Final size");
}

TEST_F(DialogBuilderTest, CustomFactoryMakesTheControlsItKnows) {
    QDialog custom;
    BuildDialog(SampleTemplate(), custom, services, [](const ControlTemplate& control, QWidget* parent) -> QWidget* {
        // Returning null hands the control back to the builder, which then makes its standard
        // widget; that is why button 1 still exists below.
        return control.id == 26 ? new QProgressBar(parent) : nullptr;
    });
    EXPECT_NE(Control<QProgressBar>(custom, 26), nullptr);
    EXPECT_EQ(Control<QSlider>(custom, 26), nullptr);
    // The name comes from the kind in the table, not from the widget made, so a replaced control
    // is still found under its usual name.
    EXPECT_EQ(FindControl(custom, 26)->objectName(), "slider26");
    EXPECT_NE(Control<QPushButton>(custom, 1), nullptr);
}

namespace {

// A dialog that binds two controls in its constructor, as every dialog of the program does.
class TwoControlDialog : public QDialog {
public:
    TwoControlDialog(const DialogTemplate& dialogTemplate, DialogServices& services) {
        // Building comes first, since Bind looks among the controls just made. A Bind that finds
        // nothing, or another class, throws, so the constructor does not finish, and the order of
        // the calls decides which mismatch is reported first.
        const DialogControls controls = BuildDialog(dialogTemplate, *this, services);
        go = controls.Bind<QPushButton>(1);
        width = controls.Bind<CEditNumeric>(10);
        group = controls.Bind<QGroupBox>("finalSizeGroup");
    }
    QPushButton* go;
    CEditNumeric* width;
    QGroupBox* group;
};

// The sample template with `change` made to its controls.
template <class Change>
DialogTemplate ChangedSample(Change change) {
    // Works on a copy, because the sample is one static object shared by the tests.
    DialogTemplate changed = SampleTemplate();
    change(changed.controls);
    return changed;
}

}  // namespace

TEST_F(DialogBuilderTest, BindingHandsBackTheControlsTheBuilderMade) {
    TwoControlDialog bound(SampleTemplate(), services);
    EXPECT_EQ(bound.go, FindControl(bound, 1));
    EXPECT_EQ(bound.width, FindControl(bound, 10));
    EXPECT_EQ(bound.group->title(), "Final size");

    QDialog plain;
    const DialogControls controls = BuildDialog(SampleTemplate(), plain, services);
    EXPECT_EQ(controls.Find(28), FindControl(plain, 28));
    EXPECT_EQ(controls.Find("sizeLabel"), FindControl(plain, "sizeLabel"));
    EXPECT_EQ(controls.Find(kNoId), nullptr);  // unnumbered controls are found by name only
    EXPECT_EQ(controls.Find(999), nullptr);
}

TEST_F(DialogBuilderTest, ADialogWhoseTemplateLacksAControlFailsAsItIsMade) {
    using Controls = std::vector<ControlTemplate>;
    const DialogTemplate noGo = ChangedSample(
        [](Controls& controls) { std::erase_if(controls, [](const ControlTemplate& c) { return c.id == 1; }); });
    // Control 10 still exists here but becomes a plain QLineEdit, so the binding fails on its
    // class and not on its absence.
    const DialogTemplate plainEdit = ChangedSample([](Controls& controls) {
        for (ControlTemplate& c : controls)
            if (c.id == 10) c.kind = ControlKind::Edit;
    });
    // The caption stays the same. A name given in the table takes the place of the one made from
    // the caption, so "finalSizeGroup" is no longer found.
    const DialogTemplate renamedGroup = ChangedSample([](Controls& controls) {
        for (ControlTemplate& c : controls)
            if (c.caption == "Final size") c.name = "sizeGroup";
    });
    const struct {
        const char* why;
        const DialogTemplate& dialogTemplate;
        const char* message;
    } cases[] = {
        {"missing", noGo, "dialog 500: control 1 is missing (a QPushButton was expected)"},
        {"another kind", plainEdit, "dialog 500: control 10 is a QLineEdit, not a korvane::CEditNumeric"},
        {"missing by name", renamedGroup, "dialog 500: control finalSizeGroup is missing (a QGroupBox was expected)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        // The exception is caught by hand because its message is checked too; reaching the line
        // after the constructor is itself a failure.
        try {
            TwoControlDialog broken(c.dialogTemplate, services);
            ADD_FAILURE() << "the dialog was made";
        } catch (const std::logic_error& error) {
            EXPECT_STREQ(error.what(), c.message);
        }
    }
}

TEST(ScreenFit, ADialogTooLargeForTheScreenTakesTheRoomAndItsScrollBars) {
    struct Case {
        QSize content, room, fitted;
    } cases[] = {
        {{600, 400}, {1366, 740}, {600, 400}},    // fits: the page as it is
        {{1085, 791}, {1366, 700}, {1100, 700}},  // too tall: a vertical bar beside it
        {{1085, 300}, {800, 700}, {800, 315}},    // too wide: a horizontal bar under it
        {{1085, 791}, {800, 600}, {800, 600}},    // both
        {{790, 791}, {800, 700}, {800, 700}},     // the vertical bar leaves too little width
    };
    for (const Case& c : cases)
        EXPECT_EQ(FittedSize(c.content, c.room, 15), c.fitted) << c.content.width() << "x" << c.content.height();
}
