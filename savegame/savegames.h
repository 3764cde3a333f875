#pragma once

#include "record.h"

#include "model/game.h"

#include <cstdint>
#include <span>
#include <string>

namespace valdorin {

// The save and load commands and the offer to save a game in progress. One instance per
// process: it owns the save buffer, which keeps past each tag's length whatever an earlier save
// or load left there. Constructing it plugs the commands into the game; destroying it unplugs
// them.
class SaveGames {
public:
    explicit SaveGames(Game& game);
    ~SaveGames();
    SaveGames(const SaveGames&) = delete;
    SaveGames& operator=(const SaveGames&) = delete;

    void save() { saveToFile(); }
    void load();
    // Asked before a new game, a load and closing the main window; false: the asking command
    // must stop (the save it started failed).
    bool offerToSave(OfferReason reason);

    // The load after its open dialog, on the bytes read from the file named fileName: checks
    // everything, then replaces the game, or refuses with an error dialog and changes nothing.
    // Returns whether the game was loaded.
    bool loadRecord(std::span<const std::uint8_t> data, const std::string& fileName);

    const SaveRecord& buffer() const { return buffer_; }

private:
    enum class SaveResult { Cancelled, Saved, Failed };
    SaveResult saveToFile();
    void loadError(const std::string& fileName, const std::string& reason);

    Game& game_;
    SaveRecord buffer_{};
};

} // namespace valdorin
