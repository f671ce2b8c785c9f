#pragma once
// CCossacksConverterDlg: cuts a Cossacks unit's frames at their marker pixel into a frame
// folder under CivIII. The preview shows the chosen file's cut with a tile outline and
// follows every change of the size; Convert writes every frame and says what it did.
#include <QDialog>
#include <QString>

#include "converters/CossacksConverter.h"
#include "ui/services/DialogServices.h"
#include "image/DibImage.h"

class QLabel;

namespace korvane {

class CEditNumeric;
class DialogServices;

class CCossacksConverterDlg : public QDialog {
    Q_OBJECT
public:
    explicit CCossacksConverterDlg(DialogServices& services, QWidget* parent = nullptr);

    static const QString kChooseFirst;

    // However the dialog ends, it remembers the size and the folder for the next time.
    void done(int result) override;

private:
    void OnBrowse();
    void OnConvert();
    void RefreshPreview();
    void ShowFrame(const CDibImage& frame);
    MessageRequest ConversionMessage(const CossacksParameters& parameters, const ConversionReport& report) const;

    DialogServices& services_;
    CEditNumeric* width_;
    CEditNumeric* height_;
    QLabel* path_;
    QLabel* preview_;
    // The chosen file counts as chosen even when it could not be read: it then previews nothing.
    bool chosen_ = false;
    QString lastFolder_;  // where the last frame was chosen, remembered between runs
    CDibImage chosenImage_;
    CossacksParameters parameters_;
};

}  // namespace korvane
