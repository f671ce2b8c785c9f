// A command that counts in the core's words and compares files by the core's rule.
#include "image/CountedNoun.h"
#include "image/FileIdentity.h"

std::string Line(std::size_t n, const std::string& a, const std::string& b) {
    return SameFile(a, b) ? std::string() : Counted(n, "frame") + reportColours(a, b, "");
}
void Unused() {
    exportUnitAction();
    anchorFor();
    roleRulesFor();
    readReferencePalette();
    ConvertedOutputFor();
}
