// The saved-game record, field by field, independent of host byte order and struct layout.
#include "record.h"

#include "model/catalogue.h"

#include <algorithm>

namespace valdorin {

// Each byte is widened to unsigned before shifting, so the sign appears only in the final cast: FE
// FF FF FF becomes 0xFFFFFFFE, which is -2. Four readable bytes are needed at the pointer, with no
// alignment required.
int32_t readInt32(const std::uint8_t* at) {
    const uint32_t u = static_cast<uint32_t>(at[0]) | static_cast<uint32_t>(at[1]) << 8 |
                       static_cast<uint32_t>(at[2]) << 16 | static_cast<uint32_t>(at[3]) << 24;
    return static_cast<int32_t>(u); // two's complement, well defined since C++20
}

// Each narrowing cast keeps the low eight bits, so 300 (0x12C) is stored as 2C 01 00 00 and -2 as
// FE FF FF FF, the form readInt32 takes back.
void writeInt32(std::uint8_t* at, int32_t value) {
    const auto u = static_cast<uint32_t>(value);
    at[0] = static_cast<std::uint8_t>(u);
    at[1] = static_cast<std::uint8_t>(u >> 8);
    at[2] = static_cast<std::uint8_t>(u >> 16);
    at[3] = static_cast<std::uint8_t>(u >> 24);
}

namespace {

// Entries must stay in order of offset, or the compile-time check below fails. The accessors
// return views into the object they are given, so a span must not outlive it.
constexpr Int32Field kInt32Fields[] = {
    {"money", saveOffset::money, 1, [](SavedGame& g) { return std::span(&g.money, 1); },
     [](GameState& s) { return std::span(&s.money, 1); }},
    {"dailyBalance", saveOffset::dailyBalance, 1,
     [](SavedGame& g) { return std::span(&g.dailyBalance, 1); },
     [](GameState& s) { return std::span(&s.dailyBalance, 1); }},
    {"population", saveOffset::population, 1,
     [](SavedGame& g) { return std::span(&g.population, 1); },
     [](GameState& s) { return std::span(&s.population, 1); }},
    {"jobs", saveOffset::jobs, 1, [](SavedGame& g) { return std::span(&g.jobs, 1); },
     [](GameState& s) { return std::span(&s.jobs, 1); }},
    {"housing", saveOffset::housing, 1, [](SavedGame& g) { return std::span(&g.housing, 1); },
     [](GameState& s) { return std::span(&s.housing, 1); }},
    {"popularity", saveOffset::popularity, kPopularityCount,
     [](SavedGame& g) { return std::span<int32_t>(g.popularity); },
     [](GameState& s) { return std::span<int32_t>(s.popularity); }},
    {"history of money", saveOffset::historyValue(historyMoney, 0), kHistoryYears,
     [](SavedGame& g) { return std::span<int32_t>(g.history[historyMoney]); },
     [](GameState& s) { return std::span<int32_t>(s.history[historyMoney]); }},
    {"history of population", saveOffset::historyValue(historyPopulation, 0), kHistoryYears,
     [](SavedGame& g) { return std::span<int32_t>(g.history[historyPopulation]); },
     [](GameState& s) { return std::span<int32_t>(s.history[historyPopulation]); }},
    {"history of popularity", saveOffset::historyValue(historyPopularity, 0), kHistoryYears,
     [](SavedGame& g) { return std::span<int32_t>(g.history[historyPopularity]); },
     [](GameState& s) { return std::span<int32_t>(s.history[historyPopularity]); }},
    {"savingsLevel", saveOffset::savingsLevel, 1,
     [](SavedGame& g) { return std::span(&g.savingsLevel, 1); },
     [](GameState& s) { return std::span(&s.savingsLevel, 1); }, false},
};

// The fields and the tag entries cover the record exactly, without gaps or overlaps.
constexpr bool fieldsTileTheRecord() {
    size_t next = 0;
    for (const Int32Field& f : kInt32Fields) {
        // The tag block has no table entry, so it is stepped over here: popularity ends at 20 + 4
        // * 6 = 44, and 44 + 256 * 104 = 26668 is where the history of money must begin.
        if (next == saveOffset::tags)
            next += saveOffset::tagEntry * kLotCount;
        if (f.offset != next)
            return false;
        next += 4 * f.count;
    }
    // Catches a field missing at the end: the savings level at 26860 takes four bytes and closes
    // the record at 26864.
    return next == kSaveRecordSize;
}
// Only offsets and counts are proved here. An accessor's span must also hold exactly count values,
// because encoding and decoding index by count while the copies between game and save go by the
// span's length.
static_assert(fieldsTileTheRecord());

// The accessors serve reading and writing alike; reading through them changes nothing.
std::span<const int32_t> valuesOf(const SavedGame& g, const Int32Field& f) {
    // The cast is needed because the accessor takes a mutable reference; the return type makes the
    // values read-only again for the caller.
    return f.inSaved(const_cast<SavedGame&>(g));
}
std::span<const int32_t> valuesOf(const GameState& s, const Int32Field& f) {
    return f.inState(const_cast<GameState&>(s));
}

} // namespace

std::span<const Int32Field> int32Fields() {
    return kInt32Fields;
}

SavedGame savedGameOf(const GameState& s) {
    SavedGame g;
    for (const Int32Field& f : kInt32Fields)
        std::ranges::copy(valuesOf(s, f), f.inSaved(g).begin());
    // Both arrays are in lot order, so one index serves both; column and row matter only once the
    // tags are placed in the record.
    for (int i = 0; i < kLotCount; ++i)
        g.tags[i] = s.lots[i].tag;
    return g;
}

// The lots and the savings level in the state stay as they were, so the caller has to apply those
// separately.
void restoreStoredValues(const SavedGame& saved, GameState& state) {
    for (const Int32Field& f : kInt32Fields)
        if (f.loadedAsStored)
            std::ranges::copy(valuesOf(saved, f), f.inState(state).begin());
}

void encodeRecord(const SavedGame& g, SaveRecord& buffer) {
    std::uint8_t* b = buffer.data();
    for (const Int32Field& f : kInt32Fields) {
        const auto values = valuesOf(g, f);
        for (size_t i = 0; i < f.count; ++i)
            writeInt32(b + f.offset + 4 * i, values[i]);
    }
    for (int col = 0; col < kColumns; ++col) {
        // Rows count from 1, and saveOffset::tag subtracts that one: column 0, row 1 lies at 44,
        // and column 1, row 1 at 44 + 256 * 8 = 2092.
        for (int row = 1; row <= kRows; ++row) {
            const std::string& tag = g.tags[GameState::index(col, row)];
            // The cap keeps length byte and text inside one entry. Without it a 300-character tag
            // would store its length as 44 and run into the next entry.
            const size_t length = std::min<size_t>(tag.size(), saveOffset::tagEntry - 1);
            std::uint8_t* entry = b + saveOffset::tag(col, row);
            entry[0] = static_cast<std::uint8_t>(length);
            std::copy_n(tag.data(), length, entry + 1);
        }
    }
}

// Decoding accepts whatever bytes it is given and reports no error; findTagProblem judges the tags
// afterwards.
SavedGame decodeRecord(const SaveRecord& buffer) {
    const std::uint8_t* b = buffer.data();
    SavedGame g;
    for (const Int32Field& f : kInt32Fields) {
        const auto values = f.inSaved(g);
        for (size_t i = 0; i < f.count; ++i)
            values[i] = readInt32(b + f.offset + 4 * i);
    }
    for (int col = 0; col < kColumns; ++col) {
        for (int row = 1; row <= kRows; ++row) {
            const std::uint8_t* entry = b + saveOffset::tag(col, row);
            // The length byte is at most 255, so the read cannot leave the 256-byte entry. Passing
            // the length explicitly keeps zero bytes within a tag, and a length of 0 gives an
            // empty string.
            g.tags[GameState::index(col, row)].assign(reinterpret_cast<const char*>(entry + 1),
                                                      entry[0]);
        }
    }
    return g;
}

namespace {
// Explicit ranges keep the answer independent of the locale, and bytes from 0x80 up fail whether
// char is signed or not.
bool asciiLetterOrDigit(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}
} // namespace

std::optional<TagProblem> findTagProblem(const SavedGame& g) {
    for (int col = 0; col < kColumns; ++col) {
        for (int row = 1; row <= kRows; ++row) {
            const std::string& tag = g.tags[GameState::index(col, row)];
            // This test comes first, so a tag with a bad byte is reported as BadCharacter even if
            // it also names no known building. An empty tag passes it.
            if (!std::all_of(tag.begin(), tag.end(), asciiLetterOrDigit))
                return TagProblem{col, row, TagProblem::BadCharacter};
            if (LotTag(tag).isBuilt() && !LotTag(tag).building())
                return TagProblem{col, row, TagProblem::UnknownBuilding};
        }
    }
    // No problem here speaks for the tags alone; the 32-bit values are not examined.
    return std::nullopt;
}

} // namespace valdorin
