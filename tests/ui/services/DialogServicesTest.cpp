/*
 * Checks the scripted and the Qt-backed dialog services, which answer the same kinds of request,
 * and the helper that lets long paths wrap in a message. The scripted service is given its answers
 * first, then asked, then its records are read back. The Qt service opens real modal windows that
 * block the caller, so a test first hands WhenOpen an action and only then makes the call. The
 * action runs from a timer inside the window's own event loop, copies what it sees into the test's
 * locals and closes the window, which lets the call return.
 */
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QColorDialog>
#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTextLayout>
#include <QTimer>
#include <functional>

#include "ui/services/MessageText.h"
#include "ui/services/QtDialogServices.h"
#include "tests/ui/support/ScriptedDialogServices.h"
#include "tests/ui/support/UiTestSupport.h"

using namespace korvane;

TEST(ScriptedDialogServices, RecordsEveryRequestAndAnswersFromItsQueues) {
    // Qt needs an application object before the first QWidget is built, and a plain TEST has no
    // fixture to provide one.
    test::HeadlessApplication();
    ScriptedDialogServices services;
    services.QueueAnswer(MessageAnswer::Yes);
    // File answers are taken in the order queued: SaveFile gets the path, OpenFile the nullopt. A
    // queued nullopt is an answer in its own right, a cancelled dialog, and differs from an empty
    // queue.
    services.QueueFile(QString("/a/b.bmp"));
    services.QueueFile(std::nullopt);
    services.QueueColour(QColor(1, 2, 3));

    QWidget owner;
    EXPECT_EQ(services.Message(&owner, {"Sure?", "Q", MessageIcon::Question, MessageButtons::YesNo}),
              MessageAnswer::Yes);
    EXPECT_EQ(services.SaveFile(&owner, {"", "Bitmaps (*.bmp)", "bmp", "x.bmp", true}), QString("/a/b.bmp"));
    EXPECT_EQ(services.OpenFile(nullptr, {}), std::nullopt);
    EXPECT_EQ(services.ChooseColour(&owner, Qt::red), QColor(1, 2, 3));
    EXPECT_EQ(services.Unanswered(), 0u);

    // Queues empty: the box is dismissed, the dialogs are cancelled.
    EXPECT_EQ(services.Message(nullptr, {"Sure?", "Q", MessageIcon::Question, MessageButtons::YesNo}),
              MessageAnswer::No);
    EXPECT_EQ(services.Message(nullptr, {"Go on?", "Q", MessageIcon::None, MessageButtons::OkCancel}),
              MessageAnswer::Cancel);
    EXPECT_EQ(services.Message(nullptr, {"Done", "", MessageIcon::None, MessageButtons::Ok}), MessageAnswer::Ok);
    EXPECT_EQ(services.ChooseColour(nullptr, Qt::red), std::nullopt);

    const auto& records = services.Records();
    // Four answered calls and four that found their queues empty. This is an ASSERT because the
    // lines below index the list, and std::get throws if a record is of another kind than
    // expected.
    ASSERT_EQ(records.size(), 8u);
    const auto& question = std::get<MessageRecord>(records[0]);
    EXPECT_EQ(question.owner, &owner);
    EXPECT_EQ(question.request.text, "Sure?");
    EXPECT_EQ(question.request.icon, MessageIcon::Question);
    const auto& save = std::get<FileRecord>(records[1]);
    EXPECT_EQ(save.mode, FileRecord::Save);
    EXPECT_EQ(save.request.defaultExtension, "bmp");
    EXPECT_TRUE(save.request.overwritePrompt);
    EXPECT_EQ(std::get<FileRecord>(records[2]).mode, FileRecord::Open);
    EXPECT_EQ(std::get<ColourRecord>(records[3]).initial, QColor(Qt::red));
    EXPECT_EQ(services.Messages().size(), 4u);
}

namespace {

// Drives the next modal window of type T once it is open; closes anything left open after
// a while, so a test can fail but never hang.
template <class T>
void WhenOpen(const std::function<void(T&)>& action) {
    // The timers live on the heap because this function returns before the window exists; they
    // fire later, in the event loop that the modal call runs.
    auto* poll = new QTimer;
    auto* fallback = new QTimer;
    // Both timers retire together, whichever fires first. It runs inside a timeout of one of them,
    // so they go through deleteLater: deleting the sender during its own signal would leave Qt
    // working on a dead object.
    const auto finish = [poll, fallback] {
        poll->stop();
        fallback->stop();
        poll->deleteLater();
        fallback->deleteLater();
    };
    // The action is captured by value, since the reference passed in may be gone by the time the
    // timer fires. A missing modal window, or one of another type, makes the cast null and the
    // poll simply tries again.
    QObject::connect(poll, &QTimer::timeout, [finish, action] {
        if (auto* window = qobject_cast<T*>(QApplication::activeModalWidget())) {
            // Polling stops before the action runs, so an action that spins the event loop cannot
            // be entered a second time.
            finish();
            action(*window);
        }
    });
    QObject::connect(fallback, &QTimer::timeout, [finish] {
        finish();
        if (QWidget* stuck = QApplication::activeModalWidget()) stuck->close();
    });
    // The window is looked for every 10 ms. After 5000 ms without a match the fallback closes
    // whatever modal window is up, so the blocked call returns and the expectations fail.
    poll->start(10);
    fallback->setSingleShot(true);
    fallback->start(5000);
}

// GoogleTest builds a new fixture for each test, so the custom colours held by the service do not
// carry over from one test to another.
class QtDialogServicesTest : public test::WidgetTest {
protected:
    QtDialogServices services;
};

}  // namespace

TEST_F(QtDialogServicesTest, MessageBoxShowsTheRequestAndReturnsTheButton) {
    QString title, text;
    QMessageBox::Icon icon{};
    bool defaultIsNo = false;
    WhenOpen<QMessageBox>([&](QMessageBox& box) {
        title = box.windowTitle();
        text = box.text();
        icon = box.icon();
        defaultIsNo = box.defaultButton() == box.button(QMessageBox::No);
        box.button(QMessageBox::No)->click();
    });
    EXPECT_EQ(services.Message(nullptr,
                               {"Really?", "Asking", MessageIcon::Warning, MessageButtons::YesNo, MessageAnswer::No}),
              MessageAnswer::No);
    EXPECT_EQ(title, "Asking");
    EXPECT_EQ(text, "Really?");
    EXPECT_EQ(icon, QMessageBox::Warning);
    EXPECT_TRUE(defaultIsNo);

    // No caption of its own: the application's name stands in.
    WhenOpen<QMessageBox>([&](QMessageBox& box) {
        title = box.windowTitle();
        icon = box.icon();
        box.button(QMessageBox::Ok)->click();
    });
    EXPECT_EQ(services.Message(nullptr, {"Plain", "", MessageIcon::None, MessageButtons::Ok}), MessageAnswer::Ok);
    EXPECT_EQ(title, QApplication::applicationName());
    EXPECT_EQ(icon, QMessageBox::NoIcon);
}

TEST_F(QtDialogServicesTest, CustomColoursAreKeptFromOneChoiceToTheNext) {
    WhenOpen<QColorDialog>([](QColorDialog& dialog) {
        // The custom colours are static in QColorDialog. This one is set while the dialog is open,
        // so the service finds it only by reading the slots back after the dialog ends.
        QColorDialog::setCustomColor(3, QColor(10, 20, 30));
        dialog.setCurrentColor(QColor(200, 100, 50));
        dialog.accept();
    });
    EXPECT_EQ(services.ChooseColour(nullptr, Qt::white), QColor(200, 100, 50));
    EXPECT_EQ(services.CustomColours()[3], QColor(10, 20, 30));

    // Whatever else changed Qt's shared colours, the chooser opens with ours.
    QColorDialog::setCustomColor(3, Qt::black);
    QColor seen, initial;
    WhenOpen<QColorDialog>([&](QColorDialog& dialog) {
        seen = QColorDialog::customColor(3);
        initial = dialog.currentColor();
        dialog.reject();
    });
    EXPECT_EQ(services.ChooseColour(nullptr, QColor(0, 128, 0)), std::nullopt);
    EXPECT_EQ(seen, QColor(10, 20, 30));
    EXPECT_EQ(initial, QColor(0, 128, 0));
}

TEST_F(QtDialogServicesTest, FileDialogsTakeFilterExtensionNameAndOverwritePrompt) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    QStringList filters;
    QString suffix, title;
    // Starts as true, the opposite of what is expected, so the check below also proves that the
    // action ran.
    bool confirms = true;
    QFileDialog::AcceptMode mode{};
    WhenOpen<QFileDialog>([&](QFileDialog& dialog) {
        filters = dialog.nameFilters();
        suffix = dialog.defaultSuffix();
        title = dialog.windowTitle();
        confirms = !dialog.testOption(QFileDialog::DontConfirmOverwrite);
        mode = dialog.acceptMode();
        dialog.reject();
    });
    EXPECT_EQ(services.SaveFile(nullptr, {"Save storyboard", "Bitmaps (*.bmp);;All files (*)", "bmp",
                                          folder.filePath("Archer.bmp"), false}),
              std::nullopt);
    EXPECT_EQ(filters, QStringList({"Bitmaps (*.bmp)", "All files (*)"}));
    EXPECT_EQ(suffix, "bmp");
    EXPECT_EQ(title, "Save storyboard");
    EXPECT_FALSE(confirms);
    EXPECT_EQ(mode, QFileDialog::AcceptSave);

    QString directory;
    WhenOpen<QFileDialog>([&](QFileDialog& dialog) {
        directory = dialog.directory().absolutePath();
        mode = dialog.acceptMode();
        // Past the dialog's own checks, which wait on its folder being listed.
        static_cast<QDialog&>(dialog).done(QDialog::Accepted);
    });
    // The temporary QFile closes at the end of the statement and leaves an empty file behind for
    // the dialog to start on.
    QFile(folder.filePath("chosen.pcx")).open(QIODevice::WriteOnly);
    EXPECT_EQ(services.OpenFile(nullptr, {"", "", "", folder.filePath("chosen.pcx"), true}),
              folder.filePath("chosen.pcx"));
    EXPECT_EQ(directory, QDir(folder.path()).absolutePath());
    EXPECT_EQ(mode, QFileDialog::AcceptOpen);
}

TEST_F(QtDialogServicesTest, AMessageWithDetailsKeepsThemOutOfItsTextAndWithinTheScreen) {
    QString text, details;
    QSize size;
    MessageRequest request{"20 frames were skipped:\n\n20 frames: cannot create its folder", "Cossacks converter",
                           MessageIcon::Warning};
    // The 400 lines go into the details alone; the action measures the box while it is still open,
    // before OK closes it.
    for (int i = 0; i < 400; ++i) request.details += QString("/units/Knight/CivIII/SW/Knight%1.bmp: no room\n").arg(i);
    WhenOpen<QMessageBox>([&](QMessageBox& box) {
        text = box.text();
        details = box.detailedText();
        size = box.sizeHint();
        box.button(QMessageBox::Ok)->click();
    });
    services.Message(nullptr, request);
    EXPECT_EQ(text, request.text);
    EXPECT_EQ(details, request.details);
    // Four hundred lines of details, yet the box is no taller than its few lines of text.
    EXPECT_LT(size.height(), 300);
}

TEST(MessageText, APathWrapsAfterItsSeparatorsAndNeverInsideAName) {
    test::HeadlessApplication();
    const QString text =
        "cannot write /home/modder/civ3-units/storyboards-in-progress/Knight-archer-with-banner.bmp: "
        "/home/modder/civ3-units/storyboards-in-progress is a file, not a folder";
    const QString wrapped = WrapPathsAtSeparators(text);
    QString visible = wrapped;
    // Undoes the two substitutions: zero-width spaces are dropped and non-breaking hyphens become
    // plain ones. The next check shows that a hyphen outside a path is left alone.
    visible.remove(QChar(0x200B)).replace(QChar(0x2011), '-');
    EXPECT_EQ(visible, text);  // nothing a reader sees has changed
    EXPECT_EQ(WrapPathsAtSeparators("Plain words - with a dash."), "Plain words - with a dash.");

    // Laid out narrow, as a message box would: every line starts after a space or a separator.
    const QFont font = QApplication::font();
    for (const int width : {120, 200, 320}) {
        QTextLayout layout(wrapped, font);
        QTextOption option;
        option.setWrapMode(QTextOption::WordWrap);
        layout.setTextOption(option);
        layout.beginLayout();
        // A line takes up text only once its width is set, so the width must be given before the
        // next createLine, which returns an invalid line when the text is used up.
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) line.setLineWidth(width);
        layout.endLayout();
        // Starts at 1 because the first line has no character before it. Spaces at a break stay
        // with the line above, so the character before a line's start is the one that allowed the
        // break.
        for (int i = 1; i < layout.lineCount(); ++i) {
            const QChar before = wrapped[layout.lineAt(i).textStart() - 1];
            EXPECT_TRUE(before == ' ' || before == QChar(0x200B))
                << width << ": line " << i << " starts after U+" << std::hex << static_cast<int>(before.unicode());
        }
    }
}
