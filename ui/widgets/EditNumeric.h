#pragma once
// CEditNumeric: the single-line field behind every number a dialog asks for. It keeps the
// value as a double with a range, a default and a number of decimals; it filters what the
// user types so the text always reads as a number of that form, cuts back digits that carry
// the value past the range, shows an out-of-range value in dark red, and reports such a
// value when the user leaves the field.
#include <QLineEdit>

namespace korvane {

class DialogServices;

class CEditNumeric : public QLineEdit {
    Q_OBJECT
public:
    explicit CEditNumeric(DialogServices& services, QWidget* parent = nullptr);

    // The bounds may come in either order; all three numbers are rounded to `decimals`
    // and the default is brought into the range. With applyDefault the default is shown at
    // once, and a range error on leaving the field restores it rather than emptying it.
    void SetParameters(double bound1, double bound2, double defaultValue, int decimals, bool applyDefault);
    // Shows `v`, or reports a range error and keeps the old value and text.
    void SetValue(double v);
    void DefaultValue();

    double Value() const { return value_; }
    double Minimum() const { return minimum_; }
    double Maximum() const { return maximum_; }
    double Default() const { return defaultValue_; }
    int Decimals() const { return decimals_; }
    bool IsOutOfRange() const { return value_ > maximum_ || value_ < minimum_; }

    // `value` in the field's text form: fixed point with exactly `decimals` digits.
    static QString Format(double value, int decimals);

    // Dark red, the colour of an out-of-range value.
    static constexpr QRgb kOutOfRangeColour = 0xFFC80000;

signals:
    // After the field has handled a change of its text (the value is up to date).
    void changed();
    // After the field has handled the loss of the keyboard focus.
    void focusLost();

protected:
    void focusOutEvent(QFocusEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    bool CheckInitialized(const char* operation);
    void OnChange();
    void OnKillFocus();
    void UpdateColours();

    DialogServices& services_;
    bool initialized_ = false;
    int decimals_ = 0;
    double value_ = 0;
    double defaultValue_ = 0;
    double maximum_ = 0;
    double minimum_ = 0;
    bool resetToDefault_ = false;
    bool reporting_ = false;  // a range report is on screen; its own focus changes are ignored
};

// The longest start of `source` that reads as a number: digits, then one '.' and at most
// `decimals` digits when decimals > 0, with a leading '-' when negatives are allowed. The
// walk stops at the first character that does not fit.
QString FilterNumericText(const QString& source, bool allowNegative, int decimals);

// The text read as a decimal number; an empty text, a lone "-" or "." read as 0.
double ReadNumericText(const QString& text);

}  // namespace korvane
