/*
 * Reads a whole number from a plain line edit in two stages: ReadLeadingInteger parses the start
 * of the text, then ReadIntegerField checks the range and, on failure, shows a warning and returns
 * the user to the field.
 */
#include "ui/widgets/IntegerField.h"

#include <QLineEdit>
#include <algorithm>
#include <limits>

#include "ui/services/DialogServices.h"

namespace korvane {

// Text after the digits is ignored, so " -12abc" reads as -12; no digit right after the optional
// sign means no number.
std::optional<std::int32_t> ReadLeadingInteger(const QString& text) {
    qsizetype i = 0;
    while (i < text.size() && text[i].isSpace()) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
    if (i >= text.size() || text[i] < '0' || text[i] > '9') return std::nullopt;
    // Beyond 32 bits the number only has to stay out of range, so it stops growing there.
    constexpr std::int64_t kLimit = std::int64_t{std::numeric_limits<std::int32_t>::max()} + 1;
    std::int64_t magnitude = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i)
        magnitude = std::min(kLimit, magnitude * 10 + (text[i].unicode() - '0'));
    // The limit is 2147483648, one past the 32-bit maximum, so its negative is exactly the
    // minimum, while a positive one is clamped to 2147483647.
    const std::int64_t value = negative ? -magnitude : magnitude;
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(value, std::numeric_limits<std::int32_t>::min(),
                                                              std::numeric_limits<std::int32_t>::max()));
}

QString EnterIntegerMessage() { return QStringLiteral("Please enter an integer."); }

QString IntegerRangeMessage(std::int32_t low, std::int32_t high) {
    return QStringLiteral("Please enter an integer between %1 and %2.").arg(low).arg(high);
}

bool ReadIntegerField(QLineEdit& field, std::int32_t low, std::int32_t high, std::int32_t& value,
                      DialogServices& services, QWidget* owner) {
    const std::optional<std::int32_t> read = ReadLeadingInteger(field.text());
    // `value` is written even when the number is out of range, and keeps its old content only when
    // no number was found.
    if (read) value = *read;
    if (read && *read >= low && *read <= high) return true;
    // The title of the application stands as the caption of both messages.
    services.Inform(owner, read ? IntegerRangeMessage(low, high) : EnterIntegerMessage(), QString(),
                    MessageIcon::Warning);
    field.setFocus();
    // With the text selected, the next key typed replaces the rejected entry.
    field.selectAll();
    return false;
}

}  // namespace korvane
