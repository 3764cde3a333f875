// The saved-game file byte by byte.
#include "save_fixture.h"

#include "model/catalogue.h"

#include <algorithm>

using namespace valdorin;
using namespace valdorin::testing;
using namespace std::string_literals;

namespace {
// Reads four bytes at an absolute file offset without a bounds check, which is why both tests that
// call it first assert the size of the file.
int32_t at(const Bytes& b, size_t offset) {
    return readInt32(b.data() + offset);
}
// An entry is one length byte followed by the text, so the text starts at o + 1 and b[o] alone
// says where it ends. Bytes beyond that length can be left over from an earlier tag and are not
// returned. Columns count from 0 but rows from 1.
std::string tagAt(const Bytes& b, int col, int row) {
    const size_t o = saveOffset::tag(col, row);
    return std::string(reinterpret_cast<const char*>(b.data() + o + 1), b[o]);
}
} // namespace

TEST(Record, KnownStateLandsAtItsOffsetsLittleEndian) {
    SaveFixture f;
    // Each field gets a value of its own, so two fields written in each other's place cannot pass.
    // The four bytes of 0x01020304 all differ, which makes the byte order visible.
    f.s.money = -123'456;
    f.s.dailyBalance = 0x01020304;
    f.s.population = 7;
    f.s.jobs = 8;
    f.s.housing = 9;
    f.s.popularity = {-1, 2, -3, 4, -5, 6};
    // Row and index can be read back from a value: row 1, index 0 gives 100 + 0 - 20 = 80.
    for (int r = 0; r < 3; ++r)
        for (int i = 0; i < 16; ++i)
            f.s.history[r][i] = 100 * r + i - 20;
    f.game.setSavingsLevel(-2);
    // These lots sit at the edges of the table: the first and last row of column 0, the first row
    // of column 1 and the very last entry. A wrong step between rows or columns would move at
    // least one of them.
    f.game.setLotTag(0, 1, "a11A12");
    f.game.setLotTag(0, 8, "bb19");
    f.game.setLotTag(1, 1, "a73A22D11");
    f.game.setLotTag(12, 8, "a45A139");
    f.save(f.dir / "known.kdr");

    const Bytes b = readBytes(f.dir / "known.kdr");
    ASSERT_EQ(b.size(), 26'864u);
    // Raw bytes of two fields, so the byte order itself is checked.
    EXPECT_EQ((Bytes{b.begin(), b.begin() + 8}),
              (Bytes{0xC0, 0x1D, 0xFE, 0xFF, 0x04, 0x03, 0x02, 0x01}));
    EXPECT_EQ(at(b, 8), 7);  // population
    EXPECT_EQ(at(b, 12), 8); // jobs before housing
    EXPECT_EQ(at(b, 16), 9);
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(at(b, 20 + 4 * i), f.s.popularity[i]) << "popularity " << i;
    EXPECT_EQ(b[44], 6);
    EXPECT_EQ(tagAt(b, 0, 1), "a11A12");
    EXPECT_EQ(tagAt(b, 0, 8), "bb19"); // offset 44 + 7 × 256
    EXPECT_EQ(b[44 + 7 * 256 + 1], 'b');
    EXPECT_EQ(tagAt(b, 1, 1), "a73A22D11"); // offset 44 + 2048
    EXPECT_EQ(b[44 + 2048], 9);
    EXPECT_EQ(tagAt(b, 12, 8), "a45A139"); // the last entry ends where the history begins
    EXPECT_EQ(44 + 2048 * 12 + 256 * 7 + 256, 26'668);
    EXPECT_EQ(at(b, 26'668), -20);          // money row, newest
    EXPECT_EQ(at(b, 26'668 + 15 * 4), -5);  // money row, oldest
    // A history row takes 16 × 4 = 64 bytes, so the rows start at 26,668, 26,732 and 26,796, and
    // the savings level follows at 26,796 + 64 = 26,860.
    EXPECT_EQ(at(b, 26'732), 80);           // population row
    EXPECT_EQ(at(b, 26'796 + 15 * 4), 195); // popularity row, oldest
    EXPECT_EQ(at(b, 26'860), -2);
    EXPECT_EQ(Bytes(b.begin() + 26'860, b.end()), (Bytes{0xFE, 0xFF, 0xFF, 0xFF}));
}

TEST(Record, FirstSaveOfANewGame) {
    SaveFixture f;
    f.save(f.dir / "Hra.kdr");
    const Bytes b = readBytes(f.dir / "Hra.kdr");
    ASSERT_EQ(b.size(), 26'864u);
    EXPECT_EQ(at(b, 0), 1'000'000);
    // Ten fields of four bytes: daily balance, population, jobs, housing and the six popularity
    // values.
    for (size_t o = 4; o < 44; o += 4)
        EXPECT_EQ(at(b, o), 0) << o;
    for (int col = 0; col < kColumns; ++col) {
        for (int row = 1; row <= kRows; ++row) {
            const size_t o = saveOffset::tag(col, row);
            EXPECT_EQ(tagAt(b, col, row), "be" + std::to_string(col + 1) + std::to_string(row + 1));
            // The rest of an entry is zero only because no longer tag went through the save buffer
            // before. After another save or a load it need not be.
            EXPECT_TRUE(std::all_of(b.begin() + o + 1 + b[o], b.begin() + o + 256,
                                    [](uint8_t c) { return c == 0; }))
                << "bytes after the tag of " << col << "," << row;
        }
    }
    EXPECT_EQ(at(b, saveOffset::historyValue(0, 0)), 1000);
    for (int r = 0; r < 3; ++r)
        for (int i = 0; i < 16; ++i)
            if (r != 0 || i != 0) {
                EXPECT_EQ(at(b, saveOffset::historyValue(r, i)), 0) << r << "," << i;
            }
    EXPECT_EQ(at(b, 26'860), 0);
    EXPECT_EQ(f.view.lastDialogText(), "Hra úspěšně uložena!");
    EXPECT_EQ(f.view.dialogs.back().type, DialogType::Information);
    EXPECT_EQ(f.game.news()[0], "---Hra byla uložena.---");
}

TEST(Record, SaveLoadSaveAppendsTheLotNumberAndCutsAt255) {
    SaveFixture f;
    f.place(0, 1, "a11");
    // With 251 characters there is room for exactly one "D128" before the 255 that a length byte
    // can state.
    std::string longTag(251, 'x');
    longTag[0] = 'b';
    f.game.setLotTag(12, 8, longTag);
    f.save(f.dir / "a.kdr");
    f.load(f.dir / "a.kdr");
    f.save(f.dir / "b.kdr");
    const Bytes a = readBytes(f.dir / "a.kdr");
    const Bytes b = readBytes(f.dir / "b.kdr");
    EXPECT_EQ(tagAt(b, 0, 1), "a11A12D01");
    EXPECT_EQ(tagAt(b, 0, 2), "be13D02");
    EXPECT_EQ(tagAt(b, 10, 8), "be119D108"); // two-digit column: four more characters
    for (int col = 0; col < kColumns; ++col)
        for (int row = 1; row <= kRows; ++row)
            if (col != 12 || row != 8) {
                EXPECT_EQ(tagAt(b, col, row),
                          tagAt(a, col, row) + "D" + std::to_string(col) + std::to_string(row));
            }
    EXPECT_EQ(tagAt(b, 12, 8), longTag + "D128");
    f.load(f.dir / "b.kdr");
    f.save(f.dir / "c.kdr");
    // The second load would make 251 + 4 + 4 = 259 characters. The cut at 255 drops the whole
    // second "D128", so the tag has stopped growing.
    EXPECT_EQ(tagAt(readBytes(f.dir / "c.kdr"), 12, 8), (longTag + "D128D128").substr(0, 255));
    // Fields other than the tags do not change by going through the file.
    EXPECT_EQ(Bytes(a.begin(), a.begin() + 44), Bytes(b.begin(), b.begin() + 44));
    EXPECT_EQ(Bytes(a.begin() + 26'668, a.end()), Bytes(b.begin() + 26'668, b.end()));
}

TEST(Record, EntriesKeepTheTailOfALongerEarlierTag) {
    SaveFixture f;
    f.game.setLotTag(2, 3, "bTHELONGESTTAG");
    f.save(f.dir / "long.kdr");
    f.game.setLotTag(2, 3, "bSHORT");
    f.save(f.dir / "short.kdr");
    const Bytes b = readBytes(f.dir / "short.kdr");
    const size_t o = saveOffset::tag(2, 3);
    EXPECT_EQ(b[o], 6);
    // The six new characters cover only "bTHELO", and "NGESTTAG" stays behind them. The s suffix
    // keeps the final zero byte in the expected string, whose 15 bytes are all compared.
    EXPECT_EQ(std::string(b.begin() + o + 1, b.begin() + o + 16), "bSHORTNGESTTAG\0"s);

    // A load fills the buffer too: its tails are what the next save writes.
    Bytes other = f.recordOfGame();
    const size_t p = saveOffset::tag(5, 5);
    other[p] = 3;
    std::copy_n("b99JUNKJUNK", 11, other.begin() + p + 1);
    writeBytes(f.dir / "junk.kdr", other);
    f.load(f.dir / "junk.kdr");
    f.save(f.dir / "after.kdr");
    const Bytes after = readBytes(f.dir / "after.kdr");
    // The load turns "b99" into "b99D55", whose new half covers "JUN" and leaves "KJUNK". The
    // literal is split after \x06 because a hex escape swallows every hex digit after it, here
    // "b99".
    EXPECT_EQ(std::string(after.begin() + p, after.begin() + p + 13), "\x06"
                                                                      "b99D55KJUNK\0"s);
}

TEST(Record, DecodeIsTheInverseOfEncode) {
    SavedGame g;
    g.money = INT32_MIN;
    g.dailyBalance = INT32_MAX;
    g.popularity = {1, -1, 256, -256, 65'536, -65'537};
    // The lengths grow by 2 from 47 to 253 over the 104 lots, so none reaches the cut at 255,
    // which could not be undone by decoding.
    for (int i = 0; i < kLotCount; ++i)
        g.tags[i] = std::string(static_cast<size_t>(i * 2 + 47), static_cast<char>('A' + i % 26));
    g.history[2][15] = -7;
    g.savingsLevel = 99;
    SaveRecord r{};
    encodeRecord(g, r);
    EXPECT_EQ(decodeRecord(r), g);
}
