/*
 * Builds the panel beside the animation and turns the user's choices into effects. Zoom,
 * background and tile outline go straight to the frame view, while playing, stepping, row, speed
 * and cell size leave as signals for the owner to act on. The playing interval is the open file's
 * until the user changes the speed box. Restore runs once after construction: it fills the
 * controls and then connects them to SetUpChanged, so that later changes can be stored through
 * Remember.
 */
#include "ui/viewer/ViewerControls.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>
#include <cmath>

#include "image/CountedNoun.h"
#include "storyboard/RowAnimation.h"
#include "storyboard/TerrainTextures.h"
#include "ui/services/BitmapBridge.h"
#include "ui/services/DialogServices.h"
#include "ui/viewer/CivilizationPaletteList.h"
#include "ui/viewer/GameDrawnFrame.h"
#include "ui/viewer/StoryboardViews.h"
#include "ui/viewer/ViewerSettings.h"
#include "ui/widgets/ValueLabel.h"

namespace korvane {

namespace {

constexpr int kLargestZoom = 8;
constexpr int kDefaultFps = 10;

QSpinBox* MakeSpin(const QString& name, const QString& accessibleName, int low, int high, int value, QWidget* parent) {
    auto* spin = new QSpinBox(parent);
    spin->setObjectName(name);
    spin->setAccessibleName(accessibleName);
    // The range has to be set before the value: a new QSpinBox holds 0 to 99 and would cut a
    // larger one.
    spin->setRange(low, high);
    spin->setValue(value);
    return spin;
}

QString CountedText(std::uint32_t count, const char* what) { return QString::fromStdString(Counted(count, what)); }

}  // namespace

QPushButton* MakeViewerButton(const QString& caption, const QString& name, QWidget* parent) {
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(name);
    // Clicking leaves the keyboard with the animation, so Space and the arrows keep working.
    button->setFocusPolicy(Qt::TabFocus);
    return button;
}

ViewerControls::ViewerControls(DialogServices& services, FrameView& frameView, QWidget* parent)
    : QWidget(parent), services_(services), frameView_(frameView) {
    setObjectName("viewerControls");
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(BuildAnimationBox());
    layout->addWidget(BuildGridBox());
    // The boxes must be built first, as they create the zoom box read here. Its starting value was
    // set before any connection, so the frame view has to be told of it directly, as of the
    // colour.
    frameView_.SetZoom(zoomSpin_->value());
    frameView_.SetBackground(backgroundColour_);
}

QWidget* ViewerControls::BuildAnimationBox() {
    auto* animation = new QGroupBox("Animation", this);
    rowCombo_ = new QComboBox(animation);
    rowCombo_->setObjectName("orientationCombo");
    rowCombo_->setAccessibleName("Orientation");
    rowCombo_->setFocusPolicy(Qt::TabFocus);
    previousButton_ = MakeViewerButton("<", "previousButton", animation);
    previousButton_->setAccessibleName("Previous frame");
    playButton_ = MakeViewerButton("Play", "playButton", animation);
    nextButton_ = MakeViewerButton(">", "nextButton", animation);
    nextButton_->setAccessibleName("Next frame");
    // No faster than an animation written from the storyboard can play.
    fpsSpin_ = MakeSpin("fpsSpin", "Frames per second", 1, static_cast<int>(kFastestAnimationFps), kDefaultFps,
                        animation);
    zoomSpin_ = MakeSpin("zoomSpin", "Zoom", 1, kLargestZoom, 2, animation);
    zoomSpin_->setSuffix("x");
    backgroundCombo_ = new QComboBox(animation);
    backgroundCombo_->setObjectName("backgroundCombo");
    backgroundCombo_->setAccessibleName("Background");
    backgroundCombo_->setFocusPolicy(Qt::TabFocus);
    // The colour is entry 0 and the terrains follow from 1, the numbering that ShowBackground and
    // the stored setting rely on.
    backgroundCombo_->addItem("Colour");
    for (int t = 0; t < kTerrainCount; ++t)
        backgroundCombo_->addItem(QString::fromUtf8(TerrainName(static_cast<Terrain>(t))));
    colourButton_ = MakeViewerButton("Colour...", "colourButton", animation);
    civilizationList_ = new CivilizationPaletteList(services_, animation);
    outlineCheck_ = new QCheckBox("Tile outline", animation);
    outlineCheck_->setObjectName("tileOutlineCheck");
    outlineCheck_->setFocusPolicy(Qt::TabFocus);
    rolesCheck_ = new QCheckBox("Palette roles", animation);
    rolesCheck_->setObjectName("paletteRolesCheck");
    rolesCheck_->setFocusPolicy(Qt::TabFocus);
    rolesCheck_->setToolTip(
        "Marks what the unit export makes of a rendered frame's pixels: shadow blue, "
        "civilization colour yellow, see-through red");
    frameLabel_ = new QLabel(animation);
    frameLabel_->setObjectName("frameLabel");
    cellLabel_ = new QLabel(animation);
    cellLabel_->setObjectName("cellLabel");

    auto* playRow = new QHBoxLayout;
    playRow->addWidget(previousButton_);
    playRow->addWidget(playButton_);
    playRow->addWidget(nextButton_);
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
    form->addRow(rolesCheck_);
    form->addRow(frameLabel_);
    form->addRow(cellLabel_);
    // Connected last: adding the first background entry already changes the combo's index, and
    // with an earlier connection ShowBackground would run before the colour button exists.
    ConnectAnimationBox();
    return animation;
}

void ViewerControls::ConnectAnimationBox() {
    connect(playButton_, &QPushButton::clicked, this, &ViewerControls::PlayPressed);
    connect(previousButton_, &QPushButton::clicked, this, [this] { emit StepPressed(-1); });
    connect(nextButton_, &QPushButton::clicked, this, [this] { emit StepPressed(1); });
    // A row set through ChooseRow sends RowChosen just as a click does, unless it is the current
    // one already.
    connect(rowCombo_, &QComboBox::currentIndexChanged, this, &ViewerControls::RowChosen);
    // The file's interval is dropped before the signal, so that a receiver asking IntervalMs gets
    // the box's speed. valueChanged also fires for values set by code, which is why
    // FollowFileSpeed blocks it.
    connect(fpsSpin_, &QSpinBox::valueChanged, this, [this] {
        fileIntervalMs_.reset();  // the user's speed from now on, not the file's
        emit SpeedChanged();
    });
    connect(zoomSpin_, &QSpinBox::valueChanged, &frameView_, &FrameView::SetZoom);
    connect(backgroundCombo_, &QComboBox::currentIndexChanged, this, &ViewerControls::ShowBackground);
    connect(colourButton_, &QPushButton::clicked, this, &ViewerControls::ChooseBackgroundColour);
    connect(civilizationList_, &CivilizationPaletteList::ColoursChanged, this, &ViewerControls::ColoursChanged);
    connect(outlineCheck_, &QCheckBox::toggled, this,
            [this](bool shown) { frameView_.SetTileOutline(shown ? TileOutlineImage() : QImage()); });
    connect(rolesCheck_, &QCheckBox::toggled, this, &ViewerControls::RoleMarksToggled);
}

// Editing the two sizes has no effect by itself; CellSizeChosen goes out when the button is
// pressed. The lowest value of 1 rules out a cell without width or height.
QWidget* ViewerControls::BuildGridBox() {
    auto* gridBox = new QGroupBox("Grid", this);
    cellWidthSpin_ = MakeSpin("cellWidthSpin", "Cell width", 1, 9999, 64, gridBox);
    cellHeightSpin_ = MakeSpin("cellHeightSpin", "Cell height", 1, 9999, 48, gridBox);
    applyGridButton_ = MakeViewerButton("Use this grid", "applyGridButton", gridBox);
    auto* gridForm = new QFormLayout(gridBox);
    gridForm->addRow("Cell width", cellWidthSpin_);
    gridForm->addRow("Cell height", cellHeightSpin_);
    gridForm->addRow(applyGridButton_);
    connect(applyGridButton_, &QPushButton::clicked, this,
            [this] { emit CellSizeChosen(cellWidthSpin_->value(), cellHeightSpin_->value()); });
    return gridBox;
}

void ViewerControls::ShowRows(const QStringList& names) {
    // Clearing and refilling both move the current index, so without the blocker RowChosen would
    // go out for an emptied list. With no names, Row gives -1 afterwards.
    const QSignalBlocker blocker(rowCombo_);
    rowCombo_->clear();
    rowCombo_->addItems(names);
}

int ViewerControls::Row() const { return rowCombo_->currentIndex(); }

QString ViewerControls::RowName() const { return rowCombo_->currentText(); }

void ViewerControls::ChooseRow(int row) { rowCombo_->setCurrentIndex(row); }

void ViewerControls::ShowGrid(const StoryboardGeometry& grid) {
    cellWidthSpin_->setValue(static_cast<int>(grid.cellWidth));
    cellHeightSpin_->setValue(static_cast<int>(grid.cellHeight));
    ShowValue(*cellLabel_, QString("Cell %1 x %2, %3, %4")
                               .arg(grid.cellWidth)
                               .arg(grid.cellHeight)
                               .arg(CountedText(grid.columns, "frame"), CountedText(grid.rows, "row")));
}

// Frames count from 0 within the program and from 1 on screen: frame 0 of 10 reads "Frame 1 of
// 10".
void ViewerControls::ShowFrameNumber(int frame, int frames) {
    ShowValue(*frameLabel_, QString("Frame %1 of %2").arg(frame + 1).arg(frames));
}

void ViewerControls::ShowNoFrame(bool gridKnown) {
    ShowValue(*frameLabel_, "No frame");
    if (!gridKnown) ShowValue(*cellLabel_, "No grid");
}

// Speed, zoom and background are not touched here and stay usable without a playable file.
void ViewerControls::Enable(bool playable, bool cellSizeSettable) {
    for (QWidget* control : {static_cast<QWidget*>(playButton_), static_cast<QWidget*>(previousButton_),
                             static_cast<QWidget*>(nextButton_), static_cast<QWidget*>(rowCombo_)}) {
        control->setEnabled(playable);
    }
    applyGridButton_->setEnabled(cellSizeSettable);
}

// The play button's own state is the record of whether there is something to play, so Enable has
// to run when that changes.
bool ViewerControls::CanPlay() const { return playButton_->isEnabled(); }

void ViewerControls::ShowPlaying(bool playing) { playButton_->setText(playing ? "Pause" : "Play"); }

// An interval of 70 ms gives 1000 / 70 = 14.3, shown as 14. The box alone would then give 1000 /
// 14 = 71 ms, so the exact 70 is kept beside it. At 3000 ms the quotient rounds to 0 and the box
// shows its lowest value, 1.
void ViewerControls::FollowFileSpeed(int intervalMs) {
    {
        // Without the blocker the new value would pass for the user's and send SpeedChanged, and
        // after Restore SetUpChanged as well.
        const QSignalBlocker blocker(fpsSpin_);
        fpsSpin_->setValue(static_cast<int>(std::lround(1000.0 / std::max(1, intervalMs))));
    }
    // The clock keeps the file's exact interval until the user sets another.
    fileIntervalMs_ = std::max(1, intervalMs);
}

void ViewerControls::FollowUserSpeed() { fileIntervalMs_.reset(); }

// Whole milliseconds, rounded down: 30 frames per second give 33 ms. The division is done even
// while a file's interval is held, so it relies on the box not going below 1.
int ViewerControls::IntervalMs() const { return fileIntervalMs_.value_or(1000 / fpsSpin_->value()); }

const CivilizationColours* ViewerControls::Colours() const { return civilizationList_->Colours(); }

// The colour button is enabled for entry 0 alone. Terrain entries are one higher than the
// terrain's number, so entry 3 shows tile 2.
void ViewerControls::ShowBackground(int index) {
    colourButton_->setEnabled(index == 0);
    if (index == 0) {
        frameView_.SetBackground(backgroundColour_);
    } else {
        frameView_.SetBackground(TerrainTile(index - 1));
    }
}

void ViewerControls::ChooseBackgroundColour() {
    // An empty answer leaves the colour and the set-up as they were. A new colour can go to the
    // view at once, because the button is enabled only while the plain colour is the background.
    if (const auto colour = services_.ChooseColour(this, backgroundColour_)) {
        backgroundColour_ = *colour;
        frameView_.SetBackground(backgroundColour_);
        emit SetUpChanged();
    }
}

const QPixmap& ViewerControls::TerrainTile(int index) {
    QPixmap& tile = terrains_[static_cast<std::size_t>(index)];
    // A tile that could not be drawn stays null and is tried again the next time it is chosen.
    if (tile.isNull()) {
        CDibImage texture;
        if (DrawTerrainTexture(static_cast<Terrain>(index), texture)) tile = ToBitmapHandle(texture);
    }
    return tile;
}

// To be called once: a second call would connect the signals again, and a change would then be
// reported twice.
void ViewerControls::Restore(const ViewerSettings& settings) {
    backgroundColour_ = settings.colour;
    // Set directly, because setCurrentIndex below sends nothing when the stored background is the
    // entry already chosen.
    frameView_.SetBackground(backgroundColour_);
    fpsSpin_->setValue(settings.fps);
    zoomSpin_->setValue(settings.zoom);
    // A stored number outside the list is passed over and the present background stays.
    if (settings.background >= 0 && settings.background < backgroundCombo_->count()) {
        backgroundCombo_->setCurrentIndex(settings.background);
    }
    outlineCheck_->setChecked(settings.tileOutline);
    civilizationList_->Restore(settings.civilizationColours);

    // From here on every change is remembered at once.
    for (QSpinBox* spin : {fpsSpin_, zoomSpin_})
        connect(spin, &QSpinBox::valueChanged, this, &ViewerControls::SetUpChanged);
    connect(backgroundCombo_, &QComboBox::currentIndexChanged, this, &ViewerControls::SetUpChanged);
    connect(outlineCheck_, &QCheckBox::toggled, this, &ViewerControls::SetUpChanged);
    connect(civilizationList_, &CivilizationPaletteList::ColoursChanged, this, &ViewerControls::SetUpChanged);
}

void ViewerControls::Remember(ViewerSettings& settings) const {
    settings.background = backgroundCombo_->currentIndex();
    // The colour is stored even while a terrain is shown, so it is there when the user goes back
    // to it. The "Palette roles" tick is not stored.
    settings.colour = backgroundColour_;
    // While a unit file plays at its own speed, the speed box shows the file's, not the user's.
    if (!fileIntervalMs_) settings.fps = fpsSpin_->value();
    settings.zoom = zoomSpin_->value();
    settings.tileOutline = outlineCheck_->isChecked();
    settings.civilizationColours = civilizationList_->Choice();
}

}  // namespace korvane
