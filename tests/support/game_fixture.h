#pragma once

#include "tests/support/fake_view.h"
#include "tests/support/scripted_random.h"
#include "tests/support/test_game.h"

#include <string>
#include <vector>

namespace valdorin::testing {

// A game with a fake view and scripted dice.
struct Fixture {
    FakeView view;
    ScriptedRandom dice;
    TestGame game{view, dice};
    GameState& s = game.state();

    // A new game without drawing: every lot empty, the starting money, history entry 0 set.
    void newGame() {
        dice.push(std::vector<int32_t>(kLotCount, 0));
        game.newGame();
    }
    Lot selected() const { return {s.selCol, s.selRow}; }
    void select(int col, int row) {
        s.selCol = col;
        s.selRow = row;
    }
    // Puts a building on a lot as a build would (its tag and figures), without its hint,
    // picture, price, the economy steps or dialogs.
    void place(int col, int row, const char* code) {
        game.putBuilding(col, row, buildingType(*buildingItemOfCode(code)));
    }
};

} // namespace valdorin::testing
