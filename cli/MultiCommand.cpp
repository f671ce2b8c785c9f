// korvane-cli multi: the formation composer of the multi-figure dialog, without a window.
#include <cctype>
#include <charconv>
#include <map>
#include <optional>
#include <sstream>

#include "cli/CommandSupport.h"
#include "cli/Commands.h"
#include "storyboard/SingleUnitRules.h"
#include "formation/FormationChoices.h"
#include "formation/FormationComposer.h"
#include "cli/ProgressBar.h"

namespace korvane::cli {

namespace {

// The values here stand when an option is left out. The formation, the output and at least one
// figure have no default, and the parser insists on them.
struct MultiOptions {
    std::string formation, spreadWidth = "normal", spreadDepth = "normal", output, preview;
    int frames = 15, sizePercent = 100;
    std::vector<std::string> figures;
    bool shadows = false;
};

// One --figure value after parsing: its number, file and the keys it set.
struct FigureOption {
    int number = 0;
    std::string path;
    // Keys are stored in lower case and at most once each; the values stay as typed until
    // applyFigureKeys reads them.
    std::map<std::string, std::string> keys;
};

// A new key also needs a branch in applyFigureKeys and a place in the message of parseFigure.
// Listed here alone, it would be accepted and then do nothing, since ok starts out true there.
const char* const kFigureKeys[] = {"x", "y", "cx", "cy", "delay", "end", "timing", "orient", "turn", "move"};

bool isFigureKey(const std::string& key) {
    for (const char* k : kFigureKeys) {
        if (key == k) return true;
    }
    return false;
}

// "word=...": meant as a setting, even when the word is none we know.
bool looksLikeSetting(const std::string& piece) {
    const auto equals = piece.find('=');
    // Without a word before the sign it is no setting. Only letters count as a word, so "foo=3"
    // looks like a setting while "walk2=b.pcx" can still be part of a file name.
    if (equals == 0 || equals == std::string::npos) return false;
    for (std::size_t i = 0; i < equals; ++i) {
        if (!std::isalpha(static_cast<unsigned char>(piece[i]))) return false;
    }
    return true;
}

// The whole text has to be one number that fits an int. "-5" gives -5, while "", "5x", " 5", "+5"
// and a number too large for an int give nothing, since from_chars skips no blanks and takes no
// plus sign.
std::optional<int> signedNumber(const std::string& text) {
    int value = 0;
    const char* end = text.data() + text.size();
    const auto [last, ec] = std::from_chars(text.data(), end, value);
    if (ec != std::errc{} || last != end || text.empty()) return std::nullopt;
    return value;
}

std::string lower(std::string text) {
    // The cast to unsigned char is needed because tolower is undefined for negative values, which
    // bytes above 127 would be where char is signed.
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// "K:PCX[,key=value...]". A comma piece that is not a known key=value belongs to the path,
// so file names with commas still work.
bool parseFigure(const std::string& text, FigureOption& figure, std::string& error) {
    // The first colon ends the number, so later ones stay in the path: "1:C:/a.pcx" is figure 1
    // with the file C:/a.pcx. Without a colon there is no number, and the function returns before
    // colon + 1 is used.
    const auto colon = text.find(':');
    const auto number = colon == std::string::npos ? std::nullopt : signedNumber(text.substr(0, colon));
    if (!number || *number < 1 || *number > kMaxFigures) {
        error = "--figure takes K:PCX[,key=value...] with K from 1 to 6, not '" + text + "'";
        return false;
    }
    figure.number = *number;
    std::stringstream pieces(text.substr(colon + 1));
    std::string piece;
    // Pieces join the path until the first known key and never after it. "2:a,b.pcx,x=5" gives the
    // path a,b.pcx and x as 5, whereas "2:a.pcx,x=5,b" fails on the last piece.
    bool inPath = true;
    while (std::getline(pieces, piece, ',')) {
        const auto equals = piece.find('=');
        const std::string key = equals == std::string::npos ? "" : lower(piece.substr(0, equals));
        if (isFigureKey(key)) {
            inPath = false;
            // emplace leaves an existing entry alone and returns false, which is how a repeated
            // key shows. X= and x= count as the same key, being lowered first.
            if (!figure.keys.emplace(key, piece.substr(equals + 1)).second) {
                error = "figure " + std::to_string(figure.number) + ": " + key + "= is given twice";
                return false;
            }
        } else if (inPath && !looksLikeSetting(piece)) {
            // getline has removed the comma, so it is put back between two pieces of a name.
            figure.path += (figure.path.empty() ? "" : ",") + piece;
        } else {
            // Reached by a mistyped setting such as "foo=3" as well as by any unknown piece after
            // the first key. Taking a mistyped setting into the path would only show later, as a
            // file that cannot be found.
            error = "figure " + std::to_string(figure.number) + ": unknown setting '" + piece + "' (use " +
                    "x, y, cx, cy, delay, end, timing, orient, turn or move)";
            return false;
        }
    }
    // This happens when the text holds settings alone, such as "1:x=3", or nothing after the
    // colon.
    if (figure.path.empty()) {
        error = "figure " + std::to_string(figure.number) + ": no PCX file given";
        return false;
    }
    return true;
}

// Applies the keys of one --figure to its settings; the formation already placed it.
bool applyFigureKeys(const FigureOption& option, int frames, FigureSettings& figure, std::string& error) {
    const std::string name = "figure " + std::to_string(option.number) + ": ";
    // The map gives the keys in alphabetical order, not as typed. Each key sets a field of its
    // own, so the order decides only which of several bad values is reported.
    for (const auto& [key, value] : option.keys) {
        // Both limits are allowed, and the field changes only when the value passes. With 15
        // frames, end= takes 0 to 15, and 16 sets the error and leaves the field as it was.
        const auto numberIn = [&](int low, int high, std::int32_t& field) {
            const auto n = signedNumber(value);
            if (!n || *n < low || *n > high) {
                error = name + key + "= takes a whole number from " + std::to_string(low) + " to " +
                        std::to_string(high) + ", not '" + value + "'";
                return false;
            }
            field = *n;
            return true;
        };
        bool ok = true;
        if (key == "x") ok = numberIn(-kPositionLimit, kPositionLimit, figure.positionX);
        else if (key == "y") ok = numberIn(-kPositionLimit, kPositionLimit, figure.positionY);
        else if (key == "cx") ok = numberIn(-kPositionLimit, kPositionLimit, figure.centeringX);
        else if (key == "cy") ok = numberIn(-kPositionLimit, kPositionLimit, figure.centeringY);
        else if (key == "delay") ok = numberIn(0, kMaxDelay, figure.delay);
        else if (key == "end") ok = numberIn(0, frames, figure.endFrame);
        else if (key == "move") ok = numberIn(0, kMaxMove, figure.move);
        else if (key == "timing") {
            const std::string v = lower(value);
            ok = v == "loop" || v == "wait";
            // A word that is neither also sets Loop here, but ok is then false and the whole
            // command stops, so the value is not used.
            figure.timing = v == "wait" ? TimingMode::Wait : TimingMode::Loop;
            if (!ok) error = name + "timing= takes loop or wait, not '" + value + "'";
        } else if (key == "turn") {
            const std::string v = lower(value);
            ok = v == "none" || v == "right" || v == "left";
            figure.turn = v == "right" ? TurnMode::Right : v == "left" ? TurnMode::Left : TurnMode::None;
            if (!ok) error = name + "turn= takes none, right or left, not '" + value + "'";
        } else if (key == "orient") {
            const auto o = orientationFromName(value);
            ok = o.has_value();
            // The orientation is stored as its number, and only when the name was known.
            if (o) figure.orientation = static_cast<std::int32_t>(*o);
            if (!ok) error = name + "orient= takes S, SE, E, NE, N, NW, W or SW, not '" + value + "'";
        }
        if (!ok) return false;
    }
    return true;
}

// "VIEW:FRAME", VIEW a direction name, FRAME counted from 1.
bool parsePreview(const std::string& text, int frames, CompositionSettings& settings, std::string& error) {
    const auto colon = text.find(':');
    const auto view = colon == std::string::npos ? std::nullopt : orientationFromName(text.substr(0, colon));
    const auto frame = colon == std::string::npos ? std::nullopt : signedNumber(text.substr(colon + 1));
    // The tests for a missing view or frame come first, so the frame is dereferenced only when it
    // exists. Settings are touched only after both parts have passed.
    if (!view || !frame || *frame < 1 || *frame > frames) {
        error = "--preview takes VIEW:FRAME, VIEW one of S, SE, E, NE, N, NW, W, SW and FRAME from 1 to " +
                std::to_string(frames) + ", not '" + text + "'";
        return false;
    }
    settings.previewView = static_cast<std::int32_t>(*view);
    settings.previewFrame = *frame;
    return true;
}

// Works in stages: the option texts, the settings, the figures, their sheets, then either one
// preview frame or the whole storyboard. Mistakes in the options end the run before the first
// sheet is loaded.
int RunMulti(const MultiOptions& options, bool quiet) {
    std::string error;
    const auto formation = formationFromText(options.formation);
    if (!formation) {
        return UsageError("unknown formation '" + options.formation + "' (a label such as \"2 lines of 3\" or " +
                          "2-lines-of-3, or a code from 0 to 20)");
    }
    const auto width = spreadingFromText(options.spreadWidth);
    const auto depth = spreadingFromText(options.spreadDepth);
    if (!width || !depth) {
        // When the width was understood, the depth must be the bad one. If both are wrong, the
        // width is named.
        return UsageError("the spreading '" + (width ? options.spreadDepth : options.spreadWidth) +
                          "' is none of tight, normal, spread or far");
    }

    // Settled early, so that an unsuitable output name is reported before any sheet is loaded or
    // composed.
    const Result<ImageFormat> format = storyboardFormatFor(options.output);
    if (!format) return UsageError(options.output + ": " + format.error());

    CompositionSettings settings;
    settings.outputFormat = format.value();
    settings.frameCount = options.frames;
    settings.sizePercent = options.sizePercent;
    settings.outputPath = options.output;
    settings.previewShadows = options.shadows;
    const FormationPlacement placement = placeFormation(*formation, *width, *depth);
    // The placement goes in before the --figure keys are applied, so that x=, y= and the others
    // replace its values. The other way round, it could overwrite what the user asked for.
    applyPlacement(placement, settings);
    // Each figure runs to the last frame unless its end= says otherwise, so this too must come
    // before the keys.
    for (FigureSettings& figure : settings.figures) figure.endFrame = options.frames;
    if (!options.preview.empty() && !parsePreview(options.preview, options.frames, settings, error)) {
        return UsageError(error);
    }

    // Figure k sits at index k - 1. parseFigure has already limited the number to 1 to
    // kMaxFigures, so the index stays within the array.
    std::array<std::optional<FigureOption>, kMaxFigures> given;
    for (const std::string& text : options.figures) {
        FigureOption figure;
        if (!parseFigure(text, figure, error)) return UsageError(error);
        if (given[figure.number - 1]) return UsageError("figure " + std::to_string(figure.number) + " is given twice");
        // The keys are checked even for a figure that the formation turns out not to need, so a
        // bad value there is an error and not just a warning.
        if (!applyFigureKeys(figure, options.frames, settings.figures[figure.number - 1], error)) {
            return UsageError(error);
        }
        given[figure.number - 1] = std::move(figure);
    }
    std::array<bool, kMaxFigures> chosen{};
    for (int k = 0; k < kMaxFigures; ++k) chosen[k] = given[k].has_value();
    // Missing figures stop the run, with only the first one named; surplus ones are warned about
    // and left out. Past this check, every figure from 1 to figureCount has an entry in given.
    const FigureNeeds needs = figureNeeds(placement.figureCount, chosen);
    if (!needs.missing.empty()) {
        const std::string k = std::to_string(needs.missing.front());
        return UsageError(std::string("the formation \"") + formationLabel(*formation) + "\" needs figures 1 to " +
                          std::to_string(placement.figureCount) + "; figure " + k + " is missing (--figure " + k +
                          ":FILE.pcx)");
    }
    for (const std::int32_t k : needs.ignored) {
        Warn("figure " + std::to_string(k) + " is ignored: \"" + formationLabel(*formation) + "\" has " +
             (placement.figureCount == 1 ? std::string("one figure")
                                         : std::to_string(placement.figureCount) + " figures"));
    }

    // The settings hold pointers into this array, so it is declared outside the loop and has to
    // live until the composer is done.
    std::array<CDibImage, kMaxFigures> pictures;
    for (int k = 0; k < placement.figureCount; ++k) {
        Result<CDibImage> sheet = loadFigureSheet(k + 1, given[k]->path);
        if (!sheet) return Fail(sheet.error());
        pictures[k] = std::move(sheet).value();
        settings.figures[k].picture = &pictures[k];
        settings.figures[k].source = given[k]->path;
    }

    CFormationComposer composer;
    if (!options.preview.empty()) {
        const CDibImage* frame = composer.composePreviewFrame(settings, {});
        // A null pointer is a failure that the composer explains itself. An empty picture is a
        // separate case, for which the message is built here from the input cell size.
        if (frame == nullptr) return Fail(composer.lastError());
        if (frame->IsEmpty()) {
            const CellSizes cell = CFormationComposer::cellSizes(settings);
            return Fail("cannot write " + options.output + ": the input cell of " + std::to_string(cell.inputWidth) +
                        " x " + std::to_string(cell.inputHeight) + " pixels leaves no preview frame");
        }
        CDibImage copy(*frame, true, false, false);
        if (!SavePicture(options.output, format.value(), copy, error)) return Fail(error);
        return 0;
    }

    // The total is 16 steps for each figure of the formation, so three figures make 48.
    ProgressBar bar("Composing", std::int64_t{16} * placement.figureCount, quiet);
    // Both callbacks hold the bar by reference, so it must outlive the call to composeStoryboard.
    const CompositionProgress progress{[&bar] { bar.Update(0); }, [&bar] { bar.Step(); }};
    // The output path and format reach the composer through settings; the preview frame above is
    // saved by SavePicture instead.
    const bool written = composer.composeStoryboard(settings, progress);
    // The bar is closed before the result is looked at, so an error message does not land in the
    // middle of it.
    bar.Finish();
    if (!written) return Fail(composer.lastError());
    return 0;
}

}  // namespace

void AddMultiCommand(CLI::App& app, CommandContext& context) {
    auto* command = app.add_subcommand(
        "multi", "Compose the storyboard of a multi-figure unit from up to six figure storyboards (8-bit PCX)");
    auto options = std::make_shared<MultiOptions>();
    command
        ->add_option("--formation", options->formation,
                     "Formation label (\"2 lines of 3\", 2-lines-of-3, any case) or code 0 to 20")
        ->required();
    command->add_option("--spread-width", options->spreadWidth, "tight, normal, spread or far (default: normal)");
    command->add_option("--spread-depth", options->spreadDepth, "tight, normal, spread or far (default: normal)");
    // The parser enforces the range, so RunMulti can use the count unchecked as the upper limit
    // for end= and for the preview frame.
    command->add_option("--frames", options->frames, "Frames per orientation, 1 to 64 (default: 15)")
        ->check(CLI::Range(kMinFrameCount, kMaxFrameCount));
    command->add_option("--size-percent", options->sizePercent, "Output cell size, 0 to 200 % (default: 100)")
        ->check(CLI::Range(0, kMaxSizePercent));
    // Each --figure takes a single value and the option is repeated for more figures. Without the
    // last call, a list option would go on to take the arguments that follow it.
    command
        ->add_option("--figure", options->figures,
                     "K:PCX[,x=..,y=..,cx=..,cy=..,delay=..,end=..,timing=loop|wait,orient=S|SE|E|NE|N|NW|W|SW,"
                     "turn=none|right|left,move=..]; figures 1 to n of the formation are required")
        ->required()
        ->allow_extra_args(false);
    command
        ->add_option("-o,--output", options->output,
                     "Storyboard (or preview frame) to write, BMP, PNG or PCX by its extension")
        ->required();
    auto* preview = command->add_option("--preview", options->preview,
                                        "Write the preview frame VIEW:FRAME (e.g. S:1) instead of the storyboard");
    // Shadows affect only the preview frame, so the parser refuses --shadows without --preview.
    command->add_flag("--shadows", options->shadows, "Draw shadows (grey) in the preview frame")->needs(preview);
    command->callback([&context, options] { context.exitCode = RunMulti(*options, context.quiet); });
}

}  // namespace korvane::cli
