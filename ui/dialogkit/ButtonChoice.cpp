#include "ui/dialogkit/ButtonChoice.h"

#include <QAbstractButton>
#include <memory>

namespace korvane {

void OnChosen(QAbstractButton& button, QObject& context, std::function<void()> chosen) {
    // A click first toggles, then reports the click: only a press on a button that was
    // already checked is left for the click to answer.
    auto pressedWhileChecked = std::make_shared<bool>(false);
    QObject::connect(&button, &QAbstractButton::pressed, &context,
                     [&button, pressedWhileChecked] { *pressedWhileChecked = button.isChecked(); });
    QObject::connect(&button, &QAbstractButton::toggled, &context, [chosen](bool checked) {
        if (checked) chosen();
    });
    QObject::connect(&button, &QAbstractButton::clicked, &context, [pressedWhileChecked, chosen] {
        if (*pressedWhileChecked) chosen();
        *pressedWhileChecked = false;
    });
}

}  // namespace korvane
