/*
 * Drives the viewer window: an opened file is shown as a whole sheet and as one moving cell, while
 * input arrives from the controls panel, keys, drops and the clock. These paths meet in ShowFrame,
 * which takes the row from the controls and the frame number from its caller, then updates both
 * pictures and the controls. Opening a file passes through ShowOpened and ShowGrid first, so that
 * colours, speed and row names are set before a frame is drawn. Playing is a clock tick that calls
 * Step(1), so it shares frame_ with stepping by hand.
 */
#include "ui/viewer/StoryboardViewer.h"

#include "unit/RenderedChoices.h"

#include <QCheckBox>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMimeData>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>

#include "image/FormatNames.h"
#include "ui/services/ApplicationIcon.h"
#include "ui/services/DialogServices.h"
#include "ui/services/FileFilters.h"
#include "ui/viewer/StoryboardViews.h"
#include "ui/viewer/ViewerAccessible.h"
#include "ui/viewer/ViewerControls.h"
#include "ui/widgets/ValueLabel.h"

namespace korvane {

const QString StoryboardViewer::kTitle = "Storyboard viewer";

namespace {

// The compass as the number pad shows it. With NumLock off the pad sends the keys printed
// under its digits (End for 1, Down for 2 ...), marked as keypad keys: they turn the unit too,
// while the arrows and Home or End elsewhere keep their own meaning.
std::optional<Orientation> KeypadOrientation(const QKeyEvent& event) {
    // Digits count with or without the keypad mark, so the digit row above the letters turns the
    // unit as well. 5, the middle of the compass, has no direction.
    switch (event.key()) {
        case Qt::Key_1: return Orientation::SW;
        case Qt::Key_2: return Orientation::S;
        case Qt::Key_3: return Orientation::SE;
        case Qt::Key_6: return Orientation::E;
        case Qt::Key_9: return Orientation::NE;
        case Qt::Key_8: return Orientation::N;
        case Qt::Key_7: return Orientation::NW;
        case Qt::Key_4: return Orientation::W;
        default: break;
    }
    // Without this test a plain Left or Right would become a direction and HandleKey could no
    // longer step with it.
    if (!event.modifiers().testFlag(Qt::KeypadModifier)) return std::nullopt;
    switch (event.key()) {
        case Qt::Key_End: return Orientation::SW;
        case Qt::Key_Down: return Orientation::S;
        case Qt::Key_PageDown: return Orientation::SE;
        case Qt::Key_Right: return Orientation::E;
        case Qt::Key_PageUp: return Orientation::NE;
        case Qt::Key_Up: return Orientation::N;
        case Qt::Key_Home: return Orientation::NW;
        case Qt::Key_Left: return Orientation::W;
        default: return std::nullopt;
    }
}

}  // namespace

QString UnitFilePatterns() { return "*.flc *.FLC *.fli *.FLI"; }

// The layout comes first because the later steps use the widgets it creates. The tick is hooked up
// last, when there is a complete window for Step to work on.
StoryboardViewer::StoryboardViewer(DialogServices& services, std::unique_ptr<ViewerClock> clock, QWidget* parent)
    : QWidget(parent, Qt::Window), services_(services), clock_(std::move(clock)) {
    setObjectName("storyboardViewer");
    setWindowTitle(kTitle);
    setWindowIcon(ApplicationIcon());
    setAcceptDrops(true);
    DescribeViewerToAssistiveTechnology();
    BuildLayout();
    ConnectControls();
    BuildMenu();
    ApplySettings();
    clock_->onTick = [this] { Step(1); };
}

// The callback holds `this`, and clock_ is declared before document_, so it is destroyed after it.
// Clearing the callback here keeps a late tick from reaching members that are already gone.
StoryboardViewer::~StoryboardViewer() { clock_->onTick = nullptr; }

// Creates the widgets and nests the layouts. The two views start without a parent and pass to
// their scroll areas through setWidget. frameView_ has to exist before ViewerControls, which is
// given a reference to it.
void StoryboardViewer::BuildLayout() {
    sheetView_ = new SheetView;
    sheetView_->setObjectName("sheetView");
    sheetView_->setAccessibleName("Storyboard");
    sheetArea_ = new QScrollArea(this);
    sheetArea_->setObjectName("sheetArea");
    sheetArea_->setWidget(sheetView_);
    sheetArea_->setWidgetResizable(true);
    sheetArea_->setAlignment(Qt::AlignCenter);

    frameView_ = new FrameView;
    frameView_->setObjectName("frameView");
    frameView_->setAccessibleName("Animation");
    // A zoomed frame larger than its place scrolls rather than being cut off.
    frameArea_ = new QScrollArea(this);
    frameArea_->setObjectName("frameArea");
    frameArea_->setWidget(frameView_);
    frameArea_->setWidgetResizable(true);
    frameArea_->setMinimumSize(140, 140);
    // Enlarged past its place, a frame shows its middle first: sprites stand in their cells' centre.
    for (QScrollBar* bar : {frameArea_->horizontalScrollBar(), frameArea_->verticalScrollBar()}) {
        // The middle is set again whenever the range changes, so a new zoom or window size
        // recentres the frame: a range of 0 to 200 gives 100.
        connect(bar, &QScrollBar::rangeChanged, bar, [bar](int low, int high) { bar->setValue((low + high) / 2); });
    }
    // Arrow keys step the animation wherever the focus is, instead of scrolling a picture.
    sheetArea_->installEventFilter(this);
    frameArea_->installEventFilter(this);

    openButton_ = MakeViewerButton("Open...", "openButton", this);
    fitCheck_ = new QCheckBox("Fit to window", this);
    fitCheck_->setObjectName("fitCheck");
    // Checked before ConnectControls runs, so the toggle handler is not called; the sheet area was
    // made resizable above to agree with it.
    fitCheck_->setChecked(true);
    fitCheck_->setFocusPolicy(Qt::TabFocus);
    statusLabel_ = new QLabel(this);
    statusLabel_->setObjectName("statusLabel");
    statusLabel_->setWordWrap(true);
    unitLabel_ = new QLabel(this);
    unitLabel_->setObjectName("unitLabel");
    unitLabel_->setWordWrap(true);
    controls_ = new ViewerControls(services_, *frameView_, this);

    auto* side = new QVBoxLayout;
    side->addWidget(frameArea_, 1);
    side->addWidget(controls_);

    auto* top = new QHBoxLayout;
    top->addWidget(openButton_);
    top->addWidget(fitCheck_);
    top->addStretch(1);
    auto* left = new QVBoxLayout;
    left->addLayout(top);
    left->addWidget(sheetArea_, 1);
    left->addWidget(unitLabel_);
    left->addWidget(statusLabel_);

    auto* layout = new QHBoxLayout(this);
    layout->addLayout(left, 3);
    layout->addLayout(side, 2);
    resize(900, 640);
    frameView_->setFocus();
    // Puts the pictures and controls into a state that matches the document before a file is
    // opened.
    ShowFrame(0);
}

void StoryboardViewer::ConnectControls() {
    connect(openButton_, &QPushButton::clicked, this, &StoryboardViewer::Browse);
    connect(fitCheck_, &QCheckBox::toggled, this, [this](bool fitted) {
        // A resizable area stretches the sheet view to the space it has; otherwise the view keeps
        // its own size and the area scrolls.
        sheetArea_->setWidgetResizable(fitted);
        sheetView_->SetFitted(fitted);
    });
    connect(controls_, &ViewerControls::PlayPressed, this, &StoryboardViewer::TogglePlay);
    connect(controls_, &ViewerControls::StepPressed, this, &StoryboardViewer::Step);
    connect(controls_, &ViewerControls::RowChosen, this, [this] { ShowFrame(frame_); });
    // A running clock is restarted with the new interval. A stopped one stays stopped and gets the
    // interval when TogglePlay starts it.
    connect(controls_, &ViewerControls::SpeedChanged, this, [this] {
        if (clock_->IsRunning()) clock_->Start(controls_->IntervalMs());
    });
    connect(controls_, &ViewerControls::CellSizeChosen, this, &StoryboardViewer::ApplyHandGrid);
    connect(controls_, &ViewerControls::ColoursChanged, this, [this] {
        document_.SetCivilizationColours(controls_->Colours());
        ShowFrame(frame_);
    });
    connect(controls_, &ViewerControls::SetUpChanged, this, &StoryboardViewer::RememberSettings);
    connect(controls_, &ViewerControls::RoleMarksToggled, this, [this](bool shown) {
        // Marked by the export dialog's last choices, the command's defaults until it was used.
        const auto rules = roleRulesFor(rendered_);
        // Choices that yield no rules clear the marks, but roleMarksShown_ still records the wish,
        // so the marks can return after an export dialog supplies usable rules.
        document_.SetRoleMarks(shown && rules.ok() ? std::optional<PixelRoleRules>(rules.value()) : std::nullopt);
        roleMarksShown_ = shown;
        ShowFrame(frame_);
    });
}

bool StoryboardViewer::OpenFile(const QString& path) {
    QString error;
    // A failure returns before ShowOpened, so the window's title, sheet and frame are left alone
    // and the path is not remembered.
    if (!document_.Open(path, error)) {
        services_.Inform(this, "Cannot open " + path + ":\n" + error, kTitle, MessageIcon::Error);
        return false;
    }
    ShowOpened();
    RememberFile(path);
    return true;
}

// Playing stops before anything of the new file is shown. The document gets the panel's colours
// before its sheet is fetched, and ShowGrid comes last because it draws the first frame.
void StoryboardViewer::ShowOpened() {
    Pause();
    document_.SetCivilizationColours(controls_->Colours());
    sheetView_->SetSheet(document_.Sheet());
    setWindowTitle(QFileInfo(document_.Path()).fileName() + " - " + kTitle);
    ShowValue(*unitLabel_, document_.UnitRecordLine());
    if (const std::optional<int> interval = document_.FileIntervalMs()) {
        controls_->FollowFileSpeed(*interval);
    } else {
        controls_->FollowUserSpeed();
    }
    ShowNotes();
    ShowGrid();
    // The first frame of a unit file shows before its sheet is made: taking out the whole
    // storyboard costs more than drawing one frame.
    if (document_.IsUnitFile()) QTimer::singleShot(0, this, &StoryboardViewer::BuildUnitSheet);
}

// Rows are filled in before ShowFrame, which reads the current row from the controls.
void StoryboardViewer::ShowGrid() {
    if (document_.Grid()) controls_->ShowGrid(*document_.Grid());
    controls_->ShowRows(document_.RowNames());
    ShowFrame(0);
}

void StoryboardViewer::ShowNotes() { ShowValue(*statusLabel_, document_.Notes()); }

void StoryboardViewer::BuildUnitSheet() {
    const QString notes = document_.Notes();
    // False with unchanged notes means there is nothing new to show. False with changed notes goes
    // on, so that the new message reaches the status line.
    if (!document_.BuildUnitSheet() && document_.Notes() == notes) return;
    sheetView_->SetSheet(document_.Sheet());
    if (document_.Notes() != notes) ShowNotes();
    ShowFrame(frame_);
}

void StoryboardViewer::Browse() {
    FileRequest request;
    request.title = "Open a storyboard";
    // Every format the core reads, named by the core's own table, in both letter cases.
    const QString pictures = NamePatterns(
        {FORMAT_BMP, FORMAT_PNG, FORMAT_PCX, FORMAT_GIF, FORMAT_TGA, FORMAT_ICO, FORMAT_WBMP});
    request.filter = "Storyboards and unit animations (" + pictures + " " + UnitFilePatterns() +
                     ");;Unit animations (" + UnitFilePatterns() + ");;All files (*)";
    // The dialog starts at the open file, or in the last folder from the settings when nothing is
    // open.
    request.initialPath = document_.IsEmpty() ? settings_.lastFolder : document_.Path();
    if (const auto chosen = services_.OpenFile(this, request)) OpenFile(*chosen);
}

// Notes are refreshed whether or not the size is accepted, so a refusal can be read. The grid and
// frame are reset to the start only when it is accepted.
void StoryboardViewer::ApplyHandGrid(int width, int height) {
    if (document_.Picture().IsEmpty()) return;
    const bool used = document_.UseCellSize(static_cast<std::uint32_t>(width), static_cast<std::uint32_t>(height));
    ShowNotes();
    if (used) ShowGrid();
}

int StoryboardViewer::CurrentRow() const { return controls_->Row(); }

// Any frame number will do, as it is wrapped into the row. When nothing can be played, the frame
// number, the cell picture and the sheet's highlight are cleared together, so no remnant of an
// earlier file stays visible.
void StoryboardViewer::ShowFrame(int frame) {
    const bool playable = document_.Playable();
    // A unit file's grid is its own: directions and frames.
    controls_->Enable(playable, !document_.Picture().IsEmpty() && !document_.IsUnitFile());
    if (!playable) {
        frame_ = 0;
        cellImage_ = QImage();
        frameView_->SetFrame(cellImage_);
        sheetView_->SetCurrentCell({});
        controls_->ShowNoFrame(document_.Grid().has_value());
        return;
    }
    const int columns = static_cast<int>(document_.Grid()->columns);
    // C++ keeps the sign of the dividend in a remainder, hence the second step: with 10 columns,
    // -1 becomes -1 + 10 = 9 and 10 becomes 0. It divides by the column count, so it must stay
    // behind the playable check.
    frame_ = ((frame % columns) + columns) % columns;
    // A negative row, meaning no choice, falls back to the first instead of becoming a huge
    // unsigned number.
    const auto row = static_cast<std::uint32_t>(std::max(0, CurrentRow()));
    const ShownCell cell = document_.Cell(row, static_cast<std::uint32_t>(frame_));
    cellImage_ = cell.image;
    // Drawing a frame of a long flic is where its damage is found.
    if (document_.IsPlayedFrameByFrame()) ShowNotes();
    frameView_->SetFrame(cellImage_, cell.offset);
    sheetView_->SetCurrentCell(cell.rect);
    controls_->ShowFrameNumber(frame_, columns);
}

void StoryboardViewer::Step(int by) { ShowFrame(frame_ + by); }

// Pausing needs no condition, while starting depends on the controls allowing it.
void StoryboardViewer::TogglePlay() {
    if (clock_->IsRunning()) {
        Pause();
    } else if (controls_->CanPlay()) {
        clock_->Start(controls_->IntervalMs());
        controls_->ShowPlaying(true);
    }
}

void StoryboardViewer::Pause() {
    clock_->Stop();
    controls_->ShowPlaying(false);
}

// Directions have a meaning only when the grid has one row for each orientation; with other row
// counts the key does nothing. The row is looked up by its place in kStoryboardOrder, and the
// redraw follows from the controls' RowChosen signal.
void StoryboardViewer::ChooseOrientation(Orientation o) {
    const auto& grid = document_.Grid();
    if (!grid || grid->rows != kOrientationCount) return;
    for (std::size_t row = 0; row < kStoryboardOrder.size(); ++row) {
        if (kStoryboardOrder[row] == o) controls_->ChooseRow(static_cast<int>(row));
    }
}

// The keypad test stands before the arrows: keypad Left with NumLock off turns the unit west,
// while the ordinary Left key steps back. A direction key counts as handled even if the grid has
// no such row, so it is not passed on.
bool StoryboardViewer::HandleKey(const QKeyEvent& event) {
    if (event.key() == Qt::Key_Space) {
        TogglePlay();
    } else if (const auto o = KeypadOrientation(event)) {
        ChooseOrientation(*o);
    } else if (event.key() == Qt::Key_Left) {
        Step(-1);
    } else if (event.key() == Qt::Key_Right) {
        Step(1);
    } else {
        return false;
    }
    return true;
}

void StoryboardViewer::keyPressEvent(QKeyEvent* event) {
    if (HandleKey(*event)) {
        event->accept();
    } else {
        QWidget::keyPressEvent(event);
    }
}

bool StoryboardViewer::eventFilter(QObject* watched, QEvent* event) {
    // Returning true keeps the key from the scroll area, which would otherwise scroll with the
    // arrows.
    if (event->type() == QEvent::KeyPress && HandleKey(*static_cast<QKeyEvent*>(event))) return true;
    return QWidget::eventFilter(watched, event);
}

void StoryboardViewer::dragEnterEvent(QDragEnterEvent* event) {
    const QList<QUrl> urls = event->mimeData()->urls();
    // The first item decides; further files in the same drag are ignored, here and on the drop.
    if (!urls.isEmpty() && urls.first().isLocalFile()) event->acceptProposedAction();
}

void StoryboardViewer::dropEvent(QDropEvent* event) {
    const QList<QUrl> urls = event->mimeData()->urls();
    if (urls.isEmpty() || !urls.first().isLocalFile()) return;
    event->acceptProposedAction();
    OpenFile(urls.first().toLocalFile());
}

StoryboardViewer* OpenStoryboardViewer(DialogServices& services, QWidget* owner, const QString& path) {
    auto* viewer = new StoryboardViewer(services, MakeTimerClock(), owner);
    // The window deletes itself when closed, so a caller that keeps the returned pointer must
    // watch for its destruction. The viewer is returned even if the file could not be opened.
    viewer->setAttribute(Qt::WA_DeleteOnClose);
    viewer->show();
    if (!path.isEmpty()) viewer->OpenFile(path);
    return viewer;
}

}  // namespace korvane
