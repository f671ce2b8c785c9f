#pragma once
// Radio buttons that stand for a choice. A screen reader's toggle action, an arrow key and
// setChecked change the state without a click, and a click on the button already chosen
// changes nothing, yet asks for the choice again; `chosen` runs once in every one of these.
#include <QObject>
#include <functional>

class QAbstractButton;

namespace korvane {

void OnChosen(QAbstractButton& button, QObject& context, std::function<void()> chosen);

}  // namespace korvane
