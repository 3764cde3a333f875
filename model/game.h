#pragma once

#include "catalogue.h"
#include "random.h"
#include "types.h"
#include "view.h"

#include <array>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace valdorin {

struct Lot {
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
    int32_t selCol = 0;
    int32_t selRow = 0; // 0 names no lot
    std::array<Lot, kLotCount> lots;
    History history{}; // money in millions, population, overall popularity
    int32_t savingsLevel = 0;
    int32_t speedLevel = 0;
    BuildingType currentBuilding;

    static int index(int col, int row) { return col * kRows + (row - 1); }
    Lot& lot(int col, int row) { return lots[index(col, row)]; }
    const Lot& lot(int col, int row) const { return lots[index(col, row)]; }
};

inline bool isLot(int col, int row) {
    return col >= 0 && col < kColumns && row >= 1 && row <= kRows;
}

// Why the game in progress might be lost; chooses the wording of the offer to save.
enum class OfferReason { NewGame, Load, Exit };

// The game model: the rules of the suburb over one GameState, speaking to the player through a
// View and drawing from one Random source. Operation names follow the game's handlers.
class Game {
public:
    // The saved-games layer fills these; without it nothing is offered and Ctrl+S/Ctrl+O do
    // nothing. offerToSave returns false when the asking command must stop.
    struct Hooks {
        std::function<bool(OfferReason)> offerToSave;
        std::function<void()> save;
        std::function<void()> load;
    };

    Game(View& view, Random& random);

    GameState& state() { return s_; }
    const GameState& state() const { return s_; }
    View& view() { return view_; }
    Random& random() { return random_; }
    void setHooks(Hooks hooks) { hooks_ = std::move(hooks); }

    // --- Lots and state ---
    void createGrid();
    void resetGame();
    int countLots(std::string_view key) const;
    void setSavingsLevel(int level);
    void checkBuilding(int category, int item);
    void uncheckBuilding(int category, int item);
    bool isChecked(int category, int item) const;
    void setLotTag(int col, int row, std::string tag);
    void setLotHint(int col, int row, std::string hint);
    void setLotPicture(int col, int row, std::string file);

    // --- Catalogue ---
    // Loads a building item (its component name and hint) into currentBuilding.
    void databaze(std::string_view componentName, std::string_view hint);
    void databaze(int category, int item);
    void setBuildingParams(int32_t cost, int32_t housing, int32_t jobs, int32_t balance,
                           int32_t overall, int32_t women, int32_t children, int32_t youth,
                           int32_t adults, int32_t seniors);
    std::string randomEmptyPicture();

    // --- News and decisions ---
    const std::array<std::string, 4>& news() const { return news_; }
    const std::vector<std::string>& seenMessages() const { return seenMessages_; }
    void postNews(std::string_view line);
    void zprava(DialogType type, std::string_view text);
    bool askOrTell(std::string_view text, DialogType type, int form);
    std::string messageBuffer;

    // --- Calendar and economy ---
    void updateDate(bool fromTimer);
    void updateMoney();
    void updatePopulation();
    void updatePopularity();
    void shiftHistory();
    const std::array<std::string, 4>& statusTexts() const { return status_; }

    // --- Construction ---
    void menuklik(int category, int item);
    void buildOnLot();
    void clearLot();
    void zbouratClick();
    void statobrMouseDown(int col, int row, Modifiers held);

    // --- Random events ---
    void rollEvent();
    void pickRandomLot();
    void eventFire();
    void eventVandals();
    void eventStrike();
    void eventModernise();
    void eventInvest();
    void eventWife();
    static int32_t vandalDamage(int32_t cost, int policeStations, int32_t k);

    // --- Daily tick, speed and pause ---
    void behTimer(bool fromTimer);
    void rychlostpChange(int position);
    void pauzaClick();
    // Sets the pause button's state (shown at once); pauzaClick applies it.
    void setPauseDown(bool down);
    bool pauseDown() const { return pauseDown_; }
    bool timerRunning() const { return timerRunning_; }
    int timerPeriod() const { return timerPeriod_; }
    bool speedControlsEnabled() const { return speedEnabled_; }
    const std::string& speedLabel() const { return speedLabel_; }

    // --- Commands of the main window ---
    void novaClick();
    // The main window is closing; false when the close must not go ahead.
    bool formClose();
    void formKeyDown(int keyCode, Modifiers held);
    void cashBonus();
    // The save and load commands (tool bar, Ctrl+S, Ctrl+O), provided by the saved-games layer.
    void SaveClick();
    void loadClick();

    // --- Dialogs: every dialog goes through these, so ticks that fall due meanwhile are
    // skipped and nothing shared changes under a waiting command ---
    Answer dialog(DialogType type, std::string_view text, Buttons buttons);
    std::optional<std::string> saveFileDialog();
    std::optional<std::string> openFileDialog();
    bool dialogOpen() const { return dialogDepth_ > 0; }

private:
    struct DialogScope {
        int& depth;
        explicit DialogScope(int& d) : depth(d) { ++depth; }
        ~DialogScope() { --depth; }
    };
    void applyTimer(bool running, int period);
    void buildAt(int col, int row, const BuildingType& type);
    void clearAt(int col, int row, const BuildingType& type);
    // Loads the lot's own building type into currentBuilding and returns it.
    BuildingType loadLotType(int col, int row);
    bool selectionValid() const { return isLot(s_.selCol, s_.selRow); }
    void compose(std::string_view piece); // appends to messageBuffer, keeping a short text
    void setStatus(StatusPanel panel, std::string text);
    void addPopOverall(int64_t delta);
    void addMoney(int64_t delta);

    View& view_;
    Random& random_;
    Hooks hooks_;
    GameState s_;
    std::array<bool, kBuildingCount> checked_{};
    std::array<std::string, 4> news_;
    std::vector<std::string> seenMessages_;
    std::array<std::string, 4> status_{"Datum", "Peníze: ", "Obyvatelé:", "Popularita:"};
    bool pauseDown_ = false;
    bool timerRunning_ = false;
    int timerPeriod_ = 1000;
    bool speedEnabled_ = true;
    std::string speedLabel_ = "Rychlost hry (1)";
    int dialogDepth_ = 0;
};

// The four lines of the news list when the program starts.
std::array<std::string, 4> initialNews();

} // namespace valdorin
