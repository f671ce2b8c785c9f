// Every window on the screens of common laptops: 1366 x 768 and 1280 x 720 at 96 dpi, and a
// 144 dpi screen whose fonts are half as large again in pixels. Each run of this program sees
// one screen, named by KORVANE_TEST_SCREEN after a file of tests/fixtures/screens.
#include <gtest/gtest.h>

#include <QDialog>
#include <QScreen>
#include <QScrollArea>
#include <QTest>
#include <functional>
#include <memory>

#include "tests/ui/support/ScriptedDialogServices.h"
#include "tests/ui/support/UiTestSupport.h"
#include "ui/app/LauncherDlg.h"
#include "ui/app/LauncherTools.h"
#include "ui/converters/AmericanConquestConverterDlg.h"
#include "ui/converters/CossacksConverterDlg.h"
#include "ui/dialogkit/DialogBuilder.h"
#include "ui/multifigure/KorvaneDlg.h"
#include "ui/singleunit/SingleUnitBuilderDlg.h"
#include "ui/viewer/UnitFolderDlg.h"

using namespace korvane;

namespace {

// Setup sits in a static initializer so that it runs once, on the first call, and before
// HeadlessApplication: Qt reads these variables while the application object is built, so setting
// them later would have no effect. With no screen named, both are left as they were.
QApplication& ScreenApplication() {
    static const bool configured = [] {
        const QByteArray screen = qgetenv("KORVANE_TEST_SCREEN");
        if (!screen.isEmpty()) {
            qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" KORVANE_FIXTURES_DIR "/screens/" + screen + ".json");
            // Pixels as the dots of the screen: a 144 dpi font is 1.5 times as many pixels.
            qputenv("QT_ENABLE_HIGHDPI_SCALING", "0");
        }
        return true;
    }();
    (void)configured;
    return test::HeadlessApplication();
}

struct Window {
    const char* name;
    std::function<std::unique_ptr<QDialog>(DialogServices&)> make;
};

// The table holds factories, not dialogs, because it is initialised before main, when no
// QApplication exists and no widget may be built. Each dialog is made inside the test, with that
// test's services.
const Window kWindows[] = {
    {"launcher", [](DialogServices& s) { return std::make_unique<CLauncherDlg>(s, LauncherTools{}); }},
    {"single unit", [](DialogServices& s) { return std::make_unique<CSingleUnitBuilderDlg>(s); }},
    {"multi-figure", [](DialogServices& s) { return std::make_unique<KorvaneDlg>(s); }},
    {"Cossacks", [](DialogServices& s) { return std::make_unique<CCossacksConverterDlg>(s); }},
    {"American Conquest", [](DialogServices& s) { return std::make_unique<CAmericanConquestDonverter_Dlg>(s); }},
    {"unit folder", [](DialogServices& s) { return std::make_unique<UnitFolderDlg>(s); }},
};

class ScreenFitTest : public ::testing::Test {
protected:
    ScreenFitTest() { ScreenApplication(); }
    ScriptedDialogServices services;
};

TEST_F(ScreenFitTest, TheScreenIsTheOneAskedFor) {
    const QScreen* screen = QGuiApplication::primaryScreen();
    ASSERT_NE(screen, nullptr);
    const QByteArray name = qgetenv("KORVANE_TEST_SCREEN");
    if (name.isEmpty()) GTEST_SKIP() << "no screen named";
    EXPECT_EQ(screen->name().toUtf8(), name);
    // The dense screen is the laptop one at 1.5 times the pixels: 1366 becomes 2049 and 768
    // becomes 1152. Any name other than these two is expected to be 1280 x 720.
    const QSize expected = name == "laptop" ? QSize(1366, 768) : name == "dense" ? QSize(2049, 1152) : QSize(1280, 720);
    EXPECT_EQ(screen->geometry().size(), expected);
}

TEST_F(ScreenFitTest, EveryWindowFitsTheScreenAndEveryControlCanBeReached) {
    const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
    for (const Window& w : kWindows) {
        SCOPED_TRACE(w.name);
        const std::unique_ptr<QDialog> dialog = w.make(services);
        dialog->show();
        // Frame geometry and visible regions can be relied on only once the window is shown, hence
        // an assertion that ends the test.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog.get()));
        EXPECT_TRUE(available.contains(dialog->frameGeometry()))
            << dialog->frameGeometry().width() << " x " << dialog->frameGeometry().height();
        EXPECT_EQ(test::ClippedControls(*dialog).join("; ").toStdString(), "");

        auto* scroller = dialog->findChild<QScrollArea*>("dialogScroller");
        ASSERT_NE(scroller, nullptr);
        for (QWidget* control : dialog->findChildren<QWidget*>()) {
            const QVariant id = control->property(kControlIdProperty);
            // Validity is tested first because toInt on a missing property gives 0, which could
            // pass for an id. Hidden controls are skipped, as their visible region is empty.
            if (!id.isValid() || id.toInt() == kNoId || !control->isVisible()) continue;
            // Zero margins scroll only as far as the control itself needs, so no spare space
            // around it is asked for.
            scroller->ensureWidgetVisible(control, 0, 0);
            // Wholly on screen once scrolled to, not only a corner of it.
            const QRect shown = control->visibleRegion().boundingRect();
            // The visible region is clipped by the scroller, so a control 100 pixels wide with 90
            // showing fails here, as does one larger than the viewport.
            EXPECT_EQ(shown.size(), control->size()) << control->objectName().toStdString();
        }
    }
}

}  // namespace
