#pragma once
// The fields of one figure row of the multi-figure dialog, in one table: the dialog builds,
// reads, remembers and restores every row through it, so a field added here takes part in all
// four at once.
#include <QString>
#include <array>
#include <cstddef>
#include <cstdint>

#include "formation/CompositionSettings.h"
#include "ui/multifigure/KorvaneTemplate.h"

class QComboBox;
class QLabel;
class QPushButton;

namespace korvane {

class CEditNumeric;
class DialogControls;

struct FigureField {
    enum class Kind {
        Number,       // a numeric field from `low` to `high`
        FrameNumber,  // a numeric field from 0 to the unit's frame count
        List,         // a drop-down list of `items` (separated by '|'), its index the value
    };
    const char* key;  // its name in the remembered set-up, under "figure<N>/"
    int FigureRowIds::*id;
    int FigureRowIds::*arrows;  // the up-down beside it, or null
    Kind kind;
    // Placed by a formation: kept between compositions and put back when a formation is chosen.
    bool placed;
    std::int32_t low, high;
    const char* items;
    std::int32_t (*get)(const FigureSettings&);
    void (*set)(FigureSettings&, std::int32_t);
};

extern const std::array<FigureField, 10> kFigureFields;
// The fields the dialog itself changes: the frame count bounds the end, a formation faces
// every figure forward.
constexpr std::size_t kEndField = 5, kOrientationField = 7;

// The bound controls of one figure row.
struct FigureRow {
    QLabel* fileText = nullptr;
    QPushButton* browse = nullptr;
    // One per entry of kFigureFields: the numeric field or the list, the other null.
    std::array<CEditNumeric*, kFigureFields.size()> numbers{};
    std::array<QComboBox*, kFigureFields.size()> lists{};

    void Bind(const DialogControls& controls, const FigureRowIds& ids);
    // Ranges, list items and up-downs, as the row starts (the frame numbers take their range
    // from the frame count, whenever it changes).
    void Initialise(const DialogControls& controls, const FigureRowIds& ids) const;
    std::int32_t Value(std::size_t field) const;
    void SetValue(std::size_t field, std::int32_t value) const;
    // The largest value the field takes; `frameCount` bounds the frame numbers.
    std::int32_t High(std::size_t field, std::int32_t frameCount) const;
};

}  // namespace korvane
