// The saved-game record, field by field, independent of host byte order and struct layout.
#include "record.h"

#include "model/catalogue.h"

#include <algorithm>

namespace valdorin {

int32_t readInt32(const std::uint8_t* at) {
    const uint32_t u = static_cast<uint32_t>(at[0]) | static_cast<uint32_t>(at[1]) << 8 |
                       static_cast<uint32_t>(at[2]) << 16 | static_cast<uint32_t>(at[3]) << 24;
    return static_cast<int32_t>(u); // two's complement, well defined since C++20
}

void writeInt32(std::uint8_t* at, int32_t value) {
    const auto u = static_cast<uint32_t>(value);
    at[0] = static_cast<std::uint8_t>(u);
    at[1] = static_cast<std::uint8_t>(u >> 8);
    at[2] = static_cast<std::uint8_t>(u >> 16);
    at[3] = static_cast<std::uint8_t>(u >> 24);
}

SavedGame savedGameOf(const GameState& s) {
    SavedGame g;
    g.money = s.money;
    g.dailyBalance = s.dailyBalance;
    g.population = s.population;
    g.jobs = s.jobs;
    g.housing = s.housing;
    g.popularity = s.popularity;
    for (int i = 0; i < kLotCount; ++i)
        g.tags[i] = s.lots[i].tag;
    g.history = s.history;
    g.savingsLevel = s.savingsLevel;
    return g;
}

void encodeRecord(const SavedGame& g, SaveRecord& buffer) {
    std::uint8_t* b = buffer.data();
    writeInt32(b + saveOffset::money, g.money);
    writeInt32(b + saveOffset::dailyBalance, g.dailyBalance);
    writeInt32(b + saveOffset::population, g.population);
    writeInt32(b + saveOffset::jobs, g.jobs);
    writeInt32(b + saveOffset::housing, g.housing);
    for (int i = 0; i < kPopularityCount; ++i)
        writeInt32(b + saveOffset::popularity + 4 * i, g.popularity[i]);
    for (int col = 0; col < kColumns; ++col) {
        for (int row = 1; row <= kRows; ++row) {
            const std::string& tag = g.tags[GameState::index(col, row)];
            const size_t length = std::min<size_t>(tag.size(), saveOffset::tagEntry - 1);
            std::uint8_t* entry = b + saveOffset::tag(col, row);
            entry[0] = static_cast<std::uint8_t>(length);
            std::copy_n(tag.data(), length, entry + 1);
        }
    }
    for (int r = 0; r < 3; ++r)
        for (int i = 0; i < 16; ++i)
            writeInt32(b + saveOffset::historyValue(r, i), g.history[r][i]);
    writeInt32(b + saveOffset::savingsLevel, g.savingsLevel);
}

SavedGame decodeRecord(const SaveRecord& buffer) {
    const std::uint8_t* b = buffer.data();
    SavedGame g;
    g.money = readInt32(b + saveOffset::money);
    g.dailyBalance = readInt32(b + saveOffset::dailyBalance);
    g.population = readInt32(b + saveOffset::population);
    g.jobs = readInt32(b + saveOffset::jobs);
    g.housing = readInt32(b + saveOffset::housing);
    for (int i = 0; i < kPopularityCount; ++i)
        g.popularity[i] = readInt32(b + saveOffset::popularity + 4 * i);
    for (int col = 0; col < kColumns; ++col) {
        for (int row = 1; row <= kRows; ++row) {
            const std::uint8_t* entry = b + saveOffset::tag(col, row);
            g.tags[GameState::index(col, row)].assign(reinterpret_cast<const char*>(entry + 1),
                                                      entry[0]);
        }
    }
    for (int r = 0; r < 3; ++r)
        for (int i = 0; i < 16; ++i)
            g.history[r][i] = readInt32(b + saveOffset::historyValue(r, i));
    g.savingsLevel = readInt32(b + saveOffset::savingsLevel);
    return g;
}

namespace {
bool asciiLetterOrDigit(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}
} // namespace

std::optional<TagProblem> findTagProblem(const SavedGame& g) {
    for (int col = 0; col < kColumns; ++col) {
        for (int row = 1; row <= kRows; ++row) {
            const std::string& tag = g.tags[GameState::index(col, row)];
            if (!std::all_of(tag.begin(), tag.end(), asciiLetterOrDigit))
                return TagProblem{col, row, TagProblem::BadCharacter};
            if (!tag.empty() && tag[0] == 'a' && !buildingItemOfCode(tag))
                return TagProblem{col, row, TagProblem::UnknownBuilding};
        }
    }
    return std::nullopt;
}

} // namespace valdorin
