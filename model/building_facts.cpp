#include "building_facts.h"

#include "text.h"

namespace valdorin {

namespace {

constexpr const char* kMinus = "\u2212";
constexpr const char* kDot = " \u00b7 ";

// The popularity groups after the overall value, as the player calls them.
constexpr std::array<const char*, kPopularityCount - 1> kGroups{"ženy", "děti", "mladiství",
                                                                "dospělí", "důchodci"};

std::string counted(int64_t n, const char* one, const char* twoToFour, const char* other) {
    return czechNumber(n) + " " + czechPlural(n, one, twoToFour, other);
}

// The menu caption as the player reads it, without the access-key mark and the price in
// brackets: "Autobusové &depo-MHD (840 mil.)" gives "Autobusové depo-MHD".
std::string captionWithoutPrice(const CatalogueEntry& e) {
    std::string caption;
    for (const char* p = e.caption; *p; ++p)
        if (*p != '&')
            caption += *p;
    const size_t bracket = caption.rfind(" (");
    return bracket == std::string::npos ? caption : caption.substr(0, bracket);
}

std::string popularityText(const CatalogueEntry& e) {
    std::string text = "Popularita " + signedNumber(e.effects[popOverall]);
    std::string groups;
    for (size_t g = 0; g < kGroups.size(); ++g) {
        const int32_t effect = e.effects[g + 1];
        if (effect == 0)
            continue; // a group the building leaves alone
        if (!groups.empty())
            groups += ", ";
        groups += std::string(kGroups[g]) + " " + signedNumber(effect);
    }
    return groups.empty() ? text : text + " (" + groups + ")";
}

} // namespace

std::string czechNumber(int64_t value) {
    const uint64_t magnitude = value < 0 ? 0 - static_cast<uint64_t>(value) : value;
    const std::string digits = std::to_string(magnitude);
    std::string out = value < 0 ? kMinus : "";
    for (size_t i = 0; i < digits.size(); ++i) {
        if (i > 0 && (digits.size() - i) % 3 == 0)
            out += ' ';
        out += digits[i];
    }
    return out;
}

std::string signedNumber(int64_t value) {
    // Appended rather than "+" + text: GCC 12 warns falsely (-Wrestrict) on that at -O3.
    return value > 0 ? std::string("+").append(czechNumber(value)) : czechNumber(value);
}

const char* czechPlural(int64_t count, const char* one, const char* twoToFour, const char* other) {
    if (count == 1 || count == -1)
        return one;
    if ((count >= 2 && count <= 4) || (count <= -2 && count >= -4))
        return twoToFour;
    return other;
}

std::string buildingHint(const CatalogueEntry& e) {
    std::string facts = "Cena " + czechNumber(e.cost) + " mil. Kč";
    if (e.housing != 0)
        facts += kDot + counted(e.housing, "byt", "byty", "bytů");
    if (e.jobs != 0)
        facts += kDot + counted(e.jobs, "pracovní místo", "pracovní místa", "pracovních míst");
    facts += kDot + signedNumber(e.balance) + " tis. Kč denně";
    return std::string(e.name) + "\n" + facts + "\n" + popularityText(e);
}

BuildingTableRow buildingTableHeader() {
    return {"Budova", "Cena (mil. Kč)", "Byty",      "Pracovní místa", "Denně (tis. Kč)", "celkem",
            "ženy",   "děti",           "mladiství", "dospělí",        "důchodci"};
}

std::vector<BuildingTableRow> buildingTableRows() {
    std::vector<BuildingTableRow> rows;
    for (const CategoryEntry& category : categories())
        for (const CatalogueEntry& e : category.items) {
            BuildingTableRow row{captionWithoutPrice(e), czechNumber(e.cost),
                                 czechNumber(e.housing), czechNumber(e.jobs),
                                 signedNumber(e.balance)};
            for (int p = 0; p < kPopularityCount; ++p)
                row[5 + p] = signedNumber(e.effects[p]);
            rows.push_back(row);
        }
    return rows;
}

std::string graphBarText(const Graph& g, int bar) {
    if (bar < 0 || bar >= static_cast<int>(g.values.size()))
        return {};
    const int64_t value = g.values[bar];
    // Years are written as years, without a thousands space.
    std::string text = num(int64_t{g.newYear} - bar) + ": ";
    switch (g.series) {
    case GraphSeries::Population:
        return text + counted(value, "obyvatel", "obyvatelé", "obyvatel");
    case GraphSeries::Popularity:
        return text + "popularita " + czechNumber(value);
    case GraphSeries::Money:
        break;
    }
    return text + czechNumber(value) + " mil. Kč";
}

} // namespace valdorin
