/*
 * Shows the actions of a unit folder, gathers changes to them and writes them all in one go.
 * OpenFolder reads the folder into unit_, forgets pending changes and fills the lists; OnAdd puts
 * a change into changes_, where it only waits; OnWrite makes the animations, writes the folder and
 * opens it again, so that the lists show what is on disk. Until a folder has been opened unit_ is
 * empty, and the buttons that need one stay disabled. The folders last used are read in the
 * constructor and stored in done.
 */
#include "ui/viewer/UnitFolderDlg.h"

#include <QComboBox>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

#include "image/CountedNoun.h"
#include "ui/dialogkit/DialogBuilder.h"
#include "ui/services/DialogServices.h"
#include "ui/services/FileFilters.h"
#include "ui/services/PathConversion.h"
#include "ui/services/RememberedSettings.h"
#include "ui/viewer/RenderedChoicesFields.h"
#include "ui/viewer/StoryboardViewer.h"
#include "ui/viewer/UnitFolderTemplate.h"
#include "ui/widgets/EditNumeric.h"
#include "ui/widgets/FieldStepping.h"
#include "ui/widgets/PathLabel.h"
#include "ui/widgets/UpDown.h"
#include "ui/widgets/ValueLabel.h"
#include "unit/ColourReport.h"
#include "unit/ReferencePalette.h"
#include "unit/StoryboardFileToUnit.h"
#include "unit/UnitActions.h"
#include "unit/UnitCheck.h"
#include "unit/UnitFolderWrite.h"
#include "unit/UnitIni.h"

namespace korvane {

namespace {

constexpr int kSlowestIniSpeed = 65535;

QString Text(const std::string& text) { return QString::fromLocal8Bit(text.c_str()); }

}  // namespace

UnitFolderDlg::UnitFolderDlg(DialogServices& services, QWidget* parent) : QDialog(parent), services_(services) {
    using Id = UnitFolderIds;
    const DialogControls controls = BuildDialog(UnitFolderTemplate(), *this, services_);
    folderText_ = controls.Bind<QLabel>(Id::kFolderText);
    actionList_ = controls.Bind<QListWidget>(Id::kActionList);
    actionKey_ = controls.Bind<QComboBox>(Id::kActionKeyList);
    shared_ = controls.Bind<QComboBox>(Id::kSharedList);
    storyboardText_ = controls.Bind<QLabel>(Id::kStoryboardText);
    paletteText_ = controls.Bind<QLabel>(Id::kPaletteText);
    speed_ = controls.Bind<CEditNumeric>(Id::kSpeedEdit);
    sound_ = controls.Bind<QLineEdit>(Id::kSoundEdit);
    normalSpeed_ = controls.Bind<CEditNumeric>(Id::kNormalSpeedEdit);
    fastSpeed_ = controls.Bind<CEditNumeric>(Id::kFastSpeedEdit);
    findings_ = controls.Bind<QListWidget>(Id::kFindingList);
    verdict_ = controls.Bind<QLabel>(Id::kVerdictText);
    verdict_->setWordWrap(true);
    write_ = controls.Bind<QPushButton>(Id::kWriteButton);
    add_ = controls.Bind<QPushButton>(Id::kAddButton);
    playButton_ = controls.Bind<QPushButton>(Id::kPlayButton);

    speed_->SetParameters(1, kSlowestUnitSpeedMs, kDefaultUnitSpeedMs, 0, true);
    StepWithArrows(*controls.Bind<CUpDown>(Id::kSpeedUpDown), *speed_);
    normalSpeed_->SetParameters(1, kSlowestIniSpeed, kUnitIniSpeed, 0, true);
    fastSpeed_->SetParameters(1, kSlowestIniSpeed, kUnitIniSpeed, 0, true);
    // This entry shifts the list by one against kUnitActions, while the indexes of actionKey_
    // match the table exactly. OnAdd depends on both.
    shared_->addItem("None");
    for (const UnitAction& action : kUnitActions) {
        actionKey_->addItem(action.key);
        shared_->addItem(action.key);
    }
    // The result is dereferenced unchecked, so the action table must keep a DEFAULT key. The
    // signal is connected further down, so OnActionChosen does not run for this.
    actionKey_->setCurrentIndex(static_cast<int>(*findUnitAction("DEFAULT")));
    // The player used unless SetPlayer gives another. It holds services by reference, so the
    // services must outlive the dialog.
    play_ = [&services](const QString& flc) { OpenStoryboardViewer(services, nullptr, flc); };
    const std::unique_ptr<QSettings> settings = RememberedSettings("unitFolder");
    unitsFolder_ = settings->value("unitsFolder").toString();
    storyboardFolder_ = settings->value("storyboardFolder").toString();
    // Made after the settings are read, because it is given the remembered storyboard folder to
    // start in.
    rendered_ = new RenderedChoicesFields(controls, services_, *this, InitialFolder(storyboardFolder_));
    connect(rendered_, &RenderedChoicesFields::changed, this, &UnitFolderDlg::CheckRendered);

    connect(controls.Bind<QPushButton>(Id::kOpenButton), &QPushButton::clicked, this, &UnitFolderDlg::OnOpen);
    connect(playButton_, &QPushButton::clicked, this, &UnitFolderDlg::OnPlay);
    checkButton_ = controls.Bind<QPushButton>(Id::kCheckButton);
    connect(checkButton_, &QPushButton::clicked, this, &UnitFolderDlg::ShowFindings);
    connect(controls.Bind<QPushButton>(Id::kStoryboardBrowse), &QPushButton::clicked, this, [this] {
        FileRequest request;
        request.title = "Storyboard";
        request.filter = "Storyboards (" + NamePatterns({FORMAT_BMP, FORMAT_PCX, FORMAT_PNG}) + ");;All files (*)";
        // Browsing starts at the storyboard already chosen, or else in the remembered folder. A
        // cancelled dialog changes nothing.
        request.initialPath = storyboard_.isEmpty() ? InitialFolder(storyboardFolder_) : storyboard_;
        if (const auto chosen = services_.OpenFile(this, request)) {
            storyboardFolder_ = QFileInfo(*chosen).absolutePath();
            rendered_->SetFolder(storyboardFolder_);
            SetStoryboard(*chosen);
        }
    });
    connect(controls.Bind<QPushButton>(Id::kPaletteBrowse), &QPushButton::clicked, this, [this] {
        FileRequest request;
        request.title = "Reference palette";
        request.filter = "8-bit pictures (" + NamePatterns({FORMAT_PCX, FORMAT_FLC, FORMAT_BMP, FORMAT_GIF}) +
                         ");;All files (*)";
        request.initialPath = palette_.isEmpty() ? folder_ : palette_;
        if (const auto chosen = services_.OpenFile(this, request)) SetPalette(*chosen);
    });
    connect(controls.Bind<QPushButton>(Id::kPaletteNone), &QPushButton::clicked, this, [this] { SetPalette({}); });
    connect(actionKey_, &QComboBox::currentIndexChanged, this, &UnitFolderDlg::OnActionChosen);
    connect(add_, &QPushButton::clicked, this, &UnitFolderDlg::OnAdd);
    connect(write_, &QPushButton::clicked, this, &UnitFolderDlg::OnWrite);
    // QDialog's reject ends in done, so closing with this button stores the folders too.
    connect(controls.Bind<QPushButton>(Id::kCloseButton), &QPushButton::clicked, this, &QDialog::reject);
    SetStoryboard({});
    SetPalette({});
    ShowPath(*folderText_, "None");
    write_->setEnabled(false);
    add_->setEnabled(false);
    playButton_->setEnabled(false);
    checkButton_->setEnabled(false);
    CheckRendered();
    // Set last, since CheckRendered may have put its own complaint in the verdict.
    SetVerdict("Open a unit folder: choose its INI.");
}

// The one place where the two folders are stored, whatever the result code, so they are kept after
// a plain close as well.
void UnitFolderDlg::done(int result) {
    const std::unique_ptr<QSettings> settings = RememberedSettings("unitFolder");
    settings->setValue("unitsFolder", unitsFolder_);
    settings->setValue("storyboardFolder", storyboardFolder_);
    QDialog::done(result);
}

void UnitFolderDlg::SetVerdict(const QString& text) { ShowValue(*verdict_, text); }

// An empty path means that none is chosen: OnAdd then refuses to make an action unless it shares
// another's FLC.
void UnitFolderDlg::SetStoryboard(const QString& path) {
    storyboard_ = path;
    ShowPath(*storyboardText_, path.isEmpty() ? QString("None") : path);
}

// An empty path means no reference palette; OnWrite then leaves the reference in the export
// options unset.
void UnitFolderDlg::SetPalette(const QString& path) {
    palette_ = path;
    ShowPath(*paletteText_, path.isEmpty() ? QString("None") : path);
}

// Both a test and an update of the Add button, which needs an open unit as well as choices that
// can be read. The verdict is touched only on failure, so callers can set their own text after a
// success.
bool UnitFolderDlg::CheckRendered() {
    const auto rules = rendered_->Read();
    add_->setEnabled(unit_.has_value() && rules.ok());
    if (!rules) SetVerdict("These choices cannot be taken: " + QString::fromStdString(rules.error()) + ".");
    return rules.ok();
}

void UnitFolderDlg::OnOpen() {
    FileRequest request;
    request.title = "Open unit folder";
    request.filter = "Unit INI (*.ini *.INI);;All files (*)";
    request.initialPath = folder_.isEmpty() ? InitialFolder(unitsFolder_) : folder_ + '/';
    if (const auto chosen = services_.OpenFile(this, request)) {
        const QFileInfo info(*chosen);
        // The INI only points at its folder; the folder is what gets read. A dialog that hands
        // back a folder is served too.
        OpenFolder(info.isDir() ? *chosen : info.absolutePath());
    }
}

// Reads first and assigns afterwards, so a folder that cannot be read leaves the present unit and
// its pending changes as they were. Success drops all pending changes, also when the same folder
// is opened again.
bool UnitFolderDlg::OpenFolder(const QString& folder) {
    auto unit = readUnitOverview(ToPath(folder));
    if (!unit) {
        services_.Inform(this, Text(unit.error()), windowTitle(), MessageIcon::Error);
        return false;
    }
    folder_ = folder;
    // The folder above the unit's, so that the next browse starts among its neighbours: for
    // /units/tank it is /units.
    unitsFolder_ = QFileInfo(folder).absolutePath();
    unit_ = std::move(unit.value());
    changes_.clear();
    ShowPath(*folderText_, folder_);
    // An INI without the line shows the default speed. OnWrite compares against the same default,
    // so the two must stay in step.
    normalSpeed_->SetValue(unit_->normalSpeed.value_or(kUnitIniSpeed));
    fastSpeed_->SetValue(unit_->fastSpeed.value_or(kUnitIniSpeed));
    write_->setEnabled(true);
    checkButton_->setEnabled(true);
    ShowActions();
    ShowFindings();
    OnActionChosen();
    // The folder is open even if the rendered choices are bad, hence true; leaving here keeps the
    // complaint from being replaced by the summary.
    if (!CheckRendered()) return true;
    SetVerdict(
        QString("%1: %2 of its INI.").arg(Text(unit_->name)).arg(Text(Counted(unit_->actions.size(), "action"))));
    return true;
}

// Null when no unit is open or its INI lacks the action. The pointer goes into unit_, so it must
// not be kept across OpenFolder, which replaces unit_.
const UnitActionRow* UnitFolderDlg::RowOf(std::size_t action) const {
    if (!unit_) return nullptr;
    for (const UnitActionRow& row : unit_->actions)
        if (row.action == action) return &row;
    return nullptr;
}

// Lists the folder's own actions, then the pending ones. An action with a pending change appears
// once, among the pending, even if the INI has it.
void UnitFolderDlg::ShowActions() {
    actionList_->clear();
    if (!unit_) return;
    for (const UnitActionRow& row : unit_->actions) {
        const bool changed = std::any_of(changes_.begin(), changes_.end(),
                                         [&](const Change& change) { return change.action == row.action; });
        if (!changed) actionList_->addItem(Text(unitActionRowText(row)));
    }
    for (const Change& change : changes_) {
        const QString key = kUnitActions[change.action].key;
        // The key must come first with a colon right after it, because OnPlay reads the action
        // back from this text. A line may read "DEFAULT: to be made from tank.pcx at 80 ms, when
        // written".
        actionList_->addItem(
            change.sameAs
                ? QString("%1: to play the FLC of %2, when written").arg(key, kUnitActions[*change.sameAs].key)
                : QString("%1: to be made from %2 at %3 ms, when written")
                      .arg(key, QFileInfo(change.storyboard).fileName())
                      .arg(change.speedMs));
    }
    playButton_->setEnabled(actionList_->count() > 0);
    // Clearing the list also cleared the selection; a row is chosen again so that Play has
    // something to work on.
    if (actionList_->count() > 0 && actionList_->currentRow() < 0) actionList_->setCurrentRow(0);
}

// The check reads the folder on disk, so pending changes have no effect on the findings until they
// are written.
void UnitFolderDlg::ShowFindings() {
    findings_->clear();
    if (folder_.isEmpty()) return;
    const UnitCheck check = checkUnitFolder(ToPath(folder_));
    for (const UnitFinding& finding : check.findings) {
        // Giving the list as parent both adds the item and hands over its ownership.
        auto* item = new QListWidgetItem(Text(findingLine(finding)), findings_);
        item->setToolTip(item->text());  // a line longer than the list is read whole
    }
    if (check.findings.empty()) findings_->addItem("Nothing wrong.");
}

void UnitFolderDlg::OnActionChosen() {
    // The fields start from what the action has, so that adding it again keeps what is not changed.
    const UnitActionRow* row = RowOf(static_cast<std::size_t>(actionKey_->currentIndex()));
    sound_->setText(row ? Text(row->sound) : QString());
    // No row, or a row with speed 0, gives the default. Sound and speed typed for the previous
    // action are overwritten if they were not added.
    speed_->SetValue(row && row->speedMs > 0 ? row->speedMs : kDefaultUnitSpeedMs);
}

void UnitFolderDlg::OnPlay() {
    const int at = actionList_->currentRow();
    if (!unit_ || at < 0) return;
    // The part before the first colon: "DEFAULT: to play the FLC of ..." yields DEFAULT.
    const std::string key = actionList_->item(at)->text().section(':', 0, 0).toStdString();
    const auto action = findUnitAction(key);
    const UnitActionRow* row = action ? RowOf(*action) : nullptr;
    // Only an FLC the opened unit already has can play. For an action with a pending change that
    // is still the old one; an action new to the INI has no row and ends here.
    if (row == nullptr || row->path.empty()) {
        SetVerdict("That action has no FLC to play yet: write the unit folder first.");
        return;
    }
    play_(FromPath(row->path));
}

void UnitFolderDlg::OnAdd() {
    Change change;
    change.action = static_cast<std::size_t>(actionKey_->currentIndex());
    const QString key = kUnitActions[change.action].key;
    if (shared_->currentIndex() > 0) {
        // Takes off the "None" entry: list index 3 is action 2 of kUnitActions.
        change.sameAs = static_cast<std::size_t>(shared_->currentIndex() - 1);
        if (*change.sameAs == change.action) {
            SetVerdict(key + " cannot play its own FLC.");
            return;
        }
    } else if (storyboard_.isEmpty()) {
        SetVerdict("Choose the storyboard " + key + " is made from, or the action whose FLC it plays.");
        return;
    } else if (!CheckRendered()) {
        return;
    }
    // A copy of the fields as they stand now, so later edits do not reach this change. For a
    // shared action OnWrite uses only the sound and the action it shares; storyboard, palette,
    // speed and choices are ignored.
    change.rendered = rendered_->Choices();
    change.storyboard = storyboard_;
    change.palette = palette_;
    change.sound = sound_->text();
    change.speedMs = static_cast<std::uint32_t>(speed_->Value());
    // One change for each action at most: adding an action again replaces its earlier change and
    // moves it to the end of the list.
    std::erase_if(changes_, [&](const Change& other) { return other.action == change.action; });
    changes_.push_back(change);
    ShowActions();
    SetVerdict(key + " will be written with the unit folder.");
}

// Works in two stages: all animations are made in memory, and only if none failed is
// writeUnitFolder called. A failure in either stage leaves changes_ as it is, so the user can
// correct the cause and write again. With no pending changes the speeds alone are passed on.
void UnitFolderDlg::OnWrite() {
    if (!unit_) return;
    UnitFolderWrite write;
    const std::filesystem::path folder = ToPath(folder_);
    // The writer takes the path in two parts: /units/tank becomes the parent /units and the name
    // tank.
    write.parent = folder.parent_path().string();
    write.name = folder.filename().string();
    write.mode = UnitWriteMode::Update;
    // Speeds the user left as the INI had them stay untouched lines.
    auto changed = [](double shown, std::optional<int> had) -> std::optional<int> {
        const int value = static_cast<int>(shown);
        // An INI with 50 and a field showing 50 gives nothing to write, 60 gives 60. Where the INI
        // had no speed, the default shown by OpenFolder counts as unchanged, so no line is asked
        // for.
        if (had ? value == *had : value == kUnitIniSpeed) return std::nullopt;
        return value;
    };
    write.normalSpeed = changed(normalSpeed_->Value(), unit_->normalSpeed);
    write.fastSpeed = changed(fastSpeed_->Value(), unit_->fastSpeed);
    QStringList problems, notes;
    for (const Change& change : changes_) {
        UnitActionWrite action;
        action.action = change.action;
        action.sameAs = change.sameAs;
        action.sound = ToPath(change.sound);
        // An action that plays another's FLC is passed on without an animation of its own.
        if (!change.sameAs) {
            UnitExportOptions options;
            options.speedMs = change.speedMs;
            if (!change.palette.isEmpty()) {
                auto reference = readReferencePalette(ToPath(change.palette));
                if (!reference) {
                    problems << Text(reference.error());
                    // Goes on to the next change instead of stopping, so that one message names
                    // every problem. The incomplete request is never written, because a problem
                    // ends the method after the loop.
                    continue;
                }
                options.reference = std::move(reference.value());
            }
            auto made = storyboardFileToUnit(ToPath(change.storyboard), options, change.rendered);
            if (!made) {
                problems << Text(made.error());
                continue;
            }
            const ColourReport colours = reportColours(ToPath(change.storyboard), made.value(),
                                                       change.palette.isEmpty() ? "" : "the reference palette");
            for (const std::string& warning : made->warnings) notes << change.storyboard + ": " + Text(warning);
            for (const std::string* warning : {&colours.referenceUnused, &colours.reduced})
                if (!warning->empty()) notes << Text(*warning);
            // Moved out last: the colour report and the warnings above still read from made.
            action.animation = std::move(made->animation);
        }
        write.actions.push_back(std::move(action));
    }
    if (!problems.isEmpty()) {
        services_.Inform(this, "Nothing was written:\n" + problems.join('\n'), windowTitle(), MessageIcon::Error);
        return;
    }
    const auto written = writeUnitFolder(write);
    if (!written) {
        services_.Inform(this, Text(written.error()), windowTitle(), MessageIcon::Error);
        return;
    }
    const std::size_t count = write.actions.size();
    // Clears the changes now written and reads the folder afresh. It also sets a verdict of its
    // own, which is why the closing one comes after it.
    OpenFolder(folder_);
    // What the storyboards lost on the way is said once the folder is written, as the command does.
    if (!notes.isEmpty()) services_.Inform(this, notes.join('\n'), windowTitle(), MessageIcon::Warning);
    SetVerdict(QString("%1 written to %2, every other action, sound and line kept.")
                   .arg(Text(Counted(count, "action")), folder_));
}

}  // namespace korvane
