#pragma once
// Widget tests share one headless QApplication, made on first use.
#include <gtest/gtest.h>

#include <QApplication>

namespace korvane::test {

QApplication& HeadlessApplication();

// Base of fixtures that hold widgets: the application exists before any member is made.
class WidgetTest : public ::testing::Test {
protected:
    WidgetTest() { HeadlessApplication(); }
};

}  // namespace korvane::test
