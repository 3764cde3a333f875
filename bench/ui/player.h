// What the benchmark and the screenshots do as the player: the same suburb of 42 lots, built with
// the lot menu, so that events, money and popularity all move.
#pragma once

#include "session/session.h"
#include "ui/main/dialogs.h"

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

} // namespace valdorin::bench
