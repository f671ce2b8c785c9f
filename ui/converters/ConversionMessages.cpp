#include "ui/converters/ConversionMessages.h"

#include <QMap>
#include <QStringList>

#include "image/CountedNoun.h"
#include "ui/services/PathConversion.h"

namespace korvane {
namespace {

// More lines than this would make a box taller than a laptop's screen; the rest is in the
// details.
constexpr qsizetype kListedReasons = 8;

QString CountedText(qsizetype count, const QString& noun) {
    return QString::fromStdString(Counted(static_cast<std::size_t>(count), noun.toStdString()));
}

}  // namespace

SkippedFilesText DescribeSkippedFiles(const ConversionReport& report, const QString& leftOut, const QString& noun) {
    // The reasons in the order they first came, each with the files that had it.
    QStringList reasons;
    QMap<QString, QStringList> filesOf;
    QStringList details;
    for (const SkippedFile& skipped : report.skipped) {
        const QString reason = QString::fromStdString(skipped.reason);
        if (!filesOf.contains(reason)) reasons.append(reason);
        filesOf[reason].append(FromPath(skipped.path));
        details.append(FromPath(skipped.path) + ": " + reason);
    }
    const qsizetype total = report.skipped.size();
    QString summary = QString("%1 %2 %3:\n").arg(CountedText(total, noun), total == 1 ? "was" : "were", leftOut);
    for (qsizetype i = 0; i < reasons.size() && i < kListedReasons; ++i) {
        const QStringList& files = filesOf[reasons[i]];
        summary += '\n' + (files.size() == 1 ? files.front() : CountedText(files.size(), noun)) + ": " + reasons[i];
    }
    if (reasons.size() > kListedReasons)
        summary += QString("\n... and %1, listed in the details.")
                       .arg(CountedText(reasons.size() - kListedReasons, "more reason"));
    return SkippedFilesText{summary, details.join('\n')};
}

}  // namespace korvane
