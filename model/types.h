#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace valdorin {

constexpr int kColumns = 13;
constexpr int kRows = 8;
constexpr int kLotCount = kColumns * kRows;
constexpr int kTopSpeed = 8;
constexpr int kPopularityCount = 6;

// Order of the popularity values everywhere: overall, women, children, youth, adults, seniors.
enum PopularityIndex { popOverall, popWomen, popChildren, popYouth, popAdults, popSeniors };

enum class DialogType { Warning, Error, Information };
enum class Buttons { Ok, OkCancel, YesNo };
// Closed: the dialog was dismissed without a button (close box, Escape).
enum class Answer { Ok, Cancel, Yes, No, Closed };

struct BuildingType {
    std::string code;
    int32_t cost = 0; // millions of CZK
    int32_t housing = 0;
    int32_t jobs = 0;
    int32_t balance = 0; // thousands of CZK a day
    std::array<int32_t, kPopularityCount> effects{};
    std::string name;

    bool operator==(const BuildingType&) const = default;
};

// Keys held with a mouse press or a key press.
struct Modifiers {
    bool shift = false;
    bool ctrl = false;
    bool alt = false;
};

// One place of the grid: column 0..12, row 1..8 (row 0 is the town strip above the lots).
struct Lot {
    int col = 0;
    int row = 0;
    bool operator==(const Lot&) const = default;
};
inline bool isLot(Lot lot) {
    return lot.col >= 0 && lot.col < kColumns && lot.row >= 1 && lot.row <= kRows;
}

} // namespace valdorin
