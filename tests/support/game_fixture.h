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
    // Places the building on every lot but the last, (12, 8): one build more wins the game.
    void placeAllButTheLast(const char* code) {
        for (int col = 0; col < kColumns; ++col)
            for (int row = 1; row <= kRows; ++row)
                if (col != kColumns - 1 || row != kRows)
                    place(col, row, code);
    }
};

} // namespace valdorin::testing
