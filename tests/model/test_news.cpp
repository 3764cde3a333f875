/*
 * Drives the four-line news list and the two calls that speak to the player, report and askOrTell.
 * Each case works on a fresh Fixture: it sets the speed, savings or window state in f.s and
 * f.view, calls f.game, then reads back the game's news and the dialogs the fake view recorded.
 * Index 0 of the news is the newest line. Speed level 8 is the top speed, where these cases expect
 * news lines in place of dialogs.
 */
#include "tests/support/game_fixture.h"

#include <gtest/gtest.h>

using namespace valdorin;
using namespace valdorin::testing;

TEST(News, ListKeepsTheFourNewestLinesNewestOnTop) {
    Fixture f;
    EXPECT_EQ(f.game.news()[1], "Děkuji za hraní a doufám že tuto hru co nejvíce rozšíříte!");
    for (const char* line : {"L1", "L2", "L3", "L4", "L5"})
        f.game.postNews(line);
    const std::array<std::string, 4> expected{"L5", "L4", "L3", "L2"};
    EXPECT_EQ(f.game.news(), expected);
    EXPECT_EQ(f.view.newsShown, expected);
}

TEST(News, ReportOnceRuleStartsComparingAtTwoStoredTexts) {
    Fixture f;
    f.game.report(DialogType::Information, "A");
    f.game.report(DialogType::Information, "A"); // one stored text is not searched
    // Two texts are stored by now, so this third "A" is found and dropped: no dialog and no
    // further entry.
    f.game.report(DialogType::Information, "A");
    EXPECT_EQ(f.view.dialogs.size(), 2u);
    EXPECT_EQ(f.game.seenMessages(), (std::vector<std::string>{"A", "A"}));
    f.game.report(DialogType::Warning, "Jste zadlužen!");
    f.game.report(DialogType::Warning, "Jste zadlužen! "); // a trailing blank is another text
    f.game.report(DialogType::Warning, "jste zadlužen!");  // so is another case
    f.game.report(DialogType::Warning, "Jste zadlužen!");
    EXPECT_EQ(f.game.seenMessages().size(), 5u);
    EXPECT_EQ(f.view.dialogs.size(), 5u);
    EXPECT_EQ(f.view.dialogs.back().type, DialogType::Warning);
    EXPECT_EQ(f.view.dialogs.back().buttons, Buttons::Ok);
    // The repeated "Jste zadlužen!" left no news line either, so the lower-case text before it is
    // still on top.
    EXPECT_EQ(f.game.news()[0], "jste zadlužen!");
}

TEST(News, ReportWithoutDialogWhenInactiveOrAtTopSpeedStillCounts) {
    for (const bool topSpeed : {false, true}) {
        Fixture f;
        f.view.active = topSpeed;
        // Level 7 with an inactive window and level 8 with an active one test each reason for
        // silence alone.
        f.s.speedLevel = topSpeed ? 8 : 7;
        f.game.report(DialogType::Information, "X");
        // A second text is needed, because the search for repeats starts at two stored texts; with
        // "X" alone, the later "X" would open a dialog.
        f.game.report(DialogType::Information, "Y");
        EXPECT_TRUE(f.view.dialogs.empty());
        EXPECT_EQ(f.game.news()[0], "Y");
        f.view.active = true;
        f.s.speedLevel = 0;
        f.game.report(DialogType::Information, "X");
        EXPECT_TRUE(f.view.dialogs.empty());
        EXPECT_EQ(f.game.news()[0], "Y");
    }
}

TEST(News, LongTextShowsWholeInTheDialogAndCutInTheNewsLine) {
    Fixture f;
    const std::string text(300, 'z');
    f.game.report(DialogType::Information, text);
    EXPECT_EQ(f.view.lastDialogText(), text);
    EXPECT_EQ(f.game.news()[0], std::string(255, 'z'));
}

TEST(News, AskOrTellQuestionsBelowAndAtTopSpeed) {
    struct Case {
        int speed, savings;
        Answer answer;
        bool result;
        const char* news; // nullptr: nothing on the news list
    } cases[] = {
        {0, -3, Answer::Yes, true, nullptr},
        {7, 0, Answer::No, false, nullptr},
        {0, 0, Answer::Closed, false, nullptr},
        {8, 0, Answer::No, true, "Otázka? (Přijato)"},
        {8, 3, Answer::No, true, "Otázka? (Přijato)"},
        {8, -1, Answer::Yes, false, "Otázka? (Zamítnuto - šetří se)"},
    };
    for (const Case& c : cases) {
        Fixture f;
        f.s.speedLevel = c.speed;
        f.s.savingsLevel = c.savings;
        // At top speed the scripted answer is the opposite of the expected result, so a decision
        // read from the dialog instead of the savings level would fail.
        f.view.answers = {c.answer};
        const auto before = f.game.news();
        EXPECT_EQ(f.game.askOrTell("Otázka?", DialogType::Warning, EventMessage::Question),
                  c.result);
        if (c.news) {
            EXPECT_TRUE(f.view.dialogs.empty());
            EXPECT_EQ(f.game.news()[0], c.news);
        } else {
            ASSERT_EQ(f.view.dialogs.size(), 1u);
            EXPECT_EQ(f.view.dialogs[0].buttons, Buttons::YesNo);
            EXPECT_EQ(f.game.news(), before);
        }
    }
}

TEST(News, AskOrTellInformationAlwaysPostsOneLine) {
    for (const int speed : {0, 8}) {
        Fixture f;
        f.s.speedLevel = speed;
        EXPECT_TRUE(f.game.askOrTell("Zpráva", DialogType::Error, EventMessage::Report));
        EXPECT_EQ(f.view.dialogs.size(), speed == 8 ? 0u : 1u);
        EXPECT_EQ(f.game.news()[0], "Zpráva");
        EXPECT_EQ(f.game.news()[1], initialNews()[0]);
    }
}

TEST(News, DecisionLineIsCutTo255Characters) {
    Fixture f;
    f.s.speedLevel = 8;
    f.game.askOrTell(std::string(250, 'q'), DialogType::Information, EventMessage::Question);
    // The suffix adds five characters to the 250, and "ř" counts as one of them although it takes
    // two bytes.
    EXPECT_EQ(f.game.news()[0], std::string(250, 'q') + " (Při");
}
