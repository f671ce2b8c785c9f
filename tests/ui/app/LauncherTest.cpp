/*
 * Drives the launcher window as a user would and checks what it opens, asks and reports. Tools
 * reach the launcher as a set of functions, so a test can pass an empty set, a recording stub, or
 * the program's own set, and a button is enabled when its function is there. Questions and file
 * choices go to scripted services, which give queued answers and record each request with its
 * owner. A click on a modal tool returns only after its dialog closes, so tests that look inside
 * such a dialog arrange a timer or callback before clicking.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QWindow>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#ifndef _WIN32
#include <unistd.h>
#endif

#include "ui/dialogkit/DialogBuilder.h"
#include "image/DibImage.h"
#include "ui/app/LauncherDlg.h"
#include "ui/app/LauncherTools.h"
#include "ui/viewer/StoryboardViewer.h"
#include "ui/app/LauncherTemplate.h"
#include "ui/app/LegionGoldLauncherAction.h"
#ifndef _WIN32
#include "platform/Trash.h"
#endif
#include "tests/ui/support/ScriptedDialogServices.h"
#include "tests/ui/support/UiTestSupport.h"

using namespace korvane;
using Id = LauncherIds;

namespace {

// Holds the scripted services that the launchers and tools of a test refer to. As a fixture member
// they outlive the launchers, which are local to the test bodies.
class LauncherTest : public test::WidgetTest {
protected:
    // Runs the launcher's own modal loop while `action` drives it; a launcher that does
    // not close in time is closed with a result no test expects.
    static int RunModal(CLauncherDlg& launcher, const std::function<void()>& action) {
        // A zero timer fires once the event loop runs, so the action is queued before exec and
        // carried out inside it. Calling the action directly would act on a launcher that is not
        // yet running.
        QTimer::singleShot(0, &launcher, action);
        // Qt drops this timer if the launcher is destroyed first, so the captured reference is not
        // used after the launcher's life.
        QTimer::singleShot(5000, &launcher, [&launcher] { launcher.done(99); });
        return launcher.exec();
    }

    QPushButton* Button(const CLauncherDlg& launcher, int id) { return Control<QPushButton>(launcher, id); }

    ScriptedDialogServices services;
};

// Ties a button to its caption and to its slot in LauncherTools. The pointer to member lets one
// loop fill a different slot on each pass.
struct ToolButton {
    int id;
    const char* caption;
    LauncherTools::Tool LauncherTools::*tool;
};
const ToolButton kToolButtons[] = {
    {Id::kSingleUnitButton, "Single Unit Storyboard Builder", &LauncherTools::singleUnit},
    {Id::kMultiFigureButton, "Multi figures unit storyboard Builder", &LauncherTools::multiFigure},
    {Id::kCossacksButton, "Cossacks converter", &LauncherTools::cossacks},
    {Id::kAmericanConquestButton, "American conquest converter", &LauncherTools::americanConquest},
    {Id::kLegionGoldButton, "Legion gold converter", &LauncherTools::legionGold},
    {Id::kStoryboardViewerButton, "Storyboard viewer", &LauncherTools::storyboardViewer},
    {Id::kUnitFolderButton, "Unit folder", &LauncherTools::unitFolder},
};

}  // namespace

TEST_F(LauncherTest, CaptionsAndIcon) {
    // An empty set of tools is enough here, because captions, layout and icon do not depend on
    // which tools work.
    CLauncherDlg launcher(services, LauncherTools{});
    EXPECT_EQ(launcher.windowTitle(), "Korvane v1.06");
    EXPECT_FALSE(launcher.windowFlags() & Qt::WindowCloseButtonHint);
    EXPECT_FALSE(launcher.windowFlags() & Qt::WindowSystemMenuHint);
    for (const ToolButton& b : kToolButtons) EXPECT_EQ(Button(launcher, b.id)->text(), b.caption);
    EXPECT_EQ(Button(launcher, Id::kEmptyTrashButton)->text(), "Click me if you dare");
    // The viewer comes after the tools and before the trash.
    EXPECT_LT(Button(launcher, Id::kLegionGoldButton)->y(), Button(launcher, Id::kStoryboardViewerButton)->y());
    // Comparing the bottom edge with the top of the next button also rules out an overlap, which
    // comparing two top edges would not.
    EXPECT_LT(Button(launcher, Id::kStoryboardViewerButton)->geometry().bottom(),
              Button(launcher, Id::kEmptyTrashButton)->y());
    EXPECT_EQ(Button(launcher, Id::kExitButton)->text(), "Exit");
    EXPECT_EQ(Control<QGroupBox>(launcher, "authorGroup")->title(), "Author");
    EXPECT_EQ(Control<QGroupBox>(launcher, "legalGroup")->title(), "Legal notice");
    // Two controls that a screen reader would announce alike would appear in this list.
    EXPECT_EQ(test::AmbiguousAccessibleNames(launcher), QStringList{});
    const QList<QSize> sizes = launcher.windowIcon().availableSizes();
    for (const int size : {16, 32, 48}) EXPECT_TRUE(sizes.contains(QSize(size, size))) << size;
}

TEST_F(LauncherTest, NothingIsClippedAtTheDefaultFont) {
    CLauncherDlg launcher(services, LauncherTools{});
    EXPECT_EQ(test::ClippedControls(launcher), QStringList{});
}

TEST_F(LauncherTest, ToolsWithoutADialogStayVisibleAndDisabled) {
    CLauncherDlg launcher(services, LauncherTools{});
    for (const ToolButton& b : kToolButtons) {
        // The launcher is not shown in this test, so isVisible would be false for each button.
        // isHidden tells whether a button was itself hidden.
        EXPECT_FALSE(Button(launcher, b.id)->isHidden()) << b.caption;
        EXPECT_FALSE(Button(launcher, b.id)->isEnabled()) << b.caption;
    }
    EXPECT_FALSE(Button(launcher, Id::kEmptyTrashButton)->isEnabled());
    // Exit needs no tool, so it works even with the empty set.
    EXPECT_TRUE(Button(launcher, Id::kExitButton)->isEnabled());

    // The program's own set: every tool, the viewer and the trash work today.
    CLauncherDlg program(services, DefaultLauncherTools(services));
    for (const int id :
         {Id::kSingleUnitButton, Id::kMultiFigureButton, Id::kCossacksButton, Id::kAmericanConquestButton,
          Id::kLegionGoldButton, Id::kStoryboardViewerButton, Id::kUnitFolderButton})
        EXPECT_TRUE(Button(program, id)->isEnabled()) << id;
    EXPECT_TRUE(Button(program, Id::kEmptyTrashButton)->isEnabled());
}

TEST_F(LauncherTest, ConverterButtonsOpenTheirDialogsModally) {
    CLauncherDlg launcher(services, DefaultLauncherTools(services));
    for (const auto& [id, title] : {std::pair{Id::kCossacksButton, "Cossacks converter"},
                                    std::pair{Id::kAmericanConquestButton, "American conquest converter"},
                                    std::pair{Id::kUnitFolderButton, "Unit folder"}}) {
        QString opened;
        // The timer is set before the click because the click does not return while the dialog is
        // open. The callback runs inside the dialog's own loop, notes the title and presses Escape
        // so that the click can return.
        QTimer::singleShot(0, &launcher, [&opened] {
            QWidget* modal = QApplication::activeModalWidget();
            // With no modal dialog the title stays empty, and the comparison below fails.
            if (!modal) return;
            opened = modal->windowTitle();
            QTest::keyClick(modal, Qt::Key_Escape);
        });
        QTest::mouseClick(Button(launcher, id), Qt::LeftButton);
        EXPECT_EQ(opened.toStdString(), title);
    }
    // Opening and leaving these dialogs must not bring up a message or a file question.
    EXPECT_TRUE(services.Records().empty());
}

TEST_F(LauncherTest, EachToolButtonRunsItsToolOwnedByTheLauncher) {
    for (const ToolButton& b : kToolButtons) {
        std::vector<QWidget*> owners;
        LauncherTools tools;
        // The stub opens nothing and just notes the owner it is given, so both the call and its
        // argument can be checked.
        tools.*(b.tool) = [&owners](QWidget* owner) { owners.push_back(owner); };
        CLauncherDlg launcher(services, tools);
        QTest::mouseClick(Button(launcher, b.id), Qt::LeftButton);
        // The second click shows that a tool can be started again after it has run once.
        QTest::mouseClick(Button(launcher, b.id), Qt::LeftButton);
        EXPECT_EQ(owners, std::vector<QWidget*>({&launcher, &launcher})) << b.caption;
        for (const ToolButton& otherButton : kToolButtons) {
            if (otherButton.id != b.id) {
                // Filling one slot must enable one button. A slot wired to the wrong button would
                // show up here.
                EXPECT_FALSE(Button(launcher, otherButton.id)->isEnabled());
            }
        }
    }
}

namespace {

// A tool dialog that counts its lives and closes itself once its modal loop runs.
struct ProbeDialog : QDialog {
    // The counters are static because ModalTool makes and destroys the dialog itself. The test
    // holds no object to ask, and has to read the results after the dialog is gone.
    static inline int made = 0, destroyed = 0;
    static inline QWidget* lastParent = nullptr;
    static inline bool wasModal = false;
    ProbeDialog(DialogServices&, QWidget* parent) : QDialog(parent) {
        ++made;
        lastParent = parent;
        QTimer::singleShot(0, this, [this] {
            // This must be asked while the loop is running, since the dialog is no longer the
            // active modal widget once it closes. Accepting then ends the loop and lets the click
            // return.
            wasModal = QApplication::activeModalWidget() == this;
            accept();
        });
    }
    ~ProbeDialog() override { ++destroyed; }
};

}  // namespace

TEST_F(LauncherTest, ModalToolMakesAFreshDialogEachTime) {
    LauncherTools tools;
    tools.singleUnit = ModalTool<ProbeDialog>(services);
    CLauncherDlg launcher(services, tools);
    for (int run = 1; run <= 2; ++run) {
        // The dialog closes itself, so both counters are final when the click returns: 1 and 1
        // after the first run, 2 and 2 after the second.
        QTest::mouseClick(Button(launcher, Id::kSingleUnitButton), Qt::LeftButton);
        EXPECT_EQ(ProbeDialog::made, run);
        EXPECT_EQ(ProbeDialog::destroyed, run);  // nothing survives the tool's dialog
        EXPECT_EQ(ProbeDialog::lastParent, &launcher);
        EXPECT_TRUE(ProbeDialog::wasModal);
    }
}

TEST_F(LauncherTest, ExitAndEscapeEndTheLauncher) {
    {
        CLauncherDlg launcher(services, LauncherTools{});
        // Exit ends with the same result as Escape below. If the button did nothing, the time
        // limit in RunModal would give 99 instead of hanging the test.
        EXPECT_EQ(RunModal(launcher, [&] { QTest::mouseClick(Button(launcher, Id::kExitButton), Qt::LeftButton); }),
                  QDialog::Rejected);
    }
    {
        CLauncherDlg launcher(services, LauncherTools{});
        EXPECT_EQ(RunModal(launcher, [&] { QTest::keyClick(&launcher, Qt::Key_Escape); }), QDialog::Rejected);
    }
    EXPECT_TRUE(services.Records().empty());
}

TEST_F(LauncherTest, TrashIsEmptiedOnlyAfterTheUserConfirms) {
    int emptied = 0;
    bool succeeds = true;
    LauncherTools tools;
    // The captures are references, so changing `succeeds` further down changes what the launcher's
    // stored function returns.
    tools.emptyTrash = [&] {
        ++emptied;
        return succeeds;
    };
    CLauncherDlg launcher(services, tools);
    QPushButton* dare = Button(launcher, Id::kEmptyTrashButton);

    // Declined: nothing is deleted.
    services.QueueAnswer(MessageAnswer::No);
    QTest::mouseClick(dare, Qt::LeftButton);
    // The count proves that the function was not called at all, whatever the messages say.
    EXPECT_EQ(emptied, 0);
    auto messages = services.Messages();
    // An assertion that stops the test, because the lines below index into the list.
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].request.buttons, MessageButtons::YesNo);
    // No is the default answer, so pressing Enter without reading does not delete anything.
    EXPECT_EQ(messages[0].request.defaultAnswer, MessageAnswer::No);
    EXPECT_TRUE(messages[0].request.text.contains("for good"));
    EXPECT_EQ(messages[0].owner, &launcher);

    // Confirmed: emptied, then the two-line message.
    services.Clear();
    services.QueueAnswer(MessageAnswer::Yes);
    QTest::mouseClick(dare, Qt::LeftButton);
    EXPECT_EQ(emptied, 1);
    messages = services.Messages();
    // The first message is the question again, so the report of success is the second.
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_EQ(messages[1].request.text, "Bringing out garbage...\nRecycle bin emptied!");
    EXPECT_EQ(messages[1].request.caption, "Brannoc's joke feature");
    EXPECT_EQ(messages[1].request.icon, MessageIcon::None);
    EXPECT_EQ(messages[1].request.buttons, MessageButtons::Ok);
    EXPECT_EQ(messages[1].owner, &launcher);

    // Confirmed but failed: silence after the question.
    services.Clear();
    succeeds = false;
    services.QueueAnswer(MessageAnswer::Yes);
    QTest::mouseClick(dare, Qt::LeftButton);
    // The function did run a second time; its false result is what holds back the closing message,
    // leaving the question as the sole record.
    EXPECT_EQ(emptied, 2);
    EXPECT_EQ(services.Messages().size(), 1u);
}

// The button on a real trash folder (a temporary one, named by the environment the trash
// code is handed), so the launcher and the trash are seen working together.
TEST_F(LauncherTest, EmptiesARealTrashOnlyWhenConfirmed) {
#ifdef _WIN32
    GTEST_SKIP() << "the freedesktop.org trash is Linux's; on Windows the shell's recycle bin is emptied, "
                    "which a test must not touch";
#else
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    const QString home = root.filePath("data/Trash");
    // A freedesktop.org trash keeps the deleted files in `files` and their descriptions in `info`.
    // The letter made below has no description, so emptying must also remove a file without one.
    ASSERT_TRUE(QDir().mkpath(home + "/files") && QDir().mkpath(home + "/info"));
    QFile letter(home + "/files/letter.txt");
    ASSERT_TRUE(letter.open(QIODevice::WriteOnly));
    letter.close();
    // Both paths lie in the temporary folder, and the first is the parent of the Trash folder made
    // above.
    const TrashEnvironment environment{QFile::encodeName(root.filePath("data")).toStdString(),
                                       QFile::encodeName(root.path()).toStdString(), "", ::getuid()};
    LauncherTools tools;
    // The environment is captured by reference. It is declared before the launcher and so is
    // destroyed after it.
    tools.emptyTrash = [&environment] { return EmptyUserTrash(environment); };
    CLauncherDlg launcher(services, tools);
    QPushButton* dare = Button(launcher, Id::kEmptyTrashButton);

    QTest::mouseClick(dare, Qt::LeftButton);  // the question is dismissed
    EXPECT_TRUE(QFile::exists(home + "/files/letter.txt"));

    services.QueueAnswer(MessageAnswer::Yes);
    QTest::mouseClick(dare, Qt::LeftButton);
    EXPECT_FALSE(QFile::exists(home + "/files/letter.txt"));
    // Emptying removes the contents but keeps the folder itself.
    EXPECT_TRUE(QDir(home + "/files").exists());
    EXPECT_EQ(services.Messages().back().request.text, CLauncherDlg::kTrashEmptied);
#endif
}

namespace {

// A Legion Gold sheet: 8 bands of 2 frames of 4 x 4 pixels, each band its own colour.
bool WriteSheet(const QString& path) {
    // The width is 2 frames of 4 pixels and the height 8 bands of 4.
    CDibImage sheet(8, 32, 24, FORMAT_PCX);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 8; ++x)
            sheet.SetPixelColour(x, y, MakeColour(static_cast<std::uint8_t>(30 * (y / 4)), 0, 0));
    return sheet.Save(QFile::encodeName(path).constData(), FORMAT_PCX);
}

}  // namespace

TEST_F(LauncherTest, LegionGoldConvertsTheFolderOfTheChosenFile) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QDir dir(folder.path());
    // The two extensions differ in case, so the search for sheets has to accept both spellings.
    // Picking b.PCX must convert A.pcx as well, as the chosen file merely names the folder.
    ASSERT_TRUE(WriteSheet(dir.filePath("A.pcx")));
    ASSERT_TRUE(WriteSheet(dir.filePath("b.PCX")));

    CLauncherDlg launcher(services, DefaultLauncherTools(services));
    services.QueueFile(dir.filePath("b.PCX"));
    QTest::mouseClick(Button(launcher, Id::kLegionGoldButton), Qt::LeftButton);

    const auto& records = services.Records();
    // One file question and one closing message. A skipped sheet would have added a third record.
    ASSERT_EQ(records.size(), 2u);
    const auto& open = std::get<FileRecord>(records[0]);
    EXPECT_EQ(open.mode, FileRecord::Open);
    EXPECT_EQ(open.owner, &launcher);
    // The file question comes without a filter, default extension or starting folder.
    EXPECT_TRUE(open.request.filter.isEmpty());
    EXPECT_TRUE(open.request.defaultExtension.isEmpty());
    EXPECT_TRUE(open.request.initialPath.isEmpty());
    const auto& done = std::get<MessageRecord>(records[1]);
    EXPECT_EQ(done.request.text, "Done!");
    EXPECT_EQ(done.request.caption, "Finished");
    EXPECT_EQ(done.owner, &launcher);

    CDibImage storyboard(QFile::encodeName(dir.filePath("A.bmp")).constData(), FORMAT_BMP);
    EXPECT_EQ(storyboard.Width(), 11);  // (4 + 1) x 2 + 1
    // The same sum as for the width, over the 8 rows: (4 + 1) x 8 + 1 = 41.
    EXPECT_EQ(storyboard.Height(), 41);
    EXPECT_TRUE(QFile::exists(dir.filePath("b.bmp")));
}

TEST_F(LauncherTest, LegionGoldCancelledDoesNothingAndSkipsAreListed) {
    CLauncherDlg launcher(services, DefaultLauncherTools(services));
    QTest::mouseClick(Button(launcher, Id::kLegionGoldButton), Qt::LeftButton);  // the dialog is cancelled
    // The single record is the file question itself; cancelling it brings no message.
    EXPECT_EQ(services.Records().size(), 1u);

    QTemporaryDir folder;
    const QDir dir(folder.path());
    ASSERT_TRUE(WriteSheet(dir.filePath("good.pcx")));
    QFile broken(dir.filePath("broken.pcx"));
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    // The name matches a sheet but the content does not, so this file is found and then fails to
    // load.
    broken.write("not a picture");
    broken.close();

    services.Clear();
    services.QueueFile(dir.filePath("good.pcx"));
    QTest::mouseClick(Button(launcher, Id::kLegionGoldButton), Qt::LeftButton);
    const auto messages = services.Messages();
    // The list of skipped files comes before the closing message, and one bad sheet does not stop
    // the good one from being converted.
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_TRUE(messages[0].request.text.startsWith("1 file was skipped:"));
    EXPECT_TRUE(messages[0].request.text.contains("broken.pcx"));
    EXPECT_EQ(messages[1].request.text, "Done!");
    EXPECT_TRUE(QFile::exists(dir.filePath("good.bmp")));
}

// A folder without sheets is not "Done!": the message says what was looked for, and where.
TEST_F(LauncherTest, LegionGoldWithoutSheetsSaysWhatItLookedFor) {
    QTemporaryDir folder;
    const QDir dir(folder.path());
    QFile other(dir.filePath("notes.txt"));
    ASSERT_TRUE(other.open(QIODevice::WriteOnly));
    other.close();
    CLauncherDlg launcher(services, DefaultLauncherTools(services));
    // The chosen file need not be a sheet, since its folder is what gets searched.
    services.QueueFile(dir.filePath("notes.txt"));
    QTest::mouseClick(Button(launcher, Id::kLegionGoldButton), Qt::LeftButton);
    const auto messages = services.Messages();
    ASSERT_EQ(messages.size(), 1u);
    // The separators are converted over the whole sentence, so the expected path has the form the
    // platform shows.
    EXPECT_EQ(messages[0].request.text,
              QDir::toNativeSeparators("Nothing to convert: no *.pcx sheet in " + folder.path() + "/."));
    EXPECT_EQ(messages[0].request.caption, "Finished");
    EXPECT_EQ(messages[0].request.icon, MessageIcon::Warning);
    // The folder must hold exactly what it held before, with no output left in it.
    EXPECT_EQ(dir.entryList(QDir::Files), QStringList{"notes.txt"});
}

TEST(LegionGoldLauncherAction, FolderOfChosenFileKeepsItsSeparator) {
    EXPECT_EQ(FolderOfChosenFile("/units/legion/Archer.pcx"), "/units/legion/");
    // A bare file name has no folder part, and the result is then empty and not a dot.
    EXPECT_EQ(FolderOfChosenFile("Archer.pcx"), "");
}

namespace {

// A tool dialog that runs `whileOpen` from inside its modal loop, then closes.
struct BesideTheViewerDialog : QDialog {
    // Static because ModalTool passes just the services and the parent to the constructor, leaving
    // no way to hand over a function. Set it before the dialog opens, as calling an empty
    // std::function throws.
    static inline std::function<void(QDialog&)> whileOpen;
    BesideTheViewerDialog(DialogServices&, QWidget* parent) : QDialog(parent) {
        QTimer::singleShot(0, this, [this] {
            whileOpen(*this);
            accept();
        });
    }
};

// A click as the window system delivers it, which a modal dialog may block.
void ClickThroughWindow(QWidget& widget) {
    // The handle is null until the window has been created on screen, so the widget's window must
    // be shown before this is called. Sending the click to the widget itself would skip the
    // blocking that this test is about.
    QWindow* window = widget.window()->windowHandle();
    ASSERT_NE(window, nullptr);
    // Six pixels from the left edge and half way down hits the box of a check box even where the
    // widget is wider than its text. The point is mapped because the event is delivered in window
    // coordinates.
    const QPoint at = widget.mapTo(widget.window(), QPoint(6, widget.height() / 2));
    QTest::mouseClick(window, Qt::LeftButton, {}, at);
}

}  // namespace

// Viewers are windows of their own, not the launcher's children.
QList<StoryboardViewer*> OpenViewers() {
    QList<StoryboardViewer*> viewers;
    for (QWidget* window : QApplication::topLevelWidgets()) {
        // A viewer that has been closed but not yet destroyed may still be among the top-level
        // widgets, hence the check that it is visible.
        if (auto* viewer = qobject_cast<StoryboardViewer*>(window); viewer && viewer->isVisible())
            viewers.append(viewer);
    }
    return viewers;
}

TEST_F(LauncherTest, AToolDialogBlocksTheLauncherButNotTheViewer) {
    LauncherTools tools = DefaultLauncherTools(services);
    tools.singleUnit = ModalTool<BesideTheViewerDialog>(services);
    CLauncherDlg launcher(services, tools);
    launcher.show();
    // The clicks below go through real windows, so both the launcher and the viewer have to be
    // exposed first.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&launcher));
    QTest::mouseClick(Button(launcher, Id::kStoryboardViewerButton), Qt::LeftButton);
    // The click has returned and the viewer is still open, so it does not run a modal loop.
    // Exactly one is expected, which requires earlier tests to leave no viewer open.
    ASSERT_EQ(OpenViewers().size(), 1);
    StoryboardViewer* viewer = OpenViewers().front();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(viewer));
    auto* fit = viewer->findChild<QCheckBox*>("fitCheck");
    ASSERT_NE(fit, nullptr);

    bool ran = false;
    // Set before the tool button is clicked, because the dialog runs this function as soon as its
    // loop starts. Its references to local variables stay valid, since that click returns before
    // they go out of scope.
    BesideTheViewerDialog::whileOpen = [&](QDialog& dialog) {
        ran = true;
        // Window modality blocks the dialog's parent window and leaves unrelated windows alone.
        // Application modality would block the viewer too.
        EXPECT_EQ(dialog.windowModality(), Qt::WindowModal);
        const bool fitted = fit->isChecked();
        ClickThroughWindow(*fit);
        EXPECT_NE(fit->isChecked(), fitted) << "the viewer took no click beside the tool dialog";
        // The launcher itself waits for its tool: a second tool cannot start meanwhile.
        const qsizetype viewers = OpenViewers().size();
        ClickThroughWindow(*Button(launcher, Id::kStoryboardViewerButton));
        // The viewer button is used for this check because a click that got through would leave
        // one more viewer to count.
        EXPECT_EQ(OpenViewers().size(), viewers);
    };
    QTest::mouseClick(Button(launcher, Id::kSingleUnitButton), Qt::LeftButton);
    // Without this the test would pass even if the dialog had never opened, as the checks above
    // are inside the callback.
    EXPECT_TRUE(ran);
    // The viewer is a window of its own and does not close with the launcher, so the test closes
    // it to keep it out of later counts.
    viewer->close();
}
