#include "ui/viewer/ExportUnitDlg.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>

#include "image/CountedNoun.h"
#include "ui/dialogkit/ButtonChoice.h"
#include "ui/dialogkit/DialogBuilder.h"
#include "ui/services/DialogServices.h"
#include "ui/services/FileFilters.h"
#include "ui/services/PathConversion.h"
#include "ui/viewer/ExportUnitTemplate.h"
#include "ui/widgets/EditNumeric.h"
#include "ui/widgets/FieldStepping.h"
#include "ui/widgets/PathLabel.h"
#include "ui/widgets/UpDown.h"
#include "unit/ReferencePalette.h"

namespace korvane {

ExportUnitDlg::ExportUnitDlg(DialogServices& services, std::uint32_t rows, const QString& paletteFolder,
                             QWidget* parent)
    : QDialog(parent), services_(services), rows_(rows), paletteFolder_(paletteFolder) {
    using Id = ExportUnitIds;
    const DialogControls controls = BuildDialog(ExportUnitTemplate(), *this, services_);
    paletteText_ = controls.Bind<QLabel>(Id::kPaletteText);
    speed_ = controls.Bind<CEditNumeric>(Id::kSpeedEdit);
    orientation_ = controls.Bind<QComboBox>(Id::kOrientationList);
    verdict_ = controls.Bind<QLabel>(Id::kVerdictText);
    verdict_->setWordWrap(true);
    export_ = controls.Bind<QPushButton>(Id::kExportButton);
    shadowText_ = controls.Bind<QLabel>(Id::kShadowText);
    civilization_ = controls.Bind<QCheckBox>(Id::kCivilizationCheck);
    civilizationButton_ = controls.Bind<QPushButton>(Id::kCivilizationColour);
    tolerance_ = controls.Bind<CEditNumeric>(Id::kToleranceEdit);
    edgeCut_ = controls.Bind<QRadioButton>(Id::kEdgeCut);
    threshold_ = controls.Bind<CEditNumeric>(Id::kThresholdEdit);
    edgeMatte_ = controls.Bind<QRadioButton>(Id::kEdgeMatte);
    matteButton_ = controls.Bind<QPushButton>(Id::kMatteColour);
    anchor_ = controls.Bind<QComboBox>(Id::kAnchorList);
    anchorX_ = controls.Bind<CEditNumeric>(Id::kAnchorX);
    anchorY_ = controls.Bind<CEditNumeric>(Id::kAnchorY);

    // The field takes a digit more than a speed can have, so that a number too large is seen
    // and refused as the command refuses it rather than cut back to one that fits.
    speed_->SetParameters(1, 10.0 * kSlowestUnitSpeedMs + 9, kDefaultUnitSpeedMs, 0, true);
    StepWithArrows(*controls.Bind<CUpDown>(Id::kSpeedUpDown), *speed_);
    // A storyboard of one row is one direction, SW unless told; eight rows are the eight
    // directions in their storyboard order.
    if (rows_ == 1) {
        for (const Orientation o : kStoryboardOrder) orientation_->addItem(orientationName(o));
    } else {
        orientation_->addItem(rows_ == kOrientationCount ? "Storyboard order" : "None");
        orientation_->setEnabled(false);
    }
    SetPalette({});

    // The command's defaults: no key colour, edges cut at 128, the cell's centre on the tile.
    tolerance_->SetParameters(0, kLargestCivilizationTolerance, kDefaultCivilizationTolerance, 0, true);
    threshold_->SetParameters(0, 255, kDefaultAlphaThreshold, 0, true);
    anchorX_->SetParameters(-9999, 9999, 0, 0, true);
    anchorY_->SetParameters(-9999, 9999, 0, 0, true);
    anchor_->addItems({"Cell centre", "On its feet", "At X, Y"});
    edgeCut_->setChecked(true);
    ShowColour(*civilizationButton_, civilizationColour_);
    ShowColour(*matteButton_, matte_);
    SetShadowPass({});
    const auto recheck = [this] { CheckDirections(); };
    connect(controls.Bind<QPushButton>(Id::kShadowBrowse), &QPushButton::clicked, this, [this] {
        FileRequest request;
        request.title = "Shadow pass: any frame file, or a storyboard";
        request.filter = "Pictures (" + NamePatterns({FORMAT_PNG, FORMAT_BMP}) + ");;All files (*)";
        request.initialPath = shadowPass_.isEmpty() ? paletteFolder_ : shadowPass_;
        if (const auto chosen = services_.OpenFile(this, request)) SetShadowPass(*chosen);
    });
    connect(controls.Bind<QPushButton>(Id::kShadowNone), &QPushButton::clicked, this, [this] { SetShadowPass({}); });
    connect(civilization_, &QCheckBox::toggled, this, recheck);
    connect(civilizationButton_, &QPushButton::clicked, this,
            [this] { ChooseColour(civilizationColour_, *civilizationButton_); });
    connect(matteButton_, &QPushButton::clicked, this, [this] { ChooseColour(matte_, *matteButton_); });
    OnChosen(*edgeCut_, *this, recheck);
    OnChosen(*edgeMatte_, *this, recheck);
    for (CEditNumeric* field : {tolerance_, threshold_, anchorX_, anchorY_}) {
        connect(field, &CEditNumeric::changed, this, recheck);
    }
    connect(anchor_, &QComboBox::currentIndexChanged, this, recheck);

    connect(controls.Bind<QPushButton>(Id::kPaletteBrowse), &QPushButton::clicked, this, &ExportUnitDlg::OnBrowse);
    connect(controls.Bind<QPushButton>(Id::kPaletteNone), &QPushButton::clicked, this, [this] { SetPalette({}); });
    connect(orientation_, &QComboBox::currentIndexChanged, this, &ExportUnitDlg::CheckDirections);
    connect(export_, &QPushButton::clicked, this, &ExportUnitDlg::OnExport);
    connect(controls.Bind<QPushButton>(Id::kCancelButton), &QPushButton::clicked, this, &QDialog::reject);
    CheckDirections();
}

void ExportUnitDlg::SetPalette(const QString& path) {
    palette_ = path;
    ShowPath(*paletteText_, path.isEmpty() ? QString("None") : path);
    // The field's name is its label's; what it holds is read as its description.
    paletteText_->setAccessibleDescription(path.isEmpty() ? QString("None") : path);
}

void ExportUnitDlg::SetShadowPass(const QString& path) {
    shadowPass_ = path;
    const QString shown = path.isEmpty() ? QString("None") : path;
    ShowPath(*shadowText_, shown);
    shadowText_->setAccessibleDescription(shown);
    CheckDirections();
}

void ExportUnitDlg::ShowColour(QPushButton& button, const QColor& colour) {
    QPixmap swatch(12, 12);
    swatch.fill(colour);
    button.setIcon(QIcon(swatch));
    const QString rgb = QString("%1,%2,%3").arg(colour.red()).arg(colour.green()).arg(colour.blue());
    button.setToolTip(rgb);
    button.setAccessibleDescription(rgb);
}

void ExportUnitDlg::ChooseColour(QColor& colour, QPushButton& button) {
    if (const auto chosen = services_.ChooseColour(this, colour)) {
        colour = *chosen;
        ShowColour(button, colour);
    }
    CheckDirections();
}

Result<PixelRoleRules> ExportUnitDlg::ReadRendered() {
    const auto rgb = [](const QColor& c) {
        return MakeColour(static_cast<std::uint8_t>(c.red()), static_cast<std::uint8_t>(c.green()),
                          static_cast<std::uint8_t>(c.blue()));
    };
    rendered_ = RenderedChoices{};
    rendered_.shadowPass = ToPath(shadowPass_);
    if (civilization_->isChecked()) {
        rendered_.civilizationColour = rgb(civilizationColour_);
        rendered_.civilizationTolerance = tolerance_->Value();
    }
    if (edgeMatte_->isChecked()) {
        rendered_.matte = rgb(matte_);
    } else {
        rendered_.alphaThreshold = static_cast<int>(threshold_->Value());
    }
    const int anchor = anchor_->currentIndex();
    rendered_.anchor.kind = anchor == 1   ? AnchorChoice::Kind::Feet
                            : anchor == 2 ? AnchorChoice::Kind::Point
                                          : AnchorChoice::Kind::Centre;
    rendered_.anchor.point = CellPoint{static_cast<std::int64_t>(anchorX_->Value()),
                                       static_cast<std::int64_t>(anchorY_->Value())};
    civilizationButton_->setEnabled(civilization_->isChecked());
    tolerance_->setEnabled(civilization_->isChecked());
    threshold_->setEnabled(edgeCut_->isChecked());
    matteButton_->setEnabled(edgeMatte_->isChecked());
    anchorX_->setEnabled(anchor == 2);
    anchorY_->setEnabled(anchor == 2);
    return roleRulesFor(rendered_);
}

void ExportUnitDlg::OnBrowse() {
    FileRequest request;
    request.title = "Reference palette";
    request.filter = "8-bit pictures (" + NamePatterns({FORMAT_PCX, FORMAT_FLC, FORMAT_BMP, FORMAT_GIF}) +
                     ");;All files (*)";
    request.initialPath = palette_.isEmpty() ? paletteFolder_ : palette_;
    if (const auto chosen = services_.OpenFile(this, request)) SetPalette(*chosen);
}

bool ExportUnitDlg::CheckDirections() {
    std::vector<Orientation> named;
    if (rows_ == 1) {
        if (const auto o = orientationFromName(orientation_->currentText().toStdString())) named.push_back(*o);
    }
    auto directions = unitDirections(rows_, named);
    // Read only once the dialog's controls are all bound.
    const auto rules = anchor_ != nullptr ? ReadRendered() : Result<PixelRoleRules>(PixelRoleRules{});
    export_->setEnabled(directions.ok() && rules.ok());
    QString verdict;
    if (directions && !rules) {
        verdict = "These choices cannot be taken: " + QString::fromStdString(rules.error()) + ".";
    } else if (directions) {
        directions_ = directions.value();
        verdict = QString("%1 of the storyboard's rows, written as the game's FLC.")
                      .arg(QString::fromStdString(Counted(directions_.rows.size(), "direction")));
    } else {
        verdict = "This storyboard cannot be a unit: " + QString::fromStdString(directions.error()) + ".";
    }
    verdict_->setText(verdict);
    // Read as it is shown: the sentence is what the user must hear.
    verdict_->setAccessibleName(verdict);
    return directions.ok() && rules.ok();
}

void ExportUnitDlg::OnExport() {
    if (!CheckDirections()) return;
    const auto speed = static_cast<std::uint64_t>(speed_->Value());
    if (const auto refused = unitSpeedRefusal(speed)) {
        services_.Inform(this, "The speed cannot be used: " + QString::fromStdString(*refused) + ".", windowTitle(),
                         MessageIcon::Error);
        speed_->setFocus();
        speed_->selectAll();
        return;
    }
    options_ = UnitExportOptions{};
    options_.speedMs = static_cast<std::uint32_t>(speed);
    options_.roles = ReadRendered().value();
    if (!palette_.isEmpty()) {
        auto reference = readReferencePalette(ToPath(palette_));
        if (!reference) {
            services_.Inform(this, QString::fromLocal8Bit(reference.error().c_str()), windowTitle(),
                             MessageIcon::Error);
            return;
        }
        options_.reference = std::move(reference.value());
    }
    accept();
}

}  // namespace korvane
