#pragma once

#include "model/game.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace valdorin {

// A saved game is exactly one record of this many bytes: no header, little-endian 32-bit
// values, length-prefixed single-byte tags.
constexpr size_t kSaveRecordSize = 26'864;
using SaveRecord = std::array<std::uint8_t, kSaveRecordSize>;

// Byte offsets of the record's fields (docs/savegame.md describes the format).
namespace saveOffset {
constexpr size_t money = 0;
constexpr size_t dailyBalance = 4;
constexpr size_t population = 8;
constexpr size_t jobs = 12;
constexpr size_t housing = 16;
constexpr size_t popularity = 20;  // six values in popularity order
constexpr size_t tags = 44;        // 104 entries, column by column
constexpr size_t tagEntry = 256;   // length byte + up to 255 characters
constexpr size_t history = 26'668; // 3 rows of 16, newest first
constexpr size_t savingsLevel = 26'860;

constexpr size_t tag(int col, int row) {
    return tags + tagEntry * (static_cast<size_t>(col) * kRows + static_cast<size_t>(row - 1));
}
constexpr size_t historyValue(int rowOfHistory, int index) {
    return history + 4 * static_cast<size_t>(rowOfHistory * kHistoryYears + index);
}
} // namespace saveOffset

// The fields of a record, decoded. Tags are in lot order (GameState::index) and hold the
// file's bytes as they are.
struct SavedGame {
    int32_t money = 0;
    int32_t dailyBalance = 0;
    int32_t population = 0;
    int32_t jobs = 0;
    int32_t housing = 0;
    std::array<int32_t, kPopularityCount> popularity{};
    std::array<std::string, kLotCount> tags;
    History history{};
    int32_t savingsLevel = 0;

    bool operator==(const SavedGame&) const = default;
};

// The record's 32-bit fields in file order: where each lies, how many values it holds, and
// those values in a SavedGame and in the game state. Encoding, decoding, taking a save from the
// game and applying a load all walk this one table; the tags have their own layout above.
struct Int32Field {
    const char* name;
    size_t offset;
    size_t count;
    std::span<int32_t> (*inSaved)(SavedGame&);
    std::span<int32_t> (*inState)(GameState&);
    // False for the savings level, which a load applies through the savings rule.
    bool loadedAsStored = true;
};
std::span<const Int32Field> int32Fields();

int32_t readInt32(const std::uint8_t* at);
void writeInt32(std::uint8_t* at, int32_t value);

// What a save stores of the game.
SavedGame savedGameOf(const GameState& state);
// The first step of a load: every 32-bit value that is taken as stored (all but the savings
// level) into the state, in file order.
void restoreStoredValues(const SavedGame& saved, GameState& state);

// Writes every field into buffer. Past each tag's length the entry keeps what buffer held, as
// the game's one save buffer does; a tag longer than 255 bytes keeps its first 255.
void encodeRecord(const SavedGame& game, SaveRecord& buffer);
SavedGame decodeRecord(const SaveRecord& buffer);

// Why a decoded record cannot be loaded into the lot grid: the first lot, in lot order, whose
// tag has bytes other than ASCII letters and digits or begins with "a" without naming a
// building of the catalogue. Col is 0-12, row 1-8.
struct TagProblem {
    int col = 0;
    int row = 0;
    enum Kind { BadCharacter, UnknownBuilding } kind = BadCharacter;
};
std::optional<TagProblem> findTagProblem(const SavedGame& game);

} // namespace valdorin
