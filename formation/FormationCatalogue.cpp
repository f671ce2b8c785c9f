/*
 * Holds the formations as a table of small multiples and turns a formation with two spreadings
 * into figure positions. The formation's numeric value is the table index and the spreading's
 * numeric value is the scale factor, so both enums are tied to the arithmetic here. Text goes the
 * other way: it is brought to a common form and compared with the same labels that are shown to
 * the user.
 */
#include "formation/FormationCatalogue.h"

#include <cctype>

namespace korvane {

namespace {

struct Multiple {
    std::int8_t x, y;  // multiples of the width and depth units
};

// Rows must stand in the order of the Formation values, and figureCount must match the positions
// listed; unlisted positions are zero. A row too few still compiles but leaves a null label at the
// end, which the label search would read.
struct CatalogueEntry {
    const char* label;
    std::int32_t figureCount;
    Multiple figures[kMaxFigures];
};

// Indexed by formation code.
constexpr CatalogueEntry kCatalogue[kFormationCount] = {
    {"2 lines of 3", 6, {{-9, -7}, {0, -7}, {9, -7}, {-9, 7}, {0, 7}, {9, 7}}},
    {"Column", 6, {{-5, -10}, {5, -10}, {-5, 0}, {5, 0}, {-5, 10}, {5, 10}}},
    {"Wedge of 6", 6, {{0, -8}, {-6, 0}, {6, 0}, {-12, 8}, {0, 8}, {12, 8}}},
    {"Wedge of 5", 5, {{-5, -6}, {5, -6}, {-10, 6}, {0, 6}, {10, 6}}},
    {"Triangle of 5", 5, {{-10, -6}, {0, -6}, {10, -6}, {-5, 6}, {5, 6}}},
    {"X", 5, {{-6, -6}, {6, -6}, {0, 0}, {-6, 6}, {6, 6}}},
    {"Cross", 5, {{0, -10}, {-10, 0}, {0, 0}, {10, 0}, {0, 10}}},
    {"1 line of 4", 4, {{-15, 0}, {-5, 0}, {5, 0}, {15, 0}}},
    {"2 lines of 2", 4, {{-6, -6}, {6, -6}, {-6, 6}, {6, 6}}},
    {"Diamond", 4, {{0, -8}, {-8, 0}, {8, 0}, {0, 8}}},
    {"V", 4, {{-5, -5}, {5, -5}, {-10, 5}, {10, 5}}},
    {"Inverted V", 4, {{-10, -5}, {10, -5}, {-5, 5}, {5, 5}}},
    {"T", 4, {{0, -7}, {-10, 7}, {0, 7}, {10, 7}}},
    {"Inverted T", 4, {{-10, -7}, {0, -7}, {10, -7}, {0, 7}}},
    {"1 line of 3", 3, {{-10, 0}, {0, 0}, {10, 0}}},
    {"Wedge of 3", 3, {{0, -6}, {-6, 6}, {6, 6}}},
    {"Triangle of 3", 3, {{-6, -6}, {6, -6}, {0, 6}}},
    {"Binome", 2, {{-6, 0}, {6, 0}}},
    {"R Binome", 2, {{-4, -4}, {4, 4}}},
    {"L Binome", 2, {{4, -4}, {-4, 4}}},
    {"Alone", 1, {{0, 0}}},
};

// A Formation can be cast from any integer, so the code is checked before it indexes the table.
bool validFormation(Formation formation) {
    const auto code = static_cast<std::int32_t>(formation);
    return code >= 0 && code < kFormationCount;
}

// Lower case, hyphens read as spaces: the form labels are compared in.
std::string comparable(const std::string& text) {
    std::string out;
    // The unsigned char matters: std::tolower is undefined for negative values other than EOF.
    for (unsigned char c : text) out += c == '-' ? ' ' : static_cast<char>(std::tolower(c));
    return out;
}

}  // namespace

FormationPlacement placeFormation(Formation formation, Spreading width, Spreading depth) {
    FormationPlacement placement;
    // An unknown formation yields a placement of 0 figures.
    if (!validFormation(formation)) return placement;
    const CatalogueEntry& entry = kCatalogue[static_cast<std::int32_t>(formation)];
    const auto w = static_cast<std::int32_t>(width);
    const auto d = static_cast<std::int32_t>(depth);
    placement.figureCount = entry.figureCount;
    for (std::int32_t k = 0; k < entry.figureCount; ++k) {
        // Wedge of 3 with width Normal (3) and depth Far (5) puts figure 1 at (0, -30), figure 2
        // at (-18, 30) and figure 3 at (18, 30).
        placement.positionX[k] = entry.figures[k].x * w;
        placement.positionY[k] = entry.figures[k].y * d;
    }
    return placement;
}

const char* formationLabel(Formation formation) {
    return validFormation(formation) ? kCatalogue[static_cast<std::int32_t>(formation)].label : "";
}

const char* spreadingLabel(Spreading spreading) {
    switch (spreading) {
        case Spreading::Tight: return "Tight";
        case Spreading::Normal: return "Normal";
        case Spreading::Spread: return "Spread";
        case Spreading::Far: return "Far";
    }
    // Reached just for a value cast from outside the four names.
    return "";
}

std::optional<Formation> formationFromText(const std::string& text) {
    // One or two digits are read as a code, and testing front and back covers both lengths. The
    // size limit also keeps std::stoi from overflowing.
    if (!text.empty() && text.size() <= 2 && std::isdigit(static_cast<unsigned char>(text.front())) &&
        std::isdigit(static_cast<unsigned char>(text.back()))) {
        const int code = std::stoi(text);
        // "07" gives 7; "21" gives nothing and is not tried as a label.
        if (code < kFormationCount) return static_cast<Formation>(code);
        return std::nullopt;
    }
    const std::string wanted = comparable(text);
    for (std::int32_t code = 0; code < kFormationCount; ++code) {
        if (comparable(kCatalogue[code].label) == wanted) return static_cast<Formation>(code);
    }
    return std::nullopt;
}

// Names alone are accepted here: a number such as "3" matches no label and gives nothing.
std::optional<Spreading> spreadingFromText(const std::string& text) {
    const std::string wanted = comparable(text);
    for (Spreading s : {Spreading::Tight, Spreading::Normal, Spreading::Spread, Spreading::Far}) {
        if (comparable(spreadingLabel(s)) == wanted) return s;
    }
    return std::nullopt;
}

}  // namespace korvane
