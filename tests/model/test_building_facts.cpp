/*
 * Pins the Czech texts made from the building catalogue and the graph history: numbers, plural
 * forms, building hints, help table rows and graph bar labels. The number and plural tests come
 * first because the longer texts show the same grouping, signs and word forms. Most tests walk a
 * table of inputs and exact expected strings, so a change to a catalogue figure or to a single
 * character of the wording fails here.
 */
#include "model/building_facts.h"

#include <gtest/gtest.h>

using namespace valdorin;

namespace {

// Looks up a catalogue entry by its code, which must exist; an unknown one is reported by name.
// The reference is to the catalogue's own entry, so a test that wants other values has to copy it.
const CatalogueEntry& entry(const char* code) {
    const CatalogueEntry* e = buildingItemOfCode(code);
    EXPECT_NE(e, nullptr) << code;
    return *e;
}

} // namespace

// Zero takes no sign even in the signed form, and the minus is the typographic one, not a hyphen.
// Groups of three are counted from the right, so 1234567 would read 1 234 567. INT64_MIN is
// included because its magnitude does not fit in int64_t, so simply negating it would overflow.
TEST(BuildingFacts, CzechNumbers) {
    struct Case {
        int64_t value;
        const char* grouped;
        const char* signedText;
    } cases[] = {
        {0, "0", "0"},
        {7, "7", "+7"},
        {-1, "−1", "−1"},
        {999, "999", "+999"},
        {1000, "1 000", "+1 000"},
        {-1230, "−1 230", "−1 230"},
        {100000, "100 000", "+100 000"},
        {1000000, "1 000 000", "+1 000 000"},
        {INT32_MAX, "2 147 483 647", "+2 147 483 647"},
        {INT32_MIN, "−2 147 483 648", "−2 147 483 648"},
        {INT64_MIN, "−9 223 372 036 854 775 808", "−9 223 372 036 854 775 808"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(czechNumber(c.value), c.grouped) << c.value;
        EXPECT_EQ(signedNumber(c.value), c.signedText) << c.value;
    }
}

// The sign is ignored when the form is chosen: −1 takes the singular and −3 the "few" form, while
// 0 goes with five and more.
TEST(BuildingFacts, CzechPlurals) {
    // With digits, only 2, 3 and 4 themselves take the "few" form: "22 bytů".
    struct Case {
        int64_t count;
        const char* word;
    } cases[] = {{0, "bytů"}, {1, "byt"},   {2, "byty"},  {3, "byty"},  {4, "byty"},
                 {5, "bytů"}, {11, "bytů"}, {21, "bytů"}, {22, "bytů"}, {110, "bytů"},
                 {-1, "byt"}, {-3, "byty"}, {-7, "bytů"}};
    // EXPECT_STREQ compares the characters; EXPECT_EQ on two C strings would compare their
    // addresses.
    for (const Case& c : cases)
        EXPECT_STREQ(czechPlural(c.count, "byt", "byty", "bytů"), c.word) << c.count;
}

// Housing, jobs and group effects that are zero are left out: a54 names only two groups and no
// dwellings. The popularity figure is a value of its own and not the sum of the groups, which for
// a11 would be 1 + 9 + 3 + 4 + 4 = 21 and not 2.
TEST(BuildingFacts, HintOfBuildingItems) {
    struct Case {
        const char* code;
        const char* hint;
    } cases[] = {
        // Dwellings: a house with one job; a block of flats whose effects are all falls.
        {"a11", "rodiné domy\n"
                "Cena 30 mil. Kč · 24 bytů · 1 pracovní místo · −1 tis. Kč denně\n"
                "Popularita +2 (ženy +1, děti +9, mladiství +3, dospělí +4, důchodci +4)"},
        {"a12", "bytový dům\n"
                "Cena 44 mil. Kč · 110 bytů · 2 pracovní místa · −2 tis. Kč denně\n"
                "Popularita −1 (děti −1, mladiství −3, dospělí −2, důchodci −1)"},
        // Civic: the price charged, not the caption's 100; no dwellings; a grouped price.
        {"a21", "administrativní budova\n"
                "Cena 110 mil. Kč · 72 pracovních míst · −16 tis. Kč denně\n"
                "Popularita +4 (děti −4, mladiství −1, dospělí +6, důchodci +7)"},
        {"a24", "nemocnice\n"
                "Cena 1 230 mil. Kč · 63 pracovních míst · −150 tis. Kč denně\n"
                "Popularita +7 (ženy +1, děti −2, mladiství +3, dospělí +5, důchodci +7)"},
        {"a26", "škola\n"
                "Cena 241 mil. Kč · 2 byty · 32 pracovních míst · −33 tis. Kč denně\n"
                "Popularita +2 (ženy +1, děti +5, mladiství −6, dospělí +3, důchodci +3)"},
        // Utilities and industry earn money; the factory costs popularity.
        {"a54", "čistička odpadních vod\n"
                "Cena 450 mil. Kč · 15 pracovních míst · +14 tis. Kč denně\n"
                "Popularita +4 (dospělí +1, důchodci +1)"},
        {"a73", "velká továrna\n"
                "Cena 850 mil. Kč · 207 pracovních míst · +126 tis. Kč denně\n"
                "Popularita −8 (ženy +1, děti −8, mladiství −1, dospělí −7, důchodci −3)"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(buildingHint(entry(c.code)), c.hint) << c.code;
}

// With everything at zero, the dwellings, the jobs and the bracketed groups disappear, but price,
// daily balance and popularity stay, the last two as a plain 0. The entry is copied first, so the
// catalogue the other tests read is untouched.
TEST(BuildingFacts, HintWithoutDwellingsJobsOrEffects) {
    CatalogueEntry bare = entry("a41");
    bare.housing = 0;
    bare.jobs = 0;
    bare.balance = 0;
    bare.effects = {0, 0, 0, 0, 0, 0};
    EXPECT_EQ(buildingHint(bare), "park\nCena 6 mil. Kč · 0 tis. Kč denně\nPopularita 0");
}

// Unlike the hint, the table writes its zeros out, since each column needs a cell. Price,
// dwellings and jobs are unsigned; the balance and the effects carry a sign.
TEST(BuildingFacts, HelpTableRows) {
    const auto rows = buildingTableRows();
    // ASSERT, not EXPECT: the cases below index up to row 30, so a wrong row count has to end the
    // test here.
    ASSERT_EQ(rows.size(), size_t{kBuildingCount});
    EXPECT_EQ(buildingTableHeader()[0], "Budova");
    struct Case {
        size_t index;
        BuildingTableRow row;
    } cases[] = {
        {0, {"Rodiné domy", "30", "24", "1", "−1", "+2", "+1", "+9", "+3", "+4", "+4"}},
        // The caption's "100 mil." is not the price.
        {3, {"Administrativní budova", "110", "0", "72", "−16", "+4", "0", "−4", "−1", "+6", "+7"}},
        {6, {"Nemocnice", "1 230", "0", "63", "−150", "+7", "+1", "−2", "+3", "+5", "+7"}},
        {25, {"Autobusové depo-MHD", "840", "0", "93", "−160", "+9", "−2", "+5", "+6", "+7", "+6"}},
        {30, {"Velká továrna", "850", "0", "207", "+126", "−8", "+1", "−8", "−1", "−7", "−3"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(rows[c.index], c.row) << c.index;
}

// Bar 0 is the current year and each further bar one year earlier. The year is 1993 plus the whole
// 365-day years in the day, minus the bar: day 800 gives 1993 + 2 = 1995, and its bar 3 gives
// 1992. Valid bars run from 0 to 15; others give an empty text.
TEST(BuildingFacts, GraphBarTexts) {
    // Zeroed at the start, so the bars not set below read as 0.
    std::array<int32_t, 16> history{};
    history[0] = 1000;
    history[1] = -25;
    history[2] = 307;
    history[3] = 1;
    history[4] = 3;
    history[5] = 1234567;
    struct Case {
        int series;
        int32_t day;
        int bar;
        const char* text;
    } cases[] = {
        {1, 0, 0, "1993: 1 000 mil. Kč"},
        {1, 0, 15, "1978: 0 mil. Kč"},
        {1, 800, 1, "1994: −25 mil. Kč"},
        {9, 800, 0, "1995: 1 000 mil. Kč"}, // an unknown series draws the money
        {2, 800, 2, "1993: 307 obyvatel"},
        {2, 800, 3, "1992: 1 obyvatel"},
        {2, 800, 4, "1991: 3 obyvatelé"},
        {2, 800, 5, "1990: 1 234 567 obyvatel"},
        {2, 800, 6, "1989: 0 obyvatel"},
        {3, 365, 0, "1994: popularita 1 000"},
        {3, 365, 1, "1993: popularita −25"},
        {3, 365, 16, ""}, // no such bar
        {3, 365, -1, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(graphBarText(graphOfSeries(history, c.day, c.series), c.bar), c.text)
            << c.series << " " << c.bar;
}
