// Speed of the daily economy and of the whole tick.
#include "model/catalogue.h"
#include "model/game.h"
#include "model/quiet_view.h"

#include <benchmark/benchmark.h>

using namespace valdorin;

namespace {
// Answers every dialog with its first button, like a player who clicks fast.
class QuietPlayer : public QuietView {
public:
    Answer messageDialog(DialogType, const std::string&, Buttons b) override {
        return b == Buttons::YesNo ? Answer::Yes : Answer::Ok;
    }
    bool mainWindowActive() override { return true; }
};

// A suburb with every lot built: dwellings first, then a mix of every type.
// The game with the steps the benchmarks time one by one.
class SteppedGame : public Game {
public:
    using Game::Game;
    using Game::state;
    using Game::updateDate;
    using Game::updateMoney;
    using Game::updatePopularity;
    using Game::updatePopulation;
};

void fillGrid(Game& game) {
    int n = 0;
    for (int col = 0; col < kColumns; ++col)
        for (int row = 1; row <= kRows; ++row, ++n) {
            const CatalogueEntry* e =
                n < 20 ? buildingItem(0, n % 2)
                       : buildingItemOfCode(std::string("a") + char('1' + n % 7) + '1');
            game.build({col, row}, *buildingOfCode(e->code));
        }
}

void BM_EconomyDay(benchmark::State& st) {
    QuietPlayer view;
    SystemRandom dice(1);
    SteppedGame game(view, dice);
    game.newGame();
    GameState& s = game.state();
    s.housing = 2000;
    s.population = 1500;
    s.jobs = 1200;
    s.dailyBalance = 350;
    s.popularity[popOverall] = 25;
    s.day = 400;
    for (auto _ : st) {
        game.updateDate(false);
        game.updateMoney();
        game.updatePopulation();
        game.updatePopularity();
        benchmark::DoNotOptimize(s.money);
    }
}
BENCHMARK(BM_EconomyDay);

void BM_YearOfTicksOnAFullGrid(benchmark::State& st) {
    QuietPlayer view;
    SystemRandom dice(1);
    SteppedGame game(view, dice);
    game.newGame();
    fillGrid(game);
    if (game.countEmptyLots() != 0)
        st.SkipWithError("the grid is not full");
    game.setSpeed(kTopSpeed);
    for (auto _ : st) {
        for (int i = 0; i < 365; ++i)
            game.runTick(true);
        benchmark::DoNotOptimize(game.state().money);
    }
}
BENCHMARK(BM_YearOfTicksOnAFullGrid)->Unit(benchmark::kMicrosecond);
} // namespace

BENCHMARK_MAIN();
