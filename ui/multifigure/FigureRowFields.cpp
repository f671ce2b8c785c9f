/*
 * Describes each field of a figure row as a table entry and drives the row's widgets from those
 * entries. A field's index in the table is also its index in `numbers` and `lists`, and whichever
 * of the two pointers is set decides how the value is read or written. Bind must run first because
 * it fills those pointers, then Initialise gives the widgets their ranges and items, and after
 * that values can be moved in and out by index.
 */
#include "ui/multifigure/FigureRowFields.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <string_view>

#include "formation/FormationChoices.h"
#include "ui/dialogkit/DialogBuilder.h"
#include "ui/widgets/EditNumeric.h"
#include "ui/widgets/FieldStepping.h"
#include "ui/widgets/UpDown.h"

namespace korvane {

namespace {

using Kind = FigureField::Kind;

}  // namespace

// The order is the order of the row's controls in the remembered set-up; it changes nothing else.
constexpr std::array<FigureField, 10> kFigureFields = {{
    {"positionX", &FigureRowIds::positionX, &FigureRowIds::positionXArrows, Kind::Number, true, -kPositionLimit,
     kPositionLimit, nullptr, [](const FigureSettings& f) { return f.positionX; },
     [](FigureSettings& f, std::int32_t v) { f.positionX = v; }},
    {"positionY", &FigureRowIds::positionY, &FigureRowIds::positionYArrows, Kind::Number, true, -kPositionLimit,
     kPositionLimit, nullptr, [](const FigureSettings& f) { return f.positionY; },
     [](FigureSettings& f, std::int32_t v) { f.positionY = v; }},
    {"centeringX", &FigureRowIds::centeringX, &FigureRowIds::centeringXArrows, Kind::Number, true, -kPositionLimit,
     kPositionLimit, nullptr, [](const FigureSettings& f) { return f.centeringX; },
     [](FigureSettings& f, std::int32_t v) { f.centeringX = v; }},
    {"centeringY", &FigureRowIds::centeringY, &FigureRowIds::centeringYArrows, Kind::Number, true, -kPositionLimit,
     kPositionLimit, nullptr, [](const FigureSettings& f) { return f.centeringY; },
     [](FigureSettings& f, std::int32_t v) { f.centeringY = v; }},
    {"delay", &FigureRowIds::delay, nullptr, Kind::Number, true, 0, kMaxDelay, nullptr,
     [](const FigureSettings& f) { return f.delay; }, [](FigureSettings& f, std::int32_t v) { f.delay = v; }},
    {"end", &FigureRowIds::end, nullptr, Kind::FrameNumber, false, 0, 0, nullptr,
     [](const FigureSettings& f) { return f.endFrame; }, [](FigureSettings& f, std::int32_t v) { f.endFrame = v; }},
    {"timing", &FigureRowIds::timing, nullptr, Kind::List, false, 0, 0, "Loop|Wait",
     [](const FigureSettings& f) { return static_cast<std::int32_t>(f.timing); },
     [](FigureSettings& f, std::int32_t v) { f.timing = static_cast<TimingMode>(v); }},
    {"orientation", &FigureRowIds::orientation, nullptr, Kind::List, false, 0, 0, "S|SE|E|NE|N|NW|W|SW",
     [](const FigureSettings& f) { return f.orientation; },
     [](FigureSettings& f, std::int32_t v) { f.orientation = v; }},
    {"turn", &FigureRowIds::turn, nullptr, Kind::List, false, 0, 0, "-|R|L",
     [](const FigureSettings& f) { return static_cast<std::int32_t>(f.turn); },
     [](FigureSettings& f, std::int32_t v) { f.turn = static_cast<TurnMode>(v); }},
    {"move", &FigureRowIds::move, nullptr, Kind::Number, true, 0, kMaxMove, nullptr,
     [](const FigureSettings& f) { return f.move; }, [](FigureSettings& f, std::int32_t v) { f.move = v; }},
}};
// The header gives these positions as plain numbers, so moving an entry without updating them
// stops the build here. Going through string_view compares the text of the keys, not their
// addresses.
static_assert(std::string_view(kFigureFields[kEndField].key) == "end");
static_assert(std::string_view(kFigureFields[kOrientationField].key) == "orientation");

// Each table entry holds a pointer to a member of FigureRowIds, so `ids.*field.id` picks this
// row's own control number and one table serves every row. A control that is missing or of another
// kind throws out of DialogControls::Bind, leaving the row partly bound.
void FigureRow::Bind(const DialogControls& controls, const FigureRowIds& ids) {
    fileText = controls.Bind<QLabel>(ids.fileText);
    browse = controls.Bind<QPushButton>(ids.browse);
    for (std::size_t i = 0; i < kFigureFields.size(); ++i) {
        const FigureField& field = kFigureFields[i];
        if (field.kind == Kind::List) {
            lists[i] = controls.Bind<QComboBox>(ids.*field.id);
        } else {
            // Frame numbers share this branch with plain numbers. The matching `lists` entry stays
            // null, which Value and SetValue rely on.
            numbers[i] = controls.Bind<CEditNumeric>(ids.*field.id);
        }
    }
}

// Call it once per row, after Bind: addItems appends, so a second call would double the list
// entries and the maximum that High reports.
void FigureRow::Initialise(const DialogControls& controls, const FigureRowIds& ids) const {
    for (std::size_t i = 0; i < kFigureFields.size(); ++i) {
        const FigureField& field = kFigureFields[i];
        switch (field.kind) {
            case Kind::Number: numbers[i]->SetParameters(field.low, field.high, 0, 0, true); break;
            case Kind::FrameNumber: break;
            // The item's position becomes the stored value: "-|R|L" gives indexes 0, 1 and 2, and
            // the table casts them straight to TurnMode. Reordering the items therefore changes
            // what a setting means.
            case Kind::List: lists[i]->addItems(QString(field.items).split('|')); break;
        }
        // Arrows need a numeric field, since `numbers[i]` is null for a list; in the table only
        // Number entries name them.
        if (field.arrows != nullptr) StepWithArrows(*controls.Bind<CUpDown>(ids.*field.arrows), *numbers[i]);
    }
}

std::int32_t FigureRow::Value(std::size_t field) const {
    // A list with nothing selected gives -1.
    if (lists[field] != nullptr) return lists[field]->currentIndex();
    return static_cast<std::int32_t>(numbers[field]->Value());
}

void FigureRow::SetValue(std::size_t field, std::int32_t value) const {
    if (lists[field] != nullptr) {
        lists[field]->setCurrentIndex(value);
    } else {
        numbers[field]->SetValue(value);
    }
}

std::int32_t FigureRow::High(std::size_t field, std::int32_t frameCount) const {
    switch (kFigureFields[field].kind) {
        case Kind::Number: return kFigureFields[field].high;
        case Kind::FrameNumber: return frameCount;
        // Indexes start at 0, so the eight orientations give 7; a list still without items gives
        // -1.
        case Kind::List: return lists[field]->count() - 1;
    }
    // Reached only if the kind is none of the enumerators.
    return 0;
}

}  // namespace korvane
