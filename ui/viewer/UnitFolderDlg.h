#pragma once
// The unit window: a unit folder's actions as its INI lists them, with their FLC, directions,
// frames and speed; any of them played in the viewer; actions added or replaced from a
// storyboard or frame folder with the rendered-frame choices of the viewer's export dialog, or
// made to play another's FLC; the INI's speeds; what `korvane-cli check` finds.
// The folder is written through the core that `korvane-cli unit --update` uses.
#include <QDialog>
#include <QString>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "unit/RenderedChoices.h"
#include "unit/UnitOverview.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace korvane {

class CEditNumeric;
class DialogServices;
class RenderedChoicesFields;

class UnitFolderDlg : public QDialog {
    Q_OBJECT

public:
    explicit UnitFolderDlg(DialogServices& services, QWidget* parent = nullptr);

    // Opens the unit in `folder` as Open... does; false, the reason shown, when it holds none.
    bool OpenFolder(const QString& folder);
    const QString& Folder() const { return folder_; }

    // What "Play in viewer" does with an action's FLC; by default a viewer of its own opens it.
    void SetPlayer(std::function<void(const QString& flc)> play) { play_ = std::move(play); }

    // Chooses the storyboard and reference palette as their Browse... buttons would.
    void SetStoryboard(const QString& path);
    void SetPalette(const QString& path);

protected:
    // Remembers where units and storyboards were last chosen from, however the window ends.
    void done(int result) override;

private:
    // An action added or replaced, kept until the folder is written.
    struct Change {
        std::size_t action = 0;
        QString storyboard, palette, sound;
        std::optional<std::size_t> sameAs;
        std::uint32_t speedMs = 0;
        RenderedChoices rendered;
    };

    void OnOpen();
    void OnPlay();
    void OnAdd();
    void OnWrite();
    void OnActionChosen();
    // Whether the rendered-frame choices can be taken, the reason shown when not.
    bool CheckRendered();
    void ShowActions();
    void ShowFindings();
    void SetVerdict(const QString& text);
    const UnitActionRow* RowOf(std::size_t action) const;

    DialogServices& services_;
    std::function<void(const QString&)> play_;
    QString folder_, storyboard_, palette_;
    QString unitsFolder_, storyboardFolder_;  // the user's set-up, remembered
    std::optional<UnitOverview> unit_;
    std::vector<Change> changes_;
    QLabel* folderText_;
    QListWidget* actionList_;
    QComboBox* actionKey_;
    QComboBox* shared_;
    QLabel* storyboardText_;
    QLabel* paletteText_;
    CEditNumeric* speed_;
    QLineEdit* sound_;
    CEditNumeric* normalSpeed_;
    CEditNumeric* fastSpeed_;
    QListWidget* findings_;
    QLabel* verdict_;
    QPushButton* write_;
    QPushButton* add_;
    QPushButton* playButton_;
    QPushButton* checkButton_;
    RenderedChoicesFields* rendered_;
};

}  // namespace korvane
