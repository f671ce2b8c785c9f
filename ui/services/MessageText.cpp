#include "ui/services/MessageText.h"

#include <QStringList>

namespace korvane {
namespace {

constexpr QChar kBreakHere(0x200B);      // zero-width space: a line may end here
constexpr QChar kNoBreakHyphen(0x2011);  // a hyphen no line ends at

QString WrappableWord(const QString& word) {
    if (!word.contains('/')) return word;
    QString wrapped;
    for (qsizetype i = 0; i < word.size(); ++i) {
        const QChar c = word[i];
        wrapped += c == '-' ? kNoBreakHyphen : c;
        // After a separator that another name follows.
        if (c == '/' && i + 1 < word.size() && word[i + 1] != '/') wrapped += kBreakHere;
    }
    return wrapped;
}

}  // namespace

QString WrapPathsAtSeparators(const QString& text) {
    QString wrapped;
    QString word;
    for (const QChar c : text) {
        if (c.isSpace()) {
            wrapped += WrappableWord(word) + c;
            word.clear();
        } else {
            word += c;
        }
    }
    return wrapped + WrappableWord(word);
}

}  // namespace korvane
