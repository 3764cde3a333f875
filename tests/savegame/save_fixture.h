#pragma once

#include "session/session.h"
#include "tests/support/game_fixture.h"
#include "tests/support/scratch_folder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace valdorin::testing {

using Bytes = std::vector<std::uint8_t>;

inline Bytes readBytes(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return Bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

inline void writeBytes(const std::filesystem::path& p, const Bytes& bytes) {
    std::ofstream out(p, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
}

// A fresh folder per test, removed afterwards.
struct TempDir {
    std::filesystem::path path;
    TempDir() : path(makeScratchFolder("valdorin-save")) {}
    ~TempDir() {
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
    std::string operator/(const std::string& name) const { return (path / name).string(); }
    size_t entries() const {
        return static_cast<size_t>(std::distance(std::filesystem::directory_iterator(path),
                                                 std::filesystem::directory_iterator()));
    }
};

// A game in a session, with its saved games, a new game started and a scratch folder.
struct SaveFixture : Fixture {
    Session session{game};
    TempDir dir;

    SaveFixture() { newGame(); }

    // A new game as the player starts it, after the offer to save; no drawing.
    void newGame() {
        dice.push(std::vector<int32_t>(kLotCount, 0));
        session.newGame();
    }
    void save(const std::string& path) {
        view.files.push_back(path);
        session.save();
    }
    // Loads with the given draws for the empty lots' pictures (0 gives b1).
    void load(const std::string& path, int32_t draw = 0) {
        dice.push(std::vector<int32_t>(kLotCount, draw));
        view.files.push_back(path);
        session.load();
    }
    // A record of the current game, written to a file.
    Bytes recordOfGame() {
        SaveRecord r{};
        encodeRecord(savedGameOf(s), r);
        return Bytes(r.begin(), r.end());
    }
};

// Everything a load could change, to compare before and after a refused one.
struct Snapshot {
    SavedGame values;
    std::vector<std::string> hints, pictures;
    std::array<bool, kBuildingCount> checked{};
    std::array<std::string, 4> news;
    int32_t day = 0;
    SaveRecord buffer;

    explicit Snapshot(const SaveFixture& f)
        : values(savedGameOf(f.game.state())), checked(f.view.checked), news(f.game.news()),
          day(f.game.state().day), buffer(f.session.saves().buffer()) {
        for (const LotContent& lot : f.game.state().lots) {
            hints.push_back(lot.hint);
            pictures.push_back(lot.picture);
        }
    }
    bool operator==(const Snapshot&) const = default;
};

inline void PrintTo(const Snapshot&, std::ostream* os) {
    *os << "game snapshot";
}

} // namespace valdorin::testing
