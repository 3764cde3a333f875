/*
 * Checks the model's parts one by one: creating and resetting the grid, counting lots by tag,
 * savings and popularity, the building catalogue, lot pictures and the text and rounding helpers.
 * Cases that need a game use a Fixture, whose scripted dice hand out known draws, so the picture
 * of a given lot can be predicted. Lots are addressed by column from 0 and row from 1, while the
 * digits in a tag are both one higher. The helpers at the end are called directly, without a game.
 */
#include "model/catalogue.h"
#include "model/pictures.h"
#include "model/text.h"
#include "tests/support/game_fixture.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <tuple>

using namespace valdorin;
using namespace valdorin::testing;

TEST(Grid, CreationTagsEveryLotInColumnOrderWithOneDrawEach) {
    Fixture f;
    std::vector<int32_t> draws;
    // With 104 lots the remainder never wraps, so each draw equals its lot's place in the order. A
    // column has 8 rows, which is why lot (1, 1) gets draw 8.
    for (int i = 0; i < kLotCount; ++i)
        draws.push_back(i % 125);
    f.dice.push(draws);
    f.game.createGrid();
    EXPECT_EQ(f.dice.remaining(), 0u);
    EXPECT_EQ(f.s.lot(0, 1).tag, "bc12");
    // Column 12 and row 8 give the digits 13 and 9. The letters are the same as for lot (0, 1)
    // although the draws were 0 and 103, so they do not tell the picture.
    EXPECT_EQ(f.s.lot(12, 8).tag, "bc139");
    EXPECT_EQ(f.s.lot(0, 2).picture, emptyPictureFor(1)); // the second draw went to row 2
    EXPECT_EQ(f.s.lot(1, 1).picture, emptyPictureFor(8));
    EXPECT_EQ(f.s.lot(3, 4).hint, "Prázdná parcela (pravým tlačítkem myši nebo klikem a klávesou "
                                  "zvolíte budovu k postavení).");
    // Creating the grid hands out no starting money; that comes with resetGame.
    EXPECT_EQ(f.s.money, 0);
    EXPECT_EQ(f.view.pictureLoads, kLotCount);
}

TEST(Grid, ResetGameStartsAFreshSuburbAndKeepsSettings) {
    Fixture f;
    f.s.speedLevel = 5;
    f.s.savingsLevel = -2;
    f.s.selCol = 4;
    f.s.selRow = 3;
    f.s.history[1][7] = 99;
    f.game.markBuilt(Building{2, 1});
    f.place(4, 3, "a11");
    // Draw 60 is the first one that gives picture 3, so the same picture is expected on a lot that
    // held a building before.
    f.dice.push(std::vector<int32_t>(kLotCount, 60));
    f.game.resetGame();
    EXPECT_EQ(f.game.countEmptyLots(), 104);
    EXPECT_EQ(f.game.countLotsWith(Building{0, 0}), 0);
    EXPECT_EQ(f.s.lot(4, 3).tag, "be54");
    EXPECT_EQ(f.s.lot(4, 3).picture, "budovy/b3.bmp");
    EXPECT_EQ(f.s.money, 1'000'000);
    EXPECT_EQ(f.s.day, 0);
    EXPECT_EQ(f.s.housing + f.s.jobs + f.s.dailyBalance + f.s.population, 0);
    EXPECT_EQ(f.s.popularity, (std::array<int32_t, 6>{}));
    EXPECT_EQ(f.s.history, History{});
    // The mark must go both in the game and in the view's menu, or the two would disagree after a
    // reset.
    EXPECT_FALSE(f.game.isMarkedBuilt(Building{2, 1}));
    EXPECT_FALSE(f.view.checked[flatIndex(2, 1)]);
    EXPECT_EQ(f.s.speedLevel, 5);
    EXPECT_EQ(f.s.savingsLevel, -2);
    EXPECT_EQ(f.s.selCol, 4);
}

TEST(Grid, CountLotsWithComparesOnlyTheCategoryAndItemDigits) {
    Fixture f;
    f.newGame();
    f.game.setLotTag(0, 1, "a11A12D01"); // a loaded tag counts like any other
    f.game.setLotTag(1, 1, "a11A22");
    f.game.setLotTag(2, 1, "bb32"); // rubble never counts for a code
    EXPECT_EQ(f.game.countLotsWith(Building{0, 0}), 2);
    EXPECT_EQ(f.game.countLotsWith(Building{0, 1}), 0);
    // 104 lots less the two with buildings: the rubble on lot (2, 1) counts as empty.
    EXPECT_EQ(f.game.countEmptyLots(), 102);
    for (int c = 0; c < kColumns; ++c)
        for (int r = 1; r <= kRows; ++r)
            f.game.setLotTag(c, r, "a41A" + std::to_string(c + 1) + std::to_string(r + 1));
    EXPECT_EQ(f.game.countEmptyLots(), 0);
    f.game.setLotTag(5, 5, "bb66");
    EXPECT_EQ(f.game.countEmptyLots(), 1);
}

TEST(Savings, LevelChangesPopularityByRoundedHistoryEighth) {
    // The eighth is rounded half to even first and then multiplied by the change of level. For 20
    // it is 2.5, so 2, and a move from 0 to -3 gives -6; rounding the whole product, -7.5, would
    // give -8.
    struct Case {
        int32_t h;
        int from, to, delta;
    } cases[] = {
        {20, 0, -3, -6}, {4, 0, -3, 0}, {12, 0, 3, 6},    {20, 0, 3, 6},
        {-12, 0, 1, -2}, {20, 2, 2, 0}, {20, 3, -3, -12},
    };
    for (const Case& c : cases) {
        Fixture f;
        f.s.history[2][1] = c.h;
        f.s.savingsLevel = c.from;
        f.s.popularity[popOverall] = 7;
        f.game.setSavingsLevel(c.to);
        EXPECT_EQ(f.s.popularity[popOverall], 7 + c.delta) << c.h << " " << c.from << "->" << c.to;
        EXPECT_EQ(f.s.savingsLevel, c.to);
    }
}

TEST(Savings, StepwiseMovesAddTheSameAsOneJump) {
    Fixture step, jump;
    step.s.history[2][1] = jump.s.history[2][1] = 13;
    // 13 / 8 rounds to 2, so three single steps take away 2 each and the jump takes 6 at once.
    // Were the product rounded instead, the jump would take 5 and the path would matter.
    for (int level = -1; level >= -3; --level)
        step.game.setSavingsLevel(level);
    jump.game.setSavingsLevel(-3);
    EXPECT_EQ(step.s.popularity[popOverall], jump.s.popularity[popOverall]);
}

TEST(Catalogue, HasThirtyOneTypesWithTheListedPrices) {
    int count = 0;
    for (const auto& category : categories())
        count += static_cast<int>(category.items.size());
    EXPECT_EQ(count, kBuildingCount);
    EXPECT_EQ(buildingItemOfCode("a21")->cost, 110); // the caption says 100
    EXPECT_STREQ(buildingItemOfCode("a23")->name, "hasičská stanice");
    EXPECT_STREQ(buildingItemOfCode("a23")->caption, "&Hašičská stanice (236 mil.)");
    // The seventh category ends at its third item and there is no eighth category; both lookups
    // return null, so a caller with an unchecked code must test the result.
    EXPECT_EQ(buildingItemOfCode("a74"), nullptr);
    EXPECT_EQ(buildingItemOfCode("a81"), nullptr);
    EXPECT_EQ(flatIndex(6, 2), 30);
}

TEST(Catalogue, LoadBuildingReplacesAllValuesOrKeepsThemForUnknownCodes) {
    Fixture f;
    // The park is loaded first so that a value it left behind would break the comparison with the
    // apartment house.
    f.game.loadBuilding(3, 0); // park
    f.game.loadBuilding(0, 1); // apartment house
    EXPECT_EQ(f.s.currentBuilding, buildingType(*buildingItemOfCode("a12")));

    // An unknown code is cut to three characters and takes the given name and a cost of 0, while
    // the other values stay from the building loaded before.
    f.game.loadBuilding("x99extra", "nějaký název");
    EXPECT_EQ(f.s.currentBuilding.code, "x99");
    EXPECT_EQ(f.s.currentBuilding.name, "nějaký název");
    EXPECT_EQ(f.s.currentBuilding.cost, 0);
    EXPECT_EQ(f.s.currentBuilding.housing, 110); // kept from the apartment house
    EXPECT_EQ(f.s.currentBuilding.effects[popYouth], -3);

    f.game.loadBuilding("A12", "velká písmena"); // the match is case-sensitive
    EXPECT_EQ(f.s.currentBuilding.cost, 0);
}

TEST(Pictures, EmptyLotPictureForEveryDrawBoundary) {
    // Draws on both sides of a change are listed, such as 49 for picture 1 and 50 for picture 2,
    // to catch a limit that is off by one.
    const std::pair<int, int> cases[] = {{0, 1},   {49, 1},  {50, 2},   {59, 2},
                                         {60, 3},  {109, 7}, {110, 8},  {114, 8},
                                         {115, 9}, {118, 9}, {119, 10}, {124, 10}};
    for (auto [r, n] : cases)
        EXPECT_EQ(emptyPictureFor(r), "budovy/b" + std::to_string(n) + ".bmp") << r;
    EXPECT_EQ(buildingPicture("a73"), "budovy/a73.bmp");
}

TEST(Text, ShortTextKeepsTheFirst255CharactersNotBytes) {
    std::string czech;
    for (int i = 0; i < 300; ++i)
        czech += "č";
    const std::string cut = shortText(czech);
    EXPECT_EQ(characterCount(cut), 255u);
    // Each "č" is two bytes, so 255 whole characters make 510 bytes; a cut at 255 bytes would
    // split one in half.
    EXPECT_EQ(cut.size(), 510u);
    EXPECT_EQ(shortText("abc"), "abc");
    EXPECT_EQ(shortText(std::string(255, 'x')).size(), 255u);
}

TEST(Text, MillionsAsTheShortestGeneralFormWritesThem) {
    const std::tuple<int32_t, const char*, std::string> cases[] = {
        {0, ".", "0"},
        {1, ".", "0.001"},
        {-1, ".", "-0.001"},
        {1500, ",", "1,5"},
        {-20'010, ",", "-20,01"},
        {999, ".", "0.999"},
        {1000, ".", "1"},
        {INT32_MAX, ",", "2147483,647"},
        {INT32_MIN, ".", "-2147483.648"}};
    for (const auto& [thousands, separator, text] : cases)
        EXPECT_EQ(millionsText(thousands, separator), text) << thousands;
    // The same text as a double's shortest general form with 15 digits, around zero and
    // across the whole range.
    const auto general = [](int32_t thousands) {
        char buf[64];
        // A 32-bit value has at most ten digits, so 15 show it exactly and still hide the error of
        // the binary division. The smallest size above zero is 0.001, which this form writes
        // without an exponent.
        const auto result = std::to_chars(buf, buf + sizeof buf, thousands / 1000.0,
                                          std::chars_format::general, 15);
        return std::string(buf, result.ptr);
    };
    // Mismatches are only counted, so a broken conversion gives one failure instead of hundreds of
    // thousands.
    int wrong = 0;
    for (int64_t t = -300'000; t <= 300'000; ++t)
        wrong += millionsText(int32_t(t), ".") != general(int32_t(t));
    // The counter has 64 bits because the last step goes past INT32_MAX. The step shares no factor
    // with 1000, so all endings of three digits occur.
    for (int64_t t = INT32_MIN; t <= INT32_MAX; t += 65'521)
        wrong += millionsText(int32_t(t), ".") != general(int32_t(t));
    EXPECT_EQ(wrong, 0);
}

TEST(Text, SaturationAndHalfEvenRounding) {
    EXPECT_EQ(saturate(int64_t{INT32_MAX} + 5), INT32_MAX);
    EXPECT_EQ(saturate(int64_t{INT32_MIN} - 5), INT32_MIN);
    // Exact halves go to the even neighbour: 1.5 and 2.5 both give 2. Adding a half and cutting
    // off would fail for the double just below 0.5, since that sum already rounds up to 1.
    const std::pair<double, int64_t> cases[] = {
        {0.5, 0},
        {1.5, 2},
        {2.5, 2},
        {-0.5, 0},
        {-1.5, -2},
        {-2.5, -2},
        {0.49999999999999994, 0}, // the double just below a half
        {2.5000000000000004, 3},
        {-7.25, -7},
        {1e15 + 0.5, 1'000'000'000'000'000},    // below 2^52 the fraction still counts
        {4503599627370497.0, 4503599627370497}, // 2^52 + 1: whole already
        {-9007199254740993.0, -9007199254740992}};
    for (auto [v, r] : cases)
        EXPECT_EQ(roundHalfEven(v), r) << v;
    // The same as the library's rounding to nearest, over halves, quarters and thirds.
    for (int i = -4000; i <= 4000; ++i)
        for (double v : {i / 2.0, i / 4.0, i / 3.0, i * 1e9 / 7.0})
            EXPECT_EQ(roundHalfEven(v), static_cast<int64_t>(std::nearbyint(v))) << v;
}
