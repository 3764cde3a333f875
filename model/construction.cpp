// Building, rebuilding and demolishing on the selected lot.
#include "catalogue.h"
#include "game.h"
#include "pictures.h"
#include "text.h"

namespace valdorin {

namespace {
bool isBuilt(const LotContent& lot) {
    return LotTag(lot.tag).isBuilt();
}
} // namespace

BuildingType Game::loadLotType(int col, int row) {
    const LotTag tag(s_.lot(col, row).tag);
    // Tags of built lots always name a catalogue item (loading refuses anything else).
    return loadBuilding(tag.category(), tag.item());
}

void Game::select(Lot lot) {
    s_.selCol = lot.col;
    s_.selRow = lot.row;
}

Ending Game::build(Lot lot, Building building) {
    remaining_ = {{Step::Build, lot, building}};
    return resume();
}

Ending Game::press(Lot lot, Modifiers held) {
    remaining_.clear();
    // Only the 104 lots take presses; the town strip above them (row 0) does nothing.
    if (!isLot(lot))
        return Ending::None;
    select(lot);
    // The first two items of the housing menu as quick keys, then the quick demolition: each
    // is tried in turn on the same lot.
    if (held.ctrl)
        remaining_.push_back({Step::Build, lot, Building{0, 0}});
    if (held.shift)
        remaining_.push_back({Step::Build, lot, Building{0, 1}});
    if (held.alt)
        remaining_.push_back({Step::QuickDemolish, lot});
    return resume();
}

Ending Game::resume() {
    while (!remaining_.empty()) {
        const Step step = remaining_.front();
        remaining_.erase(remaining_.begin());
        if (const Ending ending = runStep(step); ending != Ending::None)
            return ending;
    }
    return Ending::None;
}

Ending Game::runStep(const Step& step) {
    switch (step.kind) {
    case Step::Build:
        return buildOn(step.lot, step.building);
    case Step::CheckComplete:
        return checkComplete();
    case Step::QuickDemolish:
        if (isBuilt(s_.lot(step.lot.col, step.lot.row)))
            clearAt(step.lot.col, step.lot.row, loadLotType(step.lot.col, step.lot.row));
        return Ending::None;
    }
    return Ending::None;
}

Ending Game::buildOn(Lot lot, Building building) {
    if (!isLot(lot))
        return Ending::None;
    select(lot);
    if (!building.entry())
        return Ending::None;
    // The command finishes on the lot it began with, whatever a dialog lets happen meanwhile.
    const auto [col, row] = lot;
    if (isBuilt(s_.lot(col, row))) {
        if (dialog(DialogType::Warning,
                   "Tato parcela je již zastavěna. Opravdu si ji přejete přestavět?",
                   Buttons::OkCancel) != Answer::Ok)
            return Ending::None;
        clearAt(col, row, loadLotType(col, row));
    }
    markBuilt(building);
    const BuildingType type = loadBuilding(building.category, building.item);
    if (s_.housing == 0 && type.housing == 0) {
        dialog(DialogType::Warning, "Nejdříve musíte postavit nějaké obytné budovy.", Buttons::Ok);
        return Ending::None;
    }
    buildAt(col, row, type);
    // The question whether the suburb is complete comes after the day's steps, even when
    // their early election has ended the game meanwhile.
    remaining_.insert(remaining_.begin(), {Step::CheckComplete, lot});
    return runDaySteps();
}

void Game::buildAt(int col, int row, const BuildingType& type) {
    setLotHint(col, row, type.name);
    putBuilding(col, row, type);
    setLotPicture(col, row, buildingPicture(type.code));
    addMoney(-int64_t{type.cost} * 1000);
}

Ending Game::checkComplete() {
    if (countEmptyLots() > 0)
        return Ending::None;
    const Answer answer =
        dialog(DialogType::Information,
               "Blahopřeji, ze zelené louky, jste postavil prosperující předměstí. Hra končí, "
               "chcete však i nadále ve hře pokračovat (jinak se spustí nová hra)?",
               Buttons::YesNo);
    return answer == Answer::No ? Ending::NewGame : Ending::None;
}

void Game::putBuilding(int col, int row, const BuildingType& type) {
    setLotTag(col, row, builtLotTag(type.code, col, row));
    addBuildingFigures(type, 1);
}

void Game::addBuildingFigures(const BuildingType& type, int count) {
    s_.housing = saturate(s_.housing + int64_t{count} * type.housing);
    s_.jobs = saturate(s_.jobs + int64_t{count} * type.jobs);
    s_.dailyBalance = saturate(s_.dailyBalance + int64_t{count} * type.balance);
    for (int i = 0; i < kPopularityCount; ++i)
        s_.popularity[i] = saturate(s_.popularity[i] + int64_t{count} * type.effects[i]);
}

void Game::clearAt(int col, int row, const BuildingType& type) {
    const LotTag tag(s_.lot(col, row).tag);
    const Building built{tag.category(), tag.item()};
    setLotHint(col, row, "Zbořenište. Stiskem pravého tlačítka vyberete novou budovu k postavení.");
    setLotTag(col, row, emptyLotTag('b', col, row));
    setLotPicture(col, row, kRubblePicture);
    if (countLotsWith(built) == 0)
        unmarkBuilt(built);
    addMoney(int64_t{type.cost} * 1000 - 10'000);
    addBuildingFigures(type, -1);
}

void Game::demolish(Lot lot) {
    if (!isLot(lot))
        return;
    select(lot);
    const auto [col, row] = lot;
    if (!isBuilt(s_.lot(col, row)))
        return;
    if (dialog(DialogType::Warning, "Opravdu si přejete tuto budovu zbourat?", Buttons::OkCancel) !=
        Answer::Ok)
        return;
    clearAt(col, row, loadLotType(col, row));
}

} // namespace valdorin
