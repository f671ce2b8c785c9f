/*
 * Builds conversion reports by hand and checks the text a user would read after a run that left
 * frames out. Each case turns a report into a summary and a details text: the summary merges
 * frames that share a reason and stops after eight reasons, while the details keep one line for
 * each skipped frame.
 */
#include "ui/converters/ConversionMessages.h"

#include <gtest/gtest.h>

#include <QStringList>
#include <functional>

using namespace korvane;

namespace {

// Each path gets its own number, so two entries can be merged by their reason alone. `reason`
// receives that number, which lets a case vary the reason from frame to frame.
ConversionReport Skipping(int count, const std::function<std::string(int)>& reason) {
    ConversionReport report;
    for (int i = 0; i < count; ++i)
        report.Skip("/units/Knight/CivIII/SW/Knight" + std::to_string(i) + ".bmp", reason(i));
    return report;
}

}  // namespace

TEST(ConversionMessages, IdenticalReasonsShareOneLineAndEveryFileIsInTheDetails) {
    const std::string blocked =
        "cannot create its folder /units/Knight/CivIII/SW: /units/Knight/CivIII is a file, not a folder";
    struct Case {
        const char* name;
        ConversionReport report;
        QString summary;
        qsizetype detailLines;
    } cases[] = {
        {"one file names it", Skipping(1, [](int) { return "cannot read"; }),
         "1 frame was skipped:\n\n/units/Knight/CivIII/SW/Knight0.bmp: cannot read", 1},
        {"twenty alike are counted", Skipping(20, [&](int) { return blocked; }),
         QString::fromStdString("20 frames were skipped:\n\n20 frames: " + blocked), 20},
        {"reasons keep their first order",
         Skipping(3, [](int i) { return i == 1 ? "no marker pixel" : "cannot read"; }),
         "3 frames were skipped:\n\n2 frames: cannot read\n/units/Knight/CivIII/SW/Knight1.bmp: no marker pixel", 3},
        {"beyond eight reasons the rest is counted", Skipping(11, [](int i) { return "reason " + std::to_string(i); }),
         "", 11},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const SkippedFilesText text = DescribeSkippedFiles(c.report, "skipped", "frame");
        if (!c.summary.isEmpty()) {
            EXPECT_EQ(text.summary.toStdString(), c.summary.toStdString());
        }
        EXPECT_EQ(text.details.split('\n').size(), c.detailLines);
        EXPECT_LE(text.summary.count('\n'), 2 + 8 + 1);  // a heading, a blank line, eight reasons, the rest
        EXPECT_TRUE(text.details.startsWith("/units/Knight/CivIII/SW/Knight0.bmp: "));
    }
    // Index 3 is the case with eleven reasons, so its place in the table matters: 11 reasons less
    // the 8 shown leave 3.
    const SkippedFilesText many = DescribeSkippedFiles(cases[3].report, "skipped", "frame");
    EXPECT_TRUE(many.summary.endsWith("\n... and 3 more reasons, listed in the details."))
        << many.summary.toStdString();
}
