#pragma once

#include "types.h"

#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace valdorin {

constexpr int kCategoryCount = 7;
constexpr int kBuildingCount = 31;

// One row of the building catalogue: the menu item and the type it builds.
struct CatalogueEntry {
    const char* code;    // also the menu item's component name
    const char* caption; // '&' marks the access key
    int32_t cost, housing, jobs, balance;
    std::array<int32_t, kPopularityCount> effects;
    const char* name; // also the menu item's hint
};

struct CategoryEntry {
    const char* component; // e.g. "obytne"
    const char* caption;
    const char* hint;
    int icon; // index in the menu image list
    std::span<const CatalogueEntry> items;
};

struct DemolishEntry {
    const char* component = "zbourat";
    const char* caption = "Z&bourat";
    const char* hint = "prázdná parcela";
    int icon = 7;
};

std::span<const CategoryEntry> categories();
constexpr DemolishEntry kDemolishItem{};

// The building item of a code: category index = second character less '1', item index = third
// character less '1'. Returns nullptr when the code names no item of the menu.
const CatalogueEntry* buildingItem(int category, int item);
const CatalogueEntry* buildingItemOfCode(std::string_view code);

// One item of the building menu, by its place in the catalogue.
struct Building {
    int category = 0;
    int item = 0;
    bool operator==(const Building&) const = default;
    // The catalogue row; nullptr when the place holds no item.
    const CatalogueEntry* entry() const { return buildingItem(category, item); }
};
// The item whose code is exactly code ("a11" …); nothing for any other text.
std::optional<Building> buildingOfCode(std::string_view code);

// What a lot holds, read from its tag: a built lot's tag begins with its building code ("a",
// the category digit, the item digit), every other lot's with "b".
class LotTag {
public:
    explicit LotTag(std::string_view text) : text_(text) {}
    bool isBuilt() const { return !text_.empty() && text_[0] == 'a'; }
    // The building code, for a built lot.
    std::string_view code() const { return text_.substr(0, 3); }
    // The catalogue item a built lot holds; nullptr for any other lot or an unknown code.
    const CatalogueEntry* building() const;
    // Indexes of that item in the catalogue (meaningful only for a built lot).
    int category() const { return text_.size() > 1 ? text_[1] - '1' : -1; }
    int item() const { return text_.size() > 2 ? text_[2] - '1' : -1; }

private:
    std::string_view text_;
};

// The tags a lot is given: what it holds, then the lot's number, its column counted from 1 and
// its row plus one ("a11A12": family houses built on lot (0, 1)).
std::string builtLotTag(std::string_view code, int col, int row);
// kind: 'c' the grid the program starts with, 'e' a new game's, 'b' rubble.
std::string emptyLotTag(char kind, int col, int row);
// A loaded tag grows by "D", the column (from 0) and the row (1 to 8).
std::string loadedLotTag(std::string_view stored, int col, int row);

// Index 0..30 of a building item in catalogue order, for arrays of check marks.
int flatIndex(int category, int item);

// The type of a catalogue row.
BuildingType buildingType(const CatalogueEntry& entry);

} // namespace valdorin
