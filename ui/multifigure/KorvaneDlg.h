#pragma once
// KorvaneDlg: the multi-figure dialog. The user picks a formation and its spreading, one
// figure storyboard per row, and each figure's placement, timing, facing and walk; a live
// preview shows one frame of one view on a colour or a terrain, and Generate writes the
// storyboard of the whole unit.
#include <QDialog>
#include <array>
#include <memory>
#include <optional>

#include "formation/CompositionSettings.h"
#include "image/DibImage.h"
#include "formation/FormationCatalogue.h"
#include "formation/FormationComposer.h"
#include "ui/multifigure/FigureRowFields.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QListWidget;
class QProgressBar;
class QPushButton;

namespace korvane {

class CEditNumeric;
class CRoundSliderCtrl;
class DialogControls;
class DialogServices;

class KorvaneDlg : public QDialog {
    Q_OBJECT
public:
    KorvaneDlg(DialogServices& services, QWidget* parent = nullptr);
    ~KorvaneDlg() override;

    // The frame of the last preview as the composer handed it over (before it was laid on
    // the background); null before the first preview.
    const CDibImage* LastPreviewFrame() const;
    // The 240 x 240 picture the preview shows: background, outline and frame.
    const CDibImage& PreviewPicture() const { return preview_; }

    static const QString kMissingInputText;  // "You still have some fource files not select"

    // However the dialog ends, it remembers the user's set-up for the next time.
    void done(int result) override;

private:
    void BindControls(const DialogControls& controls);
    void Recall(const DialogControls& controls);
    void Remember() const;
    void Initialise(const DialogControls& controls);
    void ConnectControls(const DialogControls& controls);
    void FillFromStored();
    void ChooseFormation(int code);
    void ChooseSpreading(bool width, Spreading value);
    void FrameCountChanged();
    void RefreshPreview();
    void BuildBackground();
    void ChooseInput(int k);
    bool ChooseOutput();
    void Generate();
    void ChooseColour();
    void ShowDisplayOrder();
    void UpdateCellWidthNotice();

    bool InputsMissing() const;
    // Everything the controls hold, as a composition reads it.
    CompositionSettings ReadSettings() const;

    DialogServices& services_;
    std::array<std::unique_ptr<CDibImage>, kMaxFigures> pictures_;
    std::array<std::string, kMaxFigures> inputPaths_;
    std::array<std::string, kMaxFigures> loadErrors_;
    // Positions, centerings, delays and moves as the last composition read them (or as the
    // formation placed them), and the figure count; until a formation is chosen every row
    // takes part.
    CompositionSettings stored_;
    std::optional<Formation> formation_;
    Spreading width_ = Spreading::Normal, depth_ = Spreading::Normal;
    int orientationPosition_ = 6, framePosition_ = 1;
    QColor previewColour_{180, 180, 180};
    bool updating_ = false;
    std::string outputPath_;
    // Where the last figure and the last output were chosen, remembered between runs.
    QString inputFolder_, outputFolder_;

    CFormationComposer composer_;
    const CDibImage* lastFrame_ = nullptr;
    CDibImage preview_;
    // The six terrains, drawn on first use.
    std::array<std::unique_ptr<CDibImage>, 6> terrains_;

    // Bound once at construction: a preview refresh reads some forty controls, and a search
    // among the dialog's two hundred children for each one cost a third of a refresh.
    std::array<FigureRow, kMaxFigures> rows_{};
    CEditNumeric* frameCount_ = nullptr;
    CEditNumeric* sizePercent_ = nullptr;
    QComboBox* background_ = nullptr;
    QCheckBox* grid_ = nullptr;
    QCheckBox* shadow_ = nullptr;
    QCheckBox* frame_ = nullptr;
    QListWidget* displayOrder_ = nullptr;
    QLabel* outputText_ = nullptr;
    QLabel* cellWidthNotice_ = nullptr;
    CRoundSliderCtrl* orientationSlider_ = nullptr;
    CRoundSliderCtrl* frameSlider_ = nullptr;
    QLabel* previewLabel_ = nullptr;
    QProgressBar* progress_ = nullptr;
    QPushButton* generate_ = nullptr;
};

}  // namespace korvane
