/*
 * Checks how the game moves through time and how Session passes commands to it. runTick(true)
 * advances the day, while runTick(false) only does the work needed for the statistics and leaves
 * the day alone. Speed and pause act on a timer whose starts and stops the fake view records. The
 * dice are scripted, so a case must push a draw for each one its steps ask for, including one per
 * lot whenever a new grid is made.
 */
#include "session/session.h"
#include "tests/support/game_fixture.h"

#include <gtest/gtest.h>

using namespace valdorin;
using namespace valdorin::testing;

namespace {
struct Ticks : Fixture {
    Ticks() {
        newGame();
        // Starting the game may itself touch the timer, so the record is emptied and cases see
        // only the calls they cause.
        view.timerCalls.clear();
    }
};
} // namespace

TEST(Tick, NoDrawWhileNothingStands) {
    for (const int savings : {-3, 0, 3}) {
        Ticks t;
        t.s.savingsLevel = savings;
        // The new game has already drawn for its lots, so the number of draws is compared before
        // and after the tick instead of with zero.
        const size_t draws = t.dice.bounds().size();
        t.game.runTick(true);
        EXPECT_EQ(t.dice.bounds().size(), draws);
        EXPECT_EQ(t.s.day, 1);
    }
}

TEST(Tick, EventChanceFollowsTheSavingsLevel) {
    for (const int savings : {-3, 0, 3}) {
        Ticks t;
        // A building must stand, or the tick would draw nothing at all.
        t.place(0, 1, "a11");
        t.s.savingsLevel = savings;
        t.dice.push({0, 25}); // an event, which draws nothing more (rolls 20-39 do nothing)
        t.game.runTick(true);
        EXPECT_EQ(t.dice.bounds().back(), 100);
        // The last draw picks the event, so the one before it decides whether there is one. Its
        // bound is 150 at level -3, 300 at 0 and 450 at 3.
        EXPECT_EQ(*(t.dice.bounds().end() - 2), 300 + 50 * savings);
    }
}

TEST(Tick, FirstTickOfAGameAndTheYearsEnd) {
    Ticks t;
    t.game.runTick(true);
    EXPECT_EQ(t.s.day, 1);
    EXPECT_EQ(t.s.history[0][1], 0); // day 0 stores no history

    t.s.day = 364;
    t.game.runTick(true);
    EXPECT_EQ(t.s.day, 365);
    EXPECT_EQ(t.game.news()[0], "Štastný nový rok 1994 !!!");
    // The tick that reaches day 365 posts the greeting but does not store the year; the tick that
    // starts on that day does.
    EXPECT_EQ(t.s.history[0][1], 0);
    t.s.money = 2'500'000;
    t.game.runTick(true); // starts on day 365: shifts, then advances
    EXPECT_EQ(t.s.day, 366);
    // 2500000 thousand is stored as 2500 million, and the 1000 from the start of the game moves
    // one place back.
    EXPECT_EQ(t.s.history[0][0], 2500);
    EXPECT_EQ(t.s.history[0][1], 1000);

    t.s.day = 730;
    t.game.runTick(false); // a statistics tick on a year's end shifts once more
    EXPECT_EQ(t.s.day, 730);
    EXPECT_EQ(t.s.history[0][2], 1000);
}

TEST(Tick, DayStopsAtTheTopInsteadOfWrapping) {
    Ticks t;
    // Two of the five ticks reach the top and the other three must leave the day there.
    t.s.day = INT32_MAX - 2;
    for (int i = 0; i < 5; ++i)
        t.game.runTick(true);
    EXPECT_EQ(t.s.day, INT32_MAX);
    // Day 2 147 483 647 is day 307 of its year: November, week 44.
    EXPECT_EQ(t.view.status[0], "Datum: 11 / 5885509   (44. týden roku)");
    EXPECT_EQ(t.s.history[0][1], 0); // no year's end on the way, and none repeated at the top
}

TEST(Tick, StatisticsRefreshOnlyWhileVisible) {
    Ticks t;
    t.game.runTick(true);
    EXPECT_EQ(t.view.statsRefreshes, 0);
    t.view.statsVisible = true;
    t.game.runTick(false);
    EXPECT_EQ(t.view.statsRefreshes, 1);
    EXPECT_EQ(t.s.day, 1);
}

TEST(Tick, SpeedsPeriodsAndLabels) {
    // Each period is the cube of 10 less the level: level 0 gives 1000 and level 8 gives 2 * 2 * 2
    // = 8. The label counts from 1.
    const int periods[] = {1000, 729, 512, 343, 216, 125, 64, 27, 8};
    Ticks t;
    for (int level = 0; level <= 8; ++level) {
        t.game.setSpeed(level);
        EXPECT_EQ(t.game.timerPeriod(), periods[level]);
        EXPECT_EQ(t.view.speedLabel, "Rychlost hry (" + std::to_string(level + 1) + ")");
        EXPECT_EQ(t.s.speedLevel, level);
    }
    t.game.setSpeed(0);
    EXPECT_EQ(t.game.timerPeriod(), 1000);
    EXPECT_EQ(t.view.speedLabel, "Rychlost hry (1)");
}

TEST(Tick, TimerRestartsOnlyOnARealChange) {
    Ticks t;
    t.game.setSpeed(3);
    t.game.setSpeed(3);      // same period: the waiting goes on
    t.game.setPaused(false); // already running
    // One start is expected for three calls, since a needless restart would begin the wait anew
    // and delay the next tick.
    EXPECT_EQ(t.view.timerCalls, (std::vector<std::pair<bool, int>>{{true, 343}}));
}

TEST(Tick, PauseStopsTheTimerAndLocksTheSpeed) {
    Ticks t;
    t.game.setSpeed(2);
    t.game.togglePause();
    EXPECT_TRUE(t.game.paused());
    EXPECT_TRUE(t.view.pauseShown);
    EXPECT_FALSE(t.game.timerRunning());
    EXPECT_FALSE(t.view.speedEnabled);
    t.game.setSpeed(7); // the scroll bar cannot move while paused
    EXPECT_EQ(t.s.speedLevel, 2);
    t.game.togglePause();
    EXPECT_TRUE(t.game.timerRunning());
    EXPECT_TRUE(t.view.speedEnabled);
    // Resuming uses level 2, with a period of 512; the level 7 asked for during the pause was
    // dropped, not kept for later.
    EXPECT_EQ(t.view.timerCalls.back(), (std::pair<bool, int>{true, 512}));
}

TEST(Tick, NewGameWhilePausedRunsAtTheSpeedSetBefore) {
    Ticks t;
    t.game.setSpeed(5);
    t.game.togglePause();
    // The new grid takes one draw per lot, and these must be queued before newGame is called.
    t.dice.push(std::vector<int32_t>(kLotCount, 0));
    t.game.newGame();
    EXPECT_FALSE(t.game.paused());
    EXPECT_TRUE(t.game.timerRunning());
    // Level 5 survives both the pause and the new game, and its period is 5 * 5 * 5 = 125.
    EXPECT_EQ(t.game.timerPeriod(), 125);
    EXPECT_EQ(t.game.news()[0], "---Nová hra---");
}

TEST(Tick, TicksAreSkippedWhileADialogIsOpen) {
    Ticks t;
    t.place(4, 4, "a11");
    t.s.day = 5;
    t.select(4, 4);
    const auto lotBefore = t.s.lot(4, 4).tag;
    // A tick that fell due during the question would otherwise draw an event and move the day.
    t.view.duringDialog = [&] {
        t.game.runTick(true);
        t.game.runTick(false);
    };
    t.view.answers = {Answer::Ok};
    t.game.demolish(t.selected());
    EXPECT_EQ(t.s.day, 5);
    EXPECT_EQ(t.s.lot(4, 4).tag, "bb55");
    EXPECT_NE(lotBefore, t.s.lot(4, 4).tag);
    // With the dialog closed a tick must work again, which shows that the block does not outlast
    // the question.
    t.view.duringDialog = nullptr;
    t.game.runTick(true);
    EXPECT_EQ(t.s.day, 6);
}

TEST(Keys, EachKeyCommandDoesItsOneThing) {
    struct Case {
        KeyCommand command;
        int32_t moneyChange;
        int closes, stats, welcome;
        bool newGame, paused;
    } cases[] = {
        {KeyCommand::CashBonus, 1000, 0, 0, 0, false, false},
        {KeyCommand::Quit, 0, 1, 0, 0, false, false},
        {KeyCommand::NewGame, 0, 0, 0, 0, true, false},
        {KeyCommand::Statistics, 0, 0, 1, 0, false, false},
        {KeyCommand::Welcome, 0, 0, 0, 1, false, false},
        {KeyCommand::TogglePause, 0, 0, 0, 0, false, true},
        // Without the saved-games layer's dialogs answered, both end at the cancelled dialog.
        {KeyCommand::Save, 0, 0, 0, 0, false, false},
        {KeyCommand::Load, 0, 0, 0, 0, false, false},
    };
    for (const Case& c : cases) {
        FakeView view;
        ScriptedRandom dice;
        auto game = std::make_unique<TestGame>(view, dice);
        // Taken before the pointer is moved into the session. The move hands over the pointer and
        // not the object, so the reference stays good while the game lives.
        TestGame& rules = *game;
        Session session(std::move(game));
        dice.push(std::vector<int32_t>(kLotCount, 0));
        session.newGame();
        view.timerCalls.clear();
        // The first new game has already posted its own line. The marker covers it, so finding
        // that line on top later means the command started another game.
        rules.postNews("marker");
        // Read after the first new game, so the starting money does not count as a change. A
        // second new game sets the same amount again and gives 0.
        const int32_t money = session.state().money;
        if (c.newGame)
            dice.push(std::vector<int32_t>(kLotCount, 0));
        session.perform(c.command);
        const int command = static_cast<int>(c.command);
        EXPECT_EQ(session.state().money - money, c.moneyChange) << command;
        EXPECT_EQ(view.closeRequests, c.closes) << command;
        EXPECT_EQ(view.statsShows, c.stats) << command;
        EXPECT_EQ(view.welcomeShows, c.welcome) << command;
        EXPECT_EQ(session.news()[0] == "---Nová hra---", c.newGame) << command;
        EXPECT_EQ(session.paused(), c.paused) << command;
        if (c.moneyChange) {
            EXPECT_EQ(view.lastDialogText(),
                      "Vaše předměstí získalo mimořádnou dotaci. Neptejte se jak.");
        }
    }
}

TEST(Statistics, ShowingFromHiddenRunsOneTickThatKeepsTheDay) {
    Ticks t;
    Session session(t.game);
    t.s.day = 40;
    session.showStatistics();
    EXPECT_EQ(t.view.statsShows, 1);
    // The window has to be visible before the tick runs, because a tick skips the refresh while it
    // is hidden.
    EXPECT_EQ(t.view.statsRefreshes, 1); // the tick refreshed the shown window
    EXPECT_EQ(t.s.day, 40);
    session.showStatistics(); // already shown: raised, no tick
    EXPECT_EQ(t.view.statsShows, 1);
    EXPECT_EQ(t.view.statsRefreshes, 1);
    t.view.hideStatistics();
    session.showStatistics();
    EXPECT_EQ(t.view.statsRefreshes, 2);
    EXPECT_EQ(t.s.day, 40);
}

TEST(StartUp, GridThenOneTickWithTheStatisticsShownThenHidden) {
    Ticks t;
    t.view.active = false;
    // The fixture's own new game has used up its draws, so the grid made at start-up needs a full
    // set of its own.
    t.dice.push(std::vector<int32_t>(kLotCount, 0));
    Session(t.game).startUp();
    EXPECT_EQ(t.game.countEmptyLots(), kLotCount);
    // One refresh although the window ends up hidden: it was shown for the tick and closed
    // afterwards, so its texts are filled before the player first opens it.
    EXPECT_EQ(t.view.statsRefreshes, 1);
    EXPECT_FALSE(t.view.statsVisible);
    EXPECT_EQ(t.s.day, 0);
    // The main window is not active yet: the welcome goes to the news only.
    EXPECT_TRUE(t.view.dialogs.empty());
    // Searching backwards from position 0 can match only at the start, so 0 means the line begins
    // with this text, whatever follows.
    EXPECT_EQ(t.game.news()[0].rfind("Vítejte v Valdorin!", 0), 0u);
}
