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

#include "ui/services/BitmapBridge.h"
#include "ui/dialogkit/DialogBuilder.h"
#include "ui/services/DialogServices.h"
#include "ui/widgets/EditNumeric.h"
#include "formation/FormationChoices.h"
#include "ui/multifigure/FormationPicture.h"
#include "ui/multifigure/KorvaneTemplate.h"
#include "formation/PreviewPicture.h"
#include "ui/multifigure/OrientationSliderCtrl.h"
#include "ui/services/RepaintNow.h"
#include "storyboard/TerrainTextures.h"
#include "storyboard/TileOutline.h"
#include "ui/widgets/UpDown.h"

namespace korvane {
namespace {

constexpr Spreading kSpreadings[4] = {Spreading::Tight, Spreading::Normal, Spreading::Spread, Spreading::Far};
constexpr int kOrientationDialS = 6;

// The fields that any change of refreshes the preview (the frame count has its own rule).
constexpr const FigureIds* kPreviewFields[] = {&kPositionXEdit,  &kPositionYEdit, &kCenteringXEdit,
                                               &kCenteringYEdit, &kDelayEdit,     &kEndEdit,
                                               &kMoveEdit};
// Each arrow pair and the field at its left.
struct ArrowColumn {
    const FigureIds* arrows;
    const FigureIds* fields;
};
constexpr ArrowColumn kArrowColumns[] = {{&kPositionXArrows, &kPositionXEdit},
                                         {&kPositionYArrows, &kPositionYEdit},
                                         {&kCenteringXArrows, &kCenteringXEdit},
                                         {&kCenteringYArrows, &kCenteringYEdit}};

std::int32_t Whole(const CEditNumeric* field) { return static_cast<std::int32_t>(field->Value()); }

// The round sliders of the preview: the view's dial and the frame's.
QWidget* MakeSlider(const ControlTemplate& control, QWidget* parent) {
    if (control.id == kOrientationSlider) return new COrientationSliderCtrl(parent);
    if (control.id == kFrameSlider) return new CRoundSliderCtrl(parent);
    return nullptr;
}

void SetZero(CRoundSliderCtrl& slider, int degrees) {
    slider.SetZero(degrees);
    slider.update();
}

QString Sentence(const std::string& text) {
    QString sentence = QString::fromStdString(text);
    if (!sentence.isEmpty()) sentence[0] = sentence[0].toUpper();
    return sentence;
}

}  // namespace

const QString KorvaneDlg::kMissingInputText = "You still have some fource files not select";

KorvaneDlg::KorvaneDlg(DialogServices& services, QWidget* parent) : QDialog(parent), services_(services) {
    BuildDialog(KorvaneTemplate(), *this, services_, MakeSlider);
    for (QWidget* child : findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        const QVariant id = child->property(kControlIdProperty);
        if (id.isValid() && id.toInt() != kNoId) controls_.insert(id.toInt(), child);
    }
    orientationSlider_ = Get<CRoundSliderCtrl>(kOrientationSlider);
    frameSlider_ = Get<CRoundSliderCtrl>(kFrameSlider);
    previewLabel_ = Get<QLabel>(kPreviewPicture);
    progress_ = Get<QProgressBar>(kGenerateProgress);
    generate_ = Get<QPushButton>(kGenerateButton);
    for (int k = 0; k < kMaxFigures; ++k) fileTexts_[k] = Get<QLabel>(kFigureFileText[k]);
    for (int code = 0; code < kFormationCount; ++code) {
        auto* picture = Control<QLabel>(*this, QString("formationPicture%1").arg(code));
        picture->setPixmap(
            QPixmap::fromImage(DrawFormationPicture(static_cast<Formation>(code), picture->size(), font())));
    }
    stored_.figureCount = kMaxFigures;
    progress_->setRange(0, 16 * kMaxFigures);
    progress_->setValue(0);
    Initialise();
    ConnectControls();
}

KorvaneDlg::~KorvaneDlg() = default;

const CDibImage* KorvaneDlg::LastPreviewFrame() const { return lastFrame_; }

CEditNumeric* KorvaneDlg::Field(int id) const { return Get<CEditNumeric>(id); }
QComboBox* KorvaneDlg::List(int id) const { return Get<QComboBox>(id); }

void KorvaneDlg::Initialise() {
    generate_->setEnabled(false);
    updating_ = true;
    orientationSlider_->setRange(0, kDirectionCount - 1);
    SetZero(*orientationSlider_, 270);
    orientationSlider_->setValue(kOrientationDialS);

    for (int k = 0; k < kMaxFigures; ++k) {
        for (const FigureIds* column : {&kPositionXEdit, &kPositionYEdit, &kCenteringXEdit, &kCenteringYEdit})
            Field((*column)[k])->SetParameters(-kPositionLimit, kPositionLimit, 0, 0, true);
        Field(kDelayEdit[k])->SetParameters(0, kMaxDelay, 0, 0, true);
        Field(kMoveEdit[k])->SetParameters(0, kMaxMove, 0, 0, true);
        List(kTimingList[k])->addItems({"Loop", "Wait"});
        List(kOrientationList[k])->addItems({"S", "SE", "E", "NE", "N", "NW", "W", "SW"});
        List(kTurnList[k])->addItems({"-", "R", "L"});
    }
    Field(kSizePercentEdit)->SetParameters(0, kMaxSizePercent, 100, 0, true);
    QStringList backgrounds{"<Color>"};
    for (int terrain = 0; terrain < kTerrainCount; ++terrain) backgrounds << QString::fromUtf8(TerrainName(static_cast<Terrain>(terrain)));
    List(kBackgroundList)->addItems(backgrounds);
    Field(kFrameCountEdit)->SetParameters(kMinFrameCount, kMaxFrameCount, 15, 0, true);
    FrameCountChanged();

    Get<QRadioButton>(kWidthRadio[1])->setChecked(true);
    Get<QRadioButton>(kDepthRadio[1])->setChecked(true);
    width_ = depth_ = Spreading::Normal;
    FillFromStored();
}

void KorvaneDlg::ConnectControls() {
    for (int code = 0; code < kFormationCount; ++code) {
        connect(Get<QRadioButton>(kFormationRadio[code]), &QRadioButton::clicked, this,
                [this, code] { ChooseFormation(code); });
    }
    for (int i = 0; i < 4; ++i) {
        const Spreading value = kSpreadings[i];
        connect(Get<QRadioButton>(kWidthRadio[i]), &QRadioButton::clicked, this,
                [this, value] { ChooseSpreading(true, value); });
        connect(Get<QRadioButton>(kDepthRadio[i]), &QRadioButton::clicked, this,
                [this, value] { ChooseSpreading(false, value); });
    }
    for (int k = 0; k < kMaxFigures; ++k) {
        connect(Get<QPushButton>(kFigureBrowse[k]), &QPushButton::clicked, this,
                [this, k] { ChooseInput(k); });
        for (const FigureIds* column : kPreviewFields)
            connect(Field((*column)[k]), &CEditNumeric::changed, this, &KorvaneDlg::RefreshPreview);
        // A choice the user makes, not a selection set in code, recomposes the preview.
        for (const int id : {kTimingList[k], kOrientationList[k], kTurnList[k]})
            connect(List(id), &QComboBox::activated, this, &KorvaneDlg::RefreshPreview);
        for (const ArrowColumn& column : kArrowColumns) {
            CEditNumeric* field = Field((*column.fields)[k]);
            connect(Get<CUpDown>((*column.arrows)[k]), &CUpDown::stepped, this,
                    [this, field](int steps) { StepField(field, steps); });
        }
    }
    connect(Field(kFrameCountEdit), &CEditNumeric::changed, this, &KorvaneDlg::FrameCountChanged);
    connect(Field(kSizePercentEdit), &CEditNumeric::changed, this, &KorvaneDlg::RefreshPreview);
    connect(Get<CUpDown>(kSizePercentArrows), &CUpDown::stepped, this,
            [this](int steps) { StepField(Field(kSizePercentEdit), steps); });
    connect(List(kBackgroundList), &QComboBox::activated, this, &KorvaneDlg::RefreshPreview);
    for (const int id : {kGridCheck, kShadowCheck, kFrameCheck})
        connect(Get<QCheckBox>(id), &QCheckBox::clicked, this, &KorvaneDlg::RefreshPreview);
    connect(Get<QPushButton>(kPreviewButton), &QPushButton::clicked, this, &KorvaneDlg::RefreshPreview);
    connect(Get<QPushButton>(kColourButton), &QPushButton::clicked, this, &KorvaneDlg::ChooseColour);
    connect(Get<QPushButton>(kOutputBrowse), &QPushButton::clicked, this, [this] { ChooseOutput(); });
    connect(generate_, &QPushButton::clicked, this, &KorvaneDlg::Generate);
    // The sliders deliver their reports once they have finished with the mouse or the key,
    // so the preview is composed with the knob already in its place.
    connect(frameSlider_, &CRoundSliderCtrl::scrollReported, this, &KorvaneDlg::RefreshPreview);
    connect(orientationSlider_, &CRoundSliderCtrl::scrollReported, this, [this] {
        RefreshPreview();
        ShowDisplayOrder();
    });
}

void KorvaneDlg::FillFromStored() {
    updating_ = true;
    orientationSlider_->setValue(orientationPosition_);
    frameSlider_->setValue(framePosition_);
    for (int k = 0; k < kMaxFigures; ++k) {
        const FigureSettings& f = stored_.figures[k];
        Field(kPositionXEdit[k])->SetValue(f.positionX);
        Field(kPositionYEdit[k])->SetValue(f.positionY);
        Field(kCenteringXEdit[k])->SetValue(f.centeringX);
        Field(kCenteringYEdit[k])->SetValue(f.centeringY);
        Field(kDelayEdit[k])->SetValue(f.delay);
        Field(kMoveEdit[k])->SetValue(f.move);
    }
    updating_ = false;
    RefreshPreview();
}

void KorvaneDlg::ChooseFormation(int code) {
    formation_ = static_cast<Formation>(code);
    applyPlacement(placeFormation(*formation_, width_, depth_), stored_);
    const int n = stored_.figureCount;
    for (int k = 0; k < kMaxFigures; ++k) {
        for (const FigureIds* column : kPreviewFields) Field((*column)[k])->setEnabled(k < n);
        Get<QPushButton>(kFigureBrowse[k])->setEnabled(k < n);
        List(kOrientationList[k])->setCurrentIndex(0);
    }
    progress_->setRange(0, 16 * n);
    FillFromStored();
}

void KorvaneDlg::ChooseSpreading(bool width, Spreading value) {
    (width ? width_ : depth_) = value;
    // Before any formation is chosen there is nothing to place again.
    if (formation_) ChooseFormation(static_cast<int>(*formation_));
}

void KorvaneDlg::FrameCountChanged() {
    const CEditNumeric* field = Field(kFrameCountEdit);
    // A count being typed (empty, or out of range) waits until it is a count: the field puts
    // its default back if the user leaves it like that.
    if (field->text().isEmpty() || field->IsOutOfRange()) return;
    const int n = Whole(field);
    const bool wasUpdating = updating_;
    updating_ = true;
    for (const int id : kEndEdit) Field(id)->SetParameters(0, n, n, 0, true);
    frameSlider_->setRange(1, n);
    SetZero(*frameSlider_, 0);
    frameSlider_->setValue(1);
    framePosition_ = 1;
    updating_ = wasUpdating;
    UpdateCellWidthNotice();
    RefreshPreview();
}

bool KorvaneDlg::InputsMissing() const {
    for (int k = 0; k < stored_.figureCount; ++k)
        if (!pictures_[k]) return true;
    return false;
}

CompositionSettings KorvaneDlg::ReadSettings() const {
    CompositionSettings s;
    s.frameCount = Whole(Field(kFrameCountEdit));
    s.sizePercent = Whole(Field(kSizePercentEdit));
    s.figureCount = stored_.figureCount;
    for (int k = 0; k < kMaxFigures; ++k) {
        FigureSettings& f = s.figures[k];
        f.picture = pictures_[k].get();
        f.source = inputPaths_[k];
        f.positionX = Whole(Field(kPositionXEdit[k]));
        f.positionY = Whole(Field(kPositionYEdit[k]));
        f.centeringX = Whole(Field(kCenteringXEdit[k]));
        f.centeringY = Whole(Field(kCenteringYEdit[k]));
        f.delay = Whole(Field(kDelayEdit[k]));
        f.endFrame = Whole(Field(kEndEdit[k]));
        f.timing = static_cast<TimingMode>(List(kTimingList[k])->currentIndex());
        f.orientation = List(kOrientationList[k])->currentIndex();
        f.turn = static_cast<TurnMode>(List(kTurnList[k])->currentIndex());
        f.move = Whole(Field(kMoveEdit[k]));
    }
    s.outputPath = outputPath_;
    s.previewView = viewOfDialPosition(orientationSlider_->value());
    s.previewFrame = frameSlider_->value();
    s.previewShadows = Get<QCheckBox>(kShadowCheck)->isChecked();
    return s;
}

void KorvaneDlg::RefreshPreview() {
    if (InputsMissing() || updating_) return;
    const CompositionSettings settings = ReadSettings();
    for (int k = 0; k < kMaxFigures; ++k) {
        FigureSettings& kept = stored_.figures[k];
        const FigureSettings& read = settings.figures[k];
        kept.positionX = read.positionX;
        kept.positionY = read.positionY;
        kept.centeringX = read.centeringX;
        kept.centeringY = read.centeringY;
        kept.delay = read.delay;
        kept.move = read.move;
    }
    orientationPosition_ = orientationSlider_->value();
    framePosition_ = frameSlider_->value();

    const CompositionProgress progress{[this] { progress_->setValue(0); }, {}};
    const CDibImage* frame = composer_.composePreviewFrame(settings, progress);
    // Inputs that give no cell leave the preview as it was; Generate says why.
    if (frame == nullptr) return;
    lastFrame_ = frame;
    const CellSizes cell = CFormationComposer::cellSizes(settings);
    BuildBackground();
    placePreviewFrame(preview_, *frame, cell.outputWidth, cell.outputHeight,
                      Get<QCheckBox>(kFrameCheck)->isChecked());
    previewLabel_->setPixmap(ToBitmapHandle(preview_));
}

void KorvaneDlg::BuildBackground() {
    // Item 0 is "<Color>", the terrains follow in their own order.
    const int index = List(kBackgroundList)->currentIndex();
    const CDibImage* terrain = nullptr;
    if (index > 0 && index <= kTerrainCount) {
        std::unique_ptr<CDibImage>& kept = terrains_[index - 1];
        if (!kept) {
            // Drawn once per dialog: a terrain costs far more than a preview.
            kept = std::make_unique<CDibImage>();
            DrawTerrainTexture(static_cast<Terrain>(index - 1), *kept);
        }
        terrain = kept.get();
    }
    const QColor& c = previewColour_;
    makePreviewBackground(preview_, MakeColour(static_cast<std::uint8_t>(c.red()), static_cast<std::uint8_t>(c.green()),
                                               static_cast<std::uint8_t>(c.blue())),
                          terrain);
    // The same tile outline as the Cossacks preview, on the centre of the background.
    if (Get<QCheckBox>(kGridCheck)->isChecked()) drawTileOutline(preview_);
}

void KorvaneDlg::ChooseInput(int k) {
    const std::optional<QString> path =
        services_.OpenFile(this, FileRequest{QString(), "pcx (*.pcx)", "pcx", QString(), false});
    if (!path) return;
    // The row counts as chosen even when its file cannot be read; Generate says why.
    pictures_[k] = std::make_unique<CDibImage>();
    inputPaths_[k] = path->toStdString();
    loadErrors_[k].clear();
    if (Result<CDibImage> sheet = loadFigureSheet(k + 1, inputPaths_[k]); !sheet) {
        loadErrors_[k] = sheet.error();
        fileTexts_[k]->setToolTip(Sentence(loadErrors_[k]));
    } else {
        *pictures_[k] = std::move(sheet).value();
        fileTexts_[k]->setToolTip(*path);
    }
    fileTexts_[k]->setText(QFileInfo(*path).fileName());
    if (k == 0) UpdateCellWidthNotice();
    RefreshPreview();
}

bool KorvaneDlg::ChooseOutput() {
    // Asked before an existing file is replaced: it may be a finished storyboard.
    const QString initial = outputPath_.empty() ? QString("New unit") : QString::fromStdString(outputPath_);
    const std::optional<QString> path =
        services_.SaveFile(this, FileRequest{QString(), "bmp (*.bmp)", "bmp", initial, true});
    generate_->setEnabled(true);
    if (!path) return false;
    outputPath_ = path->toStdString();
    Get<QLabel>(kOutputText)->setText(*path);
    return true;
}

void KorvaneDlg::Generate() {
    if (InputsMissing()) {
        services_.Inform(this, kMissingInputText, "Error");
        return;
    }
    // Nowhere to write yet: the user is asked where, as with the output "...".
    if (outputPath_.empty() && !ChooseOutput()) return;
    const CompositionSettings settings = ReadSettings();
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
                                           RepaintNow(*progress_);
                                       }};
    if (!composer_.composeStoryboard(settings, progress)) {
        services_.Inform(this, Sentence(composer_.lastError()), "Error", MessageIcon::Warning);
        return;
    }
    accept();
}

void KorvaneDlg::ChooseColour() {
    if (const std::optional<QColor> colour = services_.ChooseColour(this, previewColour_)) previewColour_ = *colour;
    RefreshPreview();
}

void KorvaneDlg::StepField(CEditNumeric* field, int steps) {
    const double value = std::clamp(field->Value() + steps, field->Minimum(), field->Maximum());
    field->SetValue(value);
}

void KorvaneDlg::ShowDisplayOrder() {
    auto* list = Get<QListWidget>(kDisplayOrderList);
    list->clear();
    const CompositionSettings settings = ReadSettings();
    for (const std::int32_t number : CFormationComposer::drawingOrder(settings, settings.previewView))
        list->addItem(QString::number(number));
}

void KorvaneDlg::UpdateCellWidthNotice() {
    const CDibImage* first = pictures_[0].get();
    const CEditNumeric* frames = Field(kFrameCountEdit);
    std::string notice;
    if (first != nullptr && !first->IsEmpty() && !frames->IsOutOfRange())
        notice = cellWidthNotice(first->Width(), Whole(frames));
    Get<QLabel>(kCellWidthNotice)->setText(QString::fromStdString(notice));
}

}  // namespace korvane
