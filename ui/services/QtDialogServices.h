#pragma once
// DialogServices on Qt's own dialogs: QMessageBox, QFileDialog and QColorDialog.
#include <array>

#include "ui/services/DialogServices.h"

namespace korvane {

class QtDialogServices : public DialogServices {
public:
    QtDialogServices();

    MessageAnswer Message(QWidget* owner, const MessageRequest& request) override;
    std::optional<QString> OpenFile(QWidget* owner, const FileRequest& request) override;
    std::optional<QString> SaveFile(QWidget* owner, const FileRequest& request) override;
    std::optional<QColor> ChooseColour(QWidget* owner, const QColor& initial) override;

    static constexpr int kCustomColourCount = 16;
    const std::array<QColor, kCustomColourCount>& CustomColours() const { return customColours_; }

private:
    // Qt keeps custom colours process-wide and saves them between runs; ours live exactly
    // as long as this object, and are handed to the dialog each time it opens.
    std::array<QColor, kCustomColourCount> customColours_;
};

}  // namespace korvane
