/*
 * Keeps a combo box and a parallel list of colour sets in step, so that the chosen entry's index
 * finds its colours. A user's choice arrives through OnChosen, while Restore and LoadPalette go
 * through Choose; either way chosen_ is set first and ColoursChanged follows. The last entry is a
 * command, not a choice: it opens the file dialog, and chosen_ stays where it was until a palette
 * has been read.
 */
#include "ui/viewer/CivilizationPaletteList.h"

#include <QFileInfo>

#include "image/PictureFile.h"
#include "ui/services/DialogServices.h"
#include "ui/services/FileFilters.h"
#include "ui/services/PathConversion.h"

namespace korvane {

const QString CivilizationPaletteList::kOwnColours = "As in the file";
const QString CivilizationPaletteList::kLoadPalette = "Load palette...";

namespace {

const QString kCaption = "Storyboard viewer";

}  // namespace

CivilizationPaletteList::CivilizationPaletteList(DialogServices& services, QWidget* parent)
    : QComboBox(parent), services_(services) {
    setObjectName("civilizationCombo");
    setAccessibleName("Civilization colours");
    setFocusPolicy(Qt::TabFocus);
    addItem(kOwnColours);
    // An empty slot stands for the file's own colours, which keeps colours_ aligned with the
    // entries from index 0.
    colours_.emplace_back();
    for (const CivilizationRamp& ramp : kCivilizationRamps) {
        addItem(QString::fromLatin1(ramp.name));
        colours_.emplace_back(civilizationRamp(ramp.colour));
    }
    addItem(kLoadPalette);
    // Keyboard and assistive technology change the choice without a click.
    connect(this, &QComboBox::currentIndexChanged, this, &CivilizationPaletteList::OnChosen);
}

// The pointer leads into colours_, which AddPalette may grow or overwrite, so ask again after
// ColoursChanged and don't keep it.
const CivilizationColours* CivilizationPaletteList::Colours() const {
    const auto& chosen = colours_[static_cast<std::size_t>(chosen_)];
    return chosen ? &*chosen : nullptr;
}

QString CivilizationPaletteList::Choice() const {
    if (chosen_ == 0) return {};
    const QString path = itemData(chosen_).toString();
    return path.isEmpty() ? itemText(chosen_) : path;
}

void CivilizationPaletteList::Restore(const QString& choice) {
    int index = 0;
    if (!choice.isEmpty()) {
        // Loaded palettes carry their path as item data and ramps have none, so a path is found by
        // data and a ramp by its text. What matches neither, or matches the closing command, is
        // tried as a file.
        index = findData(choice);
        if (index < 0) index = findText(choice);
        QString ignored;
        if (index < 0 || index == count() - 1) index = AddPalette(choice, ignored).value_or(0);
    }
    Choose(index);
}

bool CivilizationPaletteList::LoadPalette(const QString& path) {
    QString error;
    const auto index = AddPalette(path, error);
    if (!index) {
        services_.Inform(this, "Cannot take civilization colours from " + path + ":\n" + error, kCaption,
                         MessageIcon::Error);
        // After a browse the box still shows "Load palette...", so it is put back on the entry in
        // force, without a signal because the colours did not change.
        const QSignalBlocker blocker(this);
        setCurrentIndex(chosen_);
        return false;
    }
    Choose(*index);
    return true;
}

void CivilizationPaletteList::Choose(int index) {
    {
        // The inner block ends the blocker before the emit: it silences this whole object, so
        // ColoursChanged would be lost as well.
        const QSignalBlocker blocker(this);
        setCurrentIndex(index);
    }
    chosen_ = index;
    emit ColoursChanged();
}

void CivilizationPaletteList::OnChosen(int index) {
    if (index < 0) return;
    if (index == count() - 1) {
        Browse();
        return;
    }
    chosen_ = index;
    emit ColoursChanged();
}

void CivilizationPaletteList::Browse() {
    FileRequest request;
    request.title = "Load a civilization palette";
    request.filter = "8-bit pictures (" + NamePatterns({FORMAT_PCX, FORMAT_BMP, FORMAT_GIF, FORMAT_TGA, FORMAT_FLC}) +
                     ");;All files (*)";
    request.initialPath = itemData(chosen_).toString();
    if (const auto chosen = services_.OpenFile(this, request)) {
        LoadPalette(*chosen);
    } else {
        const QSignalBlocker blocker(this);
        setCurrentIndex(chosen_);
    }
}

std::optional<int> CivilizationPaletteList::AddPalette(const QString& path, QString& error) {
    const QString absolute = QFileInfo(path).absoluteFilePath();
    auto picture = ReadPictureFile(ToPath(absolute));
    if (!picture) {
        error = QString::fromLocal8Bit(picture.error().c_str());
        return std::nullopt;
    }
    auto colours = civilizationColoursOf(picture.value());
    if (!colours) {
        error = QString::fromStdString(colours.error());
        return std::nullopt;
    }
    // A palette loaded again is read again (its file may have changed), not listed twice.
    if (const int known = findData(absolute); known >= 0) {
        colours_[static_cast<std::size_t>(known)] = colours.value();
        return known;
    }
    // The new entry goes in front of the command. With 10 entries colours_ holds 9, so index 9 is
    // the command's old place and the end of colours_. chosen_ is below it and stays valid.
    const int index = count() - 1;
    const QSignalBlocker blocker(this);
    insertItem(index, QFileInfo(absolute).fileName(), absolute);
    setItemData(index, absolute, Qt::ToolTipRole);
    colours_.insert(colours_.begin() + index, colours.value());
    return index;
}

}  // namespace korvane
