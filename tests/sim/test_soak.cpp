// A long seeded game at the top speed with random commands, checking the suburb's invariants
// after every step.
#include "model/catalogue.h"
#include "tests/support/fake_view.h"
#include "tests/support/scripted_random.h"
#include "tests/support/test_game.h"

#include <gtest/gtest.h>

#include <random>

using namespace valdorin;
using namespace valdorin::testing;

namespace {
// Answers every dialog at random.
class RandomAnswers : public FakeView {
public:
    explicit RandomAnswers(uint64_t seed) : rng_(seed) {}
    // A draw of 2 closes the dialog whatever its buttons are. Otherwise 1 accepts and 0 declines,
    // except that a dialog with only an OK button gets Ok for both.
    Answer messageDialog(DialogType, const std::string&, Buttons buttons) override {
        ++dialogCount;
        const int r = static_cast<int>(rng_() % 3);
        if (r == 2)
            return Answer::Closed;
        switch (buttons) {
        case Buttons::Ok:
            return Answer::Ok;
        case Buttons::OkCancel:
            return r ? Answer::Ok : Answer::Cancel;
        case Buttons::YesNo:
            return r ? Answer::Yes : Answer::No;
        }
        return Answer::Closed;
    }
    int dialogCount = 0;

private:
    std::mt19937_64 rng_;
};

// Adds up the totals again from the lots and compares them with the running totals in the state.
// The sums have 64 bits so that they cannot wrap themselves. An ASSERT leaves only this function,
// so the caller has to check for a fatal failure.
void expectInvariants(const Game& game, const std::string& where) {
    const GameState& s = game.state();
    int64_t housing = 0, jobs = 0, balance = 0;
    for (const LotContent& lot : s.lots) {
        ASSERT_FALSE(lot.tag.empty()) << where;
        // Only tags that begin with 'a' are buildings. Others, such as the "be12" of a new game,
        // add nothing to the totals.
        if (lot.tag[0] != 'a')
            continue;
        const CatalogueEntry* e = buildingItemOfCode(lot.tag);
        ASSERT_NE(e, nullptr) << lot.tag << " " << where;
        housing += e->housing;
        jobs += e->jobs;
        balance += e->balance;
    }
    ASSERT_EQ(s.housing, housing) << where;
    ASSERT_EQ(s.jobs, jobs) << where;
    ASSERT_EQ(s.dailyBalance, balance) << where;
    ASSERT_GE(s.population, 0) << where;
    ASSERT_GE(s.day, 0) << where;
}
} // namespace

TEST(Soak, HundredYearsAtTopSpeedKeepTheSuburbConsistent) {
    for (const uint64_t seed : {1u, 2u, 3u}) {
        RandomAnswers view(seed);
        SystemRandom dice(seed);
        valdorin::testing::TestGame game(view, dice);
        // The view uses the same kind of generator, so with an equal seed the player's draws would
        // repeat the ones behind the dialog answers.
        std::mt19937_64 player(seed * 7919);
        game.createGrid();
        game.newGame();
        game.setSpeed(kTopSpeed);
        // The cast comes before the subtraction because the draw is unsigned: 0 to 6 becomes -3 to
        // 3, where 0 - 3 would wrap.
        game.setSavingsLevel(static_cast<int>(player() % 7) - 3);
        const int64_t days = 100 * 365;
        while (game.state().day < days) {
            // Of 40 values, 0 to 3 build, 4 demolishes and 5 presses. A 6 changes the savings
            // level only once in 50 times and otherwise lets time pass, as 7 to 39 do.
            const int action = static_cast<int>(player() % 40);
            const int col = static_cast<int>(player() % kColumns);
            const int row = static_cast<int>(player() % kRows) + 1;
            if (action < 4) {
                const int category = static_cast<int>(player() % kCategoryCount);
                const int item = static_cast<int>(player() % categories()[category].items.size());
                game.build({col, row}, Building{category, item});
            } else if (action == 4) {
                game.demolish({col, row});
            } else if (action == 5) {
                // Braces evaluate their elements from left to right, so the three draws keep their
                // order and a seed replays the same game.
                game.press({col, row}, {player() % 2 == 0, player() % 2 == 0, player() % 2 == 0});
            } else if (action == 6 && player() % 50 == 0) {
                game.setSavingsLevel(static_cast<int>(player() % 7) - 3);
            } else {
                if (!game.timerRunning()) { // an early election paused the game
                    game.setPaused(false);
                }
                for (int i = 0; i < 30; ++i)
                    game.runTick(true);
            }
            expectInvariants(game, "seed " + std::to_string(seed) + " day " +
                                       std::to_string(game.state().day));
            // Without this the loop would play on after a broken invariant.
            if (HasFatalFailure())
                return;
        }
        EXPECT_GT(view.dialogCount, 0);
    }
}

TEST(Soak, ProfitableSuburbSaturatesAtTheTopInsteadOfWrapping) {
    FakeView view;
    SystemRandom dice(5);
    valdorin::testing::TestGame game(view, dice);
    game.newGame();
    GameState& s = game.state();
    // The state is set directly, so these totals do not match the lots and expectInvariants would
    // not hold here. Over 100 updates the balance alone comes to 2,300,000, while only 100,000 fit
    // below the limit.
    s.dailyBalance = 23'000;
    s.savingsLevel = -3;
    s.money = INT32_MAX - 100'000;
    int32_t previous = s.money;
    for (int i = 0; i < 100; ++i) {
        game.updateMoney();
        // A wrap to a negative amount fails at the very update that causes it. Equal values are
        // allowed because the money stays at the limit once it gets there.
        ASSERT_GE(s.money, previous);
        previous = s.money;
    }
    EXPECT_EQ(s.money, INT32_MAX);
    EXPECT_EQ(view.status[1], "Peníze: 2147483,647 mil. Kč");
}
