// The save command and the load command.
#include "savegames.h"

#include "file_io.h"

#include "model/catalogue.h"
#include "model/pictures.h"
#include "model/text.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace valdorin {

namespace {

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

SaveGames::Result SaveGames::save() {
    const std::optional<std::string> path = game_.saveFileDialog();
    if (!path)
        return Result::Cancelled;
    const std::string failed = "Hru se nepodařilo uložit do souboru " + quoted(*path) + ": ";
    if (pathTooLong(*path)) {
        game_.dialog(DialogType::Error, failed + kPathTooLong + ".", Buttons::Ok);
        return Result::Failed;
    }
    // The buffer keeps what it held when the file is refused or cannot be written.
    SaveRecord record = buffer_;
    encodeRecord(savedGameOf(std::as_const(game_).state()), record);
    if (const auto error = savefile::writeAtomically(*path, record)) {
        game_.dialog(DialogType::Error, failed + *error + ".", Buttons::Ok);
        return Result::Failed;
    }
    buffer_ = record;
    game_.confirm("Hra úspěšně uložena!", "---Hra byla uložena.---");
    return Result::Saved;
}

void SaveGames::loadError(const std::string& fileName, const std::string& reason) {
    game_.dialog(DialogType::Error,
                 "Hru se nepodařilo načíst ze souboru " + quoted(fileName) + ": " + reason + ".",
                 Buttons::Ok);
}

void SaveGames::load() {
    const std::optional<std::string> path = game_.openFileDialog();
    if (!path)
        return;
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
    const std::array<std::string, kLotCount> pictures = game_.picturesFor(saved.tags);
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
    GameState loaded = std::as_const(game_).state();
    restoreStoredValues(saved, loaded);
    game_.restore(loaded, saved.savingsLevel, saved.tags, pictures);
    game_.confirm("Hra úspěšně načtena!", "---Hra načtena.---");
    return true;
}

} // namespace valdorin
