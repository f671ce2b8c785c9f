#include <gtest/gtest.h>

#include <QFile>
#include <filesystem>
#include <fstream>

#include "tests/support/ScratchFolder.h"
#include "ui/services/PathConversion.h"
#include "tests/support/System.h"

using namespace korvane;
namespace fs = std::filesystem;

namespace {

struct NameCase {
    const char* why;
    std::string bytes;
    bool utf8;  // Qt reads it unaided
};

const NameCase kNames[] = {
    {"ascii", "/tmp/units/Archer0000.bmp", true},
    {"UTF-8 letters", "/tmp/caf\xc3\xa9/\xe2\x82\xac\xf0\x9f\x90\x8e.bmp", true},
    {"a Latin-1 letter", "unit\xe9.bmp", false},
    {"bytes that start nothing", "\xff\xfe\x80", false},
    {"a sequence cut short", "end\xc3", false},
    {"a sequence cut short before text", "\xe2\x82x.bmp", false},
    {"an encoded surrogate", "\xed\xb3\xa9", false},
    {"an overlong slash",
     "a\xc0\xaf"
     "b",
     false},
    {"past U+10FFFF", "\xf4\x90\x80\x80", false},
    {"good and bad mixed", "caf\xc3\xa9\xe9\xc3\xa9", false},
};

}  // namespace

TEST(PathConversion, EveryByteSurvivesTheTripThroughQt) {
    using korvane::test::NativeText;
    for (const NameCase& c : kNames) {
        SCOPED_TRACE(c.why);
        // Windows names files in UTF-16: there a name is never bytes that are not UTF-8, and a
        // path comes back from Qt with the system's separators.
        if (korvane::test::kOnWindows && !c.utf8) continue;
        const QString shown = FromPath(c.bytes);
        EXPECT_EQ(ToPath(shown), NativeText(c.bytes));
        const QByteArray bytes = QByteArray::fromStdString(c.bytes);
        if (c.utf8) {
            // What Qt reads by itself is shown as Qt reads it, and goes back the same way.
            EXPECT_EQ(shown, QFile::decodeName(bytes));
            EXPECT_EQ(ToPath(shown), NativeText(QFile::encodeName(shown).toStdString()));
        } else {
            EXPECT_NE(QFile::encodeName(QFile::decodeName(bytes)), bytes) << "Qt alone keeps this name";
            EXPECT_FALSE(shown.contains(QChar::ReplacementCharacter));
        }
    }
}

TEST(PathConversion, TheReadablePartsOfANameStayReadable) {
    EXPECT_EQ(FromPath("caf\xc3\xa9 unit\xe9.bmp").left(9), QString::fromUtf8("caf\xc3\xa9 unit"));
    EXPECT_TRUE(FromPath("unit\xe9.bmp").endsWith(".bmp"));
    // A name typed in the file dialog holds no escapes: it becomes its UTF-8.
    EXPECT_EQ(ToPath(QString::fromUtf8("\xf0\x9f\x90\x8e.bmp")), "\xf0\x9f\x90\x8e.bmp");
}

TEST(PathConversion, AFileNamedInBytesThatAreNotUtf8IsFoundAgain) {
    KORVANE_SKIP_ON_WINDOWS("Windows names files in UTF-16, so a name cannot be bytes that are not UTF-8");
    korvane::test::ScratchFolder folder("path-conversion");
    const fs::path file = folder / "unit\xe9.bmp";
    std::ofstream(file) << "picture";
    const QString shown = FromPath(file.string());
    ASSERT_TRUE(fs::exists(ToPath(shown)));
    EXPECT_EQ(fs::path(ToPath(shown)), file);

    const std::string written = ToPath(FromPath(folder.folder()) + FromPath("copy\xe9.bmp"));
    std::ofstream(written) << "copy";
    EXPECT_TRUE(fs::exists(folder / "copy\xe9.bmp"));
}
