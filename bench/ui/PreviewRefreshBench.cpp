// Every field change and slider step of the multi-figure dialog recomposes its preview, so the
// whole refresh (read the fields, build the background, compose, place, hand the picture to
// the widget) must stay far below a display frame for dragging a dial to feel fluid.
#include <benchmark/benchmark.h>

#include <QAbstractSlider>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QRadioButton>
#include <deque>
#include <filesystem>

#include "ui/dialogkit/DialogBuilder.h"
#include "ui/services/DialogServices.h"
#include "ui/widgets/EditNumeric.h"
#include "ui/multifigure/KorvaneDlg.h"
#include "ui/multifigure/KorvaneTemplate.h"
#include "tools/samples/Samples.h"

namespace korvane {
namespace {

namespace fs = std::filesystem;
using Id = KorvaneIds;

// Answers the file requests from a queue and every other question with a cancel.
class QueuedFiles : public DialogServices {
public:
    std::deque<QString> files;
    MessageAnswer Message(QWidget*, const MessageRequest&) override { return MessageAnswer::Ok; }
    std::optional<QString> OpenFile(QWidget*, const FileRequest&) override { return Next(); }
    std::optional<QString> SaveFile(QWidget*, const FileRequest&) override { return Next(); }
    std::optional<QColor> ChooseColour(QWidget*, const QColor&) override { return std::nullopt; }

private:
    std::optional<QString> Next() {
        if (files.empty()) return std::nullopt;
        QString path = files.front();
        files.pop_front();
        return path;
    }
};

// The sample figures (96 x 80 cells, 15 frames) in "2 lines of 3", each figure with its own
// delay, facing and walk, on a terrain with grid, shadows and frame outline.
struct SixFigureDialog {
    fs::path folder = fs::temp_directory_path() / "korvane-bench-preview";
    QueuedFiles services;
    std::unique_ptr<KorvaneDlg> dialog;

    explicit SixFigureDialog(int sizePercent) {
        samples::writeFigureSheetSamples(folder.string());
        dialog = std::make_unique<KorvaneDlg>(services);
        Control<QRadioButton>(*dialog, Id::kFormationRadio[0])->click();
        const char* figures[] = {"Spearman", "BannerBearer", "Spearman", "Archer", "Archer", "Archer"};
        for (int k = 0; k < kMaxFigures; ++k) {
            services.files.push_back(
                QString::fromStdString((folder / "figures" / (std::string(figures[k]) + ".pcx")).string()));
            Control<QPushButton>(*dialog, Id::kFigureRows[k].browse)->click();
            Control<CEditNumeric>(*dialog, Id::kFigureRows[k].delay)->SetValue(k % 5);
            Control<CEditNumeric>(*dialog, Id::kFigureRows[k].move)->SetValue(1);
            Control<QComboBox>(*dialog, Id::kFigureRows[k].orientation)->setCurrentIndex(k % 8);
        }
        auto* background = Control<QComboBox>(*dialog, Id::kBackgroundList);
        background->setCurrentIndex(1);
        emit background->activated(1);
        for (const int id : {Id::kGridCheck, Id::kShadowCheck, Id::kFrameCheck})
            Control<QCheckBox>(*dialog, id)->setChecked(true);
        Control<CEditNumeric>(*dialog, Id::kSizePercentEdit)->SetValue(sizePercent);
    }
    ~SixFigureDialog() {
        dialog.reset();
        std::error_code ec;
        fs::remove_all(folder, ec);
    }
};

void BM_PreviewRefresh(benchmark::State& state) {
    SixFigureDialog six(static_cast<int>(state.range(0)));
    auto* frame = Control<QAbstractSlider>(*six.dialog, Id::kFrameSlider);
    auto* view = Control<QAbstractSlider>(*six.dialog, Id::kOrientationSlider);
    auto* preview = Control<QPushButton>(*six.dialog, Id::kPreviewButton);
    int step = 0;
    for (auto _ : state) {
        // As a dial moves: another frame, now and then another view.
        frame->setValue(1 + step % 15);
        if (step % 15 == 0) view->setValue(step / 15 % 8);
        ++step;
        preview->click();
    }
    benchmark::DoNotOptimize(six.dialog->LastPreviewFrame());
}
BENCHMARK(BM_PreviewRefresh)->Arg(100)->Arg(200)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace korvane
