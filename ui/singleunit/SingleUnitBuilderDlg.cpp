/*
 * Runs the dialog that turns one unit's frame folders into a storyboard picture. Picking a
 * background frame sets the source and a default output path, then calls refreshFromFolders, which
 * counts and measures the frames into scanned_, resets the orientation boxes, enables or disables
 * Generate and draws the preview. Later changes to the size, "First = 1" or a colour button go
 * through the same refresh, so the widgets and scanned_ describe one state. OnGenerate hands that
 * state to singleUnitRequest and builds if nothing is refused. namedUnreadable_ and
 * foregroundUnreadable_ keep frames already reported out of the messages after a build.
 */
#include "ui/singleunit/SingleUnitBuilderDlg.h"

#include <QApplication>
#include <QCheckBox>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStringList>
#include <algorithm>
#include <array>
#include <memory>

#include "ui/services/ApplicationIcon.h"
#include "ui/services/BitmapBridge.h"
#include "ui/dialogkit/DialogBuilder.h"
#include "ui/services/DialogServices.h"
#include "ui/services/FileProblemsText.h"
#include "ui/services/PathConversion.h"
#include "ui/services/RememberedSettings.h"
#include "ui/widgets/EditNumeric.h"
#include "ui/widgets/IntegerField.h"
#include "ui/widgets/PathLabel.h"
#include "ui/widgets/ValueLabel.h"
#include "ui/services/RepaintNow.h"
#include "storyboard/FileNames.h"
#include "storyboard/SingleUnitBuilder.h"
#include "storyboard/SingleUnitRequest.h"
#include "ui/singleunit/SingleUnitTemplate.h"

namespace korvane {
namespace {

using Id = SingleUnitIds;
using Trigger = MismatchWarnings::Trigger;

// A core sentence as a message box line: from a capital letter.
QString Sentence(const std::string& text) {
    // FromPath serves here as the conversion from std::string to QString. An empty text has no
    // first letter to raise, so it comes back as it is.
    QString sentence = FromPath(text);
    if (!sentence.isEmpty()) sentence[0] = sentence[0].toUpper();
    return sentence;
}

// The sentences that introduce a list of frames that are there but cannot be read.
QString BackgroundUnreadableText(std::size_t count) {
    return count == 1 ? QString("1 frame file cannot be read; its cell will hold only the key colour.")
                      : QString("%1 frame files cannot be read; their cells will hold only the key colour.").arg(count);
}

// OnGenerate calls this with at least one cell, so the plural form never has to say 0.
QString BlankCellsText(const std::vector<BlankCell>& cells) {
    QString text = cells.size() == 1 ? QString("1 cell of the storyboard shows nothing.")
                                     : QString("%1 cells of the storyboard show nothing.").arg(cells.size());
    text += '\n';
    std::size_t listed = 0;
    for (const BlankCell& cell : cells) {
        // The value before the increment is compared, so exactly kListedFileProblems cells get a
        // line before the loop stops. With two cells more than that, the closing line reads "...
        // and 2 more."
        if (listed++ == kListedFileProblems) break;
        text += '\n' + Sentence(blankCellText(cell)) + '.';
    }
    if (cells.size() > kListedFileProblems)
        text += QString("\n... and %1 more.").arg(cells.size() - kListedFileProblems);
    return text;
}

// Worded apart from the background's text because the outcome differs: a lost background frame
// leaves the key colour in its cell, a lost foreground frame only adds nothing to it.
QString ForegroundUnreadableText(std::size_t count) {
    return count == 1
               ? QString("1 frame file of the foreground cannot be read; it will add nothing to its cell.")
               : QString("%1 frame files of the foreground cannot be read; they will add nothing to their cells.")
                     .arg(count);
}

struct OrientationControl {
    Orientation orientation;
    int id;
};
// The position of a row is also the index of its check box in orientationBoxes_, which the
// constructor fills in this order. The array has a fixed length, so a row left out would still
// compile, with zeros for its orientation and id.
constexpr std::array<OrientationControl, kOrientationCount> kOrientationBoxes = {{
    {Orientation::SW, Id::kCheckSW},
    {Orientation::S, Id::kCheckS},
    {Orientation::SE, Id::kCheckSE},
    {Orientation::E, Id::kCheckE},
    {Orientation::NE, Id::kCheckNE},
    {Orientation::N, Id::kCheckN},
    {Orientation::NW, Id::kCheckNW},
    {Orientation::W, Id::kCheckW},
}};

// Tab goes through the controls as a reader would: top to bottom, left to right, each group
// box's controls together.
constexpr int kTabOrder[] = {
    Id::kBackgroundBrowse, Id::kForegroundBrowse, Id::kOutputBrowse,  Id::kFirstIsOne,  Id::kCheckNW,   Id::kCheckN,
    Id::kCheckNE,          Id::kCheckW,           Id::kCheckE,        Id::kCheckSW,     Id::kCheckS,    Id::kCheckSE,
    Id::kFinalWidth,       Id::kFinalHeight,      Id::kFromRed,       Id::kToRed,       Id::kFromGreen, Id::kToGreen,
    Id::kFromBlue,         Id::kToBlue,           Id::kSetFromColour, Id::kSetToColour, Id::kGenerate,
};

// Clamping comes before the cast because converting a double outside the byte's range is
// undefined. The cast drops the fraction: 300 gives 255, -5 gives 0 and 12.7 gives 12.
std::uint8_t ColourByte(const CEditNumeric& field) {
    return static_cast<std::uint8_t>(std::clamp(field.Value(), 0.0, 255.0));
}

}  // namespace

// The order matters: the widgets are bound, given their defaults, overwritten by the remembered
// set-up and only then connected. Restoring a tick therefore runs no handler.
CSingleUnitBuilderDlg::CSingleUnitBuilderDlg(DialogServices& services, QWidget* parent)
    : QDialog(parent), services_(services) {
    const DialogControls controls = BuildDialog(SingleUnitTemplate(), *this, services_);
    setWindowIcon(ApplicationIcon());

    finalWidthEdit_ = controls.Bind<QLineEdit>(Id::kFinalWidth);
    finalHeightEdit_ = controls.Bind<QLineEdit>(Id::kFinalHeight);
    picture_ = controls.Bind<QLabel>(Id::kProgressPicture);
    firstIsOne_ = controls.Bind<QCheckBox>(Id::kFirstIsOne);
    keepTransparency_ = controls.Bind<QCheckBox>(Id::kKeepTransparency);
    from_ = {controls.Bind<CEditNumeric>(Id::kFromRed), controls.Bind<CEditNumeric>(Id::kFromGreen),
             controls.Bind<CEditNumeric>(Id::kFromBlue)};
    to_ = {controls.Bind<CEditNumeric>(Id::kToRed), controls.Bind<CEditNumeric>(Id::kToGreen),
           controls.Bind<CEditNumeric>(Id::kToBlue)};
    // The same index is used on both sides, which is what lets OrientationBox find a widget by
    // searching the table.
    for (std::size_t i = 0; i < kOrientationBoxes.size(); ++i)
        orientationBoxes_[i] = controls.Bind<QCheckBox>(kOrientationBoxes[i].id);
    prefixText_ = controls.Bind<QLabel>(Id::kPrefix);
    backgroundFolderText_ = controls.Bind<QLabel>(Id::kBackgroundFolder);
    foregroundFolderText_ = controls.Bind<QLabel>(Id::kForegroundFolder);
    outputPathText_ = controls.Bind<QLabel>(Id::kOutputPath);
    frameCountText_ = controls.Bind<QLabel>(Id::kFrameCount);
    largestWidthText_ = controls.Bind<QLabel>(Id::kLargestWidth);
    largestHeightText_ = controls.Bind<QLabel>(Id::kLargestHeight);
    generate_ = controls.Bind<QPushButton>(Id::kGenerate);
    // Magenta to magenta: nothing is replaced until the user says so.
    for (const ColourColumn& column : {from_, to_}) {
        column.red->SetParameters(0, 255, 255, 0, true);
        column.green->SetParameters(0, 255, 0, 0, true);
        column.blue->SetParameters(0, 255, 255, 0, true);
    }
    // Both sizes are still 0 here and stay so on screen until a background is chosen or the user
    // types. Recall comes after the defaults so that a colour that was never saved keeps the
    // magenta set above.
    ShowFinalSize();
    Recall();

    // setTabOrder links two widgets at a time, so the loop starts at the second entry: the first
    // call leads from the background's Browse to the foreground's, and 23 entries make 22 links.
    for (std::size_t i = 1; i < std::size(kTabOrder); ++i)
        setTabOrder(controls.Bind<QWidget>(kTabOrder[i - 1]), controls.Bind<QWidget>(kTabOrder[i]));
    controls.Bind<QWidget>(kTabOrder[0])->setFocus();

    // The reference to controls is used only while this constructor runs. The handlers passed in
    // must capture nothing but this, since they are called long after controls is gone.
    const auto onClick = [this, &controls](int id, auto handler) {
        connect(controls.Bind<QPushButton>(id), &QPushButton::clicked, this, handler);
    };
    onClick(Id::kBackgroundBrowse, [this] { OnBrowseBackground(); });
    onClick(Id::kForegroundBrowse, [this] { OnBrowseForeground(); });
    onClick(Id::kOutputBrowse, [this] { OnBrowseOutput(); });
    // toggled also fires when code changes the box, not just on a click, which is why
    // OnBrowseOutput blocks the signal while it sets the tick.
    connect(keepTransparency_, &QCheckBox::toggled, this, &CSingleUnitBuilderDlg::OnKeepTransparency);
    onClick(Id::kSetFromColour, [this] { OnSetColour(from_); });
    onClick(Id::kSetToColour, [this] { OnSetColour(to_); });
    onClick(Id::kGenerate, [this] { OnGenerate(); });
    // Only what the user changes: the refresh writes these fields itself.
    for (QLineEdit* field : {finalWidthEdit_, finalHeightEdit_})
        connect(field, &QLineEdit::textEdited, this, [this] { OnFinalSizeEdited(); });
    // The frames the build reads change with the box: what they hold is said, and Generate
    // follows, as soon as it is ticked or unticked.
    connect(firstIsOne_, &QCheckBox::toggled, this, [this] {
        if (backgroundChosen_) refreshFromFolders(false, Trigger::Choice);
    });
}

namespace {

// The first index is the column, from then to, and the second is red, green, blue. Recall and
// Remember both build their arrays in that order; changing it in one place would load colours into
// the wrong fields.
const QString kColourKeys[2][3] = {{"fromRed", "fromGreen", "fromBlue"}, {"toRed", "toGreen", "toBlue"}};

}  // namespace

// Brings back what Remember saved. A missing folder reads as empty and missing ticks as off, while
// a missing colour leaves its field untouched.
void CSingleUnitBuilderDlg::Recall() {
    const std::unique_ptr<QSettings> settings = RememberedSettings("singleUnit");
    lastFolder_ = settings->value("lastFolder").toString();
    firstIsOne_->setChecked(settings->value("firstIsOne", false).toBool());
    keepTransparency_->setChecked(settings->value("keepTransparency", false).toBool());
    const ColourColumn columns[2] = {from_, to_};
    for (int c = 0; c < 2; ++c) {
        CEditNumeric* fields[3] = {columns[c].red, columns[c].green, columns[c].blue};
        // The stored value may have been edited outside the program, so it is clamped to what a
        // field takes: 300 becomes 255, and text that is no number reads as 0.
        for (int i = 0; i < 3; ++i)
            if (const QVariant kept = settings->value(kColourKeys[c][i]); kept.isValid())
                fields[i]->SetValue(std::clamp(kept.toInt(), 0, 255));
    }
}

// Saves the folder, the two ticks and the six colour values. The final size, the sources and the
// output path belong to one unit and are not kept.
void CSingleUnitBuilderDlg::Remember() const {
    const std::unique_ptr<QSettings> settings = RememberedSettings("singleUnit");
    settings->setValue("lastFolder", lastFolder_);
    settings->setValue("firstIsOne", firstIsOne_->isChecked());
    settings->setValue("keepTransparency", keepTransparency_->isChecked());
    const ColourColumn columns[2] = {from_, to_};
    for (int c = 0; c < 2; ++c) {
        const CEditNumeric* fields[3] = {columns[c].red, columns[c].green, columns[c].blue};
        for (int i = 0; i < 3; ++i) settings->setValue(kColourKeys[c][i], ColourByte(*fields[i]));
    }
}

// QDialog's accept() and reject() both go through done(), so this one override covers a finished
// build as well as a cancel. Saving comes first, before the base class hides the dialog and
// signals its result.
void CSingleUnitBuilderDlg::done(int result) {
    Remember();
    QDialog::done(result);
}

// Gives null for an orientation that has no row in kOrientationBoxes. The callers here use the
// result unchecked, which holds because they take their orientations from that same table.
QCheckBox* CSingleUnitBuilderDlg::OrientationBox(Orientation o) const {
    for (std::size_t i = 0; i < kOrientationBoxes.size(); ++i)
        if (kOrientationBoxes[i].orientation == o) return orientationBoxes_[i];
    return nullptr;
}

// setText does not emit textEdited, so writing the fields from here does not lead back into
// OnFinalSizeEdited and another refresh.
void CSingleUnitBuilderDlg::ShowFinalSize() {
    finalWidthEdit_->setText(QString::number(finalWidth_));
    finalHeightEdit_->setText(QString::number(finalHeight_));
}

// Shared by both source buttons. A cancel returns nothing and leaves lastFolder_ alone; a choice
// moves it, so the next dialog opens where this file was found.
std::optional<std::string> CSingleUnitBuilderDlg::ChooseFrameFile() {
    FileRequest request = FrameFileRequest();
    if (!lastFolder_.isEmpty()) request.initialPath = lastFolder_ + '/';
    const std::optional<QString> chosen = services_.OpenFile(this, request);
    if (!chosen) return std::nullopt;
    lastFolder_ = QFileInfo(*chosen).absolutePath();
    return ToPath(*chosen);
}

// Everything that depends on the source is replaced before the refresh reads it, including an
// output path the user had picked for the former unit.
void CSingleUnitBuilderDlg::OnBrowseBackground() {
    const std::optional<std::string> chosen = ChooseFrameFile();
    if (!chosen) return;
    background_ = frameSourceFromChosenFile(*chosen);
    backgroundChosen_ = true;
    // Must come before the refresh, which fills the list again through ReportUnreadableFrames.
    // Clearing it afterwards would make OnGenerate repeat frames the user has just been told
    // about.
    namedUnreadable_.clear();
    ShowValue(*prefixText_, FromPath(background_.prefix));
    ShowPath(*backgroundFolderText_, FromPath(background_.baseFolder));
    outputPath_ = withStoryboardExtension(defaultStoryboardPath(background_), keepTransparency_->isChecked());
    ShowPath(*outputPathText_, FromPath(outputPath_));
    refreshFromFolders(true, Trigger::Choice);
}

void CSingleUnitBuilderDlg::OnBrowseForeground() {
    // The foreground is never counted: its frames are looked at by the background's numbers,
    // only to name those that are there but cannot be read.
    const std::optional<std::string> chosen = ChooseFrameFile();
    if (!chosen) return;
    foreground_ = frameSourceFromChosenFile(*chosen);
    ShowPath(*foregroundFolderText_, FromPath(foreground_.baseFolder));
    // Dropped before the early return below, so that a foreground without a prefix does not keep
    // the former one's frames marked as already named.
    foregroundUnreadable_.clear();
    if (foreground_.prefix.empty()) return;
    // The numbering must be set before measuring, since the frames are looked up from this first
    // number on.
    foreground_.firstNumber = firstFrameNumber(firstIsOne_->isChecked());
    foregroundUnreadable_ = measureFrames(foreground_, scanned_.scan.frameCount, scanned_.scan.available()).unreadable;
    if (foregroundUnreadable_.empty()) return;
    services_.Inform(
        this, ForegroundUnreadableText(foregroundUnreadable_.size()) + '\n' + FileProblemsText(foregroundUnreadable_),
        windowTitle(), MessageIcon::Warning);
}

void CSingleUnitBuilderDlg::OnBrowseOutput() {
    FileRequest request;
    request.defaultExtension = keepTransparency_->isChecked() ? "png" : "bmp";
    request.overwritePrompt = true;
    // The present output path is offered first, then the folder last used, and with neither the
    // request carries an empty path.
    request.initialPath = !outputPath_.empty()    ? FromPath(outputPath_)
                          : lastFolder_.isEmpty() ? QString()
                                                  : lastFolder_ + '/';
    const std::optional<QString> chosen = services_.SaveFile(this, request);
    if (!chosen) return;
    lastFolder_ = QFileInfo(*chosen).absolutePath();
    outputPath_ = ToPath(*chosen);
    ShowPath(*outputPathText_, FromPath(outputPath_));
    // A PNG named here keeps the transparency, as the command's -o Unit.png does.
    const QSignalBlocker blocker(keepTransparency_);
    // Unblocked, this would emit toggled, and OnKeepTransparency would put its own extension on
    // the path just chosen. Unit.png ticks the box and Unit.bmp unticks it.
    keepTransparency_->setChecked(hasExtension(outputPath_, kPngFrames));
}

void CSingleUnitBuilderDlg::OnKeepTransparency(bool keep) {
    outputPath_ = withStoryboardExtension(outputPath_, keep);
    ShowPath(*outputPathText_, FromPath(outputPath_));
}

// The && stops at a width that fails, so the user gets one message at a time. When only the height
// fails, the new width has already been taken.
bool CSingleUnitBuilderDlg::ReadFinalSize() {
    return ReadIntegerField(*finalWidthEdit_, kSmallestCellSide, kLargestCellSide, finalWidth_, services_, this) &&
           ReadIntegerField(*finalHeightEdit_, kSmallestCellSide, kLargestCellSide, finalHeight_, services_, this);
}

void CSingleUnitBuilderDlg::OnFinalSizeEdited() {
    // Whatever the reading gave, the preview follows the size as it now stands.
    ReadFinalSize();
    // Typing keeps ReportUnreadableFrames from opening a message at each key press, and false
    // keeps the refresh from overwriting the number being typed.
    refreshFromFolders(false, Trigger::Typing);
}

// The column holds pointers, so setting its values writes straight into the from or to fields of
// the dialog.
void CSingleUnitBuilderDlg::OnSetColour(const ColourColumn& column) {
    const QColor current(ColourByte(*column.red), ColourByte(*column.green), ColourByte(*column.blue));
    if (const std::optional<QColor> chosen = services_.ChooseColour(this, current)) {
        column.red->SetValue(chosen->red());
        column.green->SetValue(chosen->green());
        column.blue->SetValue(chosen->blue());
    }
    // Runs after a cancel too. The colour fields have no signal connected here, so numbers typed
    // into them reach the preview with the next refresh, this one included.
    refreshFromFolders(false, Trigger::Choice);
}

ColourReplacement CSingleUnitBuilderDlg::Replacement() const {
    return ColourReplacement{ColourByte(*from_.red), ColourByte(*from_.green), ColourByte(*from_.blue),
                             ColourByte(*to_.red),   ColourByte(*to_.green),   ColourByte(*to_.blue)};
}

OrientationSet CSingleUnitBuilderDlg::TickedOrientations() const {
    OrientationSet ticked;
    for (const OrientationControl& box : kOrientationBoxes)
        if (OrientationBox(box.orientation)->isChecked()) ticked.insert(box.orientation);
    return ticked;
}

void CSingleUnitBuilderDlg::ShowPrepared(const CDibImage& prepared) { picture_->setPixmap(ToBitmapHandle(prepared)); }

// The steps build on each other: the scan needs the first number, the measuring needs the scan,
// and the report, the adopted size and the preview need what was measured. Each run also sets the
// orientation boxes back to what the folders hold, so a box unticked by hand is ticked again.
void CSingleUnitBuilderDlg::refreshFromFolders(bool adoptLargestSize, Trigger trigger) {
    // The mismatch message below can appear before the new measuring is done. Until then scanned_
    // is empty instead of describing the former look.
    scanned_ = ScannedUnit{};
    // Before a unit is chosen there is nothing to count (not the program's working folder).
    background_.firstNumber = firstFrameNumber(firstIsOne_->isChecked());
    const FolderScan scan = backgroundChosen_ ? scanFrameFolders(background_) : FolderScan{};
    for (const OrientationControl& box : kOrientationBoxes) {
        QCheckBox* check = OrientationBox(box.orientation);
        const bool available = scan.isAvailable(box.orientation);
        check->setEnabled(available);
        check->setChecked(available);
    }
    // The fixed sentence, then what each folder holds, so the odd one out can be found.
    if (mismatchWarnings_.due(scan, trigger)) {
        services_.Inform(this,
                         QString(kFolderMismatchWarning) +
                             "\n\nFrames in each orientation folder: " + FromPath(folderCountsText(scan)) + '.',
                         kFolderMismatchCaption);
    }
    ShowValue(*frameCountText_, QString::number(scan.frameCount));

    scanned_ = backgroundChosen_ ? measureUnit(background_, scan) : ScannedUnit{};
    // An empty text means there is something to build; otherwise it is the reason, used both to
    // disable Generate and as the wording of the report.
    const std::string nothing = nothingToBuild(background_, scanned_, scan.available());
    generate_->setEnabled(backgroundChosen_ && nothing.empty());
    // Typing a size reads the same frames again; what they are was said when they were chosen.
    if (backgroundChosen_ && trigger == Trigger::Choice)
        ReportUnreadableFrames(nothing, findFrameNumbering(background_, scan.available()));
    // Only a newly chosen background takes this path. The other refreshes leave the size the user
    // has set.
    if (adoptLargestSize) {
        const CellSize cell = defaultCellSize(scanned_.largest);
        finalWidth_ = cell.width;
        finalHeight_ = cell.height;
        ShowFinalSize();
        // Said now, with the frame to blame, rather than as a bare range at Generate.
        if (backgroundChosen_ && !checkCellSize(cell).buildable()) {
            services_.Inform(this,
                             QStringLiteral("The largest frame is too large for a cell: %1. The final size takes %2 "
                                            "to %3 pixels each way; enter one within them.")
                                 .arg(FromPath(largestFramesText(scanned_.widest, scanned_.tallest)))
                                 .arg(kSmallestCellSide)
                                 .arg(kLargestCellSide),
                             windowTitle(), MessageIcon::Warning);
        }
    }
    // Uses the size and colours as they stand now, so one call serves a new folder, a typed size
    // and a changed colour alike.
    previewFirstFrame(background_, scan, scanned_.largest, CellSize{finalWidth_, finalHeight_}, Replacement(),
                      [this](const CDibImage& prepared) { ShowPrepared(prepared); });
    ShowValue(*largestWidthText_, QString::number(scanned_.largest.width));
    ShowValue(*largestHeightText_, QString::number(scanned_.largest.height));
}

// Joins everything worth saying into one message of separate paragraphs. The two numbering cases
// exclude each other: fromOne needs the box unticked, zeroLeftOut needs it ticked.
void CSingleUnitBuilderDlg::ReportUnreadableFrames(const std::string& nothingToBuild, const FrameNumbering& numbering) {
    const std::size_t count = scanned_.unreadable.size();
    const bool ticked = firstIsOne_->isChecked();
    const bool fromOne = !ticked && numbering.numberedFromOne();
    const bool zeroLeftOut = ticked && numbering.frameZero.has_value();
    if (nothingToBuild.empty() && count == 0 && !fromOne && !zeroLeftOut) return;
    QStringList parts;
    if (!nothingToBuild.empty()) {
        parts << "No storyboard can be built: " + FromPath(nothingToBuild) + '.';
    } else if (fromOne) {
        parts << Sentence(noFrameZeroText(background_)) + '.';
    }
    // parts cannot be empty here, since either branch above adds a line when fromOne holds. The
    // advice thus ends the refusal or the missing-frame sentence, whichever was written.
    if (fromOne) parts.last() += " Tick \"First = 1\" to read them from there.";
    if (count > 0) {
        // A refusal lists the frames right under it; a warning introduces them first.
        if (nothingToBuild.empty()) parts << BackgroundUnreadableText(count);
        parts.last() += '\n' + FileProblemsText(scanned_.unreadable);
        // Adds only frames not yet in the list, so repeated refreshes do not pile up duplicates.
        // OnGenerate later leaves out whatever is recorded here.
        for (const UnreadableFrame& frame : notNamedIn(scanned_.unreadable, namedUnreadable_))
            namedUnreadable_.push_back(frame);
    }
    if (zeroLeftOut) parts << Sentence(frameZeroLeftOutText(*numbering.frameZero)) + ", as \"First = 1\" is ticked.";
    services_.Inform(this, parts.join("\n\n"), windowTitle(), MessageIcon::Warning);
}

// Goes through the size, the request, the build and the outcome, returning at the first refusal.
// Each of those returns leaves the dialog open with its settings, so the user can correct them and
// press Generate again.
void CSingleUnitBuilderDlg::OnGenerate() {
    if (!ReadFinalSize()) return;

    // Only orientations with frames can be ticked and the size was read in range; what is left
    // to refuse is a build without any frame, every box unticked, say.
    const SingleUnitChoices choices{.background = background_,
                                    .foreground = foreground_,
                                    .orientations = TickedOrientations(),
                                    .cellSize = CellSize{finalWidth_, finalHeight_},
                                    .replacement = Replacement(),
                                    .firstIsOne = firstIsOne_->isChecked(),
                                    .outputPath = outputPath_};
    // Checks the choices against the last refresh before any frame is drawn. The two refusals are
    // texts, empty when there is no objection, and the output's is shown first.
    SingleUnitRequestVerdict verdict = singleUnitRequest(choices, scanned_);
    if (!verdict.outputRefused.empty()) {
        services_.Inform(this,
                         QStringLiteral("The storyboard cannot be written to\n%1\n\n%2.")
                             .arg(FromPath(outputPath_), Sentence(verdict.outputRefused)),
                         windowTitle(), MessageIcon::Warning);
        return;
    }
    if (!verdict.nothingToBuild.empty()) {
        services_.Inform(this, "No storyboard can be built: " + FromPath(verdict.nothingToBuild) + '.', windowTitle(),
                         MessageIcon::Warning);
        return;
    }
    SingleUnitBuildRequest& request = verdict.request;
    // The build runs here, on the window's thread; each frame is painted as it is made.
    request.onFramePrepared = [this](const CDibImage& prepared) {
        ShowPrepared(prepared);
        RepaintNow(*picture_);
    };

    // The cursor is taken back before any message box opens, as an override cursor covers the
    // whole application and would show a wait sign over the question.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const StoryboardWriteResult result = buildSingleUnitStoryboard(request);
    QApplication::restoreOverrideCursor();
    // Frames whose headers were sound but whose pixels were not are found only as they are drawn.
    const std::vector<UnreadableFrame> background = notNamedIn(result.unreadable, namedUnreadable_);
    // If choosing the sources named two bad frames and the build met those and a third, only the
    // third is left in these lists.
    const std::vector<UnreadableFrame> foreground = notNamedIn(result.foregroundUnreadable, foregroundUnreadable_);
    if (!result.nothingToBuild.empty()) {
        QString text = "No storyboard can be built: " + FromPath(result.nothingToBuild) + '.';
        if (!background.empty()) text += '\n' + FileProblemsText(background);
        services_.Inform(this, text, windowTitle(), MessageIcon::Warning);
        return;
    }
    if (!result.written) {
        // Everything the user set stays, so the storyboard can be saved elsewhere.
        services_.Inform(this,
                         QStringLiteral("The storyboard could not be written to\n%1\n\n%2")
                             .arg(FromPath(outputPath_), FromPath(result.error)),
                         QString(), MessageIcon::Warning);
        return;
    }
    // The storyboard has been written by now, so these are warnings and not refusals. Frames named
    // earlier do not count, so a build with no other news closes without a message.
    if (!background.empty() || !foreground.empty() || !result.blankCells.empty()) {
        QStringList parts;
        if (!background.empty())
            parts << BackgroundUnreadableText(background.size()) + '\n' + FileProblemsText(background);
        if (!foreground.empty())
            parts << ForegroundUnreadableText(foreground.size()) + '\n' + FileProblemsText(foreground);
        if (!result.blankCells.empty()) parts << BlankCellsText(result.blankCells);
        services_.Inform(this, parts.join("\n\n"), windowTitle(), MessageIcon::Warning);
    }
    // Reached only after a written storyboard. accept() leads to done(), which saves the set-up.
    accept();
}

}  // namespace korvane
