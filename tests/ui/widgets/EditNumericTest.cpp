/*
 * Checks a numeric line edit and the helpers under it: rounding, the filter that keeps the part of
 * a text that fits, reading and formatting. The plain cases call the helpers directly; the fixture
 * cases put the field in a dialog beside a second line edit that is there to take the focus away.
 * Text goes in by key, by paste or by setText, and the outcome is read from the text, the value,
 * the text colour and the messages the scripted services record. SetParameters has to come before
 * other use of the field, as one case shows by leaving it out.
 */
#include <gtest/gtest.h>

#include <QDialog>
#include <QSignalSpy>
#include <QTest>
#include <cmath>
#include <limits>

#include "ui/widgets/EditNumeric.h"
#include "ui/widgets/NumericHelpers.h"
#include "tests/ui/support/ScriptedDialogServices.h"
#include "tests/ui/support/UiTestSupport.h"

using namespace korvane;

namespace {

const QColor kDarkRed(200, 0, 0);

class EditNumericTest : public test::WidgetTest {
protected:
    void SetUp() override {
        dialog.resize(200, 100);
        // The dialog is the parent of both edits and deletes them; the pointers kept here own
        // nothing.
        edit = new CEditNumeric(services, &dialog);
        other = new QLineEdit(&dialog);
        other->move(0, 40);
    }

    // Shows the dialog with the field focused, so that moving on is a real focus loss.
    void FocusField() {
        dialog.show();
        // A widget gets the focus only in the active window, so the window is activated and waited
        // for before setFocus.
        QApplication::setActiveWindow(&dialog);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
        edit->setFocus();
        ASSERT_TRUE(edit->hasFocus());
    }
    // The focus moves during this call, so whatever the field reports on leaving can be checked
    // right after it.
    void LeaveField() { other->setFocus(Qt::TabFocusReason); }

    QColor TextColour() const { return edit->palette().color(QPalette::Active, QPalette::Text); }

    // Declared before the dialog and so destroyed after it, which keeps it alive as long as the
    // field built with it.
    ScriptedDialogServices services;
    QDialog dialog;
    CEditNumeric* edit = nullptr;
    QLineEdit* other = nullptr;
};

}  // namespace

TEST(NumericHelpers, MaxMinAndRounding) {
    EXPECT_EQ(MaxOf(3, 2), 3);
    EXPECT_EQ(MinOf(3, 2), 2);
    const double nan = std::numeric_limits<double>::quiet_NaN();
    EXPECT_EQ(MaxOf(nan, 1), 1);  // unordered inputs give the second
    EXPECT_EQ(MinOf(nan, 1), 1);

    // Halves go up, towards the larger number, not away from zero: -1.25 at one decimal is -12.5
    // tenths, which becomes -12 and so -1.2.
    struct Case {
        int decimals;
        double x, rounded;
    } cases[] = {
        {0, 2.5, 3},      {0, -2.5, -2},    {0, 2.4999, 2},
        {2, 0.125, 0.13}, {1, -1.25, -1.2}, {-3, 7.5, 8},  // negative decimals count as none
        {0, 240, 240},
    };
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(RoundToDecimals(c.decimals, c.x), c.rounded) << c.decimals << " " << c.x;
}

// The filter keeps a prefix and never skips ahead: "12a3" gives "12", not "123". A minus fits only
// in first place, a second point ends the walk, and with no decimals the point itself is refused.
// Surplus decimals are cut, not rounded.
TEST(NumericText, FilterStopsAtTheFirstCharacterThatDoesNotFit) {
    struct Case {
        const char* source;
        bool negative;
        int decimals;
        const char* filtered;
    } cases[] = {
        {"12a3", false, 0, "12"}, {"1.234", false, 2, "1.23"}, {"1.5", false, 0, "1"},     {"-5", false, 0, ""},
        {"-5", true, 0, "-5"},    {"5-", true, 0, "5"},        {"1.2.3", false, 3, "1.2"}, {"12.5kg", false, 1, "12.5"},
        {".5", false, 1, ".5"},   {" 7", false, 0, ""},        {"", true, 2, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FilterNumericText(c.source, c.negative, c.decimals), QString(c.filtered)) << c.source;

    // Texts that are only the beginning of a number read as 0, so a half-typed field still has a
    // value.
    EXPECT_EQ(ReadNumericText(""), 0);
    EXPECT_EQ(ReadNumericText("-"), 0);
    EXPECT_EQ(ReadNumericText("."), 0);
    EXPECT_EQ(ReadNumericText("-12.5"), -12.5);
    EXPECT_EQ(ReadNumericText("12."), 12);
}

TEST(NumericText, FormatHasExactlyTheDecimals) {
    EXPECT_EQ(CEditNumeric::Format(120, 0), "120");
    EXPECT_EQ(CEditNumeric::Format(1.5, 2), "1.50");
    EXPECT_EQ(CEditNumeric::Format(-0.25, 1), "-0.2");  // ties to even, like printf
    EXPECT_EQ(CEditNumeric::Format(3, -1), "3");
}

// The limit is applied after each key: 250 would pass 240, so the 0 just typed is taken off again
// and the cursor stays behind the 25.
TEST_F(EditNumericTest, TypingPastTheMaximumCutsTheLastDigit) {
    edit->SetParameters(0, 240, 0, 0, false);
    QStringList texts;
    for (const char* key : {"2", "5", "0"}) {
        QTest::keyClicks(edit, key);
        texts << edit->text();
    }
    EXPECT_EQ(texts, QStringList({"2", "25", "25"}));
    EXPECT_EQ(edit->Value(), 25);
    EXPECT_EQ(edit->cursorPosition(), 2);
    EXPECT_TRUE(services.Records().empty());
}

TEST_F(EditNumericTest, NegativeRangeCutsBothWays) {
    edit->SetParameters(-100, 100, 0, 0, false);
    // Each key is judged on its own here, so in "-5x3" only the x is lost and the 3 still joins to
    // make -53. Pasted in one go, the same text would stop at the x.
    struct Case {
        const char* typed;
        const char* shown;
        double value;
    } cases[] = {{"-", "-", 0}, {"-101", "-10", -10}, {"150", "15", 15}, {"-5x3", "-53", -53}};
    for (const Case& c : cases) {
        edit->clear();
        QTest::keyClicks(edit, c.typed);
        EXPECT_EQ(edit->text(), c.shown) << c.typed;
        EXPECT_EQ(edit->Value(), c.value) << c.typed;
    }
}

TEST_F(EditNumericTest, MinusIsRefusedWhenTheRangeHasNoNegatives) {
    edit->SetParameters(0, 255, 0, 0, false);
    QTest::keyClicks(edit, "-5");  // key by key: the minus goes, the 5 stays
    EXPECT_EQ(edit->text(), "5");
    edit->clear();
    edit->insert("-5");  // at once: the walk stops at the minus
    EXPECT_EQ(edit->text(), "");
    EXPECT_EQ(edit->Value(), 0);
}

TEST_F(EditNumericTest, PastingKeepsTheNumberAtTheStart) {
    edit->SetParameters(0, 100, 0, 1, false);
    edit->insert("12.5kg");
    EXPECT_EQ(edit->text(), "12.5");
    EXPECT_EQ(edit->Value(), 12.5);
    edit->clear();
    // Cut to one decimal, not rounded: RoundToDecimals would have made 1.3 of it.
    edit->insert("1.25");
    EXPECT_EQ(edit->text(), "1.2");
}

// A value that is too low cannot be refused while typing, because it may be the start of a valid
// one: 5 is below 10, but one more key makes it 50. The colour marks it until then.
TEST_F(EditNumericTest, ValueBelowTheMinimumStaysAndShowsDarkRed) {
    edit->SetParameters(10, 240, 100, 0, true);
    EXPECT_NE(TextColour(), kDarkRed);
    edit->clear();
    QTest::keyClicks(edit, "5");
    EXPECT_EQ(edit->text(), "5");
    EXPECT_EQ(edit->Value(), 5);
    EXPECT_EQ(TextColour(), kDarkRed);
    QTest::keyClicks(edit, "0");
    EXPECT_EQ(edit->text(), "50");
    EXPECT_NE(TextColour(), kDarkRed);
}

TEST_F(EditNumericTest, EveryChangeReachesTheParentAfterTheField) {
    edit->SetParameters(0, 240, 0, 0, false);
    QList<double> seen;
    // The slot reads the field itself, so the list shows that the value is already the new one
    // when the signal arrives.
    QObject::connect(edit, &CEditNumeric::changed, [&] { seen << edit->Value(); });
    QTest::keyClicks(edit, "25");
    EXPECT_EQ(seen, QList<double>({2, 25}));
}

TEST_F(EditNumericTest, LeavingWithAnOutOfRangeValueReportsAndRestores) {
    for (const bool applyDefault : {true, false}) {
        SCOPED_TRACE(applyDefault);
        // The services keep their records from one pass to the next, and the count below expects
        // exactly one message.
        services.Clear();
        edit->SetParameters(10, 240, 100, 0, applyDefault);
        FocusField();
        edit->setText("5");
        QSignalSpy lost(edit, &CEditNumeric::focusLost);
        LeaveField();

        const auto messages = services.Messages();
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_EQ(messages[0].request.text, "5 outside [10 , 240]");
        EXPECT_EQ(messages[0].request.caption, "Error");
        EXPECT_EQ(messages[0].request.buttons, MessageButtons::Ok);
        EXPECT_EQ(messages[0].owner, edit);
        // With applyDefault the default comes back, without it the field is emptied; an empty
        // field can then be left without a message.
        EXPECT_EQ(edit->text(), applyDefault ? "100" : "");
        EXPECT_TRUE(edit->hasFocus());
        // Handing the focus back to the field does not count as another loss.
        EXPECT_EQ(lost.count(), 1);
    }
}

TEST_F(EditNumericTest, LeavingAnEmptyOrValidFieldNeverReports) {
    struct Case {
        double low, high;
        const char* text;
    } cases[] = {{10, 240, ""}, {-5, -1, ""}, {0, 240, "240"}, {10, 240, "10"}};
    // An empty text reads as 0, which lies outside both 10 to 240 and -5 to -1, yet leaving it is
    // allowed. Both ends of the range are valid values.
    for (const Case& c : cases) {
        edit->SetParameters(c.low, c.high, c.low, 0, false);
        FocusField();
        edit->setText(c.text);
        LeaveField();
        EXPECT_TRUE(services.Records().empty()) << c.text;
        EXPECT_TRUE(other->hasFocus());
    }
}

// Ends given in the wrong order are swapped, and the default is then brought inside them: 300
// becomes 240.
TEST_F(EditNumericTest, ParametersAreOrderedRoundedAndClamped) {
    edit->SetParameters(240, 0, 300, 0, true);
    EXPECT_EQ(edit->Minimum(), 0);
    EXPECT_EQ(edit->Maximum(), 240);
    EXPECT_EQ(edit->Default(), 240);
    EXPECT_EQ(edit->text(), "240");

    edit->SetParameters(0, 1, 0.125, 2, true);
    // The default is rounded before it is formatted: 0.125 goes up to 0.13, where formatting
    // alone, with its ties to even, would give 0.12.
    EXPECT_DOUBLE_EQ(edit->Default(), 0.13);
    EXPECT_EQ(edit->text(), "0.13");

    // Without applyDefault the shown value stays as it was.
    edit->SetParameters(0, 50, 7, 0, false);
    // The old text even keeps its two decimals, although the field now takes none.
    EXPECT_EQ(edit->text(), "0.13");
    EXPECT_TRUE(services.Records().empty());
}

TEST_F(EditNumericTest, SetValueOutsideTheRangeReportsAndKeepsTheValue) {
    edit->SetParameters(0, 240, 17, 0, true);
    edit->SetValue(241);
    const auto messages = services.Messages();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].request.text, "Class CEditNumeric, function SetValue( ) : parameter outside range");
    EXPECT_EQ(messages[0].request.caption, "");
    // The refused value leaves the field untouched; it is not clamped to 240.
    EXPECT_EQ(edit->text(), "17");
    EXPECT_EQ(edit->Value(), 17);

    edit->SetValue(239);
    EXPECT_EQ(edit->text(), "239");
    EXPECT_EQ(edit->Value(), 239);
}

TEST_F(EditNumericTest, EveryOperationBeforeSetParametersReportsAProgrammingError) {
    edit->SetValue(5);
    edit->DefaultValue();
    QTest::keyClicks(edit, "1");
    const auto messages = services.Messages();
    ASSERT_EQ(messages.size(), 3u);
    const char* operations[] = {"SetValue", "DefaultValue", "OnChange"};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(messages[i].request.text,
                  QString("Class CEditNumeric, Function %1( ), control not initialized, call SetParameters!")
                      .arg(operations[i]));
        EXPECT_EQ(messages[i].request.caption, "Programmation error");
    }
    // The text also shows that SetValue(5) wrote nothing, or a 5 would stand here too.
    EXPECT_EQ(edit->text(), "1");  // nothing is filtered either
}

TEST_F(EditNumericTest, DisabledFieldIsPaintedOnTheButtonFace) {
    // Without applyDefault the field stays empty, so no digit covers the pixel sampled in the
    // middle.
    edit->SetParameters(0, 10, 0, 0, false);
    edit->resize(80, 24);
    edit->setEnabled(false);
    const QImage picture = edit->grab().toImage();
    const QColor face = edit->palette().color(QPalette::Disabled, QPalette::Button);
    EXPECT_EQ(picture.pixelColor(picture.width() / 2, picture.height() / 2), face);
    edit->setEnabled(true);
    EXPECT_EQ(edit->grab().toImage().pixelColor(40, 12), edit->palette().color(QPalette::Active, QPalette::Base));
}
