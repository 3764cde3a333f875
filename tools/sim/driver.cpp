/*
 * Plays a text script against a game session, one command per line, and writes the resulting state
 * as plain text. Driver::run starts the session, then hands each line that is neither blank nor a
 * # comment to execute, which splits it with words, checks argument counts and ranges, and calls
 * session_. Some commands only prepare view_ or random_ instead, such as answers, file names and
 * rigged numbers. Bad input raises ScriptError, which travels up to run and ends the script there.
 */
#include "driver.h"

#include "model/catalogue.h"

#include <algorithm>
#include <charconv>
#include <initializer_list>
#include <string_view>
#include <utility>
#include <vector>

namespace valdorin::sim {

namespace {
// Whitespace between words; a line of nothing else is blank.
constexpr std::string_view kSpace = " \t\v\f\r\n";

// Joins parts into one text.
std::string cat(std::initializer_list<std::string_view> parts) {
    std::string s;
    // The parts are only views, so a caller may pass temporaries such as std::to_string results:
    // they live until the calling expression ends, by which time their text has been copied.
    for (const std::string_view p : parts)
        s.append(p);
    return s;
}

// The words of a line. A word in double quotes may hold whitespace; in it, \" stands for a
// quote and \\ for a backslash.
std::vector<std::string> words(const std::string& line) {
    std::vector<std::string> out;
    // Each round starts with i on the first character of a word and leaves it just past that word.
    // A quote opens a quoted word only here; inside an unquoted word, as in a"b, it is an ordinary
    // character.
    for (size_t i = line.find_first_not_of(kSpace); i != std::string::npos;
         i = line.find_first_not_of(kSpace, i)) {
        if (line[i] != '"') {
            // The last word of a line has no whitespace after it, so npos is brought down to the
            // line's length.
            const size_t end = std::min(line.find_first_of(kSpace, i), line.size());
            out.push_back(line.substr(i, end - i));
            i = end;
            continue;
        }
        std::string word;
        for (++i; i < line.size() && line[i] != '"'; ++i) {
            if (line[i] == '\\' && i + 1 < line.size() &&
                (line[i + 1] == '"' || line[i + 1] == '\\'))
                ++i;
            word.push_back(line[i]);
        }
        // The loop stops either on the closing quote or at the end of the line; the latter means
        // that the quote never came.
        if (i == line.size())
            throw ScriptError("missing closing quote");
        ++i;
        // Rejects "ab"cd rather than splitting it into two words. A closing quote at the very end
        // of the line is fine.
        if (i < line.size() && kSpace.find(line[i]) == std::string_view::npos)
            throw ScriptError("closing quote not followed by a space");
        // An empty pair of quotes gives an empty word, which still counts as an argument.
        out.push_back(std::move(word));
    }
    return out;
}

// Locale-independent whole number within [lo, hi].
int64_t number(const std::string& word, int64_t lo, int64_t hi) {
    int64_t v = 0;
    // from_chars stops at the first character it can't use, so 12x parses as 12 with end on the x;
    // the check on end turns that down. Leading spaces, a plus sign, an empty word and values
    // beyond int64_t fail as well.
    const auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), v);
    if (ec != std::errc() || end != word.data() + word.size())
        throw ScriptError(cat({"'", word, "' is not a whole number"}));
    if (v < lo || v > hi)
        throw ScriptError(
            cat({word, " is out of range ", std::to_string(lo), " to ", std::to_string(hi)}));
    return v;
}

// Both limits count the command word itself, so 2, 2 means exactly one argument. SIZE_MAX as hi
// leaves the number open. w must not be empty, as the message reads w[0].
void expectCount(const std::vector<std::string>& w, size_t lo, size_t hi) {
    if (w.size() < lo || w.size() > hi)
        throw ScriptError(cat({"wrong number of arguments for '", w[0], "'"}));
}

// Works for any range of numbers std::to_string accepts: 3, 0, -1 becomes "3 0 -1", and an empty
// range gives an empty text. A number's text is never empty, so an empty s can only mean the first
// value.
template <typename Row> std::string joined(const Row& values) {
    std::string s;
    for (const auto& v : values) {
        if (!s.empty())
            s.push_back(' ');
        s.append(std::to_string(v));
    }
    return s;
}
} // namespace

Driver::Driver(std::ostream& out, std::ostream& err)
    : out_(out), err_(err), view_(out), session_(view_, random_) {
    // session_ is built from view_, so view_ can be given its way back to the session only now,
    // when both exist.
    view_.setSession(&session_);
    random_.setFixedClock(true); // the same script always gives the same game
}

// Returns 0 at the end of the script or once the view is closed, and 2 after any exception.
// Commands run before a failing line keep their effect and their output.
int Driver::run(std::istream& in) {
    int lineNumber = 0;
    try {
        session_.startUp();
        view_.active = true; // the main window takes the keyboard once the windows are up
        for (std::string line; std::getline(in, line);) {
            // Blank and comment lines count too, so the number in an error message matches the one
            // in an editor.
            ++lineNumber;
            if (!line.empty() && line.back() == '\r') // Windows line ends
                line.pop_back();
            if (line.find('\0') != std::string::npos) // would cut a path short unseen
                throw ScriptError("NUL byte in the line");
            const auto first = line.find_first_not_of(kSpace);
            if (first == std::string::npos || line[first] == '#')
                continue;
            execute(line);
            // Once the view is closed the rest of the script is left unread, so even mistakes in
            // later lines go unnoticed.
            if (view_.closed) {
                out_ << "closed\n";
                return 0;
            }
        }
    } catch (const std::exception& e) {
        // Puts the output so far ahead of the message when both streams end up in the same place.
        out_.flush();
        err_ << "valdorin-sim: line " << lineNumber << ": " << e.what() << '\n';
        return 2;
    }
    return 0;
}

// Needs a line with at least one word, which run ensures by skipping blank ones; otherwise w[0]
// would not exist.
void Driver::execute(const std::string& line) {
    const std::vector<std::string> w = words(line);
    const std::string& cmd = w[0];
    if (cmd == "seed") {
        expectCount(w, 2, 2);
        random_.seed(static_cast<uint64_t>(number(w[1], 0, INT64_MAX)));
    } else if (cmd == "rig") {
        expectCount(w, 2, SIZE_MAX);
        std::vector<int32_t> values;
        // All values are checked before random_ sees any. The upper limit keeps the narrowing cast
        // from changing a value.
        for (size_t i = 1; i < w.size(); ++i)
            values.push_back(static_cast<int32_t>(number(w[i], 0, INT32_MAX)));
        random_.rig(values);
    } else if (cmd == "answer") {
        expectCount(w, 2, SIZE_MAX);
        for (size_t i = 1; i < w.size(); ++i) {
            const std::string& a = w[i];
            if (a != "yes" && a != "no" && a != "ok" && a != "cancel" && a != "close")
                throw ScriptError(cat({"unknown answer '", a, "'"}));
            // Appended, so several answer lines add up in script order; file does the same with
            // its names.
            view_.answers.push_back(a);
        }
    } else if (cmd == "file") {
        expectCount(w, 2, SIZE_MAX);
        view_.files.insert(view_.files.end(), w.begin() + 1, w.end());
    } else if (cmd == "active") {
        expectCount(w, 2, 2);
        if (w[1] != "yes" && w[1] != "no")
            throw ScriptError("active takes yes or no");
        view_.active = w[1] == "yes";
    } else if (cmd == "new") {
        expectCount(w, 1, 1);
        session_.newGame();
    } else if (cmd == "press") {
        expectCount(w, 3, 6);
        const int col = static_cast<int>(number(w[1], 0, kColumns - 1));
        // Row 0 is accepted here although printLots lists rows from 1, so rows have one more valid
        // value than columns have by their limits: 0 to kRows against 0 to kColumns - 1.
        const int row = static_cast<int>(number(w[2], 0, kRows));
        Modifiers held;
        // The keys may come in any order, and naming one twice changes nothing.
        for (size_t i = 3; i < w.size(); ++i) {
            if (w[i] == "ctrl")
                held.ctrl = true;
            else if (w[i] == "shift")
                held.shift = true;
            else if (w[i] == "alt")
                held.alt = true;
            else
                throw ScriptError(cat({"unknown key '", w[i], "'"}));
        }
        session_.press({col, row}, held);
    } else if (cmd == "build") {
        expectCount(w, 2, 2);
        const std::optional<Building> building = buildingOfCode(w[1]);
        if (!building)
            throw ScriptError(cat({"no building '", w[1], "'"}));
        // The lot menu of the script belongs to the selected lot, wherever an event moved it.
        session_.build(session_.selected(), *building);
    } else if (cmd == "demolish") {
        expectCount(w, 1, 1);
        session_.demolish(session_.selected());
    } else if (cmd == "tick") {
        expectCount(w, 1, 2);
        const int64_t n = w.size() == 2 ? number(w[1], 0, INT32_MAX) : 1;
        // The conditions are tested before every tick, because a tick may stop the timer or close
        // the view. With the timer stopped, tick 100 does nothing and is no error.
        for (int64_t i = 0; i < n && session_.timerRunning() && !view_.closed; ++i)
            session_.tick();
    } else if (cmd == "speed") {
        expectCount(w, 2, 2);
        session_.setSpeed(static_cast<int>(number(w[1], 0, kTopSpeed)));
    } else if (cmd == "savings") {
        expectCount(w, 2, 2);
        session_.setSavings(static_cast<int>(number(w[1], -3, 3)));
    } else if (cmd == "pause") {
        expectCount(w, 1, 1);
        session_.togglePause();
    } else if (cmd == "cash") {
        expectCount(w, 1, 1);
        session_.cashBonus();
    } else if (cmd == "save") {
        expectCount(w, 1, 1);
        session_.save();
    } else if (cmd == "load") {
        expectCount(w, 1, 1);
        session_.load();
    } else if (cmd == "quit") {
        expectCount(w, 1, 1);
        session_.quit();
    } else if (cmd == "stats") {
        expectCount(w, 1, 1);
        session_.showStatistics();
    } else if (cmd == "hidestats") {
        expectCount(w, 1, 1);
        // Changes only the view's flag; the session is not called.
        view_.statsVisible = false; // Escape in the statistics window
    } else if (cmd == "graph") {
        expectCount(w, 2, 2);
        for (const std::string& l :
             printGraphLines(session_.state(), static_cast<int>(number(w[1], 1, 3))))
            out_ << l << '\n';
    } else if (cmd == "print") {
        expectCount(w, 1, 2);
        if (w.size() == 1)
            print();
        else if (w[1] == "lots")
            printLots();
        else if (w[1] == "stats")
            for (const std::string& l : printStatsLines(view_.stats))
                out_ << l << '\n';
        else
            throw ScriptError(cat({"unknown print '", w[1], "'"}));
    } else {
        throw ScriptError(cat({"unknown command '", cmd, "'"}));
    }
}

void Driver::print() {
    const GameState& s = session_.state();
    out_ << "money: " << s.money << '\n'
         << "balance: " << s.dailyBalance << '\n'
         << "population: " << s.population << '\n'
         << "housing: " << s.housing << '\n'
         << "jobs: " << s.jobs << '\n'
         << "popularity: " << joined(s.popularity) << '\n'
         << "day: " << s.day << '\n'
         << "selected: " << s.selCol << ' ' << s.selRow << '\n'
         << "savings: " << s.savingsLevel << '\n'
         << "speed: " << s.speedLevel << '\n'
         << "paused: " << (session_.paused() ? "yes" : "no") << '\n'
         << "timer: " << (session_.timerRunning() ? "running " : "stopped ")
         << session_.timerPeriod() << '\n';
    for (int i = 0; i < 4; ++i)
        out_ << "status" << i << ": " << session_.statusTexts()[i] << '\n';
    for (int i = 0; i < 4; ++i)
        out_ << "news" << i << ": " << session_.news()[i] << '\n';
    for (int i = 0; i < 3; ++i)
        out_ << "history" << i << ": " << joined(s.history[i]) << '\n';
    // Collects the codes in catalogue order, by category and then by item, whatever order they
    // were built in.
    std::string checked;
    for (int c = 0; c < kCategoryCount; ++c)
        for (int i = 0; i < static_cast<int>(categories()[c].items.size()); ++i)
            if (session_.isMarkedBuilt(Building{c, i})) {
                if (!checked.empty())
                    checked.push_back(' ');
                checked.append(categories()[c].items[i].code);
            }
    out_ << "checked: " << (checked.empty() ? "none" : checked) << '\n';
    const BuildingType& b = s.currentBuilding;
    // A dash stands in for an empty code so that the numbers keep their position in the line. The
    // name comes last, behind a bar, so spaces in it can't be mistaken for further fields.
    out_ << "current: " << (b.code.empty() ? "-" : b.code) << ' ' << b.cost << ' ' << b.housing
         << ' ' << b.jobs << ' ' << b.balance << ' ' << joined(b.effects) << " | " << b.name
         << '\n';
}

void Driver::printLots() {
    const GameState& s = session_.state();
    // Goes down one column before moving to the next: 0 1, 0 2 and so on to 0 kRows, then 1 1.
    // Rows count from 1, columns from 0.
    for (int col = 0; col < kColumns; ++col)
        for (int row = 1; row <= kRows; ++row) {
            const LotContent& lot = s.lot(col, row);
            out_ << "lot " << col << ' ' << row << ' ' << lot.tag << ' ' << lot.picture << ' '
                 << lot.hint << '\n';
        }
}

} // namespace valdorin::sim
