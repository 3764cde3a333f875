#include "model/catalogue.h"
#include "session/session.h"
#include "tests/support/game_fixture.h"

#include <gtest/gtest.h>

using namespace valdorin;
using namespace valdorin::testing;

namespace {
// A new game on day 1 (no subsidy), savings 0, lot (0,1) selected.
struct Build : Fixture {
    Build() {
        newGame();
        s.day = 1;
        select(0, 1);
    }
    void menu(const char* code) { game.build(selected(), *buildingOfCode(code)); }
};
} // namespace

TEST(Construction, HousingFirstRule) {
    for (const auto& category : categories()) {
        for (const auto& item : category.items) {
            Build b;
            b.menu(item.code);
            const bool allowed = item.housing > 0;
            EXPECT_EQ(b.game.countEmptyLots() == 103, allowed) << item.code;
            if (!allowed) {
                EXPECT_EQ(b.view.lastDialogText(),
                          "Nejdříve musíte postavit nějaké obytné budovy.");
                EXPECT_EQ(b.s.money, 1'000'000);
                EXPECT_TRUE(b.game.isMarkedBuilt(Building{item.code[1] - '1', item.code[2] - '1'}));
            }
        }
    }
}

TEST(Construction, BuildSetsTheLotChargesAndRunsTheDailySteps) {
    Build b;
    b.select(4, 3);
    b.menu("a11");
    const LotContent& lot = b.s.lot(4, 3);
    EXPECT_EQ(lot.tag, "a11A54");
    EXPECT_EQ(lot.hint, "rodiné domy");
    EXPECT_EQ(lot.picture, "budovy/a11.bmp");
    EXPECT_EQ(b.s.housing, 24);
    EXPECT_EQ(b.s.jobs, 1);
    EXPECT_EQ(b.s.dailyBalance, -1);
    EXPECT_EQ(b.s.popularity, (std::array<int32_t, 6>{2, 1, 9, 3, 4, 4}));
    EXPECT_EQ(b.s.money, 1'000'000 - 30'000 - 1); // one more day's balance is booked
    EXPECT_EQ(b.s.population, 1);                 // 24 * 2 / 48 = 1
    EXPECT_EQ(b.view.status[1], "Peníze: 969,999 mil. Kč");
    EXPECT_EQ(b.s.day, 1);
    EXPECT_TRUE(b.game.isMarkedBuilt(Building{0, 0}));

    b.select(5, 3);
    b.menu("a21"); // the caption says 100 million, the price is 110
    EXPECT_EQ(b.s.money, 1'000'000 - 30'000 - 1 - 110'000 - 17);
}

TEST(Construction, BuildsOnSubsidyDaysPayTheSubsidyAgain) {
    for (const int day : {0, 61, 1}) {
        Build b;
        b.s.day = day;
        b.s.population = 250;
        b.s.housing = 300;
        b.s.jobs = 199;
        b.menu("a11");
        const int32_t subsidy = day == 1 ? 0 : 10 * 2 + 51 * 2; // 200 jobs after the build
        EXPECT_EQ(b.s.money, 1'000'000 - 30'000 - 1 + subsidy) << day;
    }
}

TEST(Construction, DemolitionRefundsLessTenMillionAndKeepsStatusTexts) {
    Build b;
    b.place(0, 1, "a41");
    b.game.markBuilt(Building{3, 0});
    b.game.updateMoney();
    const std::string shown = b.view.status[1];
    const int32_t money = b.s.money;
    b.view.answers = {Answer::Ok};
    b.game.demolish(b.selected());
    EXPECT_EQ(b.view.lastDialogText(), "Opravdu si přejete tuto budovu zbourat?");
    EXPECT_EQ(b.s.money, money - 4'000);
    EXPECT_EQ(b.s.lot(0, 1).tag, "bb12");
    EXPECT_EQ(b.s.lot(0, 1).picture, "budovy/b0.bmp");
    EXPECT_EQ(b.s.lot(0, 1).hint,
              "Zbořenište. Stiskem pravého tlačítka vyberete novou budovu k postavení.");
    EXPECT_EQ(b.s.popularity, (std::array<int32_t, 6>{}));
    EXPECT_EQ(b.s.dailyBalance, 0);
    EXPECT_EQ(b.view.status[1], shown);
    EXPECT_FALSE(b.game.isMarkedBuilt(Building{3, 0}));
}

TEST(Construction, CheckMarkStaysWhileAnotherBuildingOfTheTypeStands) {
    Build b;
    b.place(0, 1, "a11");
    b.place(0, 2, "a11");
    b.game.markBuilt(Building{0, 0});
    b.view.answers = {Answer::Ok};
    b.game.demolish(b.selected());
    EXPECT_TRUE(b.game.isMarkedBuilt(Building{0, 0}));
    b.select(0, 2);
    b.view.answers = {Answer::Ok};
    b.game.demolish(b.selected());
    EXPECT_FALSE(b.game.isMarkedBuilt(Building{0, 0}));
}

TEST(Construction, CancelledQuestionsChangeNothing) {
    for (const Answer answer : {Answer::Cancel, Answer::Closed}) {
        Build b;
        b.place(0, 1, "a11");
        const GameState before = b.s;
        b.view.answers = {answer};
        b.game.demolish(b.selected());
        b.view.answers = {answer};
        b.menu("a12");
        EXPECT_EQ(b.s.lot(0, 1).tag, before.lot(0, 1).tag);
        EXPECT_EQ(b.s.money, before.money);
        EXPECT_EQ(b.view.dialogs.size(), 2u);
        EXPECT_EQ(b.view.dialogs[1].text,
                  "Tato parcela je již zastavěna. Opravdu si ji přejete přestavět?");
    }
    Build empty; // demolishing an empty lot asks nothing
    empty.game.demolish(empty.selected());
    EXPECT_TRUE(empty.view.dialogs.empty());
}

TEST(Construction, RebuildWithTheSameTypeCostsTenMillionNet) {
    Build b;
    b.s.housing = 100; // spare dwellings so the build's population step is calm
    b.s.population = 100;
    b.place(0, 1, "a11");
    const int32_t money = b.s.money;
    b.view.answers = {Answer::Ok};
    b.menu("a11");
    EXPECT_EQ(b.s.money, money - 10'000 + b.s.dailyBalance);
    EXPECT_EQ(b.s.lot(0, 1).tag, "a11A12");
    EXPECT_EQ(b.s.housing, 124);
}

TEST(Construction, RebuildRefusedByHousingRuleLeavesRubble) {
    Build b;
    b.place(0, 1, "a11");
    b.view.answers = {Answer::Ok};
    b.menu("a41");
    EXPECT_EQ(b.s.lot(0, 1).tag, "bb12");
    EXPECT_EQ(b.s.housing, 0);
    EXPECT_TRUE(b.game.isMarkedBuilt(Building{3, 0}));
    EXPECT_FALSE(b.game.isMarkedBuilt(Building{0, 0}));
}

TEST(Construction, MousePressModifiersAreTestedOneAfterTheOther) {
    struct Case {
        Modifiers held;
        bool startBuilt;
        std::vector<Answer> answers;
        const char* tag;
        size_t dialogs;
    } cases[] = {
        {{false, false, false}, false, {}, "be34", 0},
        {{false, true, false}, false, {}, "a11A34", 0},
        {{true, false, false}, false, {}, "a12A34", 0},
        {{true, true, false}, false, {Answer::Ok}, "a12A34", 1}, // family houses, then rebuilt
        {{true, true, false}, false, {Answer::Cancel}, "a11A34", 1},
        {{false, true, true}, false, {}, "bb34", 0},  // built, then pulled down
        {{false, false, true}, false, {}, "be34", 0}, // Alt alone only selects
        {{false, false, true}, true, {}, "bb34", 0},  // quick demolition, no question
    };
    for (const Case& c : cases) {
        Build b;
        if (c.startBuilt)
            b.place(2, 3, "a11");
        b.view.answers.assign(c.answers.begin(), c.answers.end());
        b.game.press({2, 3}, c.held);
        EXPECT_EQ(b.s.selCol, 2);
        EXPECT_EQ(b.s.selRow, 3);
        EXPECT_EQ(b.s.lot(2, 3).tag, c.tag);
        EXPECT_EQ(b.view.dialogs.size(), c.dialogs) << c.tag;
    }
}

TEST(Construction, NothingOutsideTheLotsIsTouched) {
    Build b;
    b.select(0, 0);                           // no lot selected yet
    b.game.press({0, 0}, {true, true, true}); // a press on the town strip
    b.game.build(b.selected(), Building{0, 0});
    b.game.demolish(b.selected());
    EXPECT_EQ(b.game.countEmptyLots(), 104);
    EXPECT_EQ(b.s.money, 1'000'000);
    EXPECT_TRUE(b.view.dialogs.empty());
    EXPECT_EQ(b.s.selRow, 0);
}

TEST(Construction, WinQuestionComesAfterEveryBuildThatFillsTheGrid) {
    Build b;
    b.placeAllButTheLast("a11");
    b.select(12, 8);
    b.view.answers = {Answer::Yes};
    b.menu("a11");
    EXPECT_EQ(b.view.dialogs.back().type, DialogType::Information);
    EXPECT_EQ(b.view.dialogs.back().buttons, Buttons::YesNo);
    EXPECT_EQ(b.game.countEmptyLots(), 0);

    // Rebuild; No to going on starts a new game, after the offer to save is declined.
    b.view.answers = {Answer::Ok, Answer::No, Answer::No};
    b.dice.push(std::vector<int32_t>(kLotCount, 0));
    Session(b.game).build(b.selected(), *buildingOfCode("a12"));
    const size_t asked = b.view.dialogs.size();
    ASSERT_GE(asked, 2u);
    EXPECT_EQ(b.view.dialogs[asked - 2].text.rfind("Blahopřeji, ze zelené louky", 0), 0u);
    EXPECT_EQ(b.view.dialogs[asked - 1].text.rfind("Pozor! Spuštěním nové hry", 0), 0u);
    EXPECT_EQ(b.game.countEmptyLots(), 104);
    EXPECT_EQ(b.game.news()[0], "---Nová hra---");
}

// The build of the last lot that also brings the early election: each ending that the player
// chooses is acted on, the election's first, then the win question's, which the rest of the
// build asks on the game current then.
TEST(Construction, EveryEndingOfOneBuildIsActedOn) {
    const struct Case {
        const char* what;
        Answer election, win;
        int closes;
        bool winAsked, newGame;
    } cases[] = {
        {"quit, then no to going on", Answer::No, Answer::No, 1, true, true},
        {"quit, then going on", Answer::No, Answer::Yes, 1, true, false},
        {"a new game, on which nothing is won", Answer::Yes, Answer::Yes, 0, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Build b;
        b.placeAllButTheLast("a11");
        b.s.popularity[popOverall] = -100;
        // The low-popularity warning, the election, then the win question or the offer to save
        // before a new game (declined), and the same offer after the win question.
        b.view.answers = {Answer::Ok, c.election, c.election == Answer::Yes ? Answer::No : c.win,
                          Answer::No};
        b.dice.push(std::vector<int32_t>(kLotCount, 0));
        Session(b.game).build({12, 8}, *buildingOfCode("a11"));
        int winAsked = 0;
        for (const auto& d : b.view.dialogs)
            winAsked += d.text.rfind("Blahopřeji, ze zelené louky", 0) == 0;
        EXPECT_EQ(winAsked, c.winAsked ? 1 : 0);
        EXPECT_EQ(b.view.closeRequests, c.closes);
        EXPECT_EQ(b.game.news()[0] == "---Nová hra---", c.newGame);
        EXPECT_EQ(b.game.countEmptyLots(), c.newGame ? kLotCount : 0);
    }
}

TEST(Construction, ExpensiveBuildsSaturateInsteadOfWrapping) {
    Build b;
    b.s.money = INT32_MIN + 1000;
    b.s.housing = 10;
    b.menu("a24");
    EXPECT_LT(b.s.money, 0);
    EXPECT_GE(b.s.money, INT32_MIN);
    EXPECT_EQ(b.s.money, INT32_MIN - INT32_MIN / 95 + 0); // saturated, then the debt rule
}
