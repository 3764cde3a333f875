// What the benchmark and the screenshots do as the player: the same suburb of 42 lots, built with
// the lot menu, so that events, money and popularity all move; the benchmark then develops it to
// 103 lots.
#pragma once

#include "session/session.h"
#include "ui/main/dialogs.h"

#include <iterator>

namespace valdorin::bench {

// Answers every dialog at once with its first button, and cancels file dialogs.
struct QuickDialogs : ui::DialogProvider {
    int shown = 0;
    Answer message(QWidget*, DialogType, const QString&, Buttons b) override {
        ++shown;
        return b == Buttons::YesNo ? Answer::Yes : Answer::Ok;
    }
    std::optional<QString> file(QWidget*, const ui::FileDialogRequest&) override {
        return std::nullopt;
    }
};

// 42 lots: every other column, two rows of each three, family houses above parks. No lot is
// built twice, so no question is asked.
constexpr int kSuburbLots = 42;
inline void buildSuburb(Session& session) {
    for (int col = 0; col < kColumns; col += 2)
        for (int row : {1, 2, 4, 5, 7, 8}) {
            const bool house = row % 3 == 1;
            session.build(Lot{col, row}, Building{house ? 0 : 3, 0}); // family houses, park
        }
}

// The suburb grown to 103 lots: every lot but one (so the game is not won), the gaps filled in
// turn with seven cheaper types, so that events, pictures and hints vary as in a town a player
// has built up. Its debt is paid off within a thousand days, and popularity stays far from the
// early elections.
inline void buildDevelopment(Session& session) {
    // Flats, market, petrol station, cemetery, warehouse, disco, park.
    constexpr Building kTypes[] = {{0, 1}, {2, 0}, {5, 3}, {1, 7}, {6, 0}, {3, 4}, {3, 0}};
    const Lot leftEmpty{kColumns - 2, kRows};
    int next = 0;
    for (int col = 0; col < kColumns; ++col)
        for (int row = 1; row <= kRows; ++row) {
            const bool inSuburb = col % 2 == 0 && row % 3 != 0;
            if (inSuburb || (Lot{col, row} == leftEmpty))
                continue;
            session.build(Lot{col, row}, kTypes[next++ % std::size(kTypes)]);
        }
}

} // namespace valdorin::bench
