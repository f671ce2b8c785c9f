#include "ui/viewer/StoryboardViewer.h"

#include <algorithm>

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMimeData>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpinBox>
#include <QVBoxLayout>

#include "image/CountedNoun.h"
#include "ui/services/ApplicationIcon.h"
#include "ui/services/BitmapBridge.h"
#include "ui/services/DialogServices.h"
#include "ui/services/FileFilters.h"
#include "image/FormatNames.h"
#include "image/PictureFile.h"
#include "ui/services/PathConversion.h"
#include "storyboard/RowAnimation.h"
#include "storyboard/StoryboardGrid.h"
#include "ui/viewer/CivilizationPaletteList.h"
#include "ui/viewer/GameDrawnFrame.h"
#include "ui/viewer/StoryboardViews.h"
#include "ui/viewer/ViewerAccessible.h"
#include "storyboard/TerrainTextures.h"

namespace korvane {

const QString StoryboardViewer::kTitle = "Storyboard viewer";

namespace {

constexpr int kLargestZoom = 8;
constexpr int kDefaultFps = 10;

QPushButton* MakeButton(const QString& caption, const QString& name, QWidget* parent) {
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(name);
    // Clicking leaves the keyboard with the animation, so Space and the arrows keep working.
    button->setFocusPolicy(Qt::TabFocus);
    return button;
}

QSpinBox* MakeSpin(const QString& name, const QString& accessibleName, int low, int high, int value, QWidget* parent) {
    auto* spin = new QSpinBox(parent);
    spin->setObjectName(name);
    spin->setAccessibleName(accessibleName);
    spin->setRange(low, high);
    spin->setValue(value);
    return spin;
}

// The compass as the number pad shows it. With NumLock off the pad sends the keys printed
// under its digits (End for 1, Down for 2 ...), marked as keypad keys: they turn the unit too,
// while the arrows and Home or End elsewhere keep their own meaning.
std::optional<Orientation> KeypadOrientation(const QKeyEvent& event) {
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

StoryboardViewer::StoryboardViewer(DialogServices& services, std::unique_ptr<ViewerClock> clock, QWidget* parent)
    : QWidget(parent, Qt::Window), services_(services), clock_(std::move(clock)) {
    setObjectName("storyboardViewer");
    setWindowTitle(kTitle);
    setWindowIcon(ApplicationIcon());
    setAcceptDrops(true);
    DescribeViewerToAssistiveTechnology();
    BuildControls();
    BuildMenu();
    ApplySettings();
    clock_->onTick = [this] { Step(1); };
}

StoryboardViewer::~StoryboardViewer() { clock_->onTick = nullptr; }

void StoryboardViewer::BuildControls() {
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
        connect(bar, &QScrollBar::rangeChanged, bar, [bar](int low, int high) { bar->setValue((low + high) / 2); });
    }
    // Arrow keys step the animation wherever the focus is, instead of scrolling a picture.
    sheetArea_->installEventFilter(this);
    frameArea_->installEventFilter(this);

    openButton_ = MakeButton("Open...", "openButton", this);
    fitCheck_ = new QCheckBox("Fit to window", this);
    fitCheck_->setObjectName("fitCheck");
    fitCheck_->setChecked(true);
    fitCheck_->setFocusPolicy(Qt::TabFocus);
    statusLabel_ = new QLabel(this);
    statusLabel_->setObjectName("statusLabel");
    statusLabel_->setWordWrap(true);
    unitLabel_ = new QLabel(this);
    unitLabel_->setObjectName("unitLabel");
    unitLabel_->setWordWrap(true);

    rowCombo_ = new QComboBox(this);
    rowCombo_->setObjectName("orientationCombo");
    rowCombo_->setAccessibleName("Orientation");
    rowCombo_->setFocusPolicy(Qt::TabFocus);
    previousButton_ = MakeButton("<", "previousButton", this);
    previousButton_->setAccessibleName("Previous frame");
    playButton_ = MakeButton("Play", "playButton", this);
    nextButton_ = MakeButton(">", "nextButton", this);
    nextButton_->setAccessibleName("Next frame");
    // No faster than an animation written from the storyboard can play.
    fpsSpin_ = MakeSpin("fpsSpin", "Frames per second", 1, static_cast<int>(kFastestAnimationFps), kDefaultFps, this);
    zoomSpin_ = MakeSpin("zoomSpin", "Zoom", 1, kLargestZoom, 2, this);
    zoomSpin_->setSuffix("x");
    backgroundCombo_ = new QComboBox(this);
    backgroundCombo_->setObjectName("backgroundCombo");
    backgroundCombo_->setAccessibleName("Background");
    backgroundCombo_->setFocusPolicy(Qt::TabFocus);
    backgroundCombo_->addItem("Colour");
    for (int t = 0; t < kTerrainCount; ++t)
        backgroundCombo_->addItem(QString::fromUtf8(TerrainName(static_cast<korvane::Terrain>(t))));
    colourButton_ = MakeButton("Colour...", "colourButton", this);
    civilizationList_ = new CivilizationPaletteList(services_, this);
    outlineCheck_ = new QCheckBox("Tile outline", this);
    outlineCheck_->setObjectName("tileOutlineCheck");
    outlineCheck_->setFocusPolicy(Qt::TabFocus);
    frameLabel_ = new QLabel(this);
    frameLabel_->setObjectName("frameLabel");
    cellLabel_ = new QLabel(this);
    cellLabel_->setObjectName("cellLabel");

    cellWidthSpin_ = MakeSpin("cellWidthSpin", "Cell width", 1, 9999, 64, this);
    cellHeightSpin_ = MakeSpin("cellHeightSpin", "Cell height", 1, 9999, 48, this);
    applyGridButton_ = MakeButton("Use this grid", "applyGridButton", this);

    auto* playRow = new QHBoxLayout;
    playRow->addWidget(previousButton_);
    playRow->addWidget(playButton_);
    playRow->addWidget(nextButton_);
    auto* animation = new QGroupBox("Animation", this);
    auto* form = new QFormLayout(animation);
    form->addRow("Orientation", rowCombo_);
    form->addRow(playRow);
    form->addRow("Frames per second", fpsSpin_);
    form->addRow("Zoom", zoomSpin_);
    auto* backgroundRow = new QHBoxLayout;
    backgroundRow->addWidget(backgroundCombo_, 1);
    backgroundRow->addWidget(colourButton_);
    // A row of two controls gets no buddy from the form; the label names the list itself, so
    // that screen readers announce the list by its caption.
    auto* backgroundLabel = new QLabel("Background", animation);
    backgroundLabel->setBuddy(backgroundCombo_);
    form->addRow(backgroundLabel, backgroundRow);
    form->addRow("Civilization colours", civilizationList_);
    form->addRow(outlineCheck_);
    form->addRow(frameLabel_);
    form->addRow(cellLabel_);

    auto* gridBox = new QGroupBox("Grid", this);
    auto* gridForm = new QFormLayout(gridBox);
    gridForm->addRow("Cell width", cellWidthSpin_);
    gridForm->addRow("Cell height", cellHeightSpin_);
    gridForm->addRow(applyGridButton_);

    auto* side = new QVBoxLayout;
    side->addWidget(frameArea_, 1);
    side->addWidget(animation);
    side->addWidget(gridBox);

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

    connect(openButton_, &QPushButton::clicked, this, &StoryboardViewer::Browse);
    connect(fitCheck_, &QCheckBox::toggled, this, [this](bool fitted) {
        sheetArea_->setWidgetResizable(fitted);
        sheetView_->SetFitted(fitted);
    });
    connect(playButton_, &QPushButton::clicked, this, &StoryboardViewer::TogglePlay);
    connect(previousButton_, &QPushButton::clicked, this, [this] { Step(-1); });
    connect(nextButton_, &QPushButton::clicked, this, [this] { Step(1); });
    connect(rowCombo_, &QComboBox::currentIndexChanged, this, [this] { ShowFrame(frame_); });
    connect(fpsSpin_, &QSpinBox::valueChanged, this, [this] {
        fileIntervalMs_.reset();  // the user's speed from now on, not the file's
        if (clock_->IsRunning()) clock_->Start(IntervalMs());
    });
    connect(zoomSpin_, &QSpinBox::valueChanged, frameView_, &FrameView::SetZoom);
    connect(backgroundCombo_, &QComboBox::currentIndexChanged, this, [this](int index) {
        colourButton_->setEnabled(index == 0);
        if (index == 0) {
            frameView_->SetBackground(backgroundColour_);
        } else {
            frameView_->SetBackground(TerrainTile(index - 1));
        }
    });
    connect(colourButton_, &QPushButton::clicked, this, &StoryboardViewer::ChooseBackground);
    connect(applyGridButton_, &QPushButton::clicked, this, &StoryboardViewer::ApplyHandGrid);
    connect(civilizationList_, &CivilizationPaletteList::ColoursChanged, this, &StoryboardViewer::UpdateDrawing);
    connect(outlineCheck_, &QCheckBox::toggled, this,
            [this](bool shown) { frameView_->SetTileOutline(shown ? TileOutlineImage() : QImage()); });

    frameView_->SetZoom(zoomSpin_->value());
    frameView_->SetBackground(backgroundColour_);
    frameView_->setFocus();
    ShowFrame(0);
}

bool StoryboardViewer::OpenFile(const QString& path) {
    if (FormatFromPath(ToPath(path)) == FORMAT_FLC) return OpenUnitFile(path);
    auto picture = ReadPictureFile(ToPath(path));
    if (!picture) {
        services_.Inform(this, "Cannot open " + path + ":\n" + QString::fromLocal8Bit(picture.error().c_str()), kTitle,
                         MessageIcon::Error);
        return false;
    }
    ShowPicture(picture.value(), path);
    std::string error;
    if (const auto reading = readStoryboardGrid(picture_, {}, error)) {
        statusLabel_->clear();
        UseGrid(reading->geometry);
    } else {
        statusLabel_->setText(QFileInfo(path).fileName() + ": " + QString::fromStdString(error) +
                              ". Set the cell size under Grid and press \"Use this grid\".");
        FillRows();
        ShowFrame(0);
    }
    RememberFile(path);
    return true;
}

void StoryboardViewer::ShowPicture(CDibImage& picture, const QString& path) {
    Pause();
    picture_.TakeOver(picture);
    path_ = path;
    // Opaque: the sheet shows the file's own colours, and painting skips a search for alpha.
    sheet_ = ToImage(picture_).convertToFormat(QImage::Format_RGB32);
    indexed_ = picture_.BitCount() == 8 ? ToImage(picture_) : QImage();
    unit_.reset();
    grid_.reset();
    UpdateDrawing();
    sheetView_->SetSheet(sheet_);
    setWindowTitle(QFileInfo(path).fileName() + " - " + kTitle);
    unitLabel_->clear();
    fileIntervalMs_.reset();
}

void StoryboardViewer::Browse() {
    FileRequest request;
    request.title = "Open a storyboard";
    // Every format the core reads, named by the core's own table, in both letter cases.
    const QString pictures = NamePatterns(
        {FORMAT_BMP, FORMAT_PNG, FORMAT_PCX, FORMAT_GIF, FORMAT_TGA, FORMAT_ICO, FORMAT_WBMP});
    request.filter = "Storyboards and unit animations (" + pictures + " " + UnitFilePatterns() +
                     ");;Unit animations (" + UnitFilePatterns() + ");;All files (*)";
    request.initialPath = path_.isEmpty() ? settings_.lastFolder : path_;
    if (const auto chosen = services_.OpenFile(this, request)) OpenFile(*chosen);
}

void StoryboardViewer::ApplyHandGrid() {
    if (picture_.IsEmpty()) return;
    GridHint hint;
    hint.cellWidth = static_cast<std::uint32_t>(cellWidthSpin_->value());
    hint.cellHeight = static_cast<std::uint32_t>(cellHeightSpin_->value());
    std::string error;
    if (const auto reading = readStoryboardGrid(picture_, hint, error)) {
        statusLabel_->clear();
        UseGrid(reading->geometry);
    } else {
        statusLabel_->setText(QString::fromStdString(error));
    }
}

void StoryboardViewer::UseGrid(const StoryboardGeometry& grid) {
    grid_ = grid;
    cellWidthSpin_->setValue(static_cast<int>(grid.cellWidth));
    cellHeightSpin_->setValue(static_cast<int>(grid.cellHeight));
    const auto counted = [](std::uint32_t count, const char* what) {
        return QString::fromStdString(Counted(count, what));
    };
    cellLabel_->setText(QString("Cell %1 x %2, %3, %4")
                            .arg(grid.cellWidth)
                            .arg(grid.cellHeight)
                            .arg(counted(grid.columns, "frame"), counted(grid.rows, "row")));
    FillRows();
    ShowFrame(0);
}

void StoryboardViewer::FillRows() {
    const QSignalBlocker blocker(rowCombo_);
    rowCombo_->clear();
    if (!grid_) return;
    for (std::uint32_t row = 0; row < grid_->rows; ++row) {
        // Eight rows are the eight orientations in storyboard order; fewer are only numbered.
        rowCombo_->addItem(grid_->rows == kOrientationCount ? QString(orientationName(kStoryboardOrder[row]))
                                                            : QString("Row %1").arg(row + 1));
    }
}

int StoryboardViewer::CurrentRow() const { return rowCombo_->currentIndex(); }

int StoryboardViewer::IntervalMs() const { return fileIntervalMs_.value_or(1000 / fpsSpin_->value()); }

void StoryboardViewer::ShowFrame(int frame) {
    const bool playable = grid_ && grid_->columns > 0 && grid_->rows > 0 && grid_->cellWidth > 0 &&
                          grid_->cellHeight > 0;
    for (QWidget* control : {static_cast<QWidget*>(playButton_), static_cast<QWidget*>(previousButton_),
                             static_cast<QWidget*>(nextButton_), static_cast<QWidget*>(rowCombo_)}) {
        control->setEnabled(playable);
    }
    // A unit file's grid is its own: directions and frames.
    applyGridButton_->setEnabled(!picture_.IsEmpty() && !unit_);
    if (!playable) {
        frame_ = 0;
        cellImage_ = QImage();
        frameView_->SetFrame(cellImage_);
        sheetView_->SetCurrentCell({});
        frameLabel_->setText("No frame");
        if (!grid_) cellLabel_->setText("No grid");
        return;
    }
    const int columns = static_cast<int>(grid_->columns);
    frame_ = ((frame % columns) + columns) % columns;
    const auto row = static_cast<std::uint32_t>(std::max(0, CurrentRow()));
    const QRect cell(static_cast<int>(grid_->cellLeft(static_cast<std::uint32_t>(frame_))),
                     static_cast<int>(grid_->cellTop(row)), static_cast<int>(grid_->cellWidth),
                     static_cast<int>(grid_->cellHeight));
    if (unit_) {
        ShowUnitFrame(row, static_cast<std::uint32_t>(frame_));
    } else {
        cellImage_ = indexed_.isNull() ? SeeThroughCell(sheet_, cell) : GameDrawnFrame(indexed_.copy(cell), drawing_);
        frameView_->SetFrame(cellImage_);
    }
    sheetView_->SetCurrentCell(cell);
    frameLabel_->setText(QString("Frame %1 of %2").arg(frame_ + 1).arg(columns));
}

void StoryboardViewer::Step(int by) { ShowFrame(frame_ + by); }

void StoryboardViewer::TogglePlay() {
    if (clock_->IsRunning()) {
        Pause();
    } else if (playButton_->isEnabled()) {
        clock_->Start(IntervalMs());
        playButton_->setText("Pause");
    }
}

void StoryboardViewer::Pause() {
    clock_->Stop();
    playButton_->setText("Play");
}

void StoryboardViewer::ChooseOrientation(Orientation o) {
    if (!grid_ || grid_->rows != kOrientationCount) return;
    for (std::size_t row = 0; row < kStoryboardOrder.size(); ++row) {
        if (kStoryboardOrder[row] == o) rowCombo_->setCurrentIndex(static_cast<int>(row));
    }
}

void StoryboardViewer::ChooseBackground() {
    if (const auto colour = services_.ChooseColour(this, backgroundColour_)) {
        backgroundColour_ = *colour;
        frameView_->SetBackground(backgroundColour_);
        RememberSettings();
    }
}

void StoryboardViewer::UpdateDrawing() {
    const std::span<const RgbQuad> palette = unit_ ? std::span<const RgbQuad>(unit_->palette)
                                                   : std::span<const RgbQuad>(
                                                         picture_.Palette(),
                                                         picture_.IsEmpty() ? 0 : picture_.PaletteBytes() / 4);
    drawing_ = drawingTable(palette, civilizationList_->Colours());
    if (!indexed_.isNull() || unit_) ShowFrame(frame_);
}

const QPixmap& StoryboardViewer::TerrainTile(int index) {
    QPixmap& tile = terrains_[static_cast<std::size_t>(index)];
    if (tile.isNull()) {
        korvane::CDibImage texture;
        if (DrawTerrainTexture(static_cast<korvane::Terrain>(index), texture)) tile = korvane::ToBitmapHandle(texture);
    }
    return tile;
}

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
    if (event->type() == QEvent::KeyPress && HandleKey(*static_cast<QKeyEvent*>(event))) return true;
    return QWidget::eventFilter(watched, event);
}

void StoryboardViewer::dragEnterEvent(QDragEnterEvent* event) {
    const QList<QUrl> urls = event->mimeData()->urls();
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
    viewer->setAttribute(Qt::WA_DeleteOnClose);
    viewer->show();
    if (!path.isEmpty()) viewer->OpenFile(path);
    return viewer;
}

}  // namespace korvane
