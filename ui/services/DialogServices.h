#pragma once
// The seam between the dialogs and everything that opens a window of its own: message
// boxes, the open and save file dialogs and the colour chooser. Each dialog is handed one
// DialogServices, so tests can answer every question without a window ever blocking them.
#include <QColor>
#include <QString>
#include <optional>

class QWidget;

namespace korvane {

enum class MessageIcon { None, Information, Warning, Error, Question };
enum class MessageButtons { Ok, OkCancel, YesNo, YesNoCancel };
enum class MessageAnswer { Ok, Cancel, Yes, No };

struct MessageRequest {
    QString text;
    QString caption;  // empty: the application's name stands in, as the title of the box
    MessageIcon icon = MessageIcon::None;
    MessageButtons buttons = MessageButtons::Ok;
    // The button that Enter presses; when the box has no such button, its first one.
    MessageAnswer defaultAnswer = MessageAnswer::Ok;
    // A long list the text only sums up, shown on request; empty: none.
    QString details{};
};

struct FileRequest {
    QString title;                // empty: the dialog's usual "Open" or "Save As" title
    QString filter;               // "Bitmaps (*.bmp);;All files (*)"; empty: every file
    QString defaultExtension;     // "bmp", appended when the user types a name without one
    QString initialPath;          // a file name or a full path; its folder opens first
    bool overwritePrompt = true;  // save only: ask before replacing an existing file
};

// The request of the converters' Browse buttons: any BMP file of the material.
inline FileRequest BmpFileRequest() {
    FileRequest request;
    request.filter = "bmp (*.bmp)";
    request.defaultExtension = "bmp";
    return request;
}

// The request of a Browse button that picks a unit's frame: BMP or PNG, whichever the unit has
// (the chosen file's extension decides for all its frames).
inline FileRequest FrameFileRequest() {
    FileRequest request;
    request.filter = "Frames (*.bmp *.png *.BMP *.PNG);;bmp (*.bmp *.BMP);;png (*.png *.PNG);;All files (*)";
    return request;
}

class DialogServices {
public:
    virtual ~DialogServices() = default;

    virtual MessageAnswer Message(QWidget* owner, const MessageRequest& request) = 0;
    // The chosen path, or nothing when the user cancels.
    virtual std::optional<QString> OpenFile(QWidget* owner, const FileRequest& request) = 0;
    virtual std::optional<QString> SaveFile(QWidget* owner, const FileRequest& request) = 0;
    // The chosen colour, or nothing when the user cancels. The sixteen custom colours the
    // user defines are kept from one call to the next for as long as the services live.
    virtual std::optional<QColor> ChooseColour(QWidget* owner, const QColor& initial) = 0;

    // Shorthand for the common box with a single OK button.
    void Inform(QWidget* owner, const QString& text, const QString& caption, MessageIcon icon = MessageIcon::None) {
        Message(owner, MessageRequest{text, caption, icon, MessageButtons::Ok});
    }
};

}  // namespace korvane
