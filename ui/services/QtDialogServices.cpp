/*
 * Answers the dialogs' questions with modal Qt windows: each call builds a window on the stack,
 * fills it from the request, runs it and translates the outcome back. Both file dialogs share one
 * preparation and one run step, differing only in their modes. The state kept between calls is the
 * set of custom colours, which ChooseColour lends to Qt's colour dialog and takes back afterwards.
 */
#include "ui/services/QtDialogServices.h"

#include <QApplication>
#include <QColorDialog>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QPushButton>

#include "ui/services/MessageText.h"

namespace korvane {
namespace {

QMessageBox::Icon QtIcon(MessageIcon icon) {
    switch (icon) {
        case MessageIcon::Information: return QMessageBox::Information;
        case MessageIcon::Warning: return QMessageBox::Warning;
        case MessageIcon::Error: return QMessageBox::Critical;
        case MessageIcon::Question: return QMessageBox::Question;
        // None leaves the switch for the final return, which also covers a value outside the enum;
        // the two mappings below end the same way.
        case MessageIcon::None: break;
    }
    return QMessageBox::NoIcon;
}

QMessageBox::StandardButtons QtButtons(MessageButtons buttons) {
    switch (buttons) {
        case MessageButtons::OkCancel: return QMessageBox::Ok | QMessageBox::Cancel;
        case MessageButtons::YesNo: return QMessageBox::Yes | QMessageBox::No;
        case MessageButtons::YesNoCancel: return QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
        case MessageButtons::Ok: break;
    }
    return QMessageBox::Ok;
}

QMessageBox::StandardButton ButtonOf(MessageAnswer answer) {
    switch (answer) {
        case MessageAnswer::Cancel: return QMessageBox::Cancel;
        case MessageAnswer::Yes: return QMessageBox::Yes;
        case MessageAnswer::No: return QMessageBox::No;
        case MessageAnswer::Ok: break;
    }
    return QMessageBox::Ok;
}

// The button set is needed as well as the code, because a code that matches no case does not tell
// which answer the box could have given.
MessageAnswer AnswerOf(int button, MessageButtons buttons) {
    switch (button) {
        case QMessageBox::Ok: return MessageAnswer::Ok;
        case QMessageBox::Yes: return MessageAnswer::Yes;
        case QMessageBox::No: return MessageAnswer::No;
        case QMessageBox::Cancel: return MessageAnswer::Cancel;
        default: break;
    }
    // Closed without a button: the box's way out.
    return buttons == MessageButtons::Ok      ? MessageAnswer::Ok
           : buttons == MessageButtons::YesNo ? MessageAnswer::No
                                              : MessageAnswer::Cancel;
}

void Prepare(QFileDialog& dialog, const FileRequest& request) {
    // Qt's option is worded the other way round, hence the negation. Empty request fields below
    // are skipped, so Qt's own defaults stay in force.
    dialog.setOption(QFileDialog::DontConfirmOverwrite, !request.overwritePrompt);
    if (!request.title.isEmpty()) dialog.setWindowTitle(request.title);
    if (!request.filter.isEmpty()) dialog.setNameFilter(request.filter);
    if (!request.defaultExtension.isEmpty()) dialog.setDefaultSuffix(request.defaultExtension);
    if (!request.initialPath.isEmpty()) {
        QFileInfo info(request.initialPath);
        // A bare file name has the path "." and leaves the dialog in its own starting folder;
        // "units/a.bmp" opens "units" and selects "a.bmp".
        if (info.path() != ".") dialog.setDirectory(info.path());
        dialog.selectFile(info.fileName());
    }
}

std::optional<QString> RunFileDialog(QFileDialog& dialog) {
    // Accepting without a selection counts as cancelling, since front() needs a list that is not
    // empty.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
    return dialog.selectedFiles().front();
}

}  // namespace

// A default QColor is invalid, so the slots start out white before the first ChooseColour hands
// them to Qt.
QtDialogServices::QtDialogServices() { customColours_.fill(QColor(Qt::white)); }

MessageAnswer QtDialogServices::Message(QWidget* owner, const MessageRequest& request) {
    QMessageBox box(QtIcon(request.icon),
                    request.caption.isEmpty() ? QApplication::applicationDisplayName() : request.caption,
                    WrapPathsAtSeparators(request.text), QtButtons(request.buttons), owner);
    if (!request.details.isEmpty()) box.setDetailedText(request.details);
    // The lookup gives null when the box lacks that button, as with the default answer Ok in a
    // YesNo box; the choice is then left to Qt.
    if (QAbstractButton* preferred = box.button(ButtonOf(request.defaultAnswer)))
        box.setDefaultButton(static_cast<QPushButton*>(preferred));
    return AnswerOf(box.exec(), request.buttons);
}

std::optional<QString> QtDialogServices::OpenFile(QWidget* owner, const FileRequest& request) {
    QFileDialog dialog(owner);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    Prepare(dialog, request);
    return RunFileDialog(dialog);
}

std::optional<QString> QtDialogServices::SaveFile(QWidget* owner, const FileRequest& request) {
    QFileDialog dialog(owner);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    // AnyFile lets the user name a file that does not exist yet, which ExistingFile would refuse.
    dialog.setFileMode(QFileDialog::AnyFile);
    Prepare(dialog, request);
    return RunFileDialog(dialog);
}

std::optional<QColor> QtDialogServices::ChooseColour(QWidget* owner, const QColor& initial) {
    // Qt holds custom colours for the whole application, not per dialog, so this object's set is
    // loaded before the dialog is built and read back once it closes.
    for (int i = 0; i < kCustomColourCount; ++i) QColorDialog::setCustomColor(i, customColours_[i]);
    QColorDialog dialog(initial, owner);
    const bool accepted = dialog.exec() == QDialog::Accepted;
    // Custom colours defined before cancelling are kept, as the user would expect.
    for (int i = 0; i < kCustomColourCount; ++i) customColours_[i] = QColorDialog::customColor(i);
    if (!accepted) return std::nullopt;
    return dialog.selectedColor();
}

}  // namespace korvane
