/*
 * Keeps a number and its text in step, with the text leading: typing and setText both raise
 * textChanged, whose handler OnChange filters the text, reads the value back from it, recolours
 * the field and emits changed. SetParameters has to come first, because OnChange, SetValue and
 * DefaultValue report an uninitialized field instead of doing their work. An out-of-range value
 * may stand while it is being typed and is reported when the focus leaves; reporting_ then masks
 * the focus losses that the report itself causes.
 */
#include "ui/widgets/EditNumeric.h"

#include <QFocusEvent>
#include <charconv>
#include <string>

#include "ui/services/DialogServices.h"
#include "ui/widgets/NumericHelpers.h"

namespace korvane {
namespace {

constexpr int kMaxChangeText = 254;

}  // namespace

// With negatives allowed and two decimals, "-12.345x" gives "-12.34": the third decimal ends the
// walk, so nothing after it is looked at. Digits before the point are not limited.
QString FilterNumericText(const QString& source, bool allowNegative, int decimals) {
    QString result;
    bool point = false;
    int digitsAfterPoint = 0;
    for (qsizetype i = 0; i < source.size(); ++i) {
        const QChar c = source[i];
        if (c >= u'0' && c <= u'9' && !point) {
        } else if (c >= u'0' && c <= u'9' && digitsAfterPoint < decimals) {
            ++digitsAfterPoint;
        } else if (c == u'-' && i == 0 && allowNegative) {
        } else if (c == u'.' && decimals > 0 && !point) {
            point = true;
        } else {
            break;
        }
        result.append(c);
    }
    return result;
}

double ReadNumericText(const QString& text) {
    // The text holds only ASCII digits, '-' and '.', so the conversion is locale-free.
    const std::string bytes = text.toStdString();
    double value = 0;
    const auto [end, error] = std::from_chars(bytes.data(), bytes.data() + bytes.size(), value);
    // A text without digits makes from_chars fail, which is how an empty field or a lone "-" comes
    // to read as 0.
    return error == std::errc{} ? value : 0.0;
}

QString CEditNumeric::Format(double value, int decimals) {
    // Fixed notation of the largest double takes 309 digits, so the buffer has room for that plus
    // a sign, a point and dozens of decimals; a longer result gives an empty string.
    char buffer[400];
    const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed,
                                            decimals < 0 ? 0 : decimals);
    return error == std::errc{} ? QString::fromLatin1(buffer, end - buffer) : QString();
}

CEditNumeric::CEditNumeric(DialogServices& services, QWidget* parent) : QLineEdit(parent), services_(services) {
    connect(this, &QLineEdit::textChanged, this, &CEditNumeric::OnChange);
}

bool CEditNumeric::CheckInitialized(const char* operation) {
    if (initialized_) return true;
    services_.Inform(this,
                     QString("Class %1, Function %2( ), control not initialized, call SetParameters!")
                         .arg("CEditNumeric", operation),
                     "Programmation error");
    return false;
}

void CEditNumeric::SetParameters(double bound1, double bound2, double defaultValue, int decimals, bool applyDefault) {
    // Set before anything else, since DefaultValue below checks it.
    initialized_ = true;
    decimals_ = decimals;
    minimum_ = RoundToDecimals(decimals_, MinOf(bound1, bound2));
    maximum_ = RoundToDecimals(decimals_, MaxOf(bound1, bound2));
    defaultValue_ = RoundToDecimals(decimals_, defaultValue);
    if (defaultValue_ > maximum_) defaultValue_ = maximum_;
    else if (defaultValue_ < minimum_) defaultValue_ = minimum_;
    resetToDefault_ = applyDefault;
    if (applyDefault) DefaultValue();
    // Without applyDefault the text stays as it was, so its colour must be judged again against
    // the new range.
    UpdateColours();
}

void CEditNumeric::DefaultValue() {
    if (!CheckInitialized("DefaultValue")) return;
    value_ = defaultValue_;
    setText(Format(value_, decimals_));
}

void CEditNumeric::SetValue(double v) {
    if (!CheckInitialized("SetValue")) return;
    if (v > maximum_ || v < minimum_) {
        services_.Inform(this, "Class CEditNumeric, function SetValue( ) : parameter outside range", QString());
        return;
    }
    value_ = v;
    // When this alters the text, OnChange runs inside the call and reads value_ back, so 2.34
    // shown with one decimal becomes 2.3.
    setText(Format(value_, decimals_));
}

void CEditNumeric::OnChange() {
    if (CheckInitialized("OnChange")) {
        const QString shown = text().left(kMaxChangeText);
        QString filtered = FilterNumericText(shown, minimum_ < 0, decimals_);
        value_ = ReadNumericText(filtered);
        // Typing more digits only moves a value further from zero, so a value past the far
        // end of the range is cut back; one short of the near end may still be completed.
        while ((value_ > maximum_ && value_ > 0) || (value_ < minimum_ && value_ < 0)) {
            // In a range of 10 to 50, "123" is cut to "12", while "5" stays and shows as out of
            // range. The loop ends at the latest on an empty text, which reads as 0 and meets
            // neither condition.
            filtered.chop(1);
            value_ = ReadNumericText(filtered);
        }
        if (filtered != text()) {
            setText(filtered);  // runs this handler again, which finds nothing left to change
            setCursorPosition(filtered.size());
        }
    }
    UpdateColours();
    emit changed();
}

void CEditNumeric::focusOutEvent(QFocusEvent* event) {
    QLineEdit::focusOutEvent(event);
    // Leaving the window (another program, a menu, our own report) is not leaving the field.
    if (event->reason() == Qt::ActiveWindowFocusReason || event->reason() == Qt::PopupFocusReason) return;
    if (reporting_) return;
    OnKillFocus();
}

void CEditNumeric::OnKillFocus() {
    // An empty field may be left even when its value of 0 lies outside the range; otherwise the
    // user would be held to a field just emptied.
    if (!IsOutOfRange() || text().isEmpty()) {
        emit focusLost();
        return;
    }
    // Raised before the report opens and lowered only after setFocus, so that focus moving to the
    // report and back does not start a second one.
    reporting_ = true;
    services_.Inform(this,
                     QString("%1 outside [%2 , %3]")
                         .arg(Format(value_, decimals_), Format(minimum_, decimals_), Format(maximum_, decimals_)),
                     "Error");
    if (resetToDefault_) DefaultValue();
    else setText(QString());
    setFocus(Qt::OtherFocusReason);
    reporting_ = false;
    emit focusLost();
}

void CEditNumeric::changeEvent(QEvent* event) {
    QLineEdit::changeEvent(event);
    // Only this event is answered: setPalette in UpdateColours raises a palette change of its own,
    // and reacting to that would recurse.
    if (event->type() == QEvent::EnabledChange) UpdateColours();
}

void CEditNumeric::UpdateColours() {
    // Start from the inherited palette so a theme change still reaches the field.
    QPalette colours = parentWidget() ? parentWidget()->palette() : QPalette();
    if (IsOutOfRange()) {
        // The disabled group is left out, so a disabled field keeps its usual text colour.
        colours.setColor(QPalette::Active, QPalette::Text, QColor::fromRgb(kOutOfRangeColour));
        colours.setColor(QPalette::Inactive, QPalette::Text, QColor::fromRgb(kOutOfRangeColour));
    }
    // A disabled field sits on the button face, like the buttons around it.
    colours.setColor(QPalette::Disabled, QPalette::Base, colours.color(QPalette::Disabled, QPalette::Button));
    setPalette(colours);
    update();
}

}  // namespace korvane
