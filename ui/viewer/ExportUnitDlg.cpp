/*
 * Collects what a unit export needs and accepts the dialog once all of it has been read. Changes
 * to the direction or to the rendered-frame fields lead to CheckDirections, which writes the
 * verdict and switches the Export button. OnExport repeats that check, then tests the speed and
 * loads the reference palette, and a refusal at either step leaves the dialog open. Options() and
 * Directions() are therefore complete after acceptance, not before.
 */
#include "ui/viewer/ExportUnitDlg.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>

#include "image/CountedNoun.h"
#include "ui/dialogkit/DialogBuilder.h"
#include "ui/services/DialogServices.h"
#include "ui/services/FileFilters.h"
#include "ui/services/PathConversion.h"
#include "ui/viewer/ExportUnitTemplate.h"
#include "ui/viewer/RenderedChoicesFields.h"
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
    // Needed before CheckDirections can run, since that calls Read on it. The dialog becomes its
    // QObject parent and deletes it.
    rendered_ = new RenderedChoicesFields(controls, services_, *this, paletteFolder_);
    // The field takes a digit more than a speed can have, so that a number too large is seen
    // and refused as the command refuses it rather than cut back to one that fits.
    speed_->SetParameters(1, 10.0 * kSlowestUnitSpeedMs + 9, kDefaultUnitSpeedMs, 0, true);
    StepWithArrows(*controls.Bind<CUpDown>(Id::kSpeedUpDown), *speed_);
    // A storyboard of one row is one direction, SW unless told; eight rows are the eight
    // directions in their storyboard order.
    if (rows_ == 1) {
        // The entry's text is also its value: CheckDirections turns it back into an Orientation by
        // name, so what is shown here must be a name orientationFromName knows.
        for (const Orientation o : kStoryboardOrder) orientation_->addItem(orientationName(o));
    } else {
        orientation_->addItem(rows_ == kOrientationCount ? "Storyboard order" : "None");
        orientation_->setEnabled(false);
    }
    SetPalette({});

    connect(rendered_, &RenderedChoicesFields::changed, this, &ExportUnitDlg::CheckDirections);

    connect(controls.Bind<QPushButton>(Id::kPaletteBrowse), &QPushButton::clicked, this, &ExportUnitDlg::OnBrowse);
    connect(controls.Bind<QPushButton>(Id::kPaletteNone), &QPushButton::clicked, this, [this] { SetPalette({}); });
    // Connected after the list is filled, because adding the first entry changes the current index
    // and would run the check early.
    connect(orientation_, &QComboBox::currentIndexChanged, this, &ExportUnitDlg::CheckDirections);
    connect(export_, &QPushButton::clicked, this, &ExportUnitDlg::OnExport);
    connect(controls.Bind<QPushButton>(Id::kCancelButton), &QPushButton::clicked, this, &QDialog::reject);
    // Sets the first verdict and, through Read, which of the rendered-frame fields are enabled.
    CheckDirections();
}

// Keeps the path alone; the file is opened in OnExport, so a palette that cannot be read is
// reported there and not when it is chosen.
void ExportUnitDlg::SetPalette(const QString& path) {
    palette_ = path;
    ShowPath(*paletteText_, path.isEmpty() ? QString("None") : path);
    // The field's name is its label's; what it holds is read as its description.
    paletteText_->setAccessibleDescription(path.isEmpty() ? QString("None") : path);
}

void ExportUnitDlg::SetShadowPass(const QString& path) { rendered_->SetShadowPass(path); }

const RenderedChoices& ExportUnitDlg::Rendered() const { return rendered_->Choices(); }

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
    // With more than one row `named` stays empty, and unitDirections decides from the row count
    // alone.
    if (rows_ == 1) {
        if (const auto o = orientationFromName(orientation_->currentText().toStdString())) named.push_back(*o);
    }
    auto directions = unitDirections(rows_, named);
    // Read even when the directions are refused, because Read also enables and disables its fields
    // to match the choices.
    const auto rules = rendered_->Read();
    export_->setEnabled(directions.ok() && rules.ok());
    QString verdict;
    if (directions && !rules) {
        verdict = "These choices cannot be taken: " + QString::fromStdString(rules.error()) + ".";
    } else if (directions) {
        // Stored when both results are good; after a refusal directions_ still holds the last good
        // answer, so go by the return value.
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
    // Starts afresh so that nothing stays from an attempt that failed: a reference palette set
    // back to "None" leaves `reference` at its default.
    options_ = UnitExportOptions{};
    options_.speedMs = static_cast<std::uint32_t>(speed);
    // value() relies on the CheckDirections above: it returned true for these same controls, so
    // this second Read succeeds too.
    options_.roles = rendered_->Read().value();
    if (!palette_.isEmpty()) {
        auto reference = readReferencePalette(ToPath(palette_));
        if (!reference) {
            services_.Inform(this, QString::fromLocal8Bit(reference.error().c_str()), windowTitle(),
                             MessageIcon::Error);
            // Without accept() the dialog stays open with its choices, and another palette or
            // "None" can be picked.
            return;
        }
        options_.reference = std::move(reference.value());
    }
    accept();
}

}  // namespace korvane
