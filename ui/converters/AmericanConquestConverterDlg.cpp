/*
 * Runs the dialog that gathers a frame set's folder, unit kind, size reduction and frame range,
 * and passes them to the storyboard builder. Browse fills source_ and the radio buttons fill
 * kind_, while the other choices stay in their controls until ChosenParameters collects them into
 * one parameter set. OnConvert puts that set through its checks in turn and builds only when none
 * objects. The constructor reads the remembered set-up and done stores it, under the same settings
 * keys, so a key renamed in one must be renamed in the other.
 */
#include "ui/converters/AmericanConquestConverterDlg.h"

#include <QApplication>
#include <QCheckBox>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <algorithm>
#include <memory>

#include "converters/ConquestChoices.h"
#include "image/CountedNoun.h"
#include "ui/converters/ConquestTemplate.h"
#include "ui/converters/ConversionMessages.h"
#include "ui/dialogkit/ButtonChoice.h"
#include "ui/dialogkit/DialogBuilder.h"
#include "ui/services/DialogServices.h"
#include "ui/services/PathConversion.h"
#include "ui/services/RememberedSettings.h"
#include "ui/widgets/EditNumeric.h"
#include "ui/widgets/PathLabel.h"
#include "ui/widgets/ValueLabel.h"

namespace korvane {

// OnConvert can be reached without a folder, because choosing a unit kind is enough to enable
// Convert.
const QString CAmericanConquestDonverter_Dlg::kChooseFirst =
    "Choose the folder of the frame set first: press Browse... and pick any of its files.";

// The order matters: the member pointers have no value until they are bound, the limits come
// before the values, and the radio buttons are wired before one of them is restored.
CAmericanConquestDonverter_Dlg::CAmericanConquestDonverter_Dlg(DialogServices& services, QWidget* parent)
    : QDialog(parent), services_(services) {
    using Id = ConquestIds;
    const DialogControls controls = BuildDialog(ConquestTemplate(), *this, services_);
    pathText_ = controls.Bind<QLabel>(Id::kPathText);
    frameCountText_ = controls.Bind<QLabel>(Id::kFrameCountText);
    reduction_ = controls.Bind<CEditNumeric>(Id::kReductionEdit);
    start_ = controls.Bind<CEditNumeric>(Id::kStartEdit);
    end_ = controls.Bind<CEditNumeric>(Id::kEndEdit);
    half_ = controls.Bind<QCheckBox>(Id::kHalfCheck);
    reverse_ = controls.Bind<QCheckBox>(Id::kReverseCheck);
    width_ = controls.Bind<QLabel>(Id::kWidthText);
    height_ = controls.Bind<QLabel>(Id::kHeightText);
    convert_ = controls.Bind<QPushButton>(Id::kConvertButton);

    reduction_->SetParameters(kConquestMinReduction, kConquestMaxReduction, kConquestDefaultReduction, 0, true);
    // Provisional limits: both fields are disabled in the template until OnBrowse gives them the
    // range of a real frame set.
    start_->SetParameters(0, kConquestMaxFrames, 0, 0, true);
    end_->SetParameters(0, kConquestMaxFrames, 0, 0, true);

    const std::pair<int, ConquestUnitKind> kinds[] = {{Id::kInfantryRadio, ConquestUnitKind::Infantry},
                                                      {Id::kCavalryRadio, ConquestUnitKind::Cavalry},
                                                      {Id::kCavalryDeathRadio, ConquestUnitKind::CavalryDeath},
                                                      {Id::kCavalryFlagRadio, ConquestUnitKind::CavalryFlag}};
    for (const auto& [id, kind] : kinds) {
        OnChosen(*controls.Bind<QRadioButton>(id), *this, [this, kind] { OnKind(kind); });
    }

    const std::unique_ptr<QSettings> settings = RememberedSettings("americanConquest");
    lastFolder_ = settings->value("lastFolder").toString();
    // A stored number outside the limits is pulled to the nearest one; text that is no number
    // reads as 0 and is clamped the same way.
    reduction_->SetValue(std::clamp(settings->value("reduction", kConquestDefaultReduction).toInt(),
                                    kConquestMinReduction, kConquestMaxReduction));
    half_->setChecked(settings->value("half", false).toBool());
    reverse_->setChecked(settings->value("reverse", false).toBool());
    const int kept = settings->value("kind", -1).toInt();
    // Checking a button emits toggled, which OnChosen turns into a call of OnKind. A remembered
    // kind thus also enables Convert and shows the final size, which is why the reduction is
    // restored first. The value -1 is what done stores when no kind was chosen.
    for (const auto& [id, kind] : kinds)
        if (static_cast<int>(kind) == kept) controls.Bind<QRadioButton>(id)->setChecked(true);
    connect(controls.Bind<QPushButton>(Id::kBrowseButton), &QPushButton::clicked, this,
            &CAmericanConquestDonverter_Dlg::OnBrowse);
    // Only the reduction is followed here: the cell size depends on it and on the kind, not on
    // Start and End.
    connect(reduction_, &CEditNumeric::changed, this, &CAmericanConquestDonverter_Dlg::ShowFinalSize);
    connect(convert_, &QPushButton::clicked, this, &CAmericanConquestDonverter_Dlg::OnConvert);
}

// Accepting, rejecting and closing the dialog all pass through QDialog::done, so saving here
// covers each of them. Start and End are not kept, since they belong to one particular frame set.
void CAmericanConquestDonverter_Dlg::done(int result) {
    const std::unique_ptr<QSettings> settings = RememberedSettings("americanConquest");
    settings->setValue("lastFolder", lastFolder_);
    settings->setValue("reduction", static_cast<int>(reduction_->Value()));
    settings->setValue("half", half_->isChecked());
    settings->setValue("reverse", reverse_->isChecked());
    settings->setValue("kind", kind_ ? static_cast<int>(*kind_) : -1);
    QDialog::done(result);
}

// Cancelling changes nothing. A file that is refused still moves lastFolder_, so the next Browse
// opens where the user was looking.
void CAmericanConquestDonverter_Dlg::OnBrowse() {
    FileRequest request = BmpFileRequest();
    request.initialPath = InitialFolder(lastFolder_);
    const std::optional<QString> chosen = services_.OpenFile(this, request);
    if (!chosen) return;
    lastFolder_ = QFileInfo(*chosen).absolutePath();

    // Filled as a local first, so that a refused file leaves the previously accepted set in
    // source_, and on display, intact.
    AmericanConquestParameters source;
    std::string error;
    if (!conquestParametersFor(ToPath(*chosen), source, error)) {
        services_.Inform(this, FromPath(error), windowTitle(), MessageIcon::Warning);
        return;
    }
    source_ = source;
    ShowPath(*pathText_, *chosen);
    ShowValue(*frameCountText_, QString::number(source_.frameCount));
    const ConquestFrameRange range = conquestFrameRange(source_.frameCount);
    // The limits depend on the new set's frame count, so both fields are set again from it and
    // whatever was typed for the previous set is dropped.
    start_->SetParameters(range.minimum, range.maximum, source_.start, 0, true);
    end_->SetParameters(range.minimum, range.maximum, source_.end, 0, true);
    start_->setEnabled(true);
    end_->setEnabled(true);
}

// May run again for the kind already chosen, as OnChosen also answers a click on a checked button;
// repeating it does no more than refresh the size.
void CAmericanConquestDonverter_Dlg::OnKind(ConquestUnitKind kind) {
    kind_ = kind;
    convert_->setEnabled(true);
    ShowFinalSize();
}

// Clears both labels when the size is not known, so a size from an earlier reduction never stays
// beside a field that no longer holds it.
void CAmericanConquestDonverter_Dlg::ShowFinalSize() {
    // A reduction being typed, or out of its range, determines no cell yet.
    const bool known = kind_ && !reduction_->text().isEmpty() && !reduction_->IsOutOfRange();
    const ConquestCellSize cell = known ? conquestFinalCellSize(*kind_, static_cast<std::int32_t>(reduction_->Value()))
                                        : ConquestCellSize{};
    ShowValue(*width_, known ? QString::number(cell.width) : QString());
    ShowValue(*height_, known ? QString::number(cell.height) : QString());
}

// Starts from a copy of source_ to carry over the folder and frame count, then overlays the
// controls. The Infantry fallback only keeps the optional from being read empty; OnConvert has
// already returned when no kind is set.
AmericanConquestParameters CAmericanConquestDonverter_Dlg::ChosenParameters() const {
    AmericanConquestParameters parameters = source_;
    parameters.kind = kind_.value_or(ConquestUnitKind::Infantry);
    parameters.reduction = static_cast<std::int32_t>(reduction_->Value());
    parameters.start = static_cast<std::int32_t>(start_->Value());
    parameters.end = static_cast<std::int32_t>(end_->Value());
    parameters.half = half_->isChecked();
    parameters.reverse = reverse_->isChecked();
    return parameters;
}

// Each check relies on the ones before it: the range test needs the frame count of a chosen
// folder. Every refusal returns before the wait cursor is set.
void CAmericanConquestDonverter_Dlg::OnConvert() {
    if (!kind_) return;
    // Without a folder there is nothing to convert, and nowhere to write.
    if (source_.sourceFolder.empty()) {
        services_.Inform(this, kChooseFirst, windowTitle(), MessageIcon::Warning);
        return;
    }
    const AmericanConquestParameters parameters = ChosenParameters();
    if (conquestFieldOutOfRange(parameters) != ConquestRangeField::None) {
        services_.Inform(
            this,
            QString("Start and End take 0 to %1, the frame count of the chosen folder.").arg(parameters.frameCount),
            windowTitle(), MessageIcon::Warning);
        return;
    }

    if (const std::string nothing = conquestNothingToConvert(parameters); !nothing.empty()) {
        services_.Inform(this, "The storyboard was not written: " + FromPath(nothing) + '.', windowTitle(),
                         MessageIcon::Warning);
        return;
    }

    // Override cursors stack, so each set needs its restore. A return added between the two would
    // leave the wait cursor on across the whole program.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const ConquestOutcome outcome = buildAmericanConquestStoryboard(parameters);
    QApplication::restoreOverrideCursor();

    services_.Message(this, OutcomeMessage(outcome));
}

// The path is inserted before the size text is appended as a string of its own, so a percent sign
// in a folder name cannot be taken for a placeholder of the later arg calls.
MessageRequest CAmericanConquestDonverter_Dlg::OutcomeMessage(const ConquestOutcome& outcome) const {
    QString text;
    if (outcome.Written()) {
        text = QString("The storyboard was written to %1.\n").arg(FromPath(outcome.report.written.front()));
        text += "It has " + QString::fromStdString(Counted(static_cast<std::size_t>(outcome.columns), "column"));
        text += QString(" of %1 x %2 pixels.").arg(outcome.cellWidth).arg(outcome.cellHeight);
    } else {
        text = "The storyboard was not written: " + FromPath(outcome.error) + '.';
    }
    // A storyboard that was written but had files left out still gets the warning icon, and the
    // skipped files are added below the main sentence. They are added after a failure too.
    const bool complete = outcome.Written() && !outcome.report.AnySkipped();
    MessageRequest message{text, windowTitle(), complete ? MessageIcon::Information : MessageIcon::Warning};
    if (outcome.report.AnySkipped()) {
        const SkippedFilesText skipped = DescribeSkippedFiles(outcome.report, "left out");
        message.text += "\n\n" + skipped.summary;
        message.details = skipped.details;
    }
    return message;
}

}  // namespace korvane
