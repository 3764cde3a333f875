// The news list, the once-per-run reports and the questions of random events.
#include "game.h"
#include "text.h"

namespace valdorin {

void Game::postNews(std::string_view line) {
    for (int i = 3; i > 0; --i)
        news_[i] = std::move(news_[i - 1]);
    news_[0] = shortText(line);
    view_.showNews(news_);
}

void Game::report(DialogType type, std::string_view text) {
    // With a single stored text nothing is compared, so the first text can be reported twice.
    if (seenMessages_.size() >= 2) {
        for (const std::string& seen : seenMessages_)
            if (seen == text)
                return;
    }
    seenMessages_.emplace_back(text);
    if (view_.mainWindowActive() && s_.speedLevel < kTopSpeed)
        dialog(type, text, Buttons::Ok);
    postNews(text);
}

bool Game::askOrTell(std::string_view text, DialogType type, EventMessage kind) {
    if (kind == EventMessage::Question) {
        if (s_.speedLevel < kTopSpeed)
            return dialog(type, text, Buttons::YesNo) == Answer::Yes;
        // At top speed nobody is asked: the savings measures decide.
        const bool accepted = s_.savingsLevel >= 0;
        postNews(
            shortText(std::string(text) + (accepted ? " (Přijato)" : " (Zamítnuto - šetří se)")));
        return accepted;
    }
    if (s_.speedLevel < kTopSpeed)
        dialog(type, text, Buttons::Ok);
    postNews(text);
    return true;
}

void Game::confirm(std::string_view dialogText, std::string_view newsLine) {
    dialog(DialogType::Information, dialogText, Buttons::Ok);
    postNews(newsLine);
}

Answer Game::dialog(DialogType type, std::string_view text, Buttons buttons) {
    const DialogScope scope(dialogDepth_);
    return view_.messageDialog(type, std::string(text), buttons);
}

std::optional<std::string> Game::saveFileDialog() {
    const DialogScope scope(dialogDepth_);
    return view_.saveFileDialog();
}

std::optional<std::string> Game::openFileDialog() {
    const DialogScope scope(dialogDepth_);
    return view_.openFileDialog();
}

} // namespace valdorin
