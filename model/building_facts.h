#pragma once

// Texts that show the player the figures behind the rules: what a building does before it is
// built, the help's table of all buildings, and the value of a graph bar.

#include "catalogue.h"
#include "statistics.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace valdorin {

// Digits grouped by thousands with spaces and a true minus sign: "1 230", "−16".
std::string czechNumber(int64_t value);
// As czechNumber, with "+" before a positive value: "+9", "−3", "0".
std::string signedNumber(int64_t value);
// The Czech word for `count` things: one, two to four, or any other count.
const char* czechPlural(int64_t count, const char* one, const char* twoToFour, const char* other);

// The hint of a building item: the building's name, then its facts on two lines, e.g.
// "rodiné domy\nCena 30 mil. Kč · 24 bytů · 1 pracovní místo · −1 tis. Kč denně\n"
// "Popularita +2 (ženy +1, děti +9, mladiství +3, dospělí +4, důchodci +4)".
std::string buildingHint(const CatalogueEntry& entry);

// The help's table of the buildings: the column headings and one row per building, in catalogue
// order. The last six columns are the popularity effects, overall first.
constexpr int kBuildingTableColumns = 11;
using BuildingTableRow = std::array<std::string, kBuildingTableColumns>;
BuildingTableRow buildingTableHeader();
std::vector<BuildingTableRow> buildingTableRows();

// What the pointer resting on bar 0..15 of a drawn graph shows: "1995: 1 000 mil. Kč",
// "1994: 307 obyvatel", "1993: popularita 32".
std::string graphBarText(const Graph& graph, int bar);

} // namespace valdorin
