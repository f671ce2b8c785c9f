#pragma once
// The list of civilization colours the viewer paints indices 0 to 63 in: the file's own,
// Korvane's built-in ramps, palettes loaded from 8-bit pictures, and "Load palette..." to
// add one.
#include <QComboBox>
#include <optional>
#include <vector>

#include "unit/UnitDrawing.h"

namespace korvane {

class DialogServices;

class CivilizationPaletteList : public QComboBox {
    Q_OBJECT

public:
    static const QString kOwnColours;   // "As in the file"
    static const QString kLoadPalette;  // "Load palette..."

    CivilizationPaletteList(DialogServices& services, QWidget* parent = nullptr);

    // Null while the file's own colours are chosen.
    const CivilizationColours* Colours() const;
    // What the settings keep: a ramp's name, a loaded palette's path, or empty.
    QString Choice() const;
    // Chooses what Choice() gave; a palette file that can no longer be read leaves the
    // file's own colours chosen, without a word (the user did not ask for it now).
    void Restore(const QString& choice);
    // Reads the palette of the picture at `path`, adds it to the list and chooses it; a
    // picture that cannot be used is reported and the choice stays.
    bool LoadPalette(const QString& path);

signals:
    void ColoursChanged();

private:
    void Choose(int index);  // without passing through OnChosen again
    void OnChosen(int index);
    void Browse();
    std::optional<int> AddPalette(const QString& path, QString& error);

    DialogServices& services_;
    std::vector<std::optional<CivilizationColours>> colours_;  // one per entry but the last
    int chosen_ = 0;
};

}  // namespace korvane
