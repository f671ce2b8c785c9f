#include "ui/converters/CossacksConverterDlg.h"

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <algorithm>

#include "ui/services/BitmapBridge.h"
#include "ui/converters/ConversionMessages.h"
#include "converters/CossacksChoices.h"
#include "ui/converters/CossacksTemplate.h"
#include "ui/dialogkit/DialogBuilder.h"
#include "ui/services/DialogServices.h"
#include "ui/widgets/EditNumeric.h"
#include "ui/widgets/PathLabel.h"
#include "ui/services/RepaintNow.h"
#include "ui/widgets/UpDown.h"

namespace korvane {

const QString CCossacksConverterDlg::kChooseFirst =
    "Choose a frame file of the unit with Browse... first: any frame of any of its orientation folders.";

CCossacksConverterDlg::CCossacksConverterDlg(DialogServices& services, QWidget* parent)
    : QDialog(parent), services_(services) {
    BuildDialog(CossacksTemplate(), *this, services_);
    width_ = Control<CEditNumeric>(*this, kCossacksWidthEdit);
    height_ = Control<CEditNumeric>(*this, kCossacksHeightEdit);
    path_ = Control<QLabel>(*this, kCossacksPathText);
    preview_ = Control<QLabel>(*this, kCossacksPreview);

    for (CEditNumeric* field : {width_, height_}) {
        field->SetParameters(0, kCossacksMaxSize, kCossacksDefaultSize, 0, true);
        connect(field, &CEditNumeric::changed, this, &CCossacksConverterDlg::RefreshPreview);
    }
    connect(Control<CUpDown>(*this, kCossacksWidthUpDown), &CUpDown::stepped, this,
            [this](int steps) { OnStep(*width_, steps); });
    connect(Control<CUpDown>(*this, kCossacksHeightUpDown), &CUpDown::stepped, this,
            [this](int steps) { OnStep(*height_, steps); });
    connect(Control<QPushButton>(*this, kCossacksBrowseButton), &QPushButton::clicked, this,
            &CCossacksConverterDlg::OnBrowse);
    connect(Control<QPushButton>(*this, kCossacksConvertButton), &QPushButton::clicked, this,
            &CCossacksConverterDlg::OnConvert);
}

void CCossacksConverterDlg::OnBrowse() {
    if (const std::optional<QString> chosen = services_.OpenFile(this, BmpFileRequest())) {
        const std::string path = QFile::encodeName(*chosen).toStdString();
        // A file that cannot be read is still the choice: it previews nothing.
        chosenImage_.Release();
        chosenImage_.Reset(FORMAT_BMP);
        chosenImage_.Load(path.c_str(), FORMAT_BMP);
        chosen_ = true;
        ShowPath(*path_, *chosen);
        parameters_ = cossacksParametersFor(path, kCossacksDefaultSize, kCossacksDefaultSize);
    }
    // Cancelled or not, the preview is drawn again from the choice in force.
    RefreshPreview();
}

void CCossacksConverterDlg::OnStep(CEditNumeric& field, int steps) {
    const double value = std::clamp(field.Value() + steps, field.Minimum(), field.Maximum());
    field.SetValue(value);
}

void CCossacksConverterDlg::RefreshPreview() {
    if (!chosen_) return;
    CDibImage frame;
    cossacksPreviewFrame(chosenImage_, static_cast<std::int32_t>(width_->Value()),
                         static_cast<std::int32_t>(height_->Value()), frame);
    ShowFrame(frame);
}

void CCossacksConverterDlg::ShowFrame(const CDibImage& frame) { preview_->setPixmap(ToBitmapHandle(frame)); }

void CCossacksConverterDlg::OnConvert() {
    if (!chosen_) {
        services_.Inform(this, kChooseFirst, windowTitle(), MessageIcon::Information);
        return;
    }
    CossacksParameters parameters = parameters_;
    parameters.width = static_cast<std::int32_t>(width_->Value());
    parameters.height = static_cast<std::int32_t>(height_->Value());

    QApplication::setOverrideCursor(Qt::WaitCursor);
    const ConversionReport report = convertCossacksFrames(parameters, {}, [this](const CDibImage& frame) {
        ShowFrame(frame);
        RepaintNow(*preview_);
    });
    QApplication::restoreOverrideCursor();

    const bool complete = !report.AnySkipped() && !report.written.empty();
    services_.Inform(this, ConversionText(parameters, report), windowTitle(),
                     complete ? MessageIcon::Information : MessageIcon::Warning);
    // Back to previewing: the outline over the chosen file, as before Convert.
    RefreshPreview();
}

QString CCossacksConverterDlg::ConversionText(const CossacksParameters& parameters,
                                              const ConversionReport& report) const {
    const QString folder = DisplayPath(cossacksOutputFolder(parameters));
    const std::size_t written = report.written.size();
    QString text = written == 1 ? QString("1 frame was written into %1").arg(folder)
                                : QString("%1 frames were written into %2").arg(written).arg(folder);
    const std::string nothing = cossacksNothingToConvert(parameters);
    text += nothing.empty() ? QString(".") : QString(": %1.").arg(DisplayPath(nothing));
    if (report.AnySkipped()) text += "\n\n" + SkippedFilesText(report);
    return text;
}

}  // namespace korvane
