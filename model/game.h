#pragma once

#include "catalogue.h"
#include "random.h"
#include "types.h"
#include "view.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace valdorin {

// What one lot holds and shows.
struct LotContent {
    std::string tag;
    std::string hint;
    std::string picture;
};

// Year-end values of the last sixteen years, newest first ([row][0]), one row per series.
constexpr int kHistoryYears = 16;
enum HistoryRow { historyMoney, historyPopulation, historyPopularity };
using History = std::array<std::array<int32_t, kHistoryYears>, 3>;

// The four panels of the main window's status bar.
enum StatusPanel { statusDate, statusMoney, statusPopulation, statusPopularity };

// The whole suburb. Values are 32-bit as the saved game stores them.
struct GameState {
    int32_t money = 0;        // thousands of CZK, negative = debt
    int32_t dailyBalance = 0; // thousands of CZK a day
    int32_t population = 0;
    int32_t housing = 0;
    int32_t jobs = 0;
    std::array<int32_t, kPopularityCount> popularity{};
    int32_t day = 0; // see calendar.h
    // The lot last pressed or picked by an event: shown state only, no command reads it.
    int32_t selCol = 0;
    int32_t selRow = 0; // 0 names no lot
    std::array<LotContent, kLotCount> lots;
    History history{}; // money in millions, population, overall popularity
    int32_t savingsLevel = 0;
    int32_t speedLevel = 0;
    BuildingType currentBuilding;

    static int index(int col, int row) { return col * kRows + (row - 1); }
    LotContent& lot(int col, int row) { return lots[index(col, row)]; }
    const LotContent& lot(int col, int row) const { return lots[index(col, row)]; }
    const LotContent& lot(Lot at) const { return lot(at.col, at.row); }
};

inline bool isLot(int col, int row) {
    return col >= 0 && col < kColumns && row >= 1 && row <= kRows;
}

// What an event's message is: a question with yes and no, or a report to acknowledge.
enum class EventMessage { Question, Report };

// What the player chose when a rule ended the game (the win, the early election): to go on
// (also when the question was closed), to start a new game, or to end the program. The rule
// stops the running command there; the session offers to save, does what was chosen, and then
// lets the command finish its steps (Game::resume).
enum class Ending { None, NewGame, Quit };

// The game model: the rules of the suburb over one GameState, speaking to the player through a
// View and drawing from one Random source. Front ends reach it through Session.
class Game {
public:
    Game(View& view, Random& random);

    // --- What the player does ---
    // The program starts: the lots empty, their pictures drawn from a clock-seeded source.
    void createGrid();
    // Starts a new game at once; the session offers to save the old one first.
    void newGame();
    // Builds from the lot menu opened on lot; a built lot is rebuilt after a question.
    Ending build(Lot lot, Building building);
    // Demolishes lot's building after a question; an empty lot or no lot does nothing.
    void demolish(Lot lot);
    // A mouse press on a lot: selects it; Ctrl and Shift build, Alt demolishes at once.
    Ending press(Lot lot, Modifiers held);
    // The rest of a build or press that a rule's ending interrupted, run once the session has
    // acted on the ending: on the game that is current then, as the player's command asked
    // (a press with Ctrl and Shift still builds the apartment house; a build whose early
    // election was answered by a failed save still asks whether the suburb is complete).
    // Returns the next ending, if a step ends the game again.
    Ending resume();
    // One tick: an expiry of the tick timer, or with advanceDay false the statistics' showing,
    // which keeps the day. Skipped while a dialog is open. An ending stops it before the
    // statistics are refreshed, so that they show the game that follows (refreshStatistics).
    Ending runTick(bool advanceDay);
    void setSpeed(int level);
    // Moves the savings slider: its effect on popularity, and the slider shown.
    void setSavings(int level);
    void setPaused(bool paused);
    void togglePause() { setPaused(!paused_); }
    void cashBonus();
    // Shows the state in the statistics window when it is open.
    void refreshStatistics();

    // --- What is shown ---
    const GameState& state() const { return s_; }
    const std::array<std::string, 4>& news() const { return news_; }
    const std::vector<std::string>& seenMessages() const { return seenMessages_; }
    const std::array<std::string, 4>& statusTexts() const { return status_; }
    // The building menu's mark that one of these stands in the suburb. A build sets it before
    // its checks, so a build refused for want of housing leaves it set.
    bool isMarkedBuilt(Building building) const;
    int countEmptyLots() const;
    // Built lots holding the building; a tag is compared by its category and item digits only.
    int countLotsWith(Building building) const;
    bool anythingBuilt() const;
    bool paused() const { return paused_; }
    bool timerRunning() const { return timerRunning_; }
    int timerPeriod() const { return timerPeriod_; }
    bool speedControlsEnabled() const { return speedEnabled_; }
    const std::string& speedText() const { return speedText_; }
    bool dialogOpen() const { return dialogDepth_ > 0; }

    // --- For the session and the saved games ---
    // The View the game speaks through; the session shows its windows through it. Dialogs go
    // through the members below instead, which hold the ticks back while they are open.
    View& view() { return view_; }
    // Every dialog goes through these, so ticks that fall due meanwhile are skipped and nothing
    // shared changes under a waiting command.
    Answer dialog(DialogType type, std::string_view text, Buttons buttons);
    std::optional<std::string> saveFileDialog();
    std::optional<std::string> openFileDialog();
    // An information box, then a line in the news list.
    void confirm(std::string_view dialogText, std::string_view newsLine);
    // The pictures a loaded game's lots will show; the empty lots' are drawn now, in lot order.
    std::array<std::string, kLotCount> picturesFor(const std::array<std::string, kLotCount>& tags);
    // Replaces the game by a loaded one: stored is the state with the file's values written in
    // (its savings level is not used), savingsLevel the stored level, tags the lots' tags as
    // stored, pictures what picturesFor gave for them.
    void restore(const GameState& stored, int savingsLevel,
                 const std::array<std::string, kLotCount>& tags,
                 const std::array<std::string, kLotCount>& pictures);

protected:
    // --- Steps of the rules: the game's own; its tests reach them through a subclass ---
    GameState& state() { return s_; }
    Random& random() { return random_; }
    void resetGame();
    void setSavingsLevel(int level);
    void markBuilt(Building building);
    void unmarkBuilt(Building building);
    void unmarkAllBuilt();
    void setLotTag(int col, int row, std::string tag);
    void setLotHint(int col, int row, std::string hint);
    void setLotPicture(int col, int row, std::string file);
    // Loads a building item (its component name and hint) into currentBuilding, which the
    // driver shows; returns what was loaded.
    BuildingType loadBuilding(std::string_view componentName, std::string_view hint);
    BuildingType loadBuilding(int category, int item);
    // Puts the building on the lot: its tag, and its figures added to the suburb's.
    void putBuilding(int col, int row, const BuildingType& type);
    std::string randomEmptyPicture();
    void postNews(std::string_view line);
    // A report shown once per run: a dialog while the main window is active, and the news.
    void report(DialogType type, std::string_view text);
    // An event's question or report; at top speed nobody is asked and the savings answer.
    bool askOrTell(std::string_view text, DialogType type, EventMessage kind);
    void updateDate(bool advanceDay);
    void updateMoney();
    void updatePopulation();
    // The popularity step; the early elections end the game.
    Ending updatePopularity();
    // The day's money, population and popularity steps, as a tick and a build run them.
    Ending runDaySteps();
    void shiftHistory();
    void rollEvent();
    // Selects a lot at random and loads its building; an empty lot's has cost 0.
    BuildingType pickRandomLot();
    void eventFire();
    void eventVandals();
    void eventStrike();
    void eventModernise();
    void eventInvest();
    void eventWife();
    static int32_t vandalDamage(int32_t cost, int policeStations, int32_t k);

private:
    struct DialogScope {
        int& depth;
        explicit DialogScope(int& d) : depth(d) { ++depth; }
        ~DialogScope() { --depth; }
    };
    void applyTimer(bool running, int period);
    // One step of a build or press, kept in remaining_ until it has run.
    struct Step {
        enum Kind { Build, CheckComplete, QuickDemolish } kind;
        Lot lot;
        Building building{};
    };
    Ending runStep(const Step& step);
    Ending buildOn(Lot lot, Building building);
    Ending checkComplete();
    void buildAt(int col, int row, const BuildingType& type);
    void clearAt(int col, int row, const BuildingType& type);
    // Adds count (1 or -1) times the building's housing, jobs, daily balance and popularity.
    void addBuildingFigures(const BuildingType& type, int count);
    // Loads the lot's own building type (into currentBuilding too) and returns it.
    BuildingType loadLotType(int col, int row);
    void select(Lot lot);
    void setStatus(StatusPanel panel, std::string text);
    // Whether the panel's text is to be written from these figures: not when it was last written
    // from the same ones (most ticks change most panels not, and formatting them would be most of
    // a tick's work). Notes them.
    bool statusFiguresChanged(StatusPanel panel, std::array<int64_t, 2> figures);
    void addPopOverall(int64_t delta);
    void addMoney(int64_t delta);

    View& view_;
    Random& random_;
    GameState s_;
    std::array<bool, kBuildingCount> builtMarks_{};
    std::vector<Step> remaining_; // of the running build or press, next step first
    std::array<std::string, 4> news_;
    std::vector<std::string> seenMessages_;
    std::array<std::string, 4> status_{"Datum", "Peníze: ", "Obyvatelé:", "Popularita:"};
    std::array<std::optional<std::array<int64_t, 2>>, 4> statusFigures_;
    bool paused_ = false;
    bool timerRunning_ = false;
    int timerPeriod_ = 1000;
    bool speedEnabled_ = true;
    std::string speedText_ = "Rychlost hry (1)";
    int dialogDepth_ = 0;
};

// The four lines of the news list when the program starts.
std::array<std::string, 4> initialNews();

} // namespace valdorin
