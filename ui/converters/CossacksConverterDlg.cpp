/*
 * Runs the dialog that previews one chosen frame at the current size and converts the whole unit
 * it belongs to. OnBrowse stores the choice in parameters_ and chosenImage_ and sets chosen_,
 * which both the preview and Convert require. The width and height are read from their fields at
 * each use, so parameters_ holds only starting values for them. Frames reach the preview label
 * through ShowFrame, whether from RefreshPreview or from the running conversion.
 */
#include "ui/converters/CossacksConverterDlg.h"

#include <QApplication>
#include <QFileInfo>
#include <algorithm>
#include <memory>
#include <QDir>
#include <QLabel>
#include <QPushButton>

#include "image/CountedNoun.h"
#include "ui/services/BitmapBridge.h"
#include "ui/converters/ConversionMessages.h"
#include "converters/CossacksChoices.h"
#include "ui/converters/CossacksTemplate.h"
#include "ui/dialogkit/DialogBuilder.h"
#include "ui/services/DialogServices.h"
#include "storyboard/FrameSource.h"
#include "ui/services/PathConversion.h"
#include "ui/services/RememberedSettings.h"
#include "ui/services/RepaintNow.h"
#include "ui/widgets/EditNumeric.h"
#include "ui/widgets/FieldStepping.h"
#include "ui/widgets/PathLabel.h"
#include "ui/widgets/UpDown.h"

namespace korvane {

// Convert is enabled from the start in this dialog, so OnConvert answers with this text when no
// frame has been chosen.
const QString CCossacksConverterDlg::kChooseFirst =
    "Choose a frame file of the unit with Browse... first: any frame of any of its orientation folders.";

// The preview label is bound before the size fields are connected, because their changed signal
// leads to it. While the sizes are being restored no file is chosen yet, so RefreshPreview returns
// at once.
CCossacksConverterDlg::CCossacksConverterDlg(DialogServices& services, QWidget* parent)
    : QDialog(parent), services_(services) {
    using Id = CossacksIds;
    const DialogControls controls = BuildDialog(CossacksTemplate(), *this, services_);
    width_ = controls.Bind<CEditNumeric>(Id::kWidthEdit);
    height_ = controls.Bind<CEditNumeric>(Id::kHeightEdit);
    path_ = controls.Bind<QLabel>(Id::kPathText);
    preview_ = controls.Bind<QLabel>(Id::kPreview);

    for (CEditNumeric* field : {width_, height_}) {
        field->SetParameters(0, kCossacksMaxSize, kCossacksDefaultSize, 0, true);
        connect(field, &CEditNumeric::changed, this, &CCossacksConverterDlg::RefreshPreview);
    }
    const std::unique_ptr<QSettings> settings = RememberedSettings("cossacks");
    lastFolder_ = settings->value("lastFolder").toString();
    // Clamped because the stored number may lie outside the limits; a negative width, for example,
    // becomes 0.
    width_->SetValue(std::clamp(settings->value("width", kCossacksDefaultSize).toInt(), 0, kCossacksMaxSize));
    height_->SetValue(std::clamp(settings->value("height", kCossacksDefaultSize).toInt(), 0, kCossacksMaxSize));
    StepWithArrows(*controls.Bind<CUpDown>(Id::kWidthUpDown), *width_);
    StepWithArrows(*controls.Bind<CUpDown>(Id::kHeightUpDown), *height_);
    connect(controls.Bind<QPushButton>(Id::kBrowseButton), &QPushButton::clicked, this,
            &CCossacksConverterDlg::OnBrowse);
    connect(controls.Bind<QPushButton>(Id::kConvertButton), &QPushButton::clicked, this,
            &CCossacksConverterDlg::OnConvert);
}

// Runs however the dialog is closed. The chosen file itself is not kept, only its folder, so the
// next dialog opens without a preview.
void CCossacksConverterDlg::done(int result) {
    const std::unique_ptr<QSettings> settings = RememberedSettings("cossacks");
    settings->setValue("lastFolder", lastFolder_);
    settings->setValue("width", static_cast<int>(width_->Value()));
    settings->setValue("height", static_cast<int>(height_->Value()));
    QDialog::done(result);
}

// Only an accepted file replaces the choice; after a cancel the earlier one, if there is one,
// stays in force.
void CCossacksConverterDlg::OnBrowse() {
    FileRequest request = FrameFileRequest();
    request.defaultExtension = "bmp";
    request.initialPath = InitialFolder(lastFolder_);
    if (const std::optional<QString> chosen = services_.OpenFile(this, request)) {
        lastFolder_ = QFileInfo(*chosen).absolutePath();
        const std::string path = ToPath(*chosen);
        // The default sizes only fill the parameters: the preview and OnConvert both take the size
        // from the fields.
        parameters_ = cossacksParametersFor(path, kCossacksDefaultSize, kCossacksDefaultSize);
        // A file that cannot be read is still the choice: it previews nothing.
        chosenImage_.Release();
        // The result of Load is not tested, and the format comes from parameters_, which must
        // therefore be set before this.
        chosenImage_.Reset(FORMAT_BMP);
        chosenImage_.Load(path.c_str(), frameFormat(parameters_.source));
        chosen_ = true;
        ShowPath(*path_, *chosen);
    }
    // Cancelled or not, the preview is drawn again from the choice in force.
    RefreshPreview();
}

// Cuts the frame anew from the image held in memory, so a change of size does not read the file
// again.
void CCossacksConverterDlg::RefreshPreview() {
    if (!chosen_) return;
    CDibImage frame;
    cossacksPreviewFrame(chosenImage_, static_cast<std::int32_t>(width_->Value()),
                         static_cast<std::int32_t>(height_->Value()), frame);
    ShowFrame(frame);
}

void CCossacksConverterDlg::ShowFrame(const CDibImage& frame) { preview_->setPixmap(ToBitmapHandle(frame)); }

// Works on a copy of parameters_ that takes its size from the fields, leaving the stored choice as
// Browse made it.
void CCossacksConverterDlg::OnConvert() {
    if (!chosen_) {
        services_.Inform(this, kChooseFirst, windowTitle(), MessageIcon::Information);
        return;
    }
    CossacksParameters parameters = parameters_;
    parameters.width = static_cast<std::int32_t>(width_->Value());
    parameters.height = static_cast<std::int32_t>(height_->Value());

    QApplication::setOverrideCursor(Qt::WaitCursor);
    // The conversion keeps this function from returning to the event loop, so an ordinary update
    // of the label would wait until the end. RepaintNow draws each frame handed to the callback at
    // once. As it touches a widget, the callback has to run on the GUI thread.
    const ConversionReport report = convertCossacksFrames(parameters, {}, [this](const CDibImage& frame) {
        ShowFrame(frame);
        RepaintNow(*preview_);
    });
    QApplication::restoreOverrideCursor();

    services_.Message(this, ConversionMessage(parameters, report));
    // Back to previewing: the outline over the chosen file, as before Convert.
    RefreshPreview();
}

// When nothing was found, that reason is the whole message. Otherwise the sentence counts the
// frames, as in "20 frames were written into" the folder, or "was" for a single one, and ends in a
// full stop or in a colon and a reason.
MessageRequest CCossacksConverterDlg::ConversionMessage(const CossacksParameters& parameters,
                                                        const ConversionReport& report) const {
    if (!report.nothingFound.empty()) {
        return MessageRequest{"Nothing was converted: " + FromPath(report.nothingFound) + '.', windowTitle(),
                              MessageIcon::Warning};
    }
    // Without its last separator, the folder does not run into the full stop after it.
    const QString folder = QDir::cleanPath(FromPath(cossacksOutputFolder(parameters)));
    const std::size_t written = report.written.size();
    // All three values go into one arg call, so a percent sign in the folder name is not taken for
    // a placeholder.
    QString text = QString("%1 %2 written into %3")
                       .arg(QString::fromStdString(Counted(written, "frame")), written == 1 ? "was" : "were", folder);
    const std::string nothing = cossacksNothingToConvert(parameters);
    text += nothing.empty() ? QString(".") : QString(": %1.").arg(FromPath(nothing));
    // Zero frames written counts as incomplete even when none was skipped, so the information icon
    // appears only if something was written and nothing left out.
    const bool complete = !report.AnySkipped() && !report.written.empty();
    MessageRequest message{text, windowTitle(), complete ? MessageIcon::Information : MessageIcon::Warning};
    if (report.AnySkipped()) {
        const SkippedFilesText skipped = DescribeSkippedFiles(report, "skipped", "frame");
        message.text += "\n\n" + skipped.summary;
        message.details = skipped.details;
    }
    return message;
}

}  // namespace korvane
