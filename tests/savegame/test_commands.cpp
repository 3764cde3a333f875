// The save and load commands and the offer to save, as the player meets them.
#include "save_fixture.h"

#include "model/catalogue.h"
#include "model/pictures.h"

#include <csignal>
#ifndef _WIN32
#include <sys/resource.h>
#endif

using namespace valdorin;
using namespace valdorin::testing;

namespace {

// The tests compare these three questions with the dialog text in full, so a reworded question in
// the program has to be reworded here too.
const char* const kNewText =
    "Pozor! Spuštěním nové hry ztratíte právě rezehranou hru. Přejete si ji před tím uložit?";
const char* const kLoadText =
    "Pozor! Otevřením uložené hry ztratíte právě rezehranou hru. Přejete si ji před tím uložit?";
const char* const kExitText =
    "Pozor! Máte rozehranou hru. Přejete si ji před ukončením hry uložit?";

// A record of a built suburb with a rubble lot and a stored savings level.
Bytes builtRecord(SaveFixture& f, int32_t savingsLevel, int32_t historyPopularity) {
    // The suburb is built in a fixture of its own, so making the record leaves the game, news and
    // dice of the fixture under test as they were.
    SaveFixture other;
    other.place(0, 1, "a11");
    other.place(3, 4, "a73");
    other.place(4, 4, "a73");
    // The rubble lot carries the code of a building type that also stands on two other lots, so a
    // load has to tell the bb prefix from the plain a.
    other.game.setLotTag(6, 2, "bb73");
    other.s.money = 4321;
    other.s.population = 17;
    other.s.popularity[popOverall] = 50;
    // This cell is the one the savings tests vary: a load that moves the savings level works out
    // the change in popularity from it.
    other.s.history[2][1] = historyPopularity;
    other.s.history[0][0] = 77;
    Bytes b = other.recordOfGame();
    // The level goes straight into the finished bytes, so a test can store values such as 7 or -9,
    // which lie outside the range of -3 to 3 that a load accepts unchanged.
    writeInt32(b.data() + saveOffset::savingsLevel, savingsLevel);
    (void)f;
    return b;
}

} // namespace

TEST(Load, ReplacesTheSuburbAndLeavesTheRunningProgramAlone) {
    SaveFixture f;
    writeBytes(f.dir / "town.kdr", builtRecord(f, 0, 0));
    // From here to the status texts the running program gets values that differ from those in the
    // file, so a load that overwrote the day, the speed, the selection or the chosen building
    // would show.
    f.s.day = 400;
    f.s.speedLevel = 4;
    f.select(2, 2);
    f.game.loadBuilding(3, 1);
    f.game.markBuilt(Building{6, 0}); // a type the file does not hold loses its mark
    f.game.postNews("earlier");
    const auto statusBefore = f.game.statusTexts();
    const BuildingType current = f.s.currentBuilding;

    // One draw is queued for each lot, more than the load needs. A draw of 0 gives picture b1 and
    // a draw of 60 gives b3, so the first draw shows which lot is served first.
    std::vector<int32_t> draws(kLotCount, 0);
    draws[0] = 60; // the first empty lot in lot order is (0, 2)
    f.dice.push(draws);
    f.view.files.push_back(f.dir / "town.kdr");
    f.session.load();

    EXPECT_EQ(f.s.money, 4321);
    EXPECT_EQ(f.s.population, 17);
    EXPECT_EQ(f.s.history[0][0], 77);
    EXPECT_EQ(f.s.popularity[popOverall], 50);
    // The digits after A are the lot's column and row counted up by one, those after D the plain
    // indices: lot (0, 1) gives A12 and D01.
    EXPECT_EQ(f.s.lot(0, 1).tag, "a11A12D01");
    EXPECT_EQ(f.s.lot(0, 1).hint, "rodiné domy");
    EXPECT_EQ(f.s.lot(0, 1).picture, "budovy/a11.bmp");
    EXPECT_EQ(f.s.lot(0, 2).picture, "budovy/b3.bmp");
    EXPECT_EQ(f.s.lot(0, 2).hint, "Prázdná parcela");
    EXPECT_EQ(f.s.lot(6, 2).tag, "bb73D62"); // rubble keeps its prefix, looks empty
    EXPECT_EQ(f.s.lot(6, 2).hint, "Prázdná parcela");
    EXPECT_EQ(f.s.lot(6, 2).picture, "budovy/b1.bmp");
    EXPECT_EQ(f.s.lot(3, 4).hint, "velká továrna");
    // The three built lots take no draw, so three of the queued ones are left over. The rubble lot
    // does take one, since it is shown as an empty lot.
    EXPECT_EQ(f.dice.remaining(), 3u); // one draw per empty lot
    // A tag's digits are the category and item counted from one: a11 is (0, 0) and a73 is (6, 2).
    // The two a73 lots share a single mark.
    std::array<bool, kBuildingCount> marks{};
    marks[flatIndex(0, 0)] = marks[flatIndex(6, 2)] = true;
    EXPECT_EQ(f.view.checked, marks);
    // The marks are checked in the view and in the game, since a load that updated just one of
    // them would leave the menu and the rules disagreeing.
    EXPECT_TRUE(f.game.isMarkedBuilt(Building{6, 2}));
    EXPECT_FALSE(f.game.isMarkedBuilt(Building{6, 0}));

    EXPECT_EQ(f.s.day, 400);
    EXPECT_EQ(f.s.speedLevel, 4);
    EXPECT_EQ(f.s.selCol, 2);
    EXPECT_EQ(f.s.selRow, 2);
    EXPECT_EQ(f.s.currentBuilding, current);
    EXPECT_EQ(f.game.statusTexts(), statusBefore); // the next tick shows the loaded values
    // News lines stand newest first. The earlier line moving to index 1 shows that a load adds
    // exactly one line and does not clear the list.
    EXPECT_EQ(f.game.news()[0], "---Hra načtena.---");
    EXPECT_EQ(f.game.news()[1], "earlier");
    EXPECT_EQ(f.view.lastDialogText(), "Hra úspěšně načtena!");
    EXPECT_EQ(f.view.dialogs.back().type, DialogType::Information);
}

TEST(Load, LongerFileIsReadFromItsFirstRecord) {
    SaveFixture f;
    Bytes b = builtRecord(f, 0, 0);
    // Three bytes too many are accepted, while one byte too few is refused, as the test of refused
    // files shows: the size is a minimum, not an exact match.
    b.insert(b.end(), {'x', 0, 0xFF});
    writeBytes(f.dir / "long.kdr", b);
    f.load(f.dir / "long.kdr");
    EXPECT_EQ(f.s.money, 4321);
    EXPECT_EQ(f.view.lastDialogText(), "Hra úspěšně načtena!");
}

TEST(Load, StoredSavingsLevelGoesThroughTheSlider) {
    struct Case {
        // The expected change is the limited stored level minus the slider, times the history
        // value divided by 8 and rounded, with halves going to the even number. Stored -9 with
        // slider 1 and history 12 gives (-3 - 1) * 2 = -8, so popularity ends at 42.
        int32_t stored, slider, historyPopularity, expectedLevel, expectedChange;
    };
    const Case cases[] = {
        {0, 0, 12, 0, 0},    // equal levels: popularity as stored
        {2, 2, 20, 2, 0},    //
        {3, 0, 12, 3, 6},    // 12 / 8 = 1.5 goes to 2
        {3, 0, 20, 3, 6},    // 2.5 goes to 2
        {7, 0, 12, 3, 6},    // limited to +3
        {-9, 1, 12, -3, -8}, // limited to -3
        {-3, 0, 4, -3, 0},   // 0.5 goes to 0
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "stored " << c.stored << ", slider " << c.slider
                                          << ", h " << c.historyPopularity);
        SaveFixture f;
        // The slider has to be set before the load, because the change counts from the level in
        // force at that moment. Whatever this call does to the popularity does not matter: the
        // load puts the stored 50 in its place.
        f.game.setSavingsLevel(c.slider);
        writeBytes(f.dir / "s.kdr", builtRecord(f, c.stored, c.historyPopularity));
        f.load(f.dir / "s.kdr");
        EXPECT_EQ(f.s.savingsLevel, c.expectedLevel);
        // The view is checked as well as the state, so that the slider on screen cannot stay at
        // the old level after a load.
        EXPECT_EQ(f.view.savingsShown, c.expectedLevel);
        EXPECT_EQ(f.s.popularity[popOverall], 50 + c.expectedChange);
    }
}

TEST(Load, RefusedFilesChangeNothing) {
    struct Case {
        const char* name;
        // Receives both the bytes and the fixture, since some refusals come from a damaged record
        // and others from a whole record whose pictures the view cannot show.
        std::function<void(Bytes&, SaveFixture&)> spoil;
        std::string reason;
    };
    // This lot holds a73. The first byte of a stored tag is its length and the characters follow:
    // +1 is the a, +2 the 7 and +3 the 3. Setting +3 to 9 therefore gives a79, and setting the
    // length to 2 gives a7. In the messages the column counts from one, so index 3 reads as 4,
    // while row 4 stays 4.
    const size_t lot34 = saveOffset::tag(3, 4);
    const Case cases[] = {
        {"short", [](Bytes& b, SaveFixture&) { b.pop_back(); },
         "soubor je příliš krátký (26863 bajtů), uložená hra má 26 864 bajtů"},
        {"empty", [](Bytes& b, SaveFixture&) { b.clear(); },
         "soubor je příliš krátký (0 bajtů), uložená hra má 26 864 bajtů"},
        {"accented tag", [&](Bytes& b, SaveFixture&) { b[lot34 + 2] = 0xE8; },
         "parcela ve sloupci 4, řádku 4 má ve značce jiné znaky než písmena bez diakritiky a "
         "číslice"},
        {"space in tag", [&](Bytes& b, SaveFixture&) { b[lot34 + 4] = ' '; },
         "parcela ve sloupci 4, řádku 4 má ve značce jiné znaky než písmena bez diakritiky a "
         "číslice"},
        {"zero byte in tag", [&](Bytes& b, SaveFixture&) { b[lot34 + 1] = 0; },
         "parcela ve sloupci 4, řádku 4 má ve značce jiné znaky než písmena bez diakritiky a "
         "číslice"},
        {"unknown item", [&](Bytes& b, SaveFixture&) { b[lot34 + 3] = '9'; },
         "parcela ve sloupci 4, řádku 4 má značku budovy „a79“, která neoznačuje žádnou budovu"},
        {"unknown category", [&](Bytes& b, SaveFixture&) { b[lot34 + 2] = '8'; },
         "parcela ve sloupci 4, řádku 4 má značku budovy „a83“, která neoznačuje žádnou budovu"},
        {"code cut short", [&](Bytes& b, SaveFixture&) { b[lot34] = 2; },
         "parcela ve sloupci 4, řádku 4 má značku budovy „a7“, která neoznačuje žádnou budovu"},
        {"missing building picture",
         [](Bytes&, SaveFixture& f) { f.view.missingPictures = {"budovy/a73.bmp"}; },
         "nelze zobrazit obrázek parcely „budovy/a73.bmp“"},
        {"missing empty-lot picture", // drawn for the empty lots, so its absence counts
         [](Bytes&, SaveFixture& f) { f.view.missingPictures = {"budovy/b1.bmp"}; },
         "nelze zobrazit obrázek parcely „budovy/b1.bmp“"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SaveFixture f;
        // The running game gets a building, a mark, a day and a savings level unlike those in the
        // file, so a load that failed after copying only part of the record would be noticed.
        f.place(1, 1, "a12");
        f.game.markBuilt(Building{0, 1});
        f.s.day = 33;
        f.game.setSavingsLevel(1);
        Bytes b = builtRecord(f, 0, 0);
        c.spoil(b, f);
        const std::string path = f.dir / "bad.kdr";
        writeBytes(path, b);
        // The snapshot comes after the spoiling and before the load, so it holds exactly the state
        // that the refusal has to preserve.
        const Snapshot before(f);
        // The building placed above makes this a game in progress, so the offer comes before the
        // open dialog and needs an answer.
        f.view.answers.push_back(Answer::No); // the offer to save
        f.load(path);
        // The snapshot also covers the news and the record buffer of the session, so a refused
        // load may neither report itself in the news nor leave the rejected bytes in the buffer.
        EXPECT_EQ(Snapshot(f), before);
        EXPECT_EQ(f.view.dialogs.back().type, DialogType::Error);
        EXPECT_EQ(f.view.lastDialogText(),
                  "Hru se nepodařilo načíst ze souboru „" + path + "“: " + c.reason + ".");
    }
}

TEST(Load, UnreadablePathsChangeNothing) {
    SaveFixture f;
    f.place(1, 1, "a12");
    std::filesystem::create_directory(f.dir.path / "folder.kdr");
    // The name has 244 characters, few enough for a file of that name to exist; together with its
    // folder the path goes over 255. The file holds a valid record, so its length is the only
    // ground for refusing it.
    const std::string longPath = f.dir / (std::string(240, 'n') + ".kdr");
    writeBytes(longPath, f.recordOfGame()); // a file that exists, yet its name is too long
    const std::pair<std::string, std::string> cases[] = {
        {f.dir / "missing.kdr", "soubor nebo složka neexistuje"},
        {f.dir / "folder.kdr", "pod tímto jménem je složka, ne soubor"},
        {longPath, "cesta k souboru je delší než 255 znaků"},
    };
    for (const auto& [path, reason] : cases) {
        SCOPED_TRACE(path);
        const Snapshot before(f);
        f.view.answers.push_back(Answer::No);
        f.load(path);
        EXPECT_EQ(Snapshot(f), before);
        EXPECT_EQ(f.view.lastDialogText(),
                  "Hru se nepodařilo načíst ze souboru „" + path + "“: " + reason + ".");
    }
}

TEST(Load, CancelledOpenDialogChangesNothing) {
    SaveFixture f;
    const Snapshot before(f);
    // An empty optional stands for a file dialog that the player cancels. Nothing is built here,
    // so no offer comes first and the list of dialogs has to stay empty.
    f.view.files.push_back(std::nullopt);
    f.session.load();
    EXPECT_EQ(Snapshot(f), before);
    EXPECT_TRUE(f.view.dialogs.empty());
}

TEST(Save, FailuresKeepTheEarlierFileAndTheGame) {
    SaveFixture f;
    f.place(2, 2, "a11");
    const std::string earlier = f.dir / "earlier.kdr";
    const Bytes earlierBytes(26'864, 0x5A);
    writeBytes(earlier, earlierBytes);
    // A plain file used as a folder in the first path below, which gives a different error from a
    // folder that does not exist.
    writeBytes(f.dir / "plain-file", {1, 2, 3});
    std::filesystem::create_directory(f.dir.path / "folder.kdr");
    const std::pair<std::string, std::string> cases[] = {
        {f.dir / "plain-file/save.kdr", "část cesty není složka"},
        {f.dir / "folder.kdr", "pod tímto jménem je složka, ne soubor"},
        {f.dir / "no-such-folder/save.kdr", "soubor nebo složka neexistuje"},
        {f.dir / (std::string(250, 'n') + ".kdr"), "cesta k souboru je delší než 255 znaků"},
    };
    for (const auto& [path, reason] : cases) {
        SCOPED_TRACE(path);
        const Snapshot before(f);
        // Counted anew for each path, so that a stray file is reported under the path that left
        // it.
        const size_t entries = f.dir.entries();
        f.save(path);
        EXPECT_EQ(Snapshot(f), before); // no news line either
        EXPECT_EQ(f.view.dialogs.back().type, DialogType::Error);
        EXPECT_EQ(f.view.lastDialogText(),
                  "Hru se nepodařilo uložit do souboru „" + path + "“: " + reason + ".");
        EXPECT_EQ(f.dir.entries(), entries); // no file made, no temporary left behind
    }
    // None of the failing paths names this file; it lies in the same folder and has to come
    // through all four failures byte for byte.
    EXPECT_EQ(readBytes(earlier), earlierBytes);
}

// A file size limit exists only on POSIX systems.
#ifndef _WIN32
TEST(Save, WriteFailingHalfwayLeavesTheEarlierFileWhole) {
    SaveFixture f;
    f.place(2, 2, "a11");
    const std::string target = f.dir / "earlier.kdr";
    const Bytes earlierBytes(26'864, 0x5A);
    writeBytes(target, earlierBytes);
    const Snapshot before(f);

    // A file size limit makes the write stop part-way, as a full disk would.
    rlimit old{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &old), 0);
    // Only the soft limit is lowered. The hard limit keeps its value, so the process can raise the
    // soft one again afterwards.
    rlimit small = old;
    small.rlim_cur = 1000;
    // By default this signal ends the process when a write passes the limit. With the signal
    // ignored the write fails with an error instead, which the save can report.
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    // The record needs 26,864 bytes and the limit is 1,000, so the write begins and then fails.
    // The limit applies to the whole process, so it is lifted right after the save, before the
    // checks below read or write anything, and the signal handler comes back only after that.
    f.save(target);
    ::setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldHandler);

    EXPECT_EQ(readBytes(target), earlierBytes);
    EXPECT_EQ(f.dir.entries(), 1u); // the partial temporary file is gone
    EXPECT_EQ(Snapshot(f), before);
    EXPECT_EQ(f.view.lastDialogText(),
              "Hru se nepodařilo uložit do souboru „" + target + "“: soubor je příliš velký.");

    f.save(target); // and with room again, the save replaces the earlier file
    // The comparison is with a record encoded from the current game, so it proves the content of
    // the file and not just its size.
    EXPECT_EQ(readBytes(target), f.recordOfGame());
    EXPECT_EQ(f.game.news()[0], "---Hra byla uložena.---");
}
#endif

TEST(Save, CancelledDialogDoesNothingAndSavingChangesNothing) {
    SaveFixture f;
    f.place(2, 2, "a11");
    f.view.files.push_back(std::nullopt);
    const Snapshot before(f);
    f.session.save();
    EXPECT_EQ(Snapshot(f), before);
    EXPECT_TRUE(f.view.dialogs.empty());

    // A new game is not assumed to be running: the timer is started first, so that the check after
    // the save can notice a pause.
    f.game.setPaused(false);
    f.save(f.dir / "x.kdr");
    EXPECT_TRUE(f.game.timerRunning()); // saving does not pause
    // The tag keeps its short form. A loaded tag carries a D part as well, such as a11A12D01, and
    // saving must not write that form back into the running game.
    EXPECT_EQ(f.game.state().lot(2, 2).tag, "a11A33");
}

TEST(Offer, NothingBuiltAsksNothing) {
    SaveFixture f;
    f.game.setLotTag(5, 5, "bb66"); // rubble is not a game in progress
    f.newGame();
    EXPECT_TRUE(f.session.mayClose());
    writeBytes(f.dir / "g.kdr", f.recordOfGame());
    f.load(f.dir / "g.kdr");
    // The count covers all three commands above: an offer from the new game, the close or the load
    // would have added a dialog to the single success message.
    EXPECT_EQ(f.view.dialogs.size(), 1u);
    EXPECT_EQ(f.view.lastDialogText(), "Hra úspěšně načtena!");
}

TEST(Offer, AnswersAndTheirOutcomes) {
    enum class Command { New, Load, Exit };
    struct Case {
        Command command;
        Answer answer;
        // After a Yes, a cancelled save dialog still lets the command go on, while a save that
        // fails stops it. An answer of No never reaches the save dialog.
        bool saveFails; // else the save dialog is cancelled
        const char* question;
        bool goesOn;
    };
    const Case cases[] = {
        {Command::New, Answer::No, false, kNewText, true},
        {Command::New, Answer::Closed, false, kNewText, true},
        {Command::New, Answer::Yes, false, kNewText, true},
        {Command::New, Answer::Yes, true, kNewText, false},
        {Command::Load, Answer::No, false, kLoadText, true},
        {Command::Load, Answer::Yes, false, kLoadText, true},
        {Command::Load, Answer::Yes, true, kLoadText, false},
        {Command::Exit, Answer::No, false, kExitText, true},
        {Command::Exit, Answer::Yes, false, kExitText, true},
        {Command::Exit, Answer::Yes, true, kExitText, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.question << " answer " << static_cast<int>(c.answer)
                                          << (c.saveFails ? " failing save" : ""));
        SaveFixture f;
        f.place(0, 1, "a11");
        f.view.answers.push_back(c.answer);
        // The folder x does not exist, so saving there fails. This entry has to be queued before
        // the one for the open dialog, since the save dialog comes first.
        if (c.answer == Answer::Yes)
            f.view.files.push_back(c.saveFails ? std::optional<std::string>(f.dir / "x/x.kdr")
                                               : std::nullopt);
        bool wentOn = false;
        if (c.command == Command::New) {
            f.newGame();
            // One building was placed above, so only a new game can make the number of empty lots
            // equal the number of lots.
            wentOn = f.game.countEmptyLots() == kLotCount;
        } else if (c.command == Command::Load) {
            f.view.files.push_back(std::nullopt); // the open dialog, if it comes, is cancelled
            f.session.load();
            // The load went on if the open dialog took its entry. After a failed save that entry
            // is still in the queue, which tells the two outcomes apart.
            wentOn = f.view.files.empty();
        } else {
            wentOn = f.session.mayClose();
        }
        ASSERT_FALSE(f.view.dialogs.empty());
        EXPECT_EQ(f.view.dialogs[0].text, c.question);
        EXPECT_EQ(f.view.dialogs[0].type, DialogType::Warning);
        EXPECT_EQ(f.view.dialogs[0].buttons, Buttons::YesNo);
        EXPECT_EQ(wentOn, c.goesOn);
        EXPECT_EQ(f.view.dialogs.size(), c.saveFails ? 2u : 1u); // the error box
        EXPECT_TRUE(f.view.files.empty() || !c.goesOn);          // every dialog asked was used
    }
}

TEST(Offer, YesSavesBeforeTheNewGame) {
    SaveFixture f;
    f.place(0, 1, "a11");
    f.view.answers = {Answer::Yes, Answer::Ok};
    f.view.files.push_back(f.dir / "before.kdr");
    f.newGame();
    EXPECT_EQ(f.game.countEmptyLots(), kLotCount);
    const Bytes b = readBytes(f.dir / "before.kdr");
    ASSERT_EQ(b.size(), 26'864u);
    // The byte after the length is the first character of the tag. An a there means that the file
    // holds the game with the building, not the empty one that replaced it.
    EXPECT_EQ(b[saveOffset::tag(0, 1) + 1], 'a');
    EXPECT_EQ(f.game.news()[0], "---Nová hra---");
    // With the newest line first, the save standing below the new game shows that the save was
    // done before the game was replaced.
    EXPECT_EQ(f.game.news()[1], "---Hra byla uložena.---");
}

// The win and the early elections end the game through the session: the offer to save comes
// after the rule's question and before the new game or the end, and a save that fails keeps
// the game.
TEST(Offer, ComesWhenARuleEndsTheGame) {
    enum class Rule { Win, Election };
    enum class Save { None, Written, Fails };
    struct Case {
        Rule rule;
        // The same answer means different things: after a win, No starts a new game and Yes plays
        // on; after an election, Yes starts a new game, No ends the program and closing the box
        // does neither.
        Answer choice;        // to the rule's question
        Answer offer;         // to the offer to save
        Save save;            // what the save dialog, if it comes, leads to
        const char* question; // the offer's text; nullptr: no offer comes
        bool newGame;
        bool closes; // the main window is asked to close and may
    };
    const Case cases[] = {
        {Rule::Win, Answer::No, Answer::Yes, Save::Written, kNewText, true, false},
        {Rule::Win, Answer::No, Answer::No, Save::None, kNewText, true, false},
        {Rule::Win, Answer::No, Answer::Yes, Save::Fails, kNewText, false, false},
        {Rule::Win, Answer::Yes, Answer::Yes, Save::None, nullptr, false, false},
        {Rule::Election, Answer::Yes, Answer::Yes, Save::Written, kNewText, true, false},
        {Rule::Election, Answer::Yes, Answer::No, Save::None, kNewText, true, false},
        {Rule::Election, Answer::Yes, Answer::Yes, Save::Fails, kNewText, false, false},
        {Rule::Election, Answer::No, Answer::Yes, Save::Written, kExitText, false, true},
        {Rule::Election, Answer::No, Answer::Yes, Save::Fails, kExitText, false, false},
        {Rule::Election, Answer::Closed, Answer::Yes, Save::None, nullptr, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << (c.rule == Rule::Win ? "win" : "election") << " choice "
                     << static_cast<int>(c.choice) << " offer " << static_cast<int>(c.offer)
                     << " save " << static_cast<int>(c.save));
        SaveFixture f;
        f.view.active = false; // the once-per-run reports go to the news only
        // The fixture has already started a game and so posted the new game line. This marker
        // covers it, so that finding that line on top later means that a second new game began.
        f.game.postNews("marker");
        bool closed = false;
        // Stands in for the main window: a request to close asks the session, which makes its
        // offer with the exit text and may refuse.
        f.view.onClose = [&] { closed = f.session.mayClose(); };
        f.view.answers = {c.choice, c.offer};
        const std::string path = f.dir / (c.save == Save::Fails ? "x/lost.kdr" : "lost.kdr");
        // Without a save no path is queued, so the later check for an empty queue holds for every
        // case only if a save dialog took each path that was queued.
        if (c.save != Save::None)
            f.view.files.push_back(path);
        const char* ruleQuestion;
        if (c.rule == Rule::Win) {
            // Lot (12, 8) stays empty, so the build below fills the suburb and brings the win
            // within that one command.
            f.placeAllButTheLast("a11");
            f.dice.push(std::vector<int32_t>(kLotCount, 0)); // a new game's pictures
            f.session.build({12, 8}, Building{0, 0});
            ruleQuestion = "Blahopřeji, ze zelené louky";
        } else {
            f.place(0, 1, "a11");
            // Low enough for the early elections to come in the single tick below.
            f.s.popularity[popOverall] = -16;
            // The order of the draws matters: the tick draws for its event first, and the pictures
            // are drawn only if a new game follows.
            f.dice.push({1});                                // no event
            f.dice.push(std::vector<int32_t>(kLotCount, 0)); // a new game's pictures
            f.session.tick();
            ruleQuestion = "Vedení města nebylo spokojeno";
        }

        ASSERT_FALSE(f.view.dialogs.empty());
        // A result of 0 means that the text begins with the given words; the rest of the question
        // is not compared.
        EXPECT_EQ(f.view.dialogs[0].text.rfind(ruleQuestion, 0), 0u);
        if (c.question) {
            ASSERT_GE(f.view.dialogs.size(), 2u);
            EXPECT_EQ(f.view.dialogs[1].text, c.question);
        } else {
            EXPECT_EQ(f.view.dialogs.size(), 1u);
        }
        EXPECT_TRUE(f.view.files.empty()); // the save dialog came when it was to
        EXPECT_EQ(std::filesystem::exists(path), c.save == Save::Written);
        if (c.save == Save::Written) {
            EXPECT_EQ(readBytes(path)[saveOffset::tag(0, 1) + 1], 'a'); // the game that ended
        }
        EXPECT_EQ(f.game.countEmptyLots() == kLotCount, c.newGame);
        EXPECT_EQ(f.game.news()[0] == "---Nová hra---", c.newGame);
        EXPECT_EQ(closed, c.closes);
        // The request is counted even when the save then fails. In that case the window was asked
        // once and closed stays false, because the session refused.
        EXPECT_EQ(f.view.closeRequests, c.rule == Rule::Election && c.choice == Answer::No ? 1 : 0);
        // The pause can be checked only where the ended game is still the current one; after a new
        // game the state belongs to that game.
        if (c.rule == Rule::Election && !c.newGame) {
            EXPECT_TRUE(f.game.paused()); // the election paused the game it ended
        }
    }
}

// An ending stops a build or press only until the session has acted on it: the command then
// finishes its steps on whatever game is current.
TEST(Offer, TheEndedCommandFinishesItsSteps) {
    {
        SCOPED_TRACE("an early election on the last lot whose save fails: the win still asked");
        SaveFixture f;
        f.view.active = false;
        f.placeAllButTheLast("a11");
        f.s.popularity[popOverall] = -100;
        // In order: a new game after the election, save first, close the error box, and play on
        // after the win. The failed save cancels the new game, so no picture draws are queued
        // here.
        f.view.answers = {Answer::Yes, Answer::Yes, Answer::Ok, Answer::Yes};
        f.view.files.push_back(f.dir / "x/lost.kdr"); // a folder that does not exist
        f.session.build({12, 8}, Building{0, 0});
        ASSERT_GE(f.view.dialogs.size(), 3u);
        EXPECT_EQ(f.view.dialogs.front().text.rfind("Vedení města nebylo spokojeno", 0), 0u);
        EXPECT_EQ(f.view.dialogs.back().text.rfind("Blahopřeji, ze zelené louky", 0), 0u);
        // Zero empty lots shows both that the building was placed on the last lot and that no new
        // game replaced the full suburb.
        EXPECT_EQ(f.game.countEmptyLots(), 0); // the game that was ended stays
    }
    {
        SCOPED_TRACE("Ctrl+Shift on the last lot: the win starts a new game, Shift builds on it");
        SaveFixture f;
        f.view.active = false;
        f.placeAllButTheLast("a11");
        f.view.answers = {Answer::No, Answer::No};       // a new game, without saving
        f.dice.push(std::vector<int32_t>(kLotCount, 0)); // the new game's pictures
        f.session.press({12, 8}, {.shift = true, .ctrl = true});
        // The new game line is second, since the Shift step that ran afterwards posted a line
        // above it.
        EXPECT_EQ(f.game.news()[1], "---Nová hra---");
        // Exactly one building stands in the new suburb: the one from the Shift step. What the
        // Ctrl step built went with the game that was won.
        EXPECT_EQ(f.game.countEmptyLots(), kLotCount - 1);
        // Only the building code is compared; the rest of the tag depends on the lot.
        EXPECT_EQ(f.game.state().lot(12, 8).tag.substr(0, 3), "a12");
    }
}
