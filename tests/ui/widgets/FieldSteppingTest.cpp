/*
 * Checks that a numeric field can be moved by whole steps, first by calling StepField and then by
 * clicking a pair of arrows tied to the field with StepWithArrows. In both cases the result is
 * held inside the range set by SetParameters, so stepping past an end raises no message.
 */
#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

#include "tests/ui/support/ScriptedDialogServices.h"
#include "tests/ui/support/UiTestSupport.h"
#include "ui/widgets/EditNumeric.h"
#include "ui/widgets/FieldStepping.h"
#include "ui/widgets/UpDown.h"

using namespace korvane;

namespace {

class FieldSteppingTest : public test::WidgetTest {
protected:
    // Comes first because the field is built with it by the initialisers below; the window owns
    // the field and the arrows.
    ScriptedDialogServices services;
    QWidget window;
    CEditNumeric* field = new CEditNumeric(services, &window);
    CUpDown* arrows = new CUpDown(&window);
};

}  // namespace

TEST_F(FieldSteppingTest, AStepMovesTheValueWithinTheRange) {
    const struct {
        double minimum, maximum;
        const char* typed;
        int steps;
        const char* after;
        // Several steps are made as one change: 10 and three steps give 13 with a single report.
        int changes;  // reports of the field that follow the step
    } cases[] = {
        {0, 240, "120", 1, "121", 1},
        {0, 240, "10", 3, "13", 1},
        {-120, 120, "-7", -1, "-8", 1},
        {0, 240, "240", 1, "240", 0},  // at an end: nothing changes, nothing is reported
        {-120, 120, "-120", -1, "-120", 0},
        {5, 100, "1", 1, "5", 1},  // a value still being typed comes back to the
                                   // nearer end
        {5, 100, "1", -1, "5", 1},
        {0, 200, "", 1, "1", 1},  // an emptied field reads as 0
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        field->SetParameters(c.minimum, c.maximum, c.minimum, 0, true);
        field->setText(c.typed);
        // Created after setText, so the report caused by the typed text is not counted.
        QSignalSpy changed(field, &CEditNumeric::changed);
        StepField(*field, c.steps);
        EXPECT_EQ(field->text(), c.after);
        EXPECT_EQ(changed.count(), c.changes);
    }
    EXPECT_TRUE(services.Messages().empty());
}

TEST_F(FieldSteppingTest, TheArrowsStepTheirField) {
    window.show();
    field->SetParameters(0, 10, 9, 0, true);
    StepWithArrows(*arrows, *field);
    QTest::mouseClick(arrows->UpArrow(), Qt::LeftButton);
    EXPECT_EQ(field->text(), "10");
    QTest::mouseClick(arrows->UpArrow(), Qt::LeftButton);
    EXPECT_EQ(field->text(), "10");
    QTest::mouseClick(arrows->DownArrow(), Qt::LeftButton);
    QTest::mouseClick(arrows->DownArrow(), Qt::LeftButton);
    // The click wasted at 10 is not remembered: two steps down from 10 give 8.
    EXPECT_EQ(field->text(), "8");
    EXPECT_TRUE(services.Messages().empty());
}
