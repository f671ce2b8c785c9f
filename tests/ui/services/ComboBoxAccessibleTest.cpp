#include <QAbstractItemView>
#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QComboBox>
#include <QtTest/QTest>

#include "tests/ui/support/UiTestSupport.h"

namespace korvane {
namespace {

using ComboBoxAccessibility = test::WidgetTest;

// Assistive technology finds a drop-down list by the name it was given, reads the chosen entry
// as its value, and can still open it.
TEST_F(ComboBoxAccessibility, NameIsTheListsOwnAndValueTheChosenEntry) {
    QWidget window;
    auto* named = new QComboBox(&window);
    named->addItems({"None", "Right", "Left"});
    named->setAccessibleName("Figure 3 Turn");
    named->setCurrentIndex(1);
    auto* unnamed = new QComboBox(&window);
    unnamed->addItems({"Grass", "Desert"});
    window.show();

    QAccessibleInterface* described = QAccessible::queryAccessibleInterface(named);
    ASSERT_NE(described, nullptr);
    EXPECT_EQ(described->role(), QAccessible::ComboBox);
    EXPECT_EQ(described->text(QAccessible::Name), "Figure 3 Turn");
    EXPECT_EQ(described->text(QAccessible::Value), "Right");
    // The same entry as the list's text, which is what AT-SPI hands a screen reader.
    QAccessibleTextInterface* text = described->textInterface();
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->text(0, text->characterCount()), "Right");
    named->setCurrentIndex(2);
    EXPECT_EQ(text->text(0, text->characterCount()), "Left");
    EXPECT_EQ(QAccessible::queryAccessibleInterface(unnamed)->text(QAccessible::Name), "Grass");

    ASSERT_EQ(described->childCount(), 1);
    EXPECT_EQ(described->child(0)->object(), named->view());
    EXPECT_EQ(described->indexOfChild(described->child(0)), 0);
    QAccessibleActionInterface* actions = described->actionInterface();
    ASSERT_NE(actions, nullptr);
    actions->doAction(QAccessibleActionInterface::showMenuAction());
    QTRY_VERIFY(named->view()->isVisible());
    actions->doAction(QAccessibleActionInterface::showMenuAction());
    QTRY_VERIFY(!named->view()->isVisible());
}

}  // namespace
}  // namespace korvane
