#pragma once
// The list of files a run could not use, as a message shows it: one "path: reason" line each.
#include <QString>
#include <cstddef>

#include "ui/services/PathConversion.h"

namespace korvane {

// More lines than this would make a box taller than the screen.
inline constexpr std::size_t kListedFileProblems = 20;

// The first 20 of `problems` (anything with a `path` and a `reason`), then "... and N more".
template <class Problems>
QString FileProblemsText(const Problems& problems) {
    QString text;
    std::size_t listed = 0;
    for (const auto& problem : problems) {
        if (listed++ == kListedFileProblems) break;
        text += QString("\n%1: %2").arg(FromPath(problem.path), QString::fromStdString(problem.reason));
    }
    if (problems.size() > kListedFileProblems)
        text += QString("\n... and %1 more.").arg(problems.size() - kListedFileProblems);
    return text;
}

}  // namespace korvane
