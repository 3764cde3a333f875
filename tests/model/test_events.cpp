/*
 * Runs rollEvent() with scripted dice and checks the dialog text, the money and the popularity it
 * leaves. The first draw, out of 100, chooses the kind of event. Events that hit a building then
 * draw a column and a row, and further draws settle details such as price or wording. Tests place
 * their buildings first and take the money and popularity afterwards, since placing changes the
 * state too, and they push the draws last, just before the roll.
 */
#include "tests/support/game_fixture.h"

#include <gtest/gtest.h>

using namespace valdorin;
using namespace valdorin::testing;

namespace {
struct Events : Fixture {
    // The new game makes its own picture draws, so a test's scripted values can only be pushed
    // once this has finished.
    Events() {
        newGame();
        s.day = 5;
    }
};
} // namespace

TEST(Events, RollsThatDoNothing) {
    // 20, 39, 80 and 97 belong to no event. 40 and 49 lie around the 45 that starts a strike
    // below, but the placed houses keep overall popularity above zero, so nothing happens.
    for (const int r : {20, 39, 80, 97, 40, 49}) {
        Events e;
        e.place(3, 3, "a11");
        const GameState before = e.s;
        e.dice.push({r});
        e.game.rollEvent();
        EXPECT_EQ(e.s.money, before.money) << r;
        EXPECT_EQ(e.s.popularity, before.popularity) << r;
        EXPECT_TRUE(e.view.dialogs.empty()) << r;
        // All pushed values are used up, and the roll itself was the only one.
        EXPECT_EQ(e.dice.remaining(), 0u) << r;
    }
}

TEST(Events, PickOnAnEmptyLotEndsSilentlyButMovesTheSelection) {
    for (const int r : {0, 10, 50}) { // fire, vandals, modernisation
        Events e;
        // A marker value: finding 0 afterwards proves that the pick reloaded the current building
        // even though the lot is empty.
        e.s.currentBuilding.cost = 77;
        e.dice.push({r, 6, 2});
        e.game.rollEvent();
        EXPECT_EQ(e.s.selCol, 6);
        // The row draw of 2 becomes row 3, because lots start at row 1. The column draw is used as
        // it is.
        EXPECT_EQ(e.s.selRow, 3);
        EXPECT_EQ(e.s.currentBuilding.cost, 0);
        EXPECT_TRUE(e.view.dialogs.empty());
        // the new game's 104 picture draws, then the roll and the pick
        const std::vector<int32_t> tail(e.dice.bounds().end() - 3, e.dice.bounds().end());
        EXPECT_EQ(tail, (std::vector<int32_t>{100, 13, 8}));
    }
}

TEST(Events, FireInAHospital) {
    // Two fire stations halve the repair from 615 to 307.5, cut to whole millions before charging,
    // so 307,000 is paid. A successful defence also brings 2 points of popularity. Declining costs
    // only the 100 thousand for pulling the building down.
    struct Case {
        int fireStations;
        Answer answer;
        int32_t moneyChange, popChange;
        const char* price;
    } cases[] = {
        {0, Answer::Yes, -615'000, 0, "615"},
        {0, Answer::No, -100, 0, "615"},
        {2, Answer::Yes, -307'000, 2, "307"},
    };
    for (const Case& c : cases) {
        Events e;
        e.place(4, 2, "a24");
        for (int i = 0; i < c.fireStations; ++i)
            e.place(8, i + 1, "a23");
        e.view.answers = {c.answer};
        const int32_t money = e.s.money;
        const int32_t pop = e.s.popularity[popOverall];
        // 5 is a fire, and 4 with 1 picks lot (4, 2), where the hospital stands.
        e.dice.push({5, 4, 1});
        e.game.rollEvent();
        // Stops the test if no dialog came, since the lines below index the first one.
        ASSERT_EQ(e.view.dialogs.size(), 1u);
        std::string expected = "Vaši budovu nemocnice zasáhl požár";
        if (c.fireStations)
            expected += ", ale vaši hasiči jej uhasili";
        expected += ". Přejete si budovu opravit? Oprava by stála " + std::string(c.price) +
                    " mil. Kč, zbourání 100 tis. Kč.";
        EXPECT_EQ(e.view.dialogs[0].text, expected);
        EXPECT_EQ(e.view.dialogs[0].type, DialogType::Warning);
        EXPECT_EQ(e.view.dialogs[0].buttons, Buttons::YesNo);
        EXPECT_EQ(e.s.money - money, c.moneyChange);
        if (c.answer == Answer::No) {
            // Rubble tags start with "bb" and end in column and row, each plus one.
            EXPECT_EQ(e.s.lot(4, 2).tag, "bb53");
            EXPECT_EQ(e.s.popularity[popOverall], pop - 7); // the hospital's effects withdrawn
        } else {
            EXPECT_EQ(e.s.popularity[popOverall], pop + c.popChange);
        }
    }
}

TEST(Events, FireAtTopSpeedFollowsTheSavingsPolicy) {
    for (const int savings : {0, 3, -1, -3}) {
        Events e;
        // At this speed the fire opens no dialog. The savings level answers instead: zero or above
        // repairs, any negative level has the building pulled down.
        e.s.speedLevel = 8;
        e.s.savingsLevel = savings;
        e.place(0, 1, "a41");
        e.game.markBuilt(Building{3, 0});
        e.dice.push({0, 0, 0});
        e.game.rollEvent();
        EXPECT_TRUE(e.view.dialogs.empty());
        const bool repaired = savings >= 0;
        // The first letter of the tag tells the two apart: 'a' for a standing building, 'b' for
        // rubble.
        EXPECT_EQ(e.s.lot(0, 1).tag[0], repaired ? 'a' : 'b') << savings;
        EXPECT_EQ(e.game.isMarkedBuilt(Building{3, 0}),
                  repaired); // the last park's check mark goes
        // The decision the player did not get to make is reported in the news.
        EXPECT_NE(e.game.news()[0].find(repaired ? "(Přijato)" : "(Zamítnuto - šetří se)"),
                  std::string::npos);
    }
}

TEST(Events, VandalsTextsDamageAndPolice) {
    // k decides whether the culprits are caught, and w chooses the wording. Any k above 0 adds the
    // police sentence, halves the damage and gives 2 popularity, even with no police station.
    // Damage starts at 4,800 and is divided by the stations plus one: two stations give 4,800 / 3
    // = 1,600, and one station with an arrest gives 4,800 / 2 / 2 = 1,200.
    struct Case {
        int k, w, police;
        const char* wording;
        bool policeSentence;
        int32_t damage; // of the supermarket, 240 mil.
    } cases[] = {
        {0, 0, 0, " poničili sprejeři.", false, 4800},
        {1, 1, 0, " poničili vandalové.", true, 2400},
        {2, 2, 1, " vykradli zloději.", true, 1200},
        {0, 2, 2, " vykradli zloději.", false, 1600},
    };
    for (const Case& c : cases) {
        Events e;
        e.place(1, 1, "a32");
        for (int i = 0; i < c.police; ++i)
            e.place(9, i + 1, "a22");
        const int32_t money = e.s.money;
        const int32_t pop = e.s.popularity[popOverall];
        e.dice.push({10, 1, 0, c.k, c.w});
        e.game.rollEvent();
        const int32_t damage = c.damage;
        std::string expected = std::string("Vaši budovu supermarket") + c.wording;
        if (c.policeSentence)
            expected += " Včasný zásah vaší policie způsobil jejich brzké dopadnení a "
                        "minimalizaci škod.";
        expected += "Škody byly " + std::to_string(damage) + " tis. Kč.";
        ASSERT_EQ(e.view.dialogs.size(), 1u);
        EXPECT_EQ(e.view.dialogs[0].text, expected);
        EXPECT_EQ(e.view.dialogs[0].buttons, Buttons::Ok);
        EXPECT_EQ(e.s.money, money - damage);
        EXPECT_EQ(e.s.popularity[popOverall], pop + (c.k > 0 ? 2 : 0));
    }
}

TEST(Events, VandalDamageFallsWithPoliceAndArrests) {
    EXPECT_EQ(TestGame::vandalDamage(240, 0, 0), 4800);
    EXPECT_EQ(TestGame::vandalDamage(240, 0, 1), 2400);
    EXPECT_EQ(TestGame::vandalDamage(240, 1, 0), 2400);
    // Three stations divide by four and the arrest halves again: 4,800 / 4 / 2 = 600. An arrest
    // value of 2 counts no more than 1.
    EXPECT_EQ(TestGame::vandalDamage(240, 3, 2), 600);
    // A cheap building with a hundred stations would come to about 0.59 by plain division, yet the
    // result must stay above zero.
    EXPECT_GT(TestGame::vandalDamage(6, 100, 1), 0); // a whole, non-negative amount
}

TEST(Events, StrikeOnlyWhenPopularityIsNegative) {
    Events calm;
    calm.place(0, 1, "a11");
    // Zero is the limit itself and must not count as negative. It is set after place(), which
    // changes popularity.
    calm.s.popularity[popOverall] = 0;
    calm.dice.push({45});
    calm.game.rollEvent();
    EXPECT_TRUE(calm.view.dialogs.empty());

    Events angry;
    angry.place(0, 1, "a11");
    angry.s.popularity[popOverall] = -3;
    const int32_t money = angry.s.money;
    angry.dice.push({45});
    angry.game.rollEvent();
    ASSERT_EQ(angry.view.dialogs.size(), 1u);
    EXPECT_EQ(angry.view.dialogs[0].type, DialogType::Error);
    EXPECT_EQ(angry.view.dialogs[0].text,
              "Lidé stávkují! Nelíbí se jim, jak se staráte o předměstí.");
    // A strike lifts popularity by 4, from -3 to 1, and costs 10 thousand.
    EXPECT_EQ(angry.s.popularity[popOverall], 1);
    EXPECT_EQ(angry.s.money, money - 10);
}

TEST(Events, ModernisationOffers) {
    // d sets the price, and a higher draw makes it cheaper: the park costs 301 at 0 and 51 at 99.
    // The dialog cuts to whole millions while the charge is exact, so an offer shown as 0 still
    // costs money. Accepting gives 2 popularity; declining is free but takes 1.
    struct Case {
        const char* code;
        int d;
        Answer answer;
        const char* shown;
        int32_t moneyChange, popChange;
    } cases[] = {
        {"a24", 0, Answer::Yes, "61", -61'501, 2},
        {"a24", 0, Answer::No, "61", 0, -1},
        {"a41", 99, Answer::Yes, "0", -51, 2},
        {"a41", 0, Answer::Yes, "0", -301, 2},
    };
    for (const Case& c : cases) {
        Events e;
        e.place(2, 2, c.code);
        const int32_t money = e.s.money;
        const int32_t pop = e.s.popularity[popOverall];
        e.view.answers = {c.answer};
        e.dice.push({50, 2, 1, c.d});
        e.game.rollEvent();
        ASSERT_EQ(e.view.dialogs.size(), 1u);
        EXPECT_EQ(e.view.dialogs[0].type, DialogType::Information);
        // The name is read after the roll, when the current building is the one the event picked.
        EXPECT_EQ(e.view.dialogs[0].text, std::string("Máte možnost modernizovat vaši budovu ") +
                                              e.s.currentBuilding.name + ". Stálo by vás to " +
                                              c.shown + " mil. Kč.");
        EXPECT_EQ(e.s.money - money, c.moneyChange);
        EXPECT_EQ(e.s.popularity[popOverall] - pop, c.popChange);
    }
}

TEST(Events, InvestmentOffers) {
    // The price is a * 2231 + b thousand: 49 * 2231 + 99 = 109,418, shown as 109. field picks what
    // the money is for. The gain from accepting varies, here 0, 3 or 2, while a refusal takes 1
    // and costs nothing.
    struct Case {
        int a, b, field;
        Answer answer;
        const char* text;
        int32_t moneyChange, popChange;
    } cases[] = {
        {0, 42, 0, Answer::Yes, "Máte možnost investovat do školství. Stálo by vás to 0 mil. Kč.",
         -42, 0},
        {49, 99, 6, Answer::Yes,
         "Máte možnost investovat do děstkýh hřišt. Stálo by vás to 109 mil. Kč.", -109'418, 3},
        {14, 0, 10, Answer::No,
         "Máte možnost investovat do nákupu propagačních materiálů. Stálo by vás to 31 mil. Kč.", 0,
         -1},
        {27, 0, 4, Answer::Yes,
         "Máte možnost investovat do životního prostředí. Stálo by vás to 60 mil. Kč.", -60'237, 2},
    };
    for (const Case& c : cases) {
        Events e;
        e.place(0, 1, "a11");
        // A selection away from the placed house, so that any lot pick by the event would show.
        e.select(5, 5);
        const int32_t money = e.s.money;
        const int32_t pop = e.s.popularity[popOverall];
        e.view.answers = {c.answer};
        e.dice.push({70, c.a, c.b, c.field});
        e.game.rollEvent();
        ASSERT_EQ(e.view.dialogs.size(), 1u);
        EXPECT_EQ(e.view.dialogs[0].text, c.text);
        EXPECT_EQ(e.s.money - money, c.moneyChange);
        EXPECT_EQ(e.s.popularity[popOverall] - pop, c.popChange);
        EXPECT_EQ(e.s.selCol, 5); // no lot involved
    }
}

TEST(Events, WifeMessagesChangeNothing) {
    Events e;
    e.place(0, 1, "a11");
    const GameState before = e.s;
    // 99 is the wife's message, and the second draw chooses which of her texts appears.
    e.dice.push({99, 3});
    e.game.rollEvent();
    ASSERT_EQ(e.view.dialogs.size(), 1u);
    EXPECT_EQ(e.view.dialogs[0].type, DialogType::Warning);
    EXPECT_EQ(e.view.dialogs[0].text,
              "Vaše manželka vám vzkazuje, abyste si ráčil dát nabít mobil, "
              "protože se vám nemůže dovolat");
    EXPECT_EQ(e.s.money, before.money);
    EXPECT_EQ(e.s.popularity, before.popularity);
}
