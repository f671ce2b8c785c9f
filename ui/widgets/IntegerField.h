#pragma once
// Whole-number fields read the way dialogs have always read them: a decimal integer from the
// start of the text, after any leading blanks, whatever follows it; a text that does not
// start with one, or a number out of range, is answered by the standard messages.
#include <QString>
#include <cstdint>
#include <optional>

class QLineEdit;
class QWidget;

namespace korvane {

class DialogServices;

// The integer at the start of `text`, an optional sign included; a number beyond 32 bits
// stands at the nearest end of the 32-bit range. Nothing when no digit comes first.
std::optional<std::int32_t> ReadLeadingInteger(const QString& text);

QString EnterIntegerMessage();
QString IntegerRangeMessage(std::int32_t low, std::int32_t high);

// Reads `field` into `value`. A text without an integer keeps `value`; an integer outside
// low .. high becomes `value` all the same. Either failure shows its message (owned by
// `owner`), puts the focus back on the field with its text selected and gives false.
bool ReadIntegerField(QLineEdit& field, std::int32_t low, std::int32_t high, std::int32_t& value,
                      DialogServices& services, QWidget* owner);

}  // namespace korvane
