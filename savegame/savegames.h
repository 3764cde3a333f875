#pragma once

#include "record.h"

#include "model/game.h"

#include <cstdint>
#include <span>
#include <string>

namespace valdorin {

// Saving the game to a file the player picks and loading one. One instance per process: it
// owns the save buffer, which keeps past each tag's length whatever an earlier save or load left
// there. The session owns it and asks first whether a game in progress is to be saved.
class SaveGames {
public:
    explicit SaveGames(Game& game) : game_(game) {}
    SaveGames(const SaveGames&) = delete;
    SaveGames& operator=(const SaveGames&) = delete;

    enum class Result { Cancelled, Saved, Failed };
    // The save dialog, then the file written, or an error box.
    Result save();
    // The open dialog, then the file read and loaded, or an error box.
    void load();

    // The load after its open dialog, on the bytes read from the file named fileName: checks
    // everything, then replaces the game, or refuses with an error dialog and changes nothing.
    // Returns whether the game was loaded.
    bool loadRecord(std::span<const std::uint8_t> data, const std::string& fileName);

    const SaveRecord& buffer() const { return buffer_; }

private:
    void loadError(const std::string& fileName, const std::string& reason);

    Game& game_;
    SaveRecord buffer_{};
};

} // namespace valdorin
