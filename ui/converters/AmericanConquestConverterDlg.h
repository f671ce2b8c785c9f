#pragma once
// CAmericanConquestDonverter_Dlg: turns an American Conquest frame set with its masks into one
// storyboard of eight orientations, "_Storyboard.bmp" in the set's folder. The user picks
// any file of the set, the kind of unit, the size reduction, the range of frames and whether
// to keep every other frame or reverse them.
#include <QDialog>
#include <QString>
#include <optional>

#include "converters/AmericanConquestConverter.h"
#include "ui/services/DialogServices.h"

class QCheckBox;
class QLabel;
class QPushButton;

namespace korvane {

class CEditNumeric;
class DialogServices;

class CAmericanConquestDonverter_Dlg : public QDialog {
    Q_OBJECT
public:
    explicit CAmericanConquestDonverter_Dlg(DialogServices& services, QWidget* parent = nullptr);

    static const QString kChooseFirst;

    // However the dialog ends, it remembers the user's set-up for the next time.
    void done(int result) override;

private:
    void OnBrowse();
    void OnKind(ConquestUnitKind kind);
    // The cell the kind and the reduction make, shown as soon as both are known.
    void ShowFinalSize();
    void OnConvert();
    AmericanConquestParameters ChosenParameters() const;
    MessageRequest OutcomeMessage(const ConquestOutcome& outcome) const;

    DialogServices& services_;
    QLabel* pathText_;
    QLabel* frameCountText_;
    CEditNumeric* reduction_;
    CEditNumeric* start_;
    CEditNumeric* end_;
    QCheckBox* half_;
    QCheckBox* reverse_;
    QLabel* width_;
    QLabel* height_;
    QPushButton* convert_;
    // The folder and its frame count nb, from the last Browse; no folder until then.
    AmericanConquestParameters source_;
    std::optional<ConquestUnitKind> kind_;
    QString lastFolder_;  // where the last file was chosen, remembered between runs
};

}  // namespace korvane
