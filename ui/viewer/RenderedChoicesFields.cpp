/*
 * Runs the rendered-frame controls inside a dialog that owns them: it binds them by number, gives
 * them their defaults and reports edits through changed(). Nothing is checked at the moment of an
 * edit. The owner answers changed() by calling Read, which gathers the controls into choices_,
 * enables the fields that matter for them and returns the rules or the reason for a refusal. An
 * owner that did not call Read would leave the enabled states out of date.
 */
#include "ui/viewer/RenderedChoicesFields.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>

#include "ui/dialogkit/ButtonChoice.h"
#include "ui/dialogkit/DialogControls.h"
#include "ui/services/DialogServices.h"
#include "ui/services/FileFilters.h"
#include "ui/services/PathConversion.h"
#include "ui/viewer/RenderedChoicesTemplate.h"
#include "ui/widgets/EditNumeric.h"
#include "ui/widgets/PathLabel.h"

namespace korvane {

namespace {

// The swatch says nothing to a screen reader, so the colour is also given in figures, such as
// "255,0,255" for magenta.
void ShowColour(QPushButton& button, const QColor& colour) {
    QPixmap swatch(12, 12);
    swatch.fill(colour);
    button.setIcon(QIcon(swatch));
    const QString rgb = QString("%1,%2,%3").arg(colour.red()).arg(colour.green()).arg(colour.blue());
    button.setToolTip(rgb);
    button.setAccessibleDescription(rgb);
}

// QColor gives each channel as 0 to 255, so the casts lose nothing; its alpha is dropped.
Colour Rgb(const QColor& c) {
    return MakeColour(static_cast<std::uint8_t>(c.red()), static_cast<std::uint8_t>(c.green()),
                      static_cast<std::uint8_t>(c.blue()));
}

}  // namespace

RenderedChoicesFields::RenderedChoicesFields(const DialogControls& controls, DialogServices& services, QWidget& owner,
                                             const QString& folder)
    : QObject(&owner), services_(services), owner_(owner), folder_(folder) {
    using Id = RenderedChoicesIds;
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

    // The command's defaults: no key colour, edges cut at 128, the cell's centre on the tile.
    tolerance_->SetParameters(0, kLargestCivilizationTolerance, kDefaultCivilizationTolerance, 0, true);
    threshold_->SetParameters(0, 255, kDefaultAlphaThreshold, 0, true);
    anchorX_->SetParameters(-9999, 9999, 0, 0, true);
    anchorY_->SetParameters(-9999, 9999, 0, 0, true);
    // Read goes by the position of these entries, so a new order or a new entry must be matched
    // there.
    anchor_->addItems({"Cell centre", "On its feet", "At X, Y"});
    edgeCut_->setChecked(true);
    ShowColour(*civilizationButton_, civilizationColour_);
    ShowColour(*matteButton_, matte_);
    SetShadowPass({});

    // The lambda has the signal's name and hides it in this scope, hence the this-> inside it.
    const auto changed = [this] { emit this->changed(); };
    connect(controls.Bind<QPushButton>(Id::kShadowBrowse), &QPushButton::clicked, this, [this] {
        FileRequest request;
        request.title = "Shadow pass: any frame file, or a storyboard";
        request.filter = "Pictures (" + NamePatterns({FORMAT_PNG, FORMAT_BMP}) + ");;All files (*)";
        request.initialPath = shadowPass_.isEmpty() ? folder_ : shadowPass_;
        if (const auto chosen = services_.OpenFile(&owner_, request)) SetShadowPass(*chosen);
    });
    connect(controls.Bind<QPushButton>(Id::kShadowNone), &QPushButton::clicked, this, [this] { SetShadowPass({}); });
    connect(civilization_, &QCheckBox::toggled, this, changed);
    connect(civilizationButton_, &QPushButton::clicked, this,
            [this] { ChooseColour(civilizationColour_, *civilizationButton_); });
    connect(matteButton_, &QPushButton::clicked, this, [this] { ChooseColour(matte_, *matteButton_); });
    OnChosen(*edgeCut_, *this, changed);
    OnChosen(*edgeMatte_, *this, changed);
    for (CEditNumeric* field : {tolerance_, threshold_, anchorX_, anchorY_}) {
        connect(field, &CEditNumeric::changed, this, changed);
    }
    connect(anchor_, &QComboBox::currentIndexChanged, this, changed);
}

// Emits changed() even for the same path. The call in the constructor comes before an owner can
// have connected, so it reaches no one.
void RenderedChoicesFields::SetShadowPass(const QString& path) {
    shadowPass_ = path;
    const QString shown = path.isEmpty() ? QString("None") : path;
    ShowPath(*shadowText_, shown);
    shadowText_->setAccessibleDescription(shown);
    emit changed();
}

// Works on the caller's colour by reference, so one routine serves both buttons. Cancelling leaves
// the colour as it was, but changed() is still emitted.
void RenderedChoicesFields::ChooseColour(QColor& colour, QPushButton& button) {
    if (const auto chosen = services_.ChooseColour(&owner_, colour)) {
        colour = *chosen;
        ShowColour(button, colour);
    }
    emit changed();
}

Result<PixelRoleRules> RenderedChoicesFields::Read() {
    // Starting from defaults means that a choice switched off leaves no trace: once the
    // civilization box is cleared, the colour and tolerance of the last Read are gone.
    choices_ = RenderedChoices{};
    choices_.shadowPass = ToPath(shadowPass_);
    if (civilization_->isChecked()) {
        choices_.civilizationColour = Rgb(civilizationColour_);
        choices_.civilizationTolerance = tolerance_->Value();
    }
    // Either the matte or the threshold is set, and the other keeps its default.
    if (edgeMatte_->isChecked()) {
        choices_.matte = Rgb(matte_);
    } else {
        choices_.alphaThreshold = static_cast<int>(threshold_->Value());
    }
    const int anchor = anchor_->currentIndex();
    // 1 is the feet, 2 the point, and anything else the centre, including -1 for a list with
    // nothing selected.
    choices_.anchor.kind = anchor == 1   ? AnchorChoice::Kind::Feet
                           : anchor == 2 ? AnchorChoice::Kind::Point
                                         : AnchorChoice::Kind::Centre;
    // Filled whatever the kind: with "On its feet" chosen and 12, -5 in the fields, the kind is
    // Feet and the point still 12, -5.
    choices_.anchor.point = CellPoint{static_cast<std::int64_t>(anchorX_->Value()),
                                      static_cast<std::int64_t>(anchorY_->Value())};
    // Disabled fields keep their values, so switching a choice off and on again brings back what
    // was entered.
    civilizationButton_->setEnabled(civilization_->isChecked());
    tolerance_->setEnabled(civilization_->isChecked());
    threshold_->setEnabled(edgeCut_->isChecked());
    matteButton_->setEnabled(edgeMatte_->isChecked());
    anchorX_->setEnabled(anchor == 2);
    anchorY_->setEnabled(anchor == 2);
    // choices_ is already filled by now, so it holds the controls' state even when the rules are
    // refused.
    return roleRulesFor(choices_);
}

}  // namespace korvane
