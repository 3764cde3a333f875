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

// Key codes understood by the key handlers (the classic PC virtual-key numbers).
namespace key {
constexpr int Enter = 13;
constexpr int Pause = 19;
constexpr int Escape = 27;
constexpr int Delete = 46;
constexpr int F1 = 112;
constexpr int letter(char upper) {
    return upper;
}
} // namespace key

} // namespace valdorin
