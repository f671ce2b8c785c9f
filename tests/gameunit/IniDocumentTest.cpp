// The INI of a unit read and written without losing a byte, and changed only where asked.
#include <gtest/gtest.h>

#include "tests/support/TextEdits.h"
#include "unit/IniDocument.h"
#include "unit/UnitIni.h"

using namespace korvane;

namespace {

// Lines of a real unit's INI, joined with `end`.
std::string Lines(std::initializer_list<const char*> lines, const std::string& end = "\r\n") {
    std::string text;
    // The last line gets an end as well, which a case below counts on: cutting two bytes from kOld
    // removes exactly its final CRLF.
    for (const char* line : lines) text += std::string(line) + end;
    return text;
}

// FIDGET and VICTORY name one FLC, and several keys have nothing after the equals sign, so an
// empty value can be told from a missing key.
const std::string kShared = Lines({"[Version]",
                                   "VERSION=1",
                                   "",
                                   "[Speed]",
                                   "Normal Speed=225",
                                   "Fast Speed=225",
                                   "",
                                   "[Animations]",
                                   "BLANK=",
                                   "DEFAULT=ArcherDefault.flc",
                                   "RUN=ArcherRun.flc",
                                   "FIDGET=ArcherFidget.flc",
                                   "VICTORY=ArcherFidget.flc",
                                   "",
                                   "[Timing]",
                                   "DEFAULT=0.500000",
                                   "RUN=0.500000",
                                   "",
                                   "[Sound Effects]",
                                   "DEFAULT=",
                                   "RUN=..\\Infantry\\InfantryRun.amb",
                                   "ATTACK1=ArcherAttack.wav",
                                   "",
                                   "[Palette]",
                                   "PALETTE="});
// ATTACK2 stands here without ATTACK1, so an inserted ATTACK1 has to land between RUN and ATTACK2
// and not at the section's end.
const std::string kOld = Lines({"[Speed]", "Normal Speed=750", "Fast Speed=70", "", "[Animations]",
                                "DEFAULT=GalleyDefault.flc", "RUN=GalleyRun.flc", "ATTACK2=GalleyAttack.flc", "",
                                "[Timing]", "DEFAULT=0.500000", "RUN=0.500000", "ATTACK2=0.500000", "",
                                "[Sound Effects]", "DEFAULT=", "RUN=GalleyRun.amb"});
// RUN has an FLC but no line under [Timing], and ShowLaunch and ShowDrop follow the actions; an
// update must leave all of this as it is.
const std::string kMissile = Lines({"[Version]", "VERSION=1", "", "[Speed]", "Normal Speed=90", "Fast Speed=90", "",
                                    "[Animations]", "DEFAULT=CruiseDefault.flc", "RUN=CruiseRun.flc", "ShowLaunch=1",
                                    "ShowDrop=0", "", "[Timing]", "DEFAULT=0.500000", "", "[Sound Effects]",
                                    "RUN=..\\..\\Sounds\\Missile.wav"});

}  // namespace

TEST(IniDocument, GivesBackEveryByteItRead) {
    struct Case {
        const char* what;
        std::string text;
    };
    // A hex escape takes in every hex digit that follows it. The letters after the escapes in the
    // Latin-1 names are g and s, which are not hex digits, so the escapes end there; a name going
    // on with a to f would need its literal split.
    const std::vector<Case> cases = {
        {"a shared FLC, sounds in other folders, [Version] and [Palette]", kShared},
        {"an old INI without [Version] and [Palette]", kOld},
        {"keys of the unit's own", kMissile},
        {"Latin-1 names", Lines({"[Animations]", "DEFAULT=L\xE9gionnaireDefault.flc", "RUN=\xC6sirRun.flc"})},
        {"Unix line ends and no end on the last line", "[Speed]\nNormal Speed=225\nFast Speed=225"},
        {"mixed line ends and a lone CR", "[Speed]\r\nNormal Speed=225\nFast Speed=225\r[Animations]\r\n"},
        {"lines that are neither section nor key", Lines({"; by hand", "[Animations]", "garbage", "  ", "RUN = x"})},
        {"a byte-order mark", "\xEF\xBB\xBF" + Lines({"[Version]", "VERSION=1"})},
        {"an empty file", ""},
        {"blank lines only", "\r\n\r\n"},
    };
    for (const Case& c : cases) {
        const IniDocument document = IniDocument::Parse(c.text);
        // Nothing is changed between parsing and writing, so even a line the parser can make no
        // sense of has to be stored as it came.
        EXPECT_EQ(document.Text(), c.text) << c.what;
    }
}

TEST(IniDocument, FindsSectionsAndKeysWithoutRegardToCase) {
    const IniDocument shared = IniDocument::Parse(kShared);
    // Names come back in file order and in the file's spelling, although the lookups below ignore
    // case.
    EXPECT_EQ(shared.Sections(),
              (std::vector<std::string>{"Version", "Speed", "Animations", "Timing", "Sound Effects", "Palette"}));
    EXPECT_EQ(shared.Value("sound effects", "run"), "..\\Infantry\\InfantryRun.amb");
    EXPECT_EQ(shared.Value("ANIMATIONS", "Victory"), "ArcherFidget.flc");
    // An empty value is still a value: the key exists, unlike the next two lookups, which give
    // nothing for a missing key and a missing section.
    EXPECT_EQ(shared.Value("Palette", "PALETTE"), "");
    EXPECT_FALSE(shared.Value("Animations", "WALK").has_value());
    EXPECT_FALSE(shared.Value("Nowhere", "RUN").has_value());
    const IniDocument missile = IniDocument::Parse(kMissile);
    EXPECT_EQ(missile.Value("Animations", "ShowLaunch"), "1");
    const IniDocument latin = IniDocument::Parse("[Animations]\r\nDEFAULT=L\xE9gion.flc\r\n");
    EXPECT_EQ(latin.Value("Animations", "DEFAULT"), "L\xE9gion.flc");
    const IniDocument spaced = IniDocument::Parse("[ Animations ]\nRUN = x\n");
    // Spaces around the section and key names are dropped for the lookup, but the value starts
    // right after the equals sign and keeps its space.
    EXPECT_EQ(spaced.Value("Animations", "RUN"), " x");
}

TEST(UnitIniChanges, ChangeOnlyTheLinesTheyName) {
    // The results are dereferenced unchecked, so each name must be one that findUnitAction knows.
    const std::size_t run = *findUnitAction("RUN"), attack1 = *findUnitAction("ATTACK1"),
                      fidget = *findUnitAction("FIDGET");
    struct Case {
        const char* what;
        std::string before;
        // Holds the normal speed, the fast speed and a list of action, FLC and sound. An absent
        // member leaves its line alone.
        UnitIniChanges changes;
        std::string after;
    };
    // Each expected text is the input with the named edits made in it, so a stray change elsewhere
    // fails too. A new FLC brings a timing line of 0.500000, while a new sound brings none: FIDGET
    // in kOld gains only its sound line, after the old last line has been given the end it lacked.
    // In the last case RUN already names CruiseRun.flc, so it gets no timing line although
    // [Timing] has none for it.
    const std::vector<Case> cases = {
        {"a speed and an FLC already named",
         kShared,
         {225, 83, {{run, "ArcherRun2.flc", std::nullopt}}},
         test::ReplacedOnce(test::ReplacedOnce(kShared, "Fast Speed=225", "Fast Speed=83"), "RUN=ArcherRun.flc",
                            "RUN=ArcherRun2.flc")},
        {"a sound replaced, the FLC kept",
         kShared,
         {{}, {}, {{run, std::nullopt, "Run.wav"}}},
         test::ReplacedOnce(kShared, "RUN=..\\Infantry\\InfantryRun.amb", "RUN=Run.wav")},
        {"an action the file lacks goes in the game's order, with its timing",
         kOld,
         {{}, {}, {{attack1, "GalleyAttack1.flc", std::nullopt}}},
         test::ReplacedOnce(test::ReplacedOnce(kOld, "ATTACK2=GalleyAttack.flc",
                                               "ATTACK1=GalleyAttack1.flc\r\nATTACK2=GalleyAttack.flc"),
                            "ATTACK2=0.500000", "ATTACK1=0.500000\r\nATTACK2=0.500000")},
        {"a sound after the last line of a file without a final line end",
         kOld.substr(0, kOld.size() - 2),
         {{}, {}, {{fidget, std::nullopt, "Fidget.wav"}}},
         kOld + "FIDGET=Fidget.wav\r\n"},
        {"a shared FLC after keys of the unit's own",
         kMissile,
         {{}, {}, {{fidget, "CruiseRun.flc", std::nullopt}}},
         test::ReplacedOnce(test::ReplacedOnce(kMissile, "ShowDrop=0", "ShowDrop=0\r\nFIDGET=CruiseRun.flc"),
                            "DEFAULT=0.500000", "DEFAULT=0.500000\r\nFIDGET=0.500000")},
        {"unknown keys and sounds untouched by an update of every other line",
         kMissile,
         {90, 90, {{run, "CruiseRun.flc", std::nullopt}}},
         kMissile},
    };
    for (const Case& c : cases) {
        IniDocument document = IniDocument::Parse(c.before);
        applyUnitIniChanges(document, c.changes);
        EXPECT_EQ(document.Text(), c.after) << c.what;
    }
}

TEST(UnitIniChanges, OnAFileWithUnixLineEndsAddLinesOfTheSameKind) {
    IniDocument document = IniDocument::Parse("[Animations]\nDEFAULT=a.flc\n");
    // Only RUN is named, so DEFAULT gets no timing line. The two missing sections are appended,
    // [Timing] first, each after a blank line, and the new lines end in LF like those already
    // there.
    applyUnitIniChanges(document, {std::nullopt, std::nullopt, {{*findUnitAction("RUN"), "b.flc", "b.wav"}}});
    EXPECT_EQ(document.Text(),
              "[Animations]\nDEFAULT=a.flc\nRUN=b.flc\n\n[Timing]\nRUN=0.500000\n\n[Sound Effects]\nRUN=b.wav\n");
}
