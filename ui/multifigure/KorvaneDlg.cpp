/*
 * Keeps three things in step: the dialog's controls, the placements held in stored_, and the
 * composer. A formation choice goes to stored_ and from there to the rows; an edit goes the other
 * way, as RefreshPreview reads the controls, copies the placed fields back to stored_ and lays one
 * composed frame on preview_. The updating_ flag holds RefreshPreview back while code fills
 * controls, and no preview is composed until the figures taking part have pictures. Generate reads
 * the same controls, checks them and has the storyboard written. Controls must be bound before any
 * other method runs.
 */
#include "ui/multifigure/KorvaneDlg.h"

#include <QAbstractSlider>
#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QLabel>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <algorithm>
#include <iterator>
#include <memory>

#include "ui/services/BitmapBridge.h"
#include "ui/dialogkit/ButtonChoice.h"
#include "ui/dialogkit/DialogBuilder.h"
#include "ui/services/DialogServices.h"
#include "ui/widgets/EditNumeric.h"
#include "ui/widgets/FieldStepping.h"
#include "formation/FormationChoices.h"
#include "ui/multifigure/FormationPicture.h"
#include "ui/multifigure/KorvaneTemplate.h"
#include "formation/PreviewPicture.h"
#include "ui/multifigure/OrientationSliderCtrl.h"
#include "ui/services/PathConversion.h"
#include "ui/services/RememberedSettings.h"
#include "ui/services/RepaintNow.h"
#include "storyboard/SingleUnitRules.h"
#include "storyboard/TerrainTextures.h"
#include "storyboard/TileOutline.h"
#include "ui/widgets/PathLabel.h"
#include "ui/widgets/UpDown.h"
#include "ui/widgets/ValueLabel.h"

namespace korvane {
namespace {

using Id = KorvaneIds;

// The order is that of the width and depth radio buttons, and the index is also what Remember
// saves: Tight is 0, Far is 3. Reordering would change the meaning of settings already saved.
constexpr Spreading kSpreadings[4] = {Spreading::Tight, Spreading::Normal, Spreading::Spread, Spreading::Far};
// Must agree with the initial orientationPosition_ in the header, also 6: FillFromStored writes
// that member to the slider at the end of Initialise and would replace a different start value.
constexpr int kOrientationDialS = 6;

std::int32_t Whole(const CEditNumeric* field) { return static_cast<std::int32_t>(field->Value()); }

// The round sliders of the preview: the view's dial and the frame's.
QWidget* MakeSlider(const ControlTemplate& control, QWidget* parent) {
    if (control.id == Id::kOrientationSlider) return new COrientationSliderCtrl(parent);
    if (control.id == Id::kFrameSlider) return new CRoundSliderCtrl(parent);
    return nullptr;
}

// update() queues a repaint, so the dial is drawn with its new zero even when its value stays the
// same.
void SetZero(CRoundSliderCtrl& slider, int degrees) {
    slider.SetZero(degrees);
    slider.update();
}

// Makes a message from the loader or the composer fit to show: "no such file" becomes "No such
// file". An empty text is returned as it is, since it has no first character to change.
QString Sentence(const std::string& text) {
    QString sentence = QString::fromStdString(text);
    if (!sentence.isEmpty()) sentence[0] = sentence[0].toUpper();
    return sentence;
}

}  // namespace

const QString KorvaneDlg::kMissingInputText = "You still have some fource files not select";

KorvaneDlg::KorvaneDlg(DialogServices& services, QWidget* parent) : QDialog(parent), services_(services) {
    const DialogControls controls = BuildDialog(KorvaneTemplate(), *this, services_, MakeSlider);
    BindControls(controls);
    // The names are those the template gives its picture labels, "formationPicture0" onwards, and
    // the code is cast straight to Formation. The pictures are drawn after BuildDialog because
    // they take the size of the finished labels.
    for (int code = 0; code < kFormationCount; ++code) {
        auto* picture = controls.Bind<QLabel>(QString("formationPicture%1").arg(code));
        picture->setPixmap(
            QPixmap::fromImage(DrawFormationPicture(static_cast<Formation>(code), picture->size(), font())));
    }
    // With no formation chosen InputsMissing looks at every row, so a preview then needs a picture
    // in all of them.
    stored_.figureCount = kMaxFigures;
    // Sixteen steps a figure; ChooseFormation narrows the range to the formation's own count, for
    // example 0 to 64 for four figures.
    progress_->setRange(0, 16 * kMaxFigures);
    progress_->setValue(0);
    // Initialise sets the defaults while nothing is connected yet. Recall comes after
    // ConnectControls, so that checking a remembered radio button runs the same code as a user's
    // choice. No picture is loaded so far, so a RefreshPreview on the way returns at once.
    Initialise(controls);
    ConnectControls(controls);
    Recall(controls);
}

namespace {

// Rows count from 0 in the code and from 1 in the settings: k = 2 with "x" gives "figure3/x".
// Recall and Remember both build their keys here, so they cannot drift apart.
QString RowKey(int k, const char* what) { return QString("figure%1/%2").arg(k + 1).arg(what); }

}  // namespace

void KorvaneDlg::Recall(const DialogControls& controls) {
    const std::unique_ptr<QSettings> settings = RememberedSettings("multiFigure");
    inputFolder_ = settings->value("inputFolder").toString();
    outputFolder_ = settings->value("outputFolder").toString();
    // A missing key gives the fallback, text that is no number reads as 0, and the result is
    // brought into range. A saved width of 9 becomes 3, so the values can be used below as indexes
    // into the radio button ids.
    const auto number = [&settings](const QString& key, int fallback, int low, int high) {
        return std::clamp(settings->value(key, fallback).toInt(), low, high);
    };
    // Set before the rows are read, because row.High takes the frame count to find the upper limit
    // of a field.
    frameCount_->SetValue(number("frameCount", 15, kMinFrameCount, kMaxFrameCount));
    sizePercent_->SetValue(number("sizePercent", 100, 0, kMaxSizePercent));
    background_->setCurrentIndex(number("background", 0, 0, background_->count() - 1));
    // A missing or unreadable colour name gives an invalid QColor, and the grey set in the header
    // stays.
    if (const QColor colour(settings->value("colour").toString()); colour.isValid()) previewColour_ = colour;
    grid_->setChecked(settings->value("grid", false).toBool());
    shadow_->setChecked(settings->value("shadow", false).toBool());
    frame_->setChecked(settings->value("frame", false).toBool());
    // Choosing them again places the figures as the formation does; the rows then take back
    // what the user had changed.
    controls.Bind<QRadioButton>(Id::kWidthRadio[number("width", 1, 0, 3)])->setChecked(true);
    controls.Bind<QRadioButton>(Id::kDepthRadio[number("depth", 1, 0, 3)])->setChecked(true);
    // The formation comes after both spreadings: while formation_ is empty they are just noted,
    // and this choice then places the figures with both. The fallback -1 stands for no formation.
    if (const int code = number("formation", -1, -1, kFormationCount - 1); code >= 0)
        controls.Bind<QRadioButton>(Id::kFormationRadio[code])->setChecked(true);
    // The first field of the first row stands for the whole set: without it no rows were saved,
    // and they keep what the defaults or the formation gave them.
    if (!settings->contains(RowKey(0, kFigureFields[0].key))) return;
    updating_ = true;
    for (int k = 0; k < kMaxFigures; ++k) {
        const FigureRow& row = rows_[k];
        FigureSettings& f = stored_.figures[k];
        for (std::size_t i = 0; i < kFigureFields.size(); ++i) {
            const FigureField& field = kFigureFields[i];
            const QString key = RowKey(k, field.key);
            const std::int32_t high = row.High(i, Whole(frameCount_));
            // What a formation places goes back through FillFromStored, the rest straight to its control.
            if (field.placed) {
                // FillFromStored writes stored_ over the placed fields, so a value put straight
                // into the control here would be lost.
                field.set(f, number(key, field.get(f), field.low, high));
            } else {
                row.SetValue(i, number(key, row.Value(i), field.low, high));
            }
        }
    }
    // Also clears updating_, which was set before the loop.
    FillFromStored();
}

// Writes the keys that Recall reads, so a key or a coding changed here has to change there too.
// The output folder is kept but not the output file, so a new dialog asks for a name again.
void KorvaneDlg::Remember() const {
    const std::unique_ptr<QSettings> settings = RememberedSettings("multiFigure");
    settings->setValue("inputFolder", inputFolder_);
    settings->setValue("outputFolder", outputFolder_);
    settings->setValue("frameCount", Whole(frameCount_));
    settings->setValue("sizePercent", Whole(sizePercent_));
    settings->setValue("background", background_->currentIndex());
    settings->setValue("colour", previewColour_.name());
    settings->setValue("grid", grid_->isChecked());
    settings->setValue("shadow", shadow_->isChecked());
    settings->setValue("frame", frame_->isChecked());
    // Saved as an index into kSpreadings, which is the number of the radio button Recall checks.
    settings->setValue("width", static_cast<int>(std::find(std::begin(kSpreadings), std::end(kSpreadings), width_) -
                                                 std::begin(kSpreadings)));
    settings->setValue("depth", static_cast<int>(std::find(std::begin(kSpreadings), std::end(kSpreadings), depth_) -
                                                 std::begin(kSpreadings)));
    settings->setValue("formation", formation_ ? static_cast<int>(*formation_) : -1);
    // Rows beyond the formation's figure count are saved as well, so their values are back when a
    // larger formation is chosen later.
    for (int k = 0; k < kMaxFigures; ++k) {
        for (std::size_t i = 0; i < kFigureFields.size(); ++i)
            settings->setValue(RowKey(k, kFigureFields[i].key), rows_[k].Value(i));
    }
}

// QDialog's accept() and reject() both end here, so a finished storyboard and a cancelled dialog
// save the set-up alike.
void KorvaneDlg::done(int result) {
    Remember();
    QDialog::done(result);
}

KorvaneDlg::~KorvaneDlg() = default;

// Borrowed from composer_, not owned by the dialog: a caller must not delete it. A refresh that
// yields no frame leaves the earlier pointer in place.
const CDibImage* KorvaneDlg::LastPreviewFrame() const { return lastFrame_; }

// Has to run before Initialise, ConnectControls and Recall, which use these pointers without
// testing them.
void KorvaneDlg::BindControls(const DialogControls& controls) {
    for (int k = 0; k < kMaxFigures; ++k) rows_[k].Bind(controls, Id::kFigureRows[k]);
    frameCount_ = controls.Bind<CEditNumeric>(Id::kFrameCountEdit);
    sizePercent_ = controls.Bind<CEditNumeric>(Id::kSizePercentEdit);
    background_ = controls.Bind<QComboBox>(Id::kBackgroundList);
    grid_ = controls.Bind<QCheckBox>(Id::kGridCheck);
    shadow_ = controls.Bind<QCheckBox>(Id::kShadowCheck);
    frame_ = controls.Bind<QCheckBox>(Id::kFrameCheck);
    displayOrder_ = controls.Bind<QListWidget>(Id::kDisplayOrderList);
    outputText_ = controls.Bind<QLabel>(Id::kOutputText);
    cellWidthNotice_ = controls.Bind<QLabel>(Id::kCellWidthNotice);
    orientationSlider_ = controls.Bind<CRoundSliderCtrl>(Id::kOrientationSlider);
    frameSlider_ = controls.Bind<CRoundSliderCtrl>(Id::kFrameSlider);
    previewLabel_ = controls.Bind<QLabel>(Id::kPreviewPicture);
    progress_ = controls.Bind<QProgressBar>(Id::kGenerateProgress);
    generate_ = controls.Bind<QPushButton>(Id::kGenerateButton);
}

void KorvaneDlg::Initialise(const DialogControls& controls) {
    generate_->setEnabled(false);
    // Stays set through the whole method; FillFromStored clears it at the end.
    updating_ = true;
    orientationSlider_->setRange(0, kDirectionCount - 1);
    SetZero(*orientationSlider_, 270);
    orientationSlider_->setValue(kOrientationDialS);

    for (int k = 0; k < kMaxFigures; ++k) rows_[k].Initialise(controls, Id::kFigureRows[k]);
    sizePercent_->SetParameters(0, kMaxSizePercent, 100, 0, true);
    // The colour entry must stay first: BuildBackground takes index 0 as plain colour and index i
    // as terrain i - 1.
    QStringList backgrounds{"<Color>"};
    for (int terrain = 0; terrain < kTerrainCount; ++terrain)
        backgrounds << QString::fromUtf8(TerrainName(static_cast<Terrain>(terrain)));
    background_->addItems(backgrounds);
    frameCount_->SetParameters(kMinFrameCount, kMaxFrameCount, 15, 0, true);
    // Called by hand because the field's signal is not connected yet; it gives the End fields and
    // the frame slider their ranges.
    FrameCountChanged();

    controls.Bind<QRadioButton>(Id::kWidthRadio[1])->setChecked(true);
    controls.Bind<QRadioButton>(Id::kDepthRadio[1])->setChecked(true);
    // Checking the buttons above calls nothing at this stage, so the members are set here to match
    // them.
    width_ = depth_ = Spreading::Normal;
    FillFromStored();
}

void KorvaneDlg::ConnectControls(const DialogControls& controls) {
    for (int code = 0; code < kFormationCount; ++code) {
        OnChosen(*controls.Bind<QRadioButton>(Id::kFormationRadio[code]), *this,
                 [this, code] { ChooseFormation(code); });
    }
    for (int i = 0; i < 4; ++i) {
        const Spreading value = kSpreadings[i];
        OnChosen(*controls.Bind<QRadioButton>(Id::kWidthRadio[i]), *this,
                 [this, value] { ChooseSpreading(true, value); });
        OnChosen(*controls.Bind<QRadioButton>(Id::kDepthRadio[i]), *this,
                 [this, value] { ChooseSpreading(false, value); });
    }
    for (int k = 0; k < kMaxFigures; ++k) {
        const FigureRow& row = rows_[k];
        connect(row.browse, &QPushButton::clicked, this, [this, k] { ChooseInput(k); });
        // Either array can hold null entries, hence the test.
        for (CEditNumeric* field : row.numbers)
            if (field != nullptr) connect(field, &CEditNumeric::changed, this, &KorvaneDlg::RefreshPreview);
        // A choice the user makes, not a selection set in code, recomposes the preview.
        for (QComboBox* list : row.lists)
            if (list != nullptr) connect(list, &QComboBox::activated, this, &KorvaneDlg::RefreshPreview);
    }
    // Not connected to RefreshPreview directly: the ranges that depend on the count must be
    // renewed first, and FrameCountChanged then refreshes the preview itself.
    connect(frameCount_, &CEditNumeric::changed, this, &KorvaneDlg::FrameCountChanged);
    connect(sizePercent_, &CEditNumeric::changed, this, &KorvaneDlg::RefreshPreview);
    StepWithArrows(*controls.Bind<CUpDown>(Id::kSizePercentArrows), *sizePercent_);
    connect(background_, &QComboBox::activated, this, &KorvaneDlg::RefreshPreview);
    // Toggled, not clicked: a key, a screen reader's toggle action or a click all change the
    // state, and each change is reported once.
    for (QCheckBox* check : {grid_, shadow_, frame_})
        connect(check, &QCheckBox::toggled, this, &KorvaneDlg::RefreshPreview);
    connect(controls.Bind<QPushButton>(Id::kPreviewButton), &QPushButton::clicked, this, &KorvaneDlg::RefreshPreview);
    connect(controls.Bind<QPushButton>(Id::kColourButton), &QPushButton::clicked, this, &KorvaneDlg::ChooseColour);
    connect(controls.Bind<QPushButton>(Id::kOutputBrowse), &QPushButton::clicked, this, [this] { ChooseOutput(); });
    connect(generate_, &QPushButton::clicked, this, &KorvaneDlg::Generate);
    // The sliders deliver their reports once they have finished with the mouse or the key,
    // so the preview is composed with the knob already in its place.
    connect(frameSlider_, &CRoundSliderCtrl::scrollReported, this, &KorvaneDlg::RefreshPreview);
    // ShowDisplayOrder reads the controls for itself, so the list follows the dial even when
    // RefreshPreview returns early for want of pictures.
    connect(orientationSlider_, &CRoundSliderCtrl::scrollReported, this, [this] {
        RefreshPreview();
        ShowDisplayOrder();
    });
}

// Moves stored_ and the two slider positions into the controls. The flag is needed because a
// refresh halfway would copy controls not yet filled back over stored_ and lose the values still
// to be shown.
void KorvaneDlg::FillFromStored() {
    updating_ = true;
    orientationSlider_->setValue(orientationPosition_);
    frameSlider_->setValue(framePosition_);
    for (int k = 0; k < kMaxFigures; ++k) {
        for (std::size_t i = 0; i < kFigureFields.size(); ++i)
            if (kFigureFields[i].placed) rows_[k].SetValue(i, kFigureFields[i].get(stored_.figures[k]));
    }
    // Cleared whatever it was before, so a caller that set the flag must have finished its own
    // filling by now.
    updating_ = false;
    RefreshPreview();
}

void KorvaneDlg::ChooseFormation(int code) {
    formation_ = static_cast<Formation>(code);
    applyPlacement(placeFormation(*formation_, width_, depth_), stored_);
    // Read after applyPlacement, so that it is the count of the formation just placed. With three
    // figures rows 0 to 2 are enabled; the others keep their pictures and values.
    const int n = stored_.figureCount;
    for (int k = 0; k < kMaxFigures; ++k) {
        const FigureRow& row = rows_[k];
        for (CEditNumeric* field : row.numbers)
            if (field != nullptr) field->setEnabled(k < n);
        row.browse->setEnabled(k < n);
        // Every row's orientation goes back to the first choice, also when just the spreading was
        // changed, since ChooseSpreading comes through here.
        row.SetValue(kOrientationField, 0);
    }
    progress_->setRange(0, 16 * n);
    FillFromStored();
}

// Placing the formation again replaces positions the user had edited by hand.
void KorvaneDlg::ChooseSpreading(bool width, Spreading value) {
    (width ? width_ : depth_) = value;
    // Before any formation is chosen there is nothing to place again.
    if (formation_) ChooseFormation(static_cast<int>(*formation_));
}

void KorvaneDlg::FrameCountChanged() {
    const CEditNumeric* field = frameCount_;
    // A count being typed (empty, or out of range) waits until it is a count: the field puts
    // its default back if the user leaves it like that.
    if (field->text().isEmpty() || field->IsOutOfRange()) return;
    const int n = Whole(field);
    // Initialise calls this with the flag already set; restoring the old value instead of clearing
    // it keeps refreshes off until that method is done.
    const bool wasUpdating = updating_;
    updating_ = true;
    // With 15 frames the End fields run from 0 to 15, with 15 as the default.
    for (const FigureRow& row : rows_) row.numbers[kEndField]->SetParameters(0, n, n, 0, true);
    frameSlider_->setRange(1, n);
    SetZero(*frameSlider_, 0);
    frameSlider_->setValue(1);
    // Kept equal to the slider, because FillFromStored writes it back there; an old position could
    // lie beyond a shorter range.
    framePosition_ = 1;
    updating_ = wasUpdating;
    UpdateCellWidthNotice();
    RefreshPreview();
}

// Looks just at the rows of the current formation. A row whose file could not be read does not
// count as missing: ChooseInput gives it an empty picture.
bool KorvaneDlg::InputsMissing() const {
    for (int k = 0; k < stored_.figureCount; ++k)
        if (!pictures_[k]) return true;
    return false;
}

CompositionSettings KorvaneDlg::ReadSettings() const {
    CompositionSettings s;
    s.frameCount = Whole(frameCount_);
    s.sizePercent = Whole(sizePercent_);
    s.figureCount = stored_.figureCount;
    for (int k = 0; k < kMaxFigures; ++k) {
        FigureSettings& f = s.figures[k];
        const FigureRow& row = rows_[k];
        // A plain pointer into pictures_, null for a row without a file. The settings must not
        // outlive the next ChooseInput on that row, which replaces the picture.
        f.picture = pictures_[k].get();
        f.source = inputPaths_[k];
        for (std::size_t i = 0; i < kFigureFields.size(); ++i) kFigureFields[i].set(f, row.Value(i));
    }
    s.outputPath = outputPath_;
    s.previewView = viewOfDialPosition(orientationSlider_->value());
    s.previewFrame = frameSlider_->value();
    s.previewShadows = shadow_->isChecked();
    return s;
}

void KorvaneDlg::RefreshPreview() {
    if (InputsMissing() || updating_) return;
    const CompositionSettings settings = ReadSettings();
    // Keeps the user's edits in stored_, so that the next FillFromStored shows them again instead
    // of older values.
    for (int k = 0; k < kMaxFigures; ++k) {
        for (const FigureField& field : kFigureFields)
            if (field.placed) field.set(stored_.figures[k], field.get(settings.figures[k]));
    }
    orientationPosition_ = orientationSlider_->value();
    framePosition_ = frameSlider_->value();

    // The bar goes back to 0, and the empty second callback means that a preview never advances
    // it.
    const CompositionProgress progress{[this] { progress_->setValue(0); }, {}};
    const CDibImage* frame = composer_.composePreviewFrame(settings, progress);
    // Inputs that give no cell leave the preview as it was; Generate says why.
    if (frame == nullptr) return;
    lastFrame_ = frame;
    const CellSizes cell = CFormationComposer::cellSizes(settings);
    // The background is made anew before the frame is laid on it; otherwise the previous frame
    // would still be in preview_.
    BuildBackground();
    placePreviewFrame(preview_, *frame, cell.outputWidth, cell.outputHeight, frame_->isChecked());
    previewLabel_->setPixmap(ToBitmapHandle(preview_));
}

void KorvaneDlg::BuildBackground() {
    // Item 0 is "<Color>", the terrains follow in their own order.
    const int index = background_->currentIndex();
    const CDibImage* terrain = nullptr;
    if (index > 0 && index <= kTerrainCount) {
        // A reference to the slot, so the terrain drawn below stays in terrains_ for the next
        // refresh.
        std::unique_ptr<CDibImage>& kept = terrains_[index - 1];
        if (!kept) {
            // Drawn once per dialog: a terrain costs far more than a preview.
            kept = std::make_unique<CDibImage>();
            DrawTerrainTexture(static_cast<Terrain>(index - 1), *kept);
        }
        terrain = kept.get();
    }
    const QColor& c = previewColour_;
    makePreviewBackground(preview_,
                          MakeColour(static_cast<std::uint8_t>(c.red()), static_cast<std::uint8_t>(c.green()),
                                     static_cast<std::uint8_t>(c.blue())),
                          terrain);
    // The same tile outline as the Cossacks preview, on the centre of the background.
    if (grid_->isChecked()) drawTileOutline(preview_);
}

void KorvaneDlg::ChooseInput(int k) {
    const std::optional<QString> path = services_.OpenFile(
        this, FileRequest{QString(), "pcx (*.pcx)", "pcx", InitialFolder(inputFolder_), false});
    if (!path) return;
    inputFolder_ = QFileInfo(*path).absolutePath();
    // The row counts as chosen even when its file cannot be read; Generate says why.
    pictures_[k] = std::make_unique<CDibImage>();
    inputPaths_[k] = ToPath(*path);
    loadErrors_[k].clear();
    // The figure number passed on counts from 1. On failure the picture stays empty and the reason
    // is kept for the row's text and for Generate.
    if (Result<CDibImage> sheet = loadFigureSheet(k + 1, inputPaths_[k]); !sheet) {
        loadErrors_[k] = sheet.error();
    } else {
        *pictures_[k] = std::move(sheet).value();
    }
    // The name in the row; the whole path, or why the file cannot be used, on demand.
    ShowValue(*rows_[k].fileText, QFileInfo(*path).fileName(),
              loadErrors_[k].empty() ? *path : Sentence(loadErrors_[k]));
    // The notice depends on the first figure's width and the frame count, so the other rows cannot
    // change it.
    if (k == 0) UpdateCellWidthNotice();
    RefreshPreview();
}

bool KorvaneDlg::ChooseOutput() {
    // Asked before an existing file is replaced: it may be a finished storyboard.
    const QString initial = outputPath_.empty() ? InitialFolder(outputFolder_) + "New unit" : FromPath(outputPath_);
    const std::optional<QString> path = services_.SaveFile(
        this, FileRequest{QString(), "storyboard (*.bmp *.png *.pcx)", "bmp", initial, true});
    // Enabled after a cancelled choice too: Generate asks again as long as there is no output
    // path.
    generate_->setEnabled(true);
    if (!path) return false;
    outputPath_ = ToPath(*path);
    outputFolder_ = QFileInfo(*path).absolutePath();
    ShowPath(*outputText_, *path);
    return true;
}

// Runs its checks from the cheapest to the full composition and stops at the first that fails,
// with a message and the dialog still open; a cancelled file choice stops it silently.
void KorvaneDlg::Generate() {
    if (InputsMissing()) {
        services_.Inform(this, kMissingInputText, "Error");
        return;
    }
    // Nowhere to write yet: the user is asked where, as with the output "...".
    if (outputPath_.empty() && !ChooseOutput()) return;
    // The name chosen says the format, as multi -o says it; any other is refused before work starts.
    const Result<ImageFormat> format = storyboardFormatFor(outputPath_);
    if (!format) {
        services_.Inform(this,
                         QStringLiteral("The storyboard cannot be written to\n%1\n\n%2.")
                             .arg(FromPath(outputPath_), Sentence(format.error())),
                         "Error", MessageIcon::Warning);
        return;
    }
    // Read after the output was chosen, so that outputPath holds the new name. ReadSettings leaves
    // the format alone; it is set next.
    CompositionSettings settings = ReadSettings();
    settings.outputFormat = format.value();
    // Errors in rows beyond the formation's count do not matter, since those figures are not
    // composed.
    for (int k = 0; k < settings.figureCount; ++k) {
        if (!loadErrors_[k].empty()) {
            services_.Inform(this, Sentence(loadErrors_[k]), "Error", MessageIcon::Warning);
            return;
        }
    }
    const std::string refused = CFormationComposer::checkSettings(settings, false);
    if (!refused.empty()) {
        services_.Inform(this, Sentence(refused), "Error", MessageIcon::Warning);
        return;
    }
    const CompositionProgress progress{[this] { progress_->setValue(0); },
                                       [this] {
                                           progress_->setValue(progress_->value() + 1);
                                           // This runs inside the handler of the button's click,
                                           // where a queued repaint could wait until the work is
                                           // over.
                                           RepaintNow(*progress_);
                                       }};
    if (!composer_.composeStoryboard(settings, progress)) {
        services_.Inform(this, Sentence(composer_.lastError()), "Error", MessageIcon::Warning);
        return;
    }
    // Reached just when the storyboard was composed; it closes the dialog through done(), which
    // saves the set-up.
    accept();
}

// A cancelled choice keeps the old colour. One made before the pictures are chosen is kept as well
// and shows with the first preview.
void KorvaneDlg::ChooseColour() {
    if (const std::optional<QColor> colour = services_.ChooseColour(this, previewColour_)) previewColour_ = *colour;
    RefreshPreview();
}

void KorvaneDlg::ShowDisplayOrder() {
    displayOrder_->clear();
    const CompositionSettings settings = ReadSettings();
    for (const std::int32_t number : CFormationComposer::drawingOrder(settings, settings.previewView))
        displayOrder_->addItem(QString::number(number));
}

// Without a readable first picture or a valid frame count the notice stays empty, which clears an
// earlier one from the label.
void KorvaneDlg::UpdateCellWidthNotice() {
    const CDibImage* first = pictures_[0].get();
    const CEditNumeric* frames = frameCount_;
    std::string notice;
    if (first != nullptr && !first->IsEmpty() && !frames->IsOutOfRange())
        notice = cellWidthNotice(first->Width(), Whole(frames));
    ShowValue(*cellWidthNotice_, QString::fromStdString(notice));
}

}  // namespace korvane
