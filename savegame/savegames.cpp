// The save command, the load command and the offer to save a game in progress.
#include "savegames.h"

#include "file_io.h"

#include "model/catalogue.h"
#include "model/pictures.h"
#include "model/text.h"

#include <algorithm>
#include <vector>

namespace valdorin {

namespace {

const char* offerText(OfferReason reason) {
    switch (reason) {
    case OfferReason::NewGame:
        return "Pozor! Spuštěním nové hry ztratíte právě rezehranou hru. Přejete si ji před tím "
               "uložit?";
    case OfferReason::Load:
        return "Pozor! Otevřením uložené hry ztratíte právě rezehranou hru. Přejete si ji před "
               "tím uložit?";
    case OfferReason::Exit:
        break;
    }
    return "Pozor! Máte rozehranou hru. Přejete si ji před ukončením hry uložit?";
}

std::string quoted(const std::string& text) {
    return "„" + text + "“";
}

std::string lotName(int col, int row) {
    return "parcela ve sloupci " + num(col + 1) + ", řádku " + num(row);
}

// The file operations take at most 255 characters of a path; a longer one is refused rather
// than cut, which would name another file.
bool pathTooLong(const std::string& path) {
    return characterCount(path) > kShortTextLength;
}
const char* const kPathTooLong = "cesta k souboru je delší než 255 znaků";

} // namespace

SaveGames::SaveGames(Game& game) : game_(game) {
    game_.setHooks({[this](OfferReason r) { return offerToSave(r); }, [this] { SaveClick(); },
                    [this] { loadClick(); }});
}

SaveGames::~SaveGames() {
    game_.setHooks({});
}

void SaveGames::SaveClick() {
    save();
}

void SaveGames::loadClick() {
    load();
}

bool SaveGames::offerToSave(OfferReason reason) {
    if (game_.countLots("") >= kLotCount)
        return true; // nothing built: nothing to lose
    if (game_.dialog(DialogType::Warning, offerText(reason), Buttons::YesNo) != Answer::Yes)
        return true;
    return save() != SaveResult::Failed;
}

SaveGames::SaveResult SaveGames::save() {
    const std::optional<std::string> path = game_.saveFileDialog();
    if (!path)
        return SaveResult::Cancelled;
    game_.messageBuffer = shortText(*path);
    const std::string failed = "Hru se nepodařilo uložit do souboru " + quoted(*path) + ": ";
    if (pathTooLong(*path)) {
        game_.dialog(DialogType::Error, failed + kPathTooLong + ".", Buttons::Ok);
        return SaveResult::Failed;
    }
    // The buffer keeps what it held when the file is refused or cannot be written.
    SaveRecord record = buffer_;
    encodeRecord(savedGameOf(game_.state()), record);
    if (const auto error = savefile::writeAtomically(*path, record)) {
        game_.dialog(DialogType::Error, failed + *error + ".", Buttons::Ok);
        return SaveResult::Failed;
    }
    buffer_ = record;
    game_.dialog(DialogType::Information, "Hra úspěšně uložena!", Buttons::Ok);
    game_.postNews("---Hra byla uložena.---");
    return SaveResult::Saved;
}

void SaveGames::loadError(const std::string& fileName, const std::string& reason) {
    game_.dialog(DialogType::Error,
                 "Hru se nepodařilo načíst ze souboru " + quoted(fileName) + ": " + reason + ".",
                 Buttons::Ok);
}

void SaveGames::load() {
    if (!offerToSave(OfferReason::Load))
        return;
    const std::optional<std::string> path = game_.openFileDialog();
    if (!path)
        return;
    game_.messageBuffer = shortText(*path);
    if (pathTooLong(*path)) {
        loadError(*path, kPathTooLong);
        return;
    }
    std::vector<std::uint8_t> data;
    if (const auto error = savefile::readPrefix(*path, kSaveRecordSize, data)) {
        loadError(*path, *error);
        return;
    }
    loadRecord(data, *path);
}

bool SaveGames::loadRecord(std::span<const std::uint8_t> data, const std::string& fileName) {
    if (data.size() < kSaveRecordSize) {
        loadError(fileName, "soubor je příliš krátký (" + num(static_cast<int64_t>(data.size())) +
                                " bajtů), uložená hra má 26 864 bajtů");
        return false;
    }
    SaveRecord incoming;
    std::copy_n(data.begin(), kSaveRecordSize, incoming.begin());
    const SavedGame saved = decodeRecord(incoming);
    if (const auto problem = findTagProblem(saved)) {
        const std::string& tag = saved.tags[GameState::index(problem->col, problem->row)];
        std::string reason = lotName(problem->col, problem->row);
        if (problem->kind == TagProblem::BadCharacter)
            reason += " má ve značce jiné znaky než písmena bez diakritiky a číslice";
        else
            reason += " má značku budovy " + quoted(tag.substr(0, 3)) +
                      ", která neoznačuje žádnou budovu";
        loadError(fileName, reason);
        return false;
    }

    // Every picture the loaded lots will show must be there before anything is replaced. The
    // empty lots' pictures are drawn here, in lot order, as the lot loop would draw them.
    std::array<std::string, kLotCount> pictures;
    for (int i = 0; i < kLotCount; ++i) {
        const std::string& tag = saved.tags[i];
        pictures[i] = LotTag(tag).isBuilt() ? buildingPicture(LotTag(tag).code())
                                            : game_.randomEmptyPicture();
    }
    std::vector<std::string> checked;
    for (const std::string& picture : pictures) {
        if (std::find(checked.begin(), checked.end(), picture) != checked.end())
            continue;
        if (!game_.view().pictureAvailable(picture)) {
            loadError(fileName, "nelze zobrazit obrázek parcely " + quoted(picture));
            return false;
        }
        checked.push_back(picture);
    }

    buffer_ = incoming;
    apply(saved, pictures);
    game_.dialog(DialogType::Information, "Hra úspěšně načtena!", Buttons::Ok);
    game_.postNews("---Hra načtena.---");
    return true;
}

void SaveGames::apply(const SavedGame& saved, const std::array<std::string, kLotCount>& pictures) {
    GameState& s = game_.state();
    restoreStoredValues(saved, s);

    // As if the savings slider were moved to the stored level: the popularity effect uses the
    // history just loaded.
    const int level = std::clamp(saved.savingsLevel, -3, 3);
    game_.setSavingsLevel(level);
    game_.view().showSavingsLevel(level);

    for (int c = 0; c < kCategoryCount; ++c)
        for (int i = 0; i < static_cast<int>(categories()[c].items.size()); ++i)
            game_.uncheckBuilding(c, i);

    for (int col = 0; col < kColumns; ++col) {
        for (int row = 1; row <= kRows; ++row) {
            const int index = GameState::index(col, row);
            const std::string& tag = saved.tags[index];
            game_.setLotTag(col, row, tag + "D" + num(col) + num(row));
            if (const LotTag stored(tag); stored.isBuilt()) {
                game_.checkBuilding(stored.category(), stored.item());
                game_.setLotHint(col, row, stored.building()->name);
            } else {
                game_.setLotHint(col, row, "Prázdná parcela");
            }
            game_.setLotPicture(col, row, pictures[index]);
        }
    }
}

} // namespace valdorin
