// Encoding and decoding the saved-game record of a fully built suburb.
#include "savegame/record.h"

#include <benchmark/benchmark.h>

using namespace valdorin;

namespace {

GameState fullGrid() {
    GameState s;
    s.money = -1'234'567;
    s.population = 5000;
    for (int col = 0; col < kColumns; ++col)
        for (int row = 1; row <= kRows; ++row)
            s.lot(col, row).tag = "a73A" + std::to_string(col + 1) + std::to_string(row + 1) + "D" +
                                  std::to_string(col) + std::to_string(row);
    for (int r = 0; r < 3; ++r)
        for (int i = 0; i < 16; ++i)
            s.history[r][i] = r * 1000 + i;
    return s;
}

// What a save does: the state copied into the save buffer field by field.
void encode(benchmark::State& state) {
    const GameState s = fullGrid();
    SaveRecord buffer{};
    for (auto _ : state) {
        encodeRecord(savedGameOf(s), buffer);
        benchmark::DoNotOptimize(buffer.data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(encode);

// What a load does before it touches the game: the fields read out and every tag checked.
void decode(benchmark::State& state) {
    SaveRecord buffer{};
    encodeRecord(savedGameOf(fullGrid()), buffer);
    for (auto _ : state) {
        const SavedGame g = decodeRecord(buffer);
        auto problem = findTagProblem(g);
        benchmark::DoNotOptimize(g.tags.data());
        benchmark::DoNotOptimize(problem);
    }
}
BENCHMARK(decode);

} // namespace

BENCHMARK_MAIN();
