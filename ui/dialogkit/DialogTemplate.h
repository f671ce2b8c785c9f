#pragma once
// Dialog templates as data: the controls of a dialog with their positions in dialog units,
// which DialogBuilder turns into widgets scaled to the dialog's font.
#include <string>
#include <string_view>
#include <vector>

namespace korvane {

enum class ControlKind {
    PushButton,
    RadioButton,
    CheckBox,
    StaticText,
    Picture,  // a static picture: shows a pixmap, centred
    Edit,
    NumericEdit,  // CEditNumeric
    DropDownList,
    ListBox,
    UpDown,  // a pair of arrows that steps the field at its left
    Trackbar,
    ProgressBar,
    GroupBox,
};

// Control flags; combine with |.
enum ControlFlag : unsigned {
    kNoFlags = 0,
    kDefault = 1u << 0,  // push button: the one Enter presses
    kDisabled = 1u << 1,
    kHidden = 1u << 2,
    kCentred = 1u << 3,     // static text: centred
    kRight = 1u << 4,       // static text: right-aligned
    kSunken = 1u << 5,      // static text or picture: sunken frame
    kReadOnly = 1u << 6,    // edits
    kGroupStart = 1u << 7,  // radio button: starts a new group of exclusive buttons
    kVertical = 1u << 8,    // trackbar, progress bar
    kSorted = 1u << 9,      // list box, drop-down list
};

// A control without a number of its own (labels, group boxes).
constexpr int kNoId = -1;

// The template owns its texts, so a table may build captions and names as it goes.
struct ControlTemplate {
    ControlTemplate(int id, ControlKind kind, std::string_view caption, int x, int y, int width, int height,
                    unsigned flags = kNoFlags, std::string_view name = {}, std::string_view accessibleName = {})
        : id(id),
          kind(kind),
          caption(caption),
          x(x),
          y(y),
          width(width),
          height(height),
          flags(flags),
          name(name),
          accessibleName(accessibleName) {}

    int id;
    ControlKind kind;
    std::string caption;
    int x, y, width, height;  // dialog units
    unsigned flags;
    // The objectName; empty: made from the caption and kind ("exitButton"), or the id.
    std::string name;
    // The accessible name; empty: the caption, or for a control without one the caption
    // of the label just before it in the table, prefixed by its group box's caption.
    std::string accessibleName;
};

enum DialogFlag : unsigned {
    kDialogNoFlags = 0,
    kCloseBox = 1u << 0,  // system menu and close box in the caption bar
};

struct DialogTemplate {
    int id = 0;
    std::string caption;
    int width = 0, height = 0;  // client area, dialog units
    unsigned flags = kDialogNoFlags;
    std::vector<ControlTemplate> controls;
};

}  // namespace korvane
