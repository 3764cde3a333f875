// Game state and lot grid, the catalogue's loading into currentBuilding, and lot pictures.
#include "catalogue.h"
#include "game.h"
#include "pictures.h"
#include "text.h"

#include <algorithm>

namespace valdorin {

std::array<std::string, 4> initialNews() {
    return {"Valdorin – budujte své předměstí od roku 1993. Hru napsal tým Valdorin.",
            "Děkuji za hraní a doufám že tuto hru co nejvíce rozšíříte!", "", ""};
}

Game::Game(View& view, Random& random) : view_(view), random_(random), news_(initialNews()) {}

void Game::setLotTag(int col, int row, std::string tag) {
    s_.lot(col, row).tag = shortText(tag);
}

void Game::setLotHint(int col, int row, std::string hint) {
    LotContent& lot = s_.lot(col, row);
    lot.hint = std::move(hint);
    view_.showLotHint(col, row, lot.hint);
}

void Game::setLotPicture(int col, int row, std::string file) {
    LotContent& lot = s_.lot(col, row);
    lot.picture = std::move(file);
    view_.showLotPicture(col, row, lot.picture);
}

void Game::createGrid() {
    random_.seedFromClock();
    for (int col = 0; col < kColumns; ++col) {
        for (int row = 1; row <= kRows; ++row) {
            setLotTag(col, row, emptyLotTag('c', col, row));
            setLotHint(col, row,
                       "Prázdná parcela (pravým tlačítkem myši nebo klikem a klávesou zvolíte "
                       "budovu k postavení).");
            setLotPicture(col, row, randomEmptyPicture());
        }
    }
}

void Game::resetGame() {
    for (int col = 0; col < kColumns; ++col) {
        for (int row = 1; row <= kRows; ++row) {
            setLotTag(col, row, emptyLotTag('e', col, row));
            setLotHint(col, row,
                       "Prázdná parcela (pravým tlačítkem myši zvolíte budovu k postavení).");
            setLotPicture(col, row, randomEmptyPicture());
        }
    }
    s_.history = {};
    unmarkAllBuilt();
    s_.money = 1'000'000;
    s_.day = 0;
    s_.population = s_.housing = s_.jobs = s_.dailyBalance = 0;
    s_.popularity = {};
}

int Game::countEmptyLots() const {
    return static_cast<int>(
        std::count_if(s_.lots.begin(), s_.lots.end(),
                      [](const LotContent& lot) { return !LotTag(lot.tag).isBuilt(); }));
}

bool Game::anythingBuilt() const {
    return std::any_of(s_.lots.begin(), s_.lots.end(),
                       [](const LotContent& lot) { return LotTag(lot.tag).isBuilt(); });
}

int Game::countLotsWith(Building building) const {
    return static_cast<int>(
        std::count_if(s_.lots.begin(), s_.lots.end(), [building](const LotContent& lot) {
            const LotTag tag(lot.tag);
            return tag.isBuilt() && lot.tag.size() >= 3 && tag.category() == building.category &&
                   tag.item() == building.item;
        }));
}

void Game::setSavingsLevel(int level) {
    const int d = level - s_.savingsLevel;
    if (d != 0) {
        const int64_t q = roundHalfEven(s_.history[historyPopularity][1] / 8.0);
        addPopOverall(q * d);
    }
    s_.savingsLevel = level;
}

void Game::setSavings(int level) {
    setSavingsLevel(level);
    view_.showSavingsLevel(level);
}

std::array<std::string, kLotCount>
Game::picturesFor(const std::array<std::string, kLotCount>& tags) {
    std::array<std::string, kLotCount> pictures;
    for (int i = 0; i < kLotCount; ++i) {
        const LotTag tag(tags[i]);
        pictures[i] = tag.isBuilt() ? buildingPicture(tag.code()) : randomEmptyPicture();
    }
    return pictures;
}

void Game::restore(const GameState& stored, int savingsLevel,
                   const std::array<std::string, kLotCount>& tags,
                   const std::array<std::string, kLotCount>& pictures) {
    const int32_t savingsBefore = s_.savingsLevel;
    s_ = stored;
    s_.savingsLevel = savingsBefore;
    // As if the savings slider were moved to the stored level: the popularity effect uses the
    // history just loaded.
    setSavings(std::clamp(savingsLevel, -3, 3));

    unmarkAllBuilt();

    for (int col = 0; col < kColumns; ++col) {
        for (int row = 1; row <= kRows; ++row) {
            const int index = GameState::index(col, row);
            const std::string& tag = tags[index];
            setLotTag(col, row, loadedLotTag(tag, col, row));
            if (const LotTag loaded(tag); loaded.isBuilt()) {
                markBuilt(Building{loaded.category(), loaded.item()});
                setLotHint(col, row, loaded.building()->name);
            } else {
                setLotHint(col, row, "Prázdná parcela");
            }
            setLotPicture(col, row, pictures[index]);
        }
    }
}

void Game::addPopOverall(int64_t delta) {
    s_.popularity[popOverall] = saturate(s_.popularity[popOverall] + delta);
}

void Game::addMoney(int64_t delta) {
    s_.money = saturate(s_.money + delta);
}

void Game::markBuilt(Building building) {
    builtMarks_[flatIndex(building.category, building.item)] = true;
    view_.showBuildingChecked(building.category, building.item, true);
}

void Game::unmarkBuilt(Building building) {
    builtMarks_[flatIndex(building.category, building.item)] = false;
    view_.showBuildingChecked(building.category, building.item, false);
}

void Game::unmarkAllBuilt() {
    for (int c = 0; c < kCategoryCount; ++c)
        for (int i = 0; i < static_cast<int>(categories()[c].items.size()); ++i)
            unmarkBuilt(Building{c, i});
}

bool Game::isMarkedBuilt(Building building) const {
    return builtMarks_[flatIndex(building.category, building.item)];
}

BuildingType Game::loadBuilding(std::string_view componentName, std::string_view hint) {
    BuildingType& b = s_.currentBuilding;
    b.name = shortText(hint);
    b.code = shortText(componentName.substr(0, 3));
    b.cost = 0;
    // A code outside the catalogue keeps the other figures of the type loaded before.
    for (const CategoryEntry& category : categories()) {
        for (const CatalogueEntry& e : category.items) {
            if (b.code == e.code) {
                b.cost = e.cost;
                b.housing = e.housing;
                b.jobs = e.jobs;
                b.balance = e.balance;
                b.effects = e.effects;
                return b;
            }
        }
    }
    return b;
}

BuildingType Game::loadBuilding(int category, int item) {
    const CatalogueEntry* e = buildingItem(category, item);
    return e ? loadBuilding(e->code, e->name) : s_.currentBuilding;
}

std::string Game::randomEmptyPicture() {
    return emptyPictureFor(random_.next(125));
}

} // namespace valdorin
