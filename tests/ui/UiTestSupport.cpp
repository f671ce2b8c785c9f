#include "UiTestSupport.h"

namespace korvane::test {

QApplication& HeadlessApplication() {
    // Never a real screen: a test that opened a real window could wait on it forever.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "korvane-ui-tests";
    static char* argv[] = {name, nullptr};
    // Left alive to the end of the process: widgets of a failed test may outlive main.
    static QApplication* application = new QApplication(argc, argv);
    return *application;
}

}  // namespace korvane::test
