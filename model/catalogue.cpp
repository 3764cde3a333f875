#include "catalogue.h"

#include "text.h"

#include <iterator>

namespace valdorin {

namespace {

// clang-format off
constexpr CatalogueEntry kDwellings[] = {
    {"a11", "&Rodiné domy (30 mil.)", 30, 24, 1, -1, {2, 1, 9, 3, 4, 4}, "rodiné domy"},
    {"a12", "&Bytový dům (44 mil.)", 44, 110, 2, -2, {-1, 0, -1, -3, -2, -1}, "bytový dům"},
    {"a13", "&Domov důchodců (150 mil.)", 150, 28, 23, -26, {3, 1, 2, 1, 1, 9}, "domov důchodců"},
};
constexpr CatalogueEntry kCivic[] = {
    // The caption announces 100 million; the price charged is 110.
    {"a21", "&Administrativní budova (100 mil.)", 110, 0, 72, -16, {4, 0, -4, -1, 6, 7}, "administrativní budova"},
    {"a22", "&Policejní stanice (219 mil.)", 219, 0, 14, -50, {6, 0, 3, -4, 3, 5}, "policejní stanice"},
    {"a23", "&Hašičská stanice (236 mil.)", 236, 0, 18, -63, {5, 1, 4, 1, 4, 5}, "hasičská stanice"},
    {"a24", "&Nemocnice (1 230 mil.)", 1230, 0, 63, -150, {7, 1, -2, 3, 5, 7}, "nemocnice"},
    {"a25", "&Technické služby (362 mil.)", 362, 0, 65, -160, {5, -1, -1, 1, 5, 2}, "technické služby"},
    {"a26", "Šk&ola (241 mil.)", 241, 2, 32, -33, {2, 1, 5, -6, 3, 3}, "škola"},
    {"a27", "&Kostel (163 mil.)", 163, 0, 8, -8, {2, 0, 3, -1, 2, 9}, "kostel"},
    {"a28", "&Hřbitov (30 mil.)", 30, 0, 4, -3, {1, 0, -2, -1, 1, 3}, "hřbitov"},
};
constexpr CatalogueEntry kShops[] = {
    {"a31", "&Třžnice (30 mil.)", 30, 0, 37, 5, {2, 2, 2, -1, 4, 4}, "tržnice"},
    {"a32", "&Supermarket (240 mil.)", 240, 0, 20, 18, {4, 0, 4, 3, 7, 7}, "supermarket"},
    {"a33", "&Nákupní centrum (940 mil.)", 940, 0, 73, 51, {8, 2, 5, 9, 8, 1}, "nákupní centrum"},
};
constexpr CatalogueEntry kLeisure[] = {
    {"a41", "&Park (6 mil.)", 6, 0, 4, -4, {6, 1, 8, 4, 4, 5}, "park"},
    {"a42", "&Stadion (440 mil.)", 440, 0, 32, -25, {7, -2, 6, 2, 3, 0}, "stadion"},
    {"a43", "&Koupaliště (320 mil.)", 320, 0, 21, -60, {8, 0, 8, 5, 4, 0}, "koupaliště"},
    {"a44", "&Sportovní centrum (440 mil.)", 440, 0, 26, -41, {8, 1, 2, 4, 4, 0}, "sportovní centrum"},
    {"a45", "&Diskotéka (90 mil.)", 90, 0, 14, -6, {1, 1, 0, 6, 1, -3}, "diskotéka"},
};
constexpr CatalogueEntry kUtilities[] = {
    {"a51", "&Vodárna (460 mil.)", 460, 0, 13, 26, {5, 0, 1, 1, 2, 2}, "vodárna"},
    {"a52", "&Elektrárna (690 mil.)", 690, 0, 19, 46, {5, 0, -1, 1, 3, 2}, "elektrárna"},
    {"a53", "&Plynárna (570 mil.)", 570, 0, 17, 52, {4, 1, 0, 0, 2, 1}, "plynárna"},
    {"a54", "Čistička &odpadních vod (450 mil.)", 450, 0, 15, 14, {4, 0, 0, 0, 1, 1}, "čistička odpadních vod"},
};
constexpr CatalogueEntry kTransport[] = {
    {"a61", "&Autobudové nádraží (490 mil.)", 490, 0, 52, -26, {6, -1, 1, 2, 3, 2}, "autobusové nádraží"},
    {"a62", "&Vlakové nádraží (850 mil.)", 850, 7, 78, -34, {7, -2, 4, 3, 4, 3}, "vlakové nádraží"},
    {"a63", "Autobusové &depo-MHD (840 mil.)", 840, 0, 93, -160, {9, -2, 5, 6, 7, 6}, "autobusové depo"},
    {"a64", "Čerpací &stanice (25 mil.)", 25, 0, 6, 10, {1, -1, 0, 0, 1, -1}, "čerpací stanice"},
    {"a65", "Auto&bazar (110 mil.)", 110, 0, 10, 23, {2, -3, 0, 2, 1, -1}, "autobazar"},
};
constexpr CatalogueEntry kIndustry[] = {
    {"a71", "&Sklad (95 mil.)", 95, 0, 46, 14, {-1, -1, 0, 1, 0, 0}, "sklad"},
    {"a72", "&Malá továrna (270 mil.)", 270, 0, 74, 34, {-3, 0, -3, 1, -1, -1}, "malá továrna"},
    {"a73", "&Velká továrna (850 mil.)", 850, 0, 207, 126, {-8, 1, -8, -1, -7, -3}, "velká továrna"},
};

constexpr CategoryEntry kCategories[] = {
    {"obytne", "&Obytné budovy", "Budovy zajištující bydlení", 0, kDwellings},
    {"zakladni", "Základní &městské budovy", "administrativní budova", 1, kCivic},
    {"nakupovani", "&Nakupování a služby", "tržnice", 2, kShops},
    {"zabava", "&Zábava a sport", "Budovy pro volnočasové aktivity", 3, kLeisure},
    {"inzenrske", "&Inženýrské sítě", "Vodo-topo-plyno", 4, kUtilities},
    {"dopravni", "&Dopravní stavby", "Slavby pro podporu dopravy", 5, kTransport},
    {"prumyslove", "&Průmyslové budovy", "Budovy poskytující zaměstnání a tučné zisky do městské kasy.", 6, kIndustry},
};
// clang-format on

constexpr int itemsInCatalogue() {
    int n = 0;
    for (const CategoryEntry& c : kCategories)
        n += static_cast<int>(c.items.size());
    return n;
}
// Arrays of check marks and menu items are sized by these constants.
static_assert(itemsInCatalogue() == kBuildingCount, "kBuildingCount must count every row");
static_assert(std::size(kCategories) == kCategoryCount, "kCategoryCount must count every row");

} // namespace

std::span<const CategoryEntry> categories() {
    return kCategories;
}

const CatalogueEntry* buildingItem(int category, int item) {
    if (category < 0 || category >= kCategoryCount)
        return nullptr;
    const auto& items = kCategories[category].items;
    if (item < 0 || item >= static_cast<int>(items.size()))
        return nullptr;
    return &items[item];
}

const CatalogueEntry* buildingItemOfCode(std::string_view code) {
    if (code.size() < 3)
        return nullptr;
    const LotTag tag(code);
    return buildingItem(tag.category(), tag.item());
}

std::optional<Building> buildingOfCode(std::string_view code) {
    const CatalogueEntry* entry = buildingItemOfCode(code);
    if (!entry || code != entry->code)
        return std::nullopt;
    const LotTag tag(code);
    return Building{tag.category(), tag.item()};
}

const CatalogueEntry* LotTag::building() const {
    return isBuilt() ? buildingItemOfCode(text_) : nullptr;
}

namespace {
std::string lotNumber(int col, int row) {
    return num(col + 1) + num(row + 1);
}
} // namespace

std::string builtLotTag(std::string_view code, int col, int row) {
    return std::string(code) + "A" + lotNumber(col, row);
}

std::string emptyLotTag(char kind, int col, int row) {
    return std::string{'b', kind} + lotNumber(col, row);
}

std::string loadedLotTag(std::string_view stored, int col, int row) {
    return std::string(stored) + "D" + num(col) + num(row);
}

int flatIndex(int category, int item) {
    int index = 0;
    for (int c = 0; c < category; ++c)
        index += static_cast<int>(kCategories[c].items.size());
    return index + item;
}

BuildingType buildingType(const CatalogueEntry& e) {
    return BuildingType{e.code, e.cost, e.housing, e.jobs, e.balance, e.effects, e.name};
}

} // namespace valdorin
