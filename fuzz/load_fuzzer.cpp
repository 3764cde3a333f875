// Fuzz target for loading a saved game: any bytes either load completely or are refused with
// one error dialog and the game left exactly as it was.
#include "model/pictures.h"
#include "savegame/savegames.h"
#include "tests/support/fake_view.h"
#include "tests/support/test_game.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>

using namespace valdorin;

namespace {

void require(bool condition) {
    if (!condition)
        std::abort();
}

bool sameLots(const GameState& a, const GameState& b) {
    for (int i = 0; i < kLotCount; ++i)
        if (a.lots[i].tag != b.lots[i].tag || a.lots[i].hint != b.lots[i].hint ||
            a.lots[i].picture != b.lots[i].picture)
            return false;
    return true;
}

bool sameGame(const GameState& a, const GameState& b) {
    return a.money == b.money && a.dailyBalance == b.dailyBalance && a.population == b.population &&
           a.housing == b.housing && a.jobs == b.jobs && a.popularity == b.popularity &&
           a.day == b.day && a.selCol == b.selCol && a.selRow == b.selRow &&
           a.history == b.history && a.savingsLevel == b.savingsLevel &&
           a.speedLevel == b.speedLevel && a.currentBuilding == b.currentBuilding && sameLots(a, b);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    testing::FakeView view;
    SystemRandom random;
    random.setFixedClock(true); // the same input always runs the same way
    testing::TestGame game(view, random);
    SaveGames saves(game);
    game.createGrid();
    game.newGame();
    // A byte past the record is ignored by the loader; here it takes away one picture.
    if (size > kSaveRecordSize && data[kSaveRecordSize] % 2)
        view.missingPictures.push_back(data[kSaveRecordSize] % 4 == 1 ? "budovy/b1.bmp"
                                                                      : "budovy/a11.bmp");

    const GameState before = game.state();
    const SaveRecord bufferBefore = saves.buffer();
    const auto newsBefore = game.news();
    const size_t dialogsBefore = view.dialogs.size();

    const bool loaded = saves.loadRecord({data, size}, "fuzz.kdr");

    require(view.dialogs.size() == dialogsBefore + 1);
    const testing::DialogRecord& shown = view.dialogs.back();
    if (!loaded) {
        require(shown.type == DialogType::Error && shown.buttons == Buttons::Ok);
        require(shown.text.starts_with("Hru se nepodařilo načíst ze souboru „fuzz.kdr“: "));
        require(sameGame(before, game.state()));
        require(saves.buffer() == bufferBefore);
        require(game.news() == newsBefore);
        for (int i = 0; i < kBuildingCount; ++i)
            require(!view.checked[i]);
        return 0;
    }

    require(size >= kSaveRecordSize);
    require(shown.type == DialogType::Information && shown.text == "Hra úspěšně načtena!");
    require(std::equal(saves.buffer().begin(), saves.buffer().end(), data));
    const SavedGame stored = decodeRecord(saves.buffer());
    const GameState& s = game.state();
    require(s.money == stored.money && s.population == stored.population && s.jobs == stored.jobs &&
            s.housing == stored.housing && s.dailyBalance == stored.dailyBalance &&
            s.history == stored.history);
    require(s.savingsLevel == std::clamp(stored.savingsLevel, -3, 3));
    require(view.savingsShown == s.savingsLevel);
    for (int i = 1; i < kPopularityCount; ++i)
        require(s.popularity[i] == stored.popularity[i]);
    require(s.day == before.day && s.speedLevel == before.speedLevel &&
            s.currentBuilding == before.currentBuilding && s.selCol == before.selCol &&
            s.selRow == before.selRow);
    require(game.news()[0] == "---Hra načtena.---");

    std::array<bool, kBuildingCount> marks{};
    for (int col = 0; col < kColumns; ++col) {
        for (int row = 1; row <= kRows; ++row) {
            const LotContent& lot = s.lot(col, row);
            const std::string& tag = stored.tags[GameState::index(col, row)];
            const std::string full = tag + "D" + std::to_string(col) + std::to_string(row);
            require(lot.tag == full.substr(0, 255));
            if (!tag.empty() && tag[0] == 'a') {
                const CatalogueEntry* item = buildingItemOfCode(tag);
                require(item != nullptr);
                require(lot.hint == item->name && lot.picture == buildingPicture(item->code));
                marks[flatIndex(tag[1] - '1', tag[2] - '1')] = true;
            } else {
                require(lot.hint == "Prázdná parcela");
                require(lot.picture.starts_with("budovy/b") && lot.picture != kRubblePicture);
            }
            for (const std::string& missing : view.missingPictures)
                require(lot.picture != missing);
        }
    }
    for (int i = 0; i < kBuildingCount; ++i)
        require(view.checked[i] == marks[i]);

    // What was loaded saves back to the same fields, savings level limited.
    SavedGame again = savedGameOf(s);
    SaveRecord rewritten = saves.buffer();
    encodeRecord(again, rewritten);
    require(readInt32(rewritten.data() + saveOffset::money) == stored.money);
    require(readInt32(rewritten.data() + saveOffset::savingsLevel) == s.savingsLevel);
    return 0;
}
