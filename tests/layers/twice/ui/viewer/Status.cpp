// A window that writes its own plural beside the core's rules.
QString Frames(int n) { return QString("%1 frame%2").arg(n).arg(n == 1 ? "" : "s"); }
void Unused() {
    SameFile();
    Counted();
    reportColours();
    exportUnitAction();
    anchorFor();
    roleRulesFor();
    readReferencePalette();
    ConvertedOutputFor();
}
