#include "sim_view.h"

namespace valdorin::sim {

namespace {
const char* typeName(DialogType type) {
    switch (type) {
    case DialogType::Warning:
        return "warning";
    case DialogType::Error:
        return "error";
    case DialogType::Information:
        return "information";
    }
    return "?";
}

const char* buttonsName(Buttons buttons) {
    switch (buttons) {
    case Buttons::Ok:
        return "ok";
    case Buttons::OkCancel:
        return "okcancel";
    case Buttons::YesNo:
        return "yesno";
    }
    return "?";
}

// The answer a button set offers under a queued word, if any.
std::optional<Answer> offered(Buttons buttons, const std::string& word) {
    if (word == "ok" && buttons != Buttons::YesNo)
        return Answer::Ok;
    if (word == "cancel" && buttons == Buttons::OkCancel)
        return Answer::Cancel;
    if (word == "yes" && buttons == Buttons::YesNo)
        return Answer::Yes;
    if (word == "no" && buttons == Buttons::YesNo)
        return Answer::No;
    return std::nullopt;
}

const char* answerName(Answer a) {
    switch (a) {
    case Answer::Ok:
        return "ok";
    case Answer::Cancel:
        return "cancel";
    case Answer::Yes:
        return "yes";
    case Answer::No:
        return "no";
    case Answer::Closed:
        return "close";
    }
    return "?";
}
} // namespace

Answer SimView::messageDialog(DialogType type, const std::string& text, Buttons buttons) {
    out_ << "dialog " << typeName(type) << ' ' << buttonsName(buttons) << ": " << text << '\n';
    Answer answer = Answer::Closed;
    if (!answers.empty()) {
        // A queued answer belongs to this dialog even when its buttons do not offer it.
        answer = offered(buttons, answers.front()).value_or(Answer::Closed);
        answers.pop_front();
    }
    out_ << "answer " << answerName(answer) << '\n';
    return answer;
}

std::optional<std::string> SimView::fileDialog(const char* kind) {
    std::optional<std::string> path;
    if (!files.empty()) {
        if (files.front() != "-")
            path = files.front();
        files.pop_front();
    }
    out_ << "filedialog " << kind << ": " << (path ? *path : "cancelled") << '\n';
    return path;
}

bool SimView::showStatistics() {
    statsVisible = true;
    return true;
}

void SimView::refreshStatistics(const GameState& state) {
    refreshStatisticsTexts(stats, state);
}

void SimView::closeMainWindow() {
    if (closed || !session_)
        return;
    if (session_->mayClose())
        closed = true;
}

} // namespace valdorin::sim
