#include "ui/dialogkit/DialogControls.h"

#include <stdexcept>

#include "ui/dialogkit/DialogTemplate.h"

namespace korvane {

void DialogControls::Add(QWidget& control, int id) {
    if (id != kNoId) byId_.insert(id, &control);
    // Names of unnumbered labels may repeat; the first is the one found, as by FindControl.
    if (!byName_.contains(control.objectName())) byName_.insert(control.objectName(), &control);
}

void DialogControls::Fail(const QWidget* found, const QString& key, const char* wanted) const {
    // A template and its dialog disagree: a fault of the program, found the first time the
    // dialog is opened.
    const QString what = found ? QString("is a %1, not a %2").arg(found->metaObject()->className(), wanted)
                               : QString("is missing (a %1 was expected)").arg(wanted);
    throw std::logic_error(QString("dialog %1: control %2 %3").arg(dialogId_).arg(key, what).toStdString());
}

}  // namespace korvane
