/*
 * Carries file names between Qt strings and raw bytes without losing the bytes that are not UTF-8.
 * FromPath keeps Qt's own decoding when encoding it again gives the same bytes; otherwise it
 * decodes the well-formed runs and escapes each byte between them. ToPath goes the other way,
 * encoding the runs between escapes and writing each escape as its single byte.
 */
#include "ui/services/PathConversion.h"

#include <QByteArray>
#include <QDir>
#include <QFile>

namespace korvane {
namespace {

// Byte 0x80 + n travels as U+DC80 + n; bytes below 0x80 are always UTF-8.
constexpr char16_t kEscapeBase = 0xDC00;

// Fails past the end of the text, so a sequence cut short there counts as malformed.
bool IsContinuation(std::string_view text, std::size_t at, unsigned char low = 0x80, unsigned char high = 0xBF) {
    if (at >= text.size()) return false;
    const auto c = static_cast<unsigned char>(text[at]);
    return c >= low && c <= high;
}

// The length of the well-formed UTF-8 sequence at `at`, or 0 when there is none: no overlong
// forms, no encoded surrogates, nothing past U+10FFFF, the rules Qt decodes by.
std::size_t Utf8SequenceLength(std::string_view text, std::size_t at) {
    const auto lead = static_cast<unsigned char>(text[at]);
    if (lead < 0x80) return 1;
    if (lead >= 0xC2 && lead <= 0xDF) return IsContinuation(text, at + 1) ? 2 : 0;
    if (lead >= 0xE0 && lead <= 0xEF) {
        // Only the second byte's range narrows: E0 80 80 is refused as overlong, and ED A0 80 as
        // an encoded surrogate.
        const unsigned char low = lead == 0xE0 ? 0xA0 : 0x80, high = lead == 0xED ? 0x9F : 0xBF;
        return IsContinuation(text, at + 1, low, high) && IsContinuation(text, at + 2) ? 3 : 0;
    }
    if (lead >= 0xF0 && lead <= 0xF4) {
        const unsigned char low = lead == 0xF0 ? 0x90 : 0x80, high = lead == 0xF4 ? 0x8F : 0xBF;
        return IsContinuation(text, at + 1, low, high) && IsContinuation(text, at + 2) && IsContinuation(text, at + 3)
                   ? 4
                   : 0;
    }
    return 0;
}

QString Decode(std::string_view bytes) {
    return QFile::decodeName(QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size())));
}

}  // namespace

std::string ToPath(const QString& path) {
    const QString native = QDir::toNativeSeparators(path);
    std::string bytes;
    qsizetype runStart = 0;
    for (qsizetype i = 0; i < native.size(); ++i) {
        const char16_t unit = native[i].unicode();
        // A low surrogate after a high one is half of a real character, not an escape: U+1F480 is
        // D83D DC80, and its DC80 must not become the byte 0x80.
        const bool escaped = unit >= kEscapeBase + 0x80 && unit <= kEscapeBase + 0xFF &&
                             (i == 0 || !native[i - 1].isHighSurrogate());
        if (!escaped) continue;
        bytes += QFile::encodeName(native.mid(runStart, i - runStart)).toStdString();
        bytes += static_cast<char>(unit - kEscapeBase);
        runStart = i + 1;
    }
    bytes += QFile::encodeName(native.mid(runStart)).toStdString();
    return bytes;
}

QString FromPath(std::string_view path) {
    QString decoded = Decode(path);
    if (QFile::encodeName(decoded).toStdString() == path) return decoded;
    decoded.clear();
    std::size_t runStart = 0;
    for (std::size_t i = 0; i < path.size();) {
        // The bytes 61 FF 62 come out as "a", U+DCFF, "b": the run before the bad byte is decoded,
        // the byte escaped, and a new run started behind it.
        if (const std::size_t length = Utf8SequenceLength(path, i)) {
            i += length;
            continue;
        }
        decoded += Decode(path.substr(runStart, i - runStart));
        decoded += QChar(static_cast<char16_t>(kEscapeBase + static_cast<unsigned char>(path[i])));
        runStart = ++i;
    }
    decoded += Decode(path.substr(runStart));
    return decoded;
}

}  // namespace korvane
