#include "ui/dialogkit/DialogBuilder.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QFontMetricsF>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollArea>
#include <QSlider>
#include <QStyle>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

#include "ui/dialogkit/ScreenFit.h"
#include "ui/widgets/EditNumeric.h"
#include "ui/widgets/UpDown.h"
#include "ui/widgets/ValueLabel.h"

namespace korvane {
namespace {

QString ToQString(std::string_view text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }

const char* KindSuffix(ControlKind kind) {
    switch (kind) {
        case ControlKind::PushButton: return "Button";
        case ControlKind::RadioButton: return "Radio";
        case ControlKind::CheckBox: return "Check";
        case ControlKind::StaticText: return "Label";
        case ControlKind::Picture: return "Picture";
        case ControlKind::Edit: return "Edit";
        case ControlKind::NumericEdit: return "Edit";
        case ControlKind::DropDownList: return "List";
        case ControlKind::ListBox: return "ListBox";
        case ControlKind::UpDown: return "UpDown";
        case ControlKind::Trackbar: return "Slider";
        case ControlKind::ProgressBar: return "Progress";
        case ControlKind::GroupBox: return "Group";
    }
    return "Control";
}

// "Single Unit Storyboard Builder" -> "singleUnitStoryboardBuilderButton"; a control without
// a caption is named after its kind and number, "edit1049".
QString ObjectNameFor(const ControlTemplate& control) {
    if (!control.name.empty()) return ToQString(control.name);
    QString name;
    bool wordStart = false;
    for (const QChar c : ToQString(control.caption)) {
        if (!c.isLetterOrNumber()) {
            wordStart = true;
            continue;
        }
        if (name.isEmpty()) name += c.isDigit() ? QString("n").append(c) : QString(c.toLower());
        else name += wordStart ? c.toUpper() : c;
        wordStart = false;
    }
    if (!name.isEmpty()) return name + KindSuffix(control.kind);
    QString kind = KindSuffix(control.kind);
    kind[0] = kind[0].toLower();
    return control.id == kNoId ? kind : kind + QString::number(control.id);
}

QString PlainCaption(std::string_view caption) {
    QString text = ToQString(caption);
    text.remove('&');
    return text;
}

bool Contains(const ControlTemplate& outer, const ControlTemplate& inner) {
    const int cx = inner.x + inner.width / 2, cy = inner.y + inner.height / 2;
    return cx >= outer.x && cx < outer.x + outer.width && cy >= outer.y && cy < outer.y + outer.height;
}

// The caption, or for a control without one the label just before it, prefixed by the
// caption of the smallest group box around it: "Final size Width".
QString AccessibleNameFor(const DialogTemplate& dialog, std::size_t index) {
    const ControlTemplate& control = dialog.controls[index];
    if (!control.accessibleName.empty()) return ToQString(control.accessibleName);
    if (!control.caption.empty()) return PlainCaption(control.caption);
    QString label;
    if (index > 0) {
        const ControlTemplate& previous = dialog.controls[index - 1];
        if (previous.kind == ControlKind::StaticText && !previous.caption.empty())
            label = PlainCaption(previous.caption);
    }
    const ControlTemplate* group = nullptr;
    for (const ControlTemplate& candidate : dialog.controls) {
        if (candidate.kind != ControlKind::GroupBox || candidate.caption.empty() || !Contains(candidate, control))
            continue;
        if (!group || candidate.width * candidate.height < group->width * group->height) group = &candidate;
    }
    if (!group) return label;
    return label.isEmpty() ? PlainCaption(group->caption) : PlainCaption(group->caption) + ' ' + label;
}

QWidget* MakeWidget(const ControlTemplate& control, QWidget* parent, DialogServices& services,
                    QButtonGroup*& radioGroup) {
    const QString caption = ToQString(control.caption);
    switch (control.kind) {
        case ControlKind::PushButton: {
            auto* button = new QPushButton(caption, parent);
            button->setDefault(control.flags & kDefault);
            return button;
        }
        case ControlKind::RadioButton: {
            auto* button = new QRadioButton(caption, parent);
            // Radio buttons are exclusive within a run that starts at a flagged button.
            if (!radioGroup || (control.flags & kGroupStart)) {
                radioGroup = new QButtonGroup(parent);
                radioGroup->setExclusive(true);
            }
            radioGroup->addButton(button);
            return button;
        }
        case ControlKind::CheckBox: return new QCheckBox(caption, parent);
        case ControlKind::StaticText: {
            auto* label = new QLabel(caption, parent);
            label->setWordWrap(true);
            Qt::Alignment horizontal = control.flags & kCentred ? Qt::AlignHCenter
                                       : control.flags & kRight ? Qt::AlignRight
                                                                : Qt::AlignLeft;
            label->setAlignment(horizontal | Qt::AlignTop);
            if (control.flags & kSunken) label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
            return label;
        }
        case ControlKind::Picture: {
            auto* picture = new QLabel(parent);
            picture->setAlignment(Qt::AlignCenter);
            if (control.flags & kSunken) picture->setFrameStyle(QFrame::Panel | QFrame::Sunken);
            return picture;
        }
        case ControlKind::Edit: {
            auto* edit = new QLineEdit(caption, parent);
            edit->setReadOnly(control.flags & kReadOnly);
            return edit;
        }
        case ControlKind::NumericEdit: {
            auto* edit = new CEditNumeric(services, parent);
            edit->setReadOnly(control.flags & kReadOnly);
            return edit;
        }
        case ControlKind::DropDownList: return new QComboBox(parent);
        case ControlKind::ListBox: {
            auto* list = new QListWidget(parent);
            list->setSortingEnabled(control.flags & kSorted);
            return list;
        }
        case ControlKind::UpDown: return new CUpDown(parent);
        case ControlKind::Trackbar:
            return new QSlider(control.flags & kVertical ? Qt::Vertical : Qt::Horizontal, parent);
        case ControlKind::ProgressBar: {
            auto* bar = new QProgressBar(parent);
            bar->setOrientation(control.flags & kVertical ? Qt::Vertical : Qt::Horizontal);
            bar->setTextVisible(false);
            bar->setRange(0, 100);
            bar->setValue(0);
            return bar;
        }
        case ControlKind::GroupBox: return new QGroupBox(caption, parent);
    }
    return nullptr;
}

// The room a window may take on the screen it opens on, less its frame and caption bar.
QSize RoomOnScreen(const QWidget& window) {
    const QScreen* screen = window.screen();
    if (screen == nullptr) return QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    const QFontMetrics metrics(window.font());
    const QSize frame(2 * metrics.averageCharWidth(), 3 * metrics.height());
    return screen->availableGeometry().size() - frame;
}

// The controls stand on a page of the template's size. The window shows the whole page when
// the screen has room for it, and otherwise as much as fits, scrolling to the rest, so no
// control is ever out of reach on a small screen.
QWidget& MakePage(QDialog& dialog, QSize size) {
    auto* page = new QWidget;
    page->setObjectName("dialogPage");
    page->setFixedSize(size);
    auto* scroller = new QScrollArea(&dialog);
    scroller->setObjectName("dialogScroller");
    scroller->setFrameShape(QFrame::NoFrame);
    scroller->setWidget(page);
    auto* layout = new QVBoxLayout(&dialog);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(scroller);

    const int scrollBar = dialog.style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, scroller);
    const QSize fitted = FittedSize(size, RoomOnScreen(dialog), scrollBar);
    if (fitted == size) {
        dialog.setFixedSize(size);
    } else {
        dialog.setMinimumSize(fitted.boundedTo(QSize(8, 8) * scrollBar));
        dialog.setMaximumSize(size + QSize(scrollBar, scrollBar));
        dialog.resize(fitted);
    }
    return *page;
}

// The width a button's caption needs in its font: a push button's text and margins (its size
// hint also holds a smallest width of the style's), a check box's or radio button's whole hint.
int CaptionWidth(const QAbstractButton& button) {
    if (qobject_cast<const QPushButton*>(&button) != nullptr)
        return button.fontMetrics().horizontalAdvance(button.text()) +
               button.style()->pixelMetric(QStyle::PM_ButtonMargin, nullptr, &button);
    return button.sizeHint().width();
}

// Dialog units follow the font's average width, so with another font (Windows' own, say) a
// caption may need more than its box: the button takes the free room to its right, up to the
// next control on its line and inside the group box around it, never past the page.
void FitCaption(QAbstractButton& button, const QWidget& page) {
    const int needed = CaptionWidth(button);
    if (needed <= button.width()) return;
    const QRect own = button.geometry();
    const int margin = button.fontMetrics().averageCharWidth() / 2;
    int right = page.width() - margin;
    for (const QObject* object : page.children()) {
        const auto* other = qobject_cast<const QWidget*>(object);
        if (other == nullptr || other == &button || other->isWindow()) continue;
        const QRect area = other->geometry();
        if (other->inherits("QGroupBox")) {
            if (area.contains(own)) right = std::min(right, area.right() - margin);
            continue;
        }
        if (area.top() > own.bottom() || area.bottom() < own.top() || area.left() <= own.left()) continue;
        right = std::min(right, area.left() - margin);
    }
    button.resize(std::max(own.width(), std::min(needed, right - own.left())), own.height());
}

}  // namespace

DialogUnits DialogUnits::Of(const QFont& font) {
    // The average width of the letters of the alphabet, the measure dialog units were made for.
    const QFontMetricsF metrics(font);
    const double average = metrics.horizontalAdvance(
                               QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz")) /
                           52.0;
    return DialogUnits{average / 4.0, std::ceil(metrics.height()) / 8.0};
}

QRect DialogUnits::ToPixels(int x, int y, int width, int height) const {
    const int left = static_cast<int>(std::lround(x * horizontal));
    const int top = static_cast<int>(std::lround(y * vertical));
    const int right = static_cast<int>(std::lround((x + width) * horizontal));
    const int bottom = static_cast<int>(std::lround((y + height) * vertical));
    return QRect(left, top, right - left, bottom - top);
}

DialogControls BuildDialog(const DialogTemplate& dialogTemplate, QDialog& dialog, DialogServices& services,
                           const ControlFactory& custom) {
    Qt::WindowFlags flags = Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint;
    if (dialogTemplate.flags & kCloseBox) flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
    dialog.setWindowFlags(flags);
    dialog.setWindowTitle(ToQString(dialogTemplate.caption));
    dialog.setObjectName(QString("dialog%1").arg(dialogTemplate.id));

    const DialogUnits units = DialogUnits::Of(dialog.font());
    QWidget& page = MakePage(dialog, units.ToPixels(dialogTemplate.width, dialogTemplate.height));

    DialogControls controls(dialogTemplate.id);
    QButtonGroup* radioGroup = nullptr;
    for (std::size_t i = 0; i < dialogTemplate.controls.size(); ++i) {
        const ControlTemplate& control = dialogTemplate.controls[i];
        QWidget* widget = custom ? custom(control, &page) : nullptr;
        if (!widget) widget = MakeWidget(control, &page, services, radioGroup);
        if (control.kind != ControlKind::RadioButton) radioGroup = nullptr;

        widget->setProperty(kControlIdProperty, control.id);
        widget->setObjectName(ObjectNameFor(control));
        widget->setAccessibleName(AccessibleNameFor(dialogTemplate, i));
        QRect area = units.ToPixels(control.x, control.y, control.width, control.height);
        // A drop-down list's template height includes its open list; closed, it is one line.
        if (control.kind == ControlKind::DropDownList) area.setHeight(widget->sizeHint().height());
        widget->setGeometry(area);
        // Dialog units follow the font's average width, so a caption may come out a pixel or two
        // wider than its box in another font.
        if (control.kind == ControlKind::StaticText) FitOneLine(*static_cast<QLabel*>(widget));
        widget->setEnabled(!(control.flags & kDisabled));
        widget->setVisible(!(control.flags & kHidden));
        // A group box only frames the controls over it; it must never hide or catch them.
        if (control.kind == ControlKind::GroupBox) widget->lower();
        controls.Add(*widget, control.id);
    }
    // Once every control stands where the template puts it, so each knows its neighbours.
    for (QAbstractButton* button : page.findChildren<QAbstractButton*>(Qt::FindDirectChildrenOnly))
        FitCaption(*button, page);
    return controls;
}

QWidget* FindControl(const QWidget& dialog, int id) {
    for (QWidget* child : dialog.findChildren<QWidget*>()) {
        const QVariant value = child->property(kControlIdProperty);
        if (value.isValid() && value.toInt() == id) return child;
    }
    return nullptr;
}

QWidget* FindControl(const QWidget& dialog, const QString& name) {
    for (QWidget* child : dialog.findChildren<QWidget*>())
        if (child->objectName() == name && child->property(kControlIdProperty).isValid()) return child;
    return nullptr;
}

}  // namespace korvane
